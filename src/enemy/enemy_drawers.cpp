// The waypoint AI and the game's combat objects in the world view: spots, patrol routes, enemies'
// states and health, drums, and the explosions and impacts the pools have out (enemy_drawers.h
// lists what each looks like), and the living enemies as the fight the view frames (view_focus.h).
// Registered at static initialisation: the library is linked whole.

#include "enemy/enemy_drawers.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "enemy/ai_brain.h"
#include "enemy/ai_fire_brain.h"
#include "enemy/character_health.h"
#include "enemy/drum_blast.h"
#include "enemy/impacts_pool_manager.h"
#include "enemy/m_waypoint_group.h"
#include "enemy/player_movement_controller.h"
#include "enemy/target_spot.h"
#include "enemy/waypoint_walker.h"
#include "platform/engine.h"
#include "platform/render/view_focus.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"

namespace redoubt {
namespace {

namespace C = EnemyViewColors;

constexpr Color FromArgb(uint32_t argb, float alpha = 1.0f) {
  return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
          ((argb >> 24) & 0xFF) / 255.0f * alpha};
}

constexpr float kSpotRadius = 0.45f;
constexpr float kStateRingRadius = 0.62f;  // just outside the engine's capsule disc
constexpr float kShotLineMetres = 4.0f;    // the bright part of a firing enemy's shot line
constexpr float kShotReachMetres = 40.0f;  // the faint rest reaches its target, this far at most
constexpr float kExplosionRadius = 2.0f;   // explosions from the pools carry no radius of their own
constexpr float kImpactRadius = 0.18f;

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// A size in metres that stays at least `pixels` on the picture when the view zooms out.
float AtLeast(const render::WorldPainter& p, float metres, float pixels) {
  return std::max(metres, pixels / p.camera().pixelsPerMetre);
}

template <typename T>
T* Enabled(GameObject* go) {
  T* c = go->GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// Spots first (under everything else of the markers), then the line from each enemy to the spot it
// holds, so that "who is where" reads at a glance.
void DrawSpots(render::WorldPainter& p) {
  World::ForEachGameObject(
      [&p](GameObject* go) {
        if (auto* spot = Enabled<TargetSpot>(go)) {
          const Vector3 at = go->transform()->position();
          if (!p.Sees(at, kSpotRadius)) return;
          if (spot->isSpotReserved) {
            // A diamond, so that a held spot never reads as a character's disc.
            const Vector3 diamond[4] = {at + Vector3{0, 0, kSpotRadius}, at + Vector3{kSpotRadius, 0, 0},
                                        at + Vector3{0, 0, -kSpotRadius}, at + Vector3{-kSpotRadius, 0, 0}};
            p.Polygon(diamond, FromArgb(C::ReservedSpot), Color{0.25f, 0.15f, 0.0f, 1.0f}, 1.5f);
          } else {
            p.Ring(at, kSpotRadius, FromArgb(C::FreeSpot), 2.0f);
          }
          // A high-cover spot gets a bar on the side its enemy leans out of.
          if (spot->IsHighCover) {
            const Vector3 right = go->transform()->right();
            const Vector3 side = at + right * (spot->IsLeftCover ? -kSpotRadius : kSpotRadius);
            p.Line(at, side, Color{0.85f, 0.85f, 0.85f, 0.9f}, 2.0f);
          }
        }
        if (auto* motor = Enabled<PlayerMovementController>(go)) {
          TargetSpot* spot = motor->currentSpot.get();
          if (spot && motor->isPlayerActive)
            p.Line(go->transform()->position(), spot->transform()->position(), FromArgb(C::ReservedSpot, 0.45f), 1.0f);
        }
      },
      false);
}

void DrawRoutes(render::WorldPainter& p) {
  std::array<Vector3, 64> points;  // a loop longer than this is cut, never allocated for
  World::ForEachGameObject(
      [&p, &points](GameObject* go) {
        if (auto* group = Enabled<MWaypointGroup>(go); group && group->drawWaypoints) {
          size_t n = 0;
          // Before its Start the group has not listed its children yet: they are the route.
          if (!group->wayPoints.empty()) {
            for (const Ref<Transform>& w : group->wayPoints)
              if (Transform* t = w.get(); t && n < points.size()) points[n++] = t->position();
          } else {
            for (const auto& child : go->children())
              if (n < points.size()) points[n++] = child->transform()->position();
          }
          const Color line = Color{group->color.r, group->color.g, group->color.b, 0.55f};
          p.Polyline(std::span<const Vector3>(points.data(), n), line, 1.5f, true);
          for (size_t i = 0; i < n; ++i) {
            if (group->drawWireSphere) p.Ring(points[i], 0.3f, line, 1.5f);
            // Arrows halfway along each leg show the walking direction.
            if (group->useDirectionLines && n > 1) {
              const Vector3 a = points[i], b = points[(i + 1) % n];
              if (Vector3::Distance(Flat(a), Flat(b)) > 1.0f) p.Triangle((a + b) * 0.5f + (b - a).normalized() * 0.2f, b - a, 0.4f, 0.3f, line);
            }
          }
        }
        if (auto* walker = Enabled<WaypointWalker>(go); walker && go->activeInHierarchy()) {
          const auto& wps = walker->waypoints;
          if (!wps.empty()) {
            const int i = std::clamp(walker->currentWaypointIndex, 0, static_cast<int>(wps.size()) - 1);
            if (Transform* next = wps[i].get())
              p.DashedLine(go->transform()->position(), next->position(), Color{0.6f, 1.0f, 0.6f, 0.6f}, 1.0f, 4.0f);
          }
        }
      },
      false);
}

float HealthFraction(const Character_Health& h) { return h.MaxHealth > 0 ? h.Health / h.MaxHealth : 0.0f; }

Color HealthColor(float fraction) {
  return Color::Lerp(FromArgb(C::HealthLow), FromArgb(C::HealthHigh), Mathf::Clamp01((fraction - 0.2f) / 0.6f));
}

void DrawCross(render::WorldPainter& p, Vector3 at, float half, Color color) {
  p.Line(at + Vector3{-half, 0, -half}, at + Vector3{half, 0, half}, color, 3.0f);
  p.Line(at + Vector3{-half, 0, half}, at + Vector3{half, 0, -half}, color, 3.0f);
}

bool IsDead(const AIBrain* brain, const PlayerMovementController* motor, const Character_Health* health) {
  return (brain && (!brain->isPlayerActive || brain->currentState == AIStates::Died)) ||
         (motor && !motor->isPlayerActive) || (health && (health->_isDead || health->Health <= 0));
}

// One enemy: its state ring and word, what it does (the shot line, the walk), its health bar.
void DrawEnemy(render::WorldPainter& p, GameObject* go, const AIBrain* brain, const PlayerMovementController* motor) {
  const Transform* t = go->transform();
  const Vector3 at = t->position();
  if (!p.Sees(at, kShotReachMetres)) return;
  const Character_Health* health = Character_Health::Get(go);
  if (IsDead(brain, motor, health)) {
    p.Circle(at, 0.45f, FromArgb(C::Dead, 0.9f));
    DrawCross(p, at, 0.35f, FromArgb(C::Dead));
    // No word: the bodies of a level pile up, and the cross says it already.
    return;
  }
  const AIFireBrain* gun = brain ? brain->shootingController.get() : nullptr;
  const bool firing = gun && gun->executingFireSequence && brain->currentState == AIStates::Firing;
  const bool reloading = brain && (brain->isReloading || brain->currentState == AIStates::Reloading);
  const bool inCover = (motor && (motor->isInCover || motor->currentMoveState == playerMoveState::LowCover)) ||
                       (brain && brain->isInCover);
  const bool moving = motor && motor->isMoving;

  std::string_view word;
  if (firing) {
    // Along the muzzle, as far as the enemy's target: where it points, and whom it fires at.
    const Transform* muzzle = gun->rayDirection ? gun->rayDirection.get() : gun->transform();
    const Vector3 from = muzzle->position();
    const Vector3 along = Flat(muzzle->forward()).normalized();
    const Transform* target = brain->potentialTarget ? brain->potentialTarget.get()
                              : motor                 ? motor->playerTransform.get()
                                                      : nullptr;
    const float reach = target ? std::clamp(Vector3::Distance(Flat(from), Flat(target->position())), kShotLineMetres, kShotReachMetres)
                               : kShotLineMetres;
    if (reach > kShotLineMetres) p.Line(from, from + along * reach, FromArgb(C::Firing, 0.4f), 1.0f);
    p.Line(from, from + along * kShotLineMetres, FromArgb(C::Firing, 0.9f), 2.0f);
    p.Ring(at, kStateRingRadius, FromArgb(C::Firing), 3.0f);
    word = inCover ? "fire (cover)" : "fire";
  } else if (reloading) {
    p.Ring(at, kStateRingRadius, FromArgb(C::Reloading), 3.0f);
    word = "reload";
  } else if (inCover) {
    p.Ring(at, kStateRingRadius, FromArgb(C::InCover), 3.0f);
    word = "cover";
  } else if (moving) {
    word = motor->isSprinting ? "sprint" : "walk";
  } else if (motor && motor->currentMoveState == playerMoveState::Crouched) {
    word = "crouch";
  }
  if (moving) p.DashedLine(at, motor->toMovePoint, FromArgb(C::Moving, 0.7f), 1.5f, 5.0f);
  if (health) p.HealthBar(at, HealthFraction(*health), HealthColor(HealthFraction(*health)), 30.0f, 20.0f);
  const Color wordColor = firing ? FromArgb(C::Firing) : reloading ? FromArgb(C::Reloading) : inCover ? FromArgb(C::InCover) : FromArgb(C::Moving);
  p.Label(at, word, wordColor, 10.0f, 31.0f);
}

void DrawCharacters(render::WorldPainter& p) {
  World::ForEachGameObject(
      [&p](GameObject* go) {
        auto* brain = Enabled<AIBrain>(go);
        auto* motor = Enabled<PlayerMovementController>(go);
        if (brain || motor) return DrawEnemy(p, go, brain, motor);
        // Drums are drawn with the drums; anything else the combat damages (breakables) is a prop,
        // drawn as its box: no character's health bar over it.
      },
      false);
}

void DrawDrums(render::WorldPainter& p) {
  World::ForEachGameObject(
      [&p](GameObject* go) {
        auto* drum = Enabled<DrumBlast>(go);
        if (!drum) return;
        const Vector3 at = go->transform()->position();
        if (!p.Sees(at, drum->damageRadius)) return;
        const Character_Health* health = Character_Health::Get(go);
        const bool blown = health && health->Health <= 0;
        if (!blown) {
          // A barrel seen from above: a square lid with a hazard ring and its bung, so that it never
          // reads as a character (a disc with a nose and a bar).
          const float r = drum->bigCylinder ? 0.6f : 0.35f;
          p.Ring(at, drum->damageRadius, FromArgb(C::Drum, 0.25f), 1.0f);
          const Vector3 lid[4] = {at + Vector3{-r, 0, -r}, at + Vector3{r, 0, -r}, at + Vector3{r, 0, r}, at + Vector3{-r, 0, r}};
          p.Polygon(lid, FromArgb(C::Drum), Color{0.1f, 0.05f, 0.0f, 1}, 2.0f);
          p.Ring(at, r * 0.7f, FromArgb(C::DrumHazard), 2.5f);
          p.Circle(at + Vector3{r * 0.35f, 0, r * 0.35f}, r * 0.15f, Color{0.1f, 0.05f, 0.0f, 0.9f});
        }
        // The blast this drum set off, with the radius it really damaged.
        if (GameObject* blast = drum->DestroyDrum.get(); blast && blast->activeInHierarchy())
          p.Ring(blast->transform()->position(), drum->damageRadius, FromArgb(C::Explosion, 0.9f), 3.0f);
      },
      false);
}

bool IsExplosionSlot(int slot) {
  return slot == ImpactsPoolManager::BigCylinderExplosionSlot || slot == ImpactsPoolManager::FuelCanExplosionSlot ||
         slot == ImpactsPoolManager::DrumExplosionSlot;
}

// Projectiles and missiles are drawn by the actors; sounds and footsteps are not seen.
bool IsUnseenSlot(int slot) {
  return slot == ImpactsPoolManager::ShotSoundSlot || slot == ImpactsPoolManager::BulletSlot ||
         slot == ImpactsPoolManager::HomingMissileSlot || slot == ImpactsPoolManager::RobotBulletSlot ||
         slot == ImpactsPoolManager::FootstepEffectSlot;
}

void DrawPoolEffects(render::WorldPainter& p) {
  ImpactsPoolManager* pools = ImpactsPoolManager::instance.get();
  if (!pools || !pools->isActiveAndEnabled()) return;
  for (int slot = 0; slot < static_cast<int>(pools->objRegistry.size()); ++slot) {
    if (IsUnseenSlot(slot)) continue;
    for (const Ref<GameObject>& ref : pools->objRegistry[slot].pooledObjs) {
      GameObject* fx = ref.get();
      if (!fx || !fx->activeInHierarchy()) continue;
      const Vector3 at = fx->transform()->position();
      if (IsExplosionSlot(slot)) {
        if (!p.Sees(at, kExplosionRadius)) continue;
        p.Circle(at, kExplosionRadius, FromArgb(C::Explosion, 0.45f), FromArgb(C::Explosion), 2.5f);
        p.Circle(at, kExplosionRadius * 0.45f, Color{1.0f, 0.9f, 0.5f, 0.7f});
      } else if (slot == ImpactsPoolManager::GunFireEffectSlot) {
        if (p.Sees(at, 0.3f)) p.Circle(at, AtLeast(p, 0.22f, 3.5f), FromArgb(C::MuzzleFlash, 0.9f), FromArgb(C::Firing), 1.0f);
      } else if (p.Sees(at, kImpactRadius)) {
        p.Circle(at, AtLeast(p, kImpactRadius, 3.0f), FromArgb(C::Impact, 0.9f), Color{0.2f, 0.15f, 0.05f, 0.9f}, 1.0f);
      }
    }
  }
}

// The fight the view frames: every living enemy of the waypoint AI, with room for its state word
// and health bar.
void LiveEnemies(render::FocusList& fight) {
  World::ForEachGameObject(
      [&fight](GameObject* go) {
        auto* brain = Enabled<AIBrain>(go);
        auto* motor = Enabled<PlayerMovementController>(go);
        if ((brain || motor) && !IsDead(brain, motor, Character_Health::Get(go)))
          fight.Add(go->transform()->position(), 1.5f);
      },
      false);
}

[[maybe_unused]] const int routeDrawer = render::WorldDrawers::Add(DrawRoutes, render::DrawOrder::Ground);
[[maybe_unused]] const int spotDrawer = render::WorldDrawers::Add(DrawSpots, render::DrawOrder::Markers);
[[maybe_unused]] const int drumDrawer = render::WorldDrawers::Add(DrawDrums, render::DrawOrder::Markers);
[[maybe_unused]] const int enemyDrawer = render::WorldDrawers::Add(DrawCharacters, render::DrawOrder::Characters);
[[maybe_unused]] const int effectDrawer = render::WorldDrawers::Add(DrawPoolEffects, render::DrawOrder::Effects);
[[maybe_unused]] const int enemyFocus = render::ViewFocus::Add(LiveEnemies);

}  // namespace
}  // namespace redoubt
