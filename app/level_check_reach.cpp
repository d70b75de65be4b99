// Navigation, camera and sight rules of the level checker. They follow the player through a level as
// the waves send it on: wave 1 is fought from the start point, and a wave whose end (or the next wave's
// start) calls an advance's MoveToLocation sends the player along that advance's path; the trigger
// volumes it walks through (advances and view volumes) set the camera limits in force for the next
// wave.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "app/level_check_rules.h"
#include "enemy/ai_waypoints_manager.h"
#include "enemy/m_waypoint_group.h"
#include "enemy/player_movement_controller.h"
#include "enemy/target_spot.h"
#include "enemy/waypoint_walker.h"
#include "platform/engine/game_object.h"
#include "platform/engine/navigation/nav_mesh_agent.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/cover.h"
#include "platform/kit/physics_static_world.h"
#include "platform/kit/sight.h"
#include "platform/kit/third_person_camera.h"
#include "platform/kit/waypoint_list.h"
#include "player/player_auto_move.h"
#include "player/rotationsetter.h"
#include "session/enemy.h"
#include "session/game_manager.h"
#include "session/level_manager.h"

namespace redoubt::app::level_check {

namespace {

// How far a point may lie from the walkable surface and still count as on it: an agent stops
// within its stopping distance (0.3 m in the shipped enemies) of where it was sent, so a spot
// farther out is never arrived at.
constexpr float kOnMeshTolerance = 0.5f;
// Gap between a cover's back and where its user stands, beyond the agent's radius.
constexpr float kCoverStandGap = 0.2f;
// Steps at which a walk is sampled for the trigger volumes it passes through, metres.
constexpr float kWalkSample = 0.25f;
// How far from its path point the player may fight a wave: his capsule's radius (taking cover
// moves him about that much).
constexpr float kStandSlack = 0.4f;

std::string Metres(float m) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f m", m);
  return buffer;
}

std::string Degrees(float d) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.0f", d);
  return buffer;
}

float Horizontal(Vector3 a, Vector3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

/// Where `point` meets the mesh: false with the distance to the nearest walkable point (or a
/// negative one when none is within reach) when it is off it.
bool OnMesh(Vector3 point, float& offBy) {
  NavMeshHit hit;
  if (!SceneNavMesh::SamplePosition(point, 5.0f, hit)) {
    offBy = -1;
    return false;
  }
  offBy = Horizontal(hit.position, point);
  return offBy <= kOnMeshTolerance && std::fabs(hit.position.y - point.y) <= 1.0f;
}

std::string OffMeshText(float offBy) {
  return offBy < 0 ? "off the navigation mesh (nothing walkable within 5 m)"
                   : "off the navigation mesh (the nearest walkable point is " + Metres(offBy) + " away)";
}

bool Reachable(Vector3 from, Vector3 to) {
  NavMeshPath path;
  if (!SceneNavMesh::CalculatePath(from, to, path) || path.status() != NavMeshPathStatus::PathComplete) return false;
  return path.cornerCount() > 0 && Horizontal(path.corners().back(), to) <= kOnMeshTolerance;
}

// The limits of the camera's yaw, and who set them.
struct Limits {
  float min = -180, max = 180;
  std::string source = "the camera's own";
};

struct Stand {
  Vector3 position;
  Limits limits;
};

bool InsideTrigger(const GameObject& go, Vector3 point) {
  const auto* box = go.GetComponent<BoxCollider>();
  if (!box || !box->isTrigger) return false;
  Vector3 local = go.transform()->InverseTransformPoint(point) - box->center;
  // The player's capsule (radius 0.4) enters a little before its centre does; heights are not
  // checked: volumes stand on the floor the player walks.
  const float margin = 0.4f;
  return std::fabs(local.x) <= box->size.x * 0.5f + margin && std::fabs(local.z) <= box->size.z * 0.5f + margin;
}

void ApplyLimitCalls(const SceneEvent& event, Limits& limits) {
  for (const PersistentCall& c : event.calls) {
    if (c.method != "SetCameraLimits" && c.method != "SetCameraLimitsSmooth") continue;
    GameObject* go = ObjectOf(c.target.get());
    if (!go) continue;
    if (auto* move = go->GetComponent<PlayerAutoMove>()) {
      limits = {move->MinHorizontal, move->MaxHorizontal, PathOf(move)};
    } else if (auto* view = go->GetComponent<Rotationsetter>()) {
      limits = {view->MinHorizontal, view->MaxHorizontal, PathOf(view)};
    }
  }
}

/// The trigger volumes a player at `point` is in apply their limits, as they would on entry.
/// Volumes count when they belong to the level (inactive until it starts) or to the whole scene.
void EnterVolumesAt(const LevelManager& level, Vector3 point, std::set<const GameObject*>& inside, Limits& limits) {
  World::ForEachGameObject(
      [&](GameObject* go) {
        if (!go->activeInHierarchy() && !go->transform()->IsChildOf(level.transform())) return;
        const bool in = InsideTrigger(*go, point);
        if (!in) {
          inside.erase(go);
          return;
        }
        if (!inside.insert(go).second) return;
        if (auto* move = go->GetComponent<PlayerAutoMove>()) limits = {move->MinHorizontal, move->MaxHorizontal, PathOf(move)};
        if (auto* view = go->GetComponent<Rotationsetter>()) ApplyLimitCalls(view->OnTriggerEvent, limits);
      });
}

/// The advance a wave boundary sends the player on (the ending wave's end, the next one's start).
const PlayerAutoMove* AdvanceCalledBy(const SceneEvent& event) {
  for (const PersistentCall& c : event.calls) {
    if (c.method != "MoveToLocation") continue;
    if (GameObject* go = ObjectOf(c.target.get())) {
      if (auto* move = go->GetComponent<PlayerAutoMove>()) return move;
    }
  }
  return nullptr;
}

/// Where the player fights each wave of `level` from, and the limits then in force. Path points
/// off the mesh or out of reach are reported on the way.
std::vector<Stand> FollowPlayer(Findings& findings, const LevelManager& level, const Limits& cameraLimits,
                                std::vector<Vector3>& playerPoints) {
  std::vector<Stand> stands;
  if (!level.playerStartPoint) return stands;
  Stand at{level.playerStartPoint->position(), cameraLimits};
  std::set<const GameObject*> inside;
  float off = 0;
  if (!OnMesh(at.position, off)) findings.Report(level.playerStartPoint.get(), "player start " + OffMeshText(off));
  playerPoints.push_back(at.position);
  EnterVolumesAt(level, at.position, inside, at.limits);

  for (size_t i = 0; i < level.waves.size(); ++i) {
    if (i > 0) {
      const PlayerAutoMove* advance = AdvanceCalledBy(level.waves[i - 1].OnWaveEnd);
      if (!advance) advance = AdvanceCalledBy(level.waves[i].OnWaveStart);
      // An advance's arrival may call the next one; follow such chains a few steps.
      for (int hop = 0; advance && hop < 4; ++hop) {
        ApplyLimitCalls(advance->OnMoveToLocation, at.limits);
        // Entry 0 is where the path begins and is not walked to.
        for (size_t p = 1; p < advance->pathWaypoints.size(); ++p) {
          const Transform* point = advance->pathWaypoints[p].get();
          if (!point) {
            findings.Report(advance, "path point " + std::to_string(p) + " is missing");
            continue;
          }
          const Vector3 to = point->position();
          if (!OnMesh(to, off)) {
            findings.Report(point, "player path point " + OffMeshText(off));
          } else if (!Reachable(at.position, to)) {
            findings.Report(point, "player path point unreachable from the previous one");
          }
          const float length = Horizontal(at.position, to);
          const int steps = std::max(1, static_cast<int>(length / kWalkSample));
          for (int s = 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / steps;
            EnterVolumesAt(level, at.position + (to - at.position) * t, inside, at.limits);
          }
          at.position = to;
          playerPoints.push_back(to);
        }
        ApplyLimitCalls(advance->OnReachLocation, at.limits);
        ApplyLimitCalls(advance->OnSetLimitsEvent, at.limits);
        advance = AdvanceCalledBy(advance->OnReachLocation);
      }
    }
    stands.push_back(at);
  }
  return stands;
}

// What one enemy of a wave starts from and goes to.
struct EnemyTrip {
  const Object* who = nullptr;  // the level (template enemies) or the scene guard
  std::string name;
  Vector3 start;
  std::vector<const Transform*> targets;  // spots and route points
  float aimHeight = 0;  // of the point the player's aim assistance locks onto, above the feet
};

/// Height of `enemy`'s aim point above its feet (its own position when it names none): where the
/// player's aim assistance looks for it.
float AimHeightOf(const GameObject* enemy) {
  const auto* e = enemy ? enemy->GetComponent<Enemy>() : nullptr;
  const Transform* aim = e ? e->aimPoint.get() : nullptr;
  return aim ? aim->position().y - enemy->transform()->position().y : 0.0f;
}

void AddRoute(const Object* route, std::vector<const Transform*>& targets) {
  const auto* group = dynamic_cast<const MWaypointGroup*>(route);
  if (!group) return;
  for (int i = 0; i < group->transform()->childCount(); ++i) targets.push_back(group->transform()->GetChild(i));
}

void AddSpots(const Object* manager, std::vector<const Transform*>& targets) {
  const auto* spots = dynamic_cast<const AIWaypointsManager*>(manager);
  if (!spots) return;
  for (const Ref<TargetSpot>& s : spots->targetPoints)
    if (s) targets.push_back(s->transform());
}

void AddObject(const Object* object, std::vector<const Transform*>& targets) {
  if (GameObject* go = ObjectOf(object)) targets.push_back(go->transform());
}

std::vector<EnemyTrip> TripsOf(const LevelManager& level, const LevelManager::Wave& w, size_t waveIndex) {
  std::vector<EnemyTrip> trips;
  if (w.spawnFromPrefab) {
    for (size_t e = 0; e < w.enemyClassificationObjects.size(); ++e) {
      const LevelManager::EnemyClassification& c = w.enemyClassificationObjects[e];
      EnemyTrip trip;
      trip.who = c.instantiatePosition ? static_cast<const Object*>(c.instantiatePosition.get()) : &level;
      trip.name = "wave " + std::to_string(waveIndex + 1) + ", enemy " + std::to_string(e + 1);
      trip.start = c.instantiatePosition ? c.instantiatePosition->position() : level.transform()->position();
      // One of the templates is picked: the lowest aim point is the one cover hides first.
      for (size_t t = 0; t < c.enemyPrefab.size(); ++t) {
        const float h = AimHeightOf(c.enemyPrefab[t].get());
        trip.aimHeight = t == 0 ? h : std::min(trip.aimHeight, h);
      }
      AddObject(c.initialPoint.get(), trip.targets);
      AddSpots(w.thisWayPointManger.get(), trip.targets);
      if (c.StandAloneOnStart && c.DefaultWanderState == LevelManager::state::Wandering)
        AddRoute(c.wanderWayPointGroup.get(), trip.targets);
      trips.push_back(std::move(trip));
    }
  } else {
    for (const Ref<GameObject>& ref : w.enemiesToEnable) {
      const GameObject* guard = ref.get();
      if (!guard) continue;
      EnemyTrip trip;
      trip.who = guard;
      trip.name = guard->name();
      trip.start = guard->transform()->position();
      trip.aimHeight = AimHeightOf(guard);
      if (const auto* motion = guard->GetComponent<PlayerMovementController>()) {
        AddObject(motion->initialPoint.get(), trip.targets);
        AddSpots(motion->waypointManager.get(), trip.targets);
        const WaypointWalker* walker = motion->WanderComponent.get();
        if (motion->DefaultStandalone && walker && walker->DefaultState == WaypointWalker::state::Wandering)
          AddRoute(walker->WayPointGroup.get(), trip.targets);
      }
      trips.push_back(std::move(trip));
    }
  }
  return trips;
}

Limits CameraLimitsOf(const SceneLevels& scene) {
  Limits limits;
  if (scene.gameManager) {
    if (const kit::ThirdPersonCamera* cam = scene.gameManager->thirdpersoncamera.get())
      limits = {cam->MinHorizontal, cam->MaxHorizontal, "the camera's own"};
  }
  return limits;
}

bool WithinYaw(float yaw, const Limits& limits) {
  for (float turn : {-360.0f, 0.0f, 360.0f})
    if (yaw + turn >= limits.min && yaw + turn <= limits.max) return true;
  return false;
}

}  // namespace

void CheckNavigation(Findings& findings, const SceneLevels& scene) {
  if (!SceneNavMesh::mesh().isBuilt()) {
    findings.Report("", "no navigation mesh: nothing can walk");
    return;
  }
  std::vector<Vector3> starts;  // every place a character of the scene sets out from
  std::set<const Transform*> reported;
  const Limits cameraLimits = CameraLimitsOf(scene);
  for (const LevelManager* level : scene.levels) {
    std::vector<Vector3> playerPoints;
    FollowPlayer(findings, *level, cameraLimits, playerPoints);
    starts.insert(starts.end(), playerPoints.begin(), playerPoints.end());
    for (size_t i = 0; i < level->waves.size(); ++i) {
      for (const EnemyTrip& trip : TripsOf(*level, level->waves[i], i)) {
        float off = 0;
        if (!OnMesh(trip.start, off)) {
          findings.Report(trip.who, trip.name + " starts " + OffMeshText(off));
          continue;
        }
        starts.push_back(trip.start);
        // A graph-AI soldier's patrol: points of its own waypoint list.
        const GameObject* walker = ObjectOf(trip.who);
        if (const auto* list = walker ? walker->GetComponent<kit::WaypointList>() : nullptr) {
          for (size_t p = 0; p < list->Points.size(); ++p) {
            const std::string what = "patrol point " + std::to_string(p + 1) + " ";
            if (!OnMesh(list->Points[p].Position, off))
              findings.Report(walker, what + OffMeshText(off));
            else if (!Reachable(trip.start, list->Points[p].Position))
              findings.Report(walker, what + "unreachable from where it starts");
          }
        }
        for (const Transform* target : trip.targets) {
          if (!reported.insert(target).second) continue;
          const Vector3 to = target->position();
          const bool isSpot = target->gameObject()->GetComponent<TargetSpot>() != nullptr;
          const std::string what = isSpot ? "spot " : "waypoint ";
          if (!OnMesh(to, off))
            findings.Report(target, what + OffMeshText(off));
          else if (!Reachable(trip.start, to))
            findings.Report(target, what + "unreachable from where " + trip.name + " starts");
        }
      }
    }
  }

  World::ForEachGameObject([&](GameObject* go) {
    const auto* cover = go->GetComponent<kit::Cover>();
    if (!cover || !go->activeInHierarchy()) return;
    const kit::CoverShape shape = cover->Shape();
    const float back = shape.depth * 0.5f + SceneNavMesh::mesh().settings().agentRadius + kCoverStandGap;
    Vector3 stand = shape.center - shape.forward * back;
    stand.y = shape.Bottom();
    float off = 0;
    if (!OnMesh(stand, off)) {
      findings.Report(go, "cover with no room behind it: where its user stands is " + OffMeshText(off));
      return;
    }
    for (Vector3 from : starts)
      if (Reachable(from, stand)) return;
    if (!starts.empty()) findings.Report(go, "cover unreachable: no one of the level starts where they could walk to it");
  });
}

void CheckCamera(Findings& findings, const SceneLevels& scene) {
  const Limits cameraLimits = CameraLimitsOf(scene);
  for (const LevelManager* level : scene.levels) {
    // The navigation rules report the path's problems; here only the stands matter.
    Findings quiet(findings.scene());
    std::vector<Vector3> ignored;
    const std::vector<Stand> stands = FollowPlayer(quiet, *level, cameraLimits, ignored);
    for (size_t i = 0; i < stands.size() && i < level->waves.size(); ++i) {
      const Stand& at = stands[i];
      std::set<const Transform*> seen;
      for (const EnemyTrip& trip : TripsOf(*level, level->waves[i], i)) {
        for (const Transform* target : trip.targets) {
          if (!seen.insert(target).second) continue;
          const Vector3 d = target->position() - at.position;
          if (Horizontal(target->position(), at.position) < 0.5f) continue;
          const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
          if (WithinYaw(yaw, at.limits)) continue;
          findings.Report(target, "out of the camera's reach during wave " + std::to_string(i + 1) + ": at yaw " +
                                      Degrees(yaw) + " from the player, the limits (" + at.limits.source + ") are " +
                                      Degrees(at.limits.min) + " to " + Degrees(at.limits.max));
        }
      }
    }
  }
}

void CheckSight(Findings& findings, const SceneLevels& scene) {
  const kit::ThirdPersonCamera* camera = scene.gameManager ? scene.gameManager->thirdpersoncamera.get() : nullptr;
  if (!camera) return;
  // The assistance's own test, from where the crosshair's ray starts: the player's shoulder, turned
  // toward the spot. An enemy it cannot lock onto is one the player can hardly hit, while from its
  // muzzle, ahead of its body, the enemy may well hit the player. The player settles into cover up
  // to his radius away from the path's point, so a line that only grazes a cover's edge from the
  // point itself fails. (An enemy in cover is pulled onto its spot.)
  const kit::AimAssist& assist = camera->Assist();
  const GameObject* player = camera->Target ? camera->Target->gameObject() : nullptr;
  for (const LevelManager* level : scene.levels) {
    Findings quiet(findings.scene());
    std::vector<Vector3> ignored;
    const std::vector<Stand> stands = FollowPlayer(quiet, *level, CameraLimitsOf(scene), ignored);
    for (size_t i = 0; i < stands.size() && i < level->waves.size(); ++i) {
      const Vector3 stand = stands[i].position;
      std::set<const Transform*> seen;
      for (const EnemyTrip& trip : TripsOf(*level, level->waves[i], i)) {
        for (const Transform* target : trip.targets) {
          if (!target->gameObject()->GetComponent<TargetSpot>() || !seen.insert(target).second) continue;
          const Vector3 aim = target->position() + Vector3::up() * trip.aimHeight;
          if (Horizontal(aim, stand) < 0.5f) continue;
          const Vector3 d = aim - stand;
          const Quaternion facing = Quaternion::Euler(0, std::atan2(d.x, d.z) * Mathf::Rad2Deg, 0);
          const Vector3 side = facing * Vector3::right(), ahead = facing * Vector3::forward();
          const Vector3 eyes[] = {stand, stand + side * kStandSlack, stand - side * kStandSlack,
                                  stand + ahead * kStandSlack, stand - ahead * kStandSlack};
          bool hidden = false;
          Vector3 eye;
          for (const Vector3& from : eyes) {
            eye = from + facing * camera->Pivot;
            hidden = kit::IsObstructed(kit::PhysicsStaticWorld::Instance(), eye, aim, assist.SightTolerance, player);
            if (hidden) break;
          }
          if (!hidden) continue;
          // The nearest static collider on the line names what is in the way.
          RaycastHit hit;
          const Vector3 line = aim - eye;
          std::string what = "geometry";
          if (Physics::Raycast(eye, line.normalized(), &hit, line.magnitude(), kit::Layers::Static,
                               QueryTriggerInteraction::Ignore) &&
              hit.collider)
            what = PathOf(hit.collider->gameObject()) + ", " + Metres(Vector3::Distance(hit.point, aim)) +
                   " short of it,";
          findings.Report(target, "hidden from the player during wave " + std::to_string(i + 1) + ": " + what +
                                      " stands between the player's aim and an enemy's aim point there");
        }
      }
    }
  }
}

}  // namespace redoubt::app::level_check
