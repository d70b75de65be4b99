/*
 * Inspects the authored data of a loaded scene and records contradictions that would leave a level
 * unwinnable or stuck. FindLevels gathers the controller and the level objects; CheckCatalogue
 * takes that pair, while the wave, ammunition and patrol checks each take one level. The checks
 * share no state but the Findings they append to, so none depends on another having run first.
 * They read scene objects through raw pointers and change none of them, so the scene must stay
 * loaded while they work.
 */
#include "app/level_check_rules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "enemy/ai_waypoints_manager.h"
#include "enemy/character_health.h"
#include "enemy/m_waypoint_group.h"
#include "enemy/player_movement_controller.h"
#include "enemy/target_spot.h"
#include "enemy/waypoint_walker.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/kit/gun.h"
#include "player/player_auto_move.h"
#include "player/rotationsetter.h"
#include "session/enemy.h"
#include "session/enemy_health_link.h"
#include "session/game_manager.h"
#include "session/general_script.h"
#include "session/level_manager.h"

namespace redoubt::app::level_check {

// The object is turned into path text at once, so callers may pass either a game object or any of
// its components. A null object is still recorded, under the path text "(none)".
void Findings::Report(const Object* where, std::string message) { Report(PathOf(where), std::move(message)); }

void Findings::Report(std::string object, std::string message) {
  problems_.push_back({scene_, std::move(object), std::move(message)});
}

// Tries the component case first and answers with its owner, then the game object itself. Null, or
// an object that is neither, gives null. The const is cast away so that read-only callers can use
// it too.
GameObject* ObjectOf(const Object* object) {
  if (!object) return nullptr;
  if (auto* c = dynamic_cast<const Component*>(object)) return c->gameObject();
  return const_cast<GameObject*>(dynamic_cast<const GameObject*>(object));
}

// Starts from the object's own name and puts each parent's name in front while climbing, so C
// under B under A grows as "C", "B/C", "A/B/C". The loop ends at the root, whose parent is null.
std::string PathOf(const Object* object) {
  GameObject* go = ObjectOf(object);
  if (!go) return "(none)";
  std::string path = go->name();
  for (Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
  return path;
}

// The first GameManager met wins and later ones are ignored, whereas the level objects are all
// collected, in the order the world visits them.
SceneLevels FindLevels() {
  SceneLevels out;
  World::ForEachGameObject([&](GameObject* go) {
    if (auto* gm = go->GetComponent<GameManager>(); gm && !out.gameManager) out.gameManager = gm;
    if (auto* level = go->GetComponent<LevelManager>()) out.levels.push_back(level);
  });
  return out;
}

// The result points into the events' own call lists, not at copies. The pointers hold only until a
// component is destroyed or one of those lists is changed, so gather them afresh for each use.
std::vector<const PersistentCall*> SceneCalls() {
  std::vector<const PersistentCall*> calls;
  // Both the event and the call are taken by reference; a copy in either place would leave the
  // stored addresses dangling.
  auto add = [&](const SceneEvent& e) {
    for (const PersistentCall& c : e.calls) calls.push_back(&c);
  };
  World::ForEachGameObject([&](GameObject* go) {
    if (auto* level = go->GetComponent<LevelManager>()) {
      add(level->OnLevelStart);
      for (const LevelManager::Wave& w : level->waves) {
        add(w.OnWaveStart);
        add(w.OnWaveEnd);
      }
    }
    if (auto* move = go->GetComponent<PlayerAutoMove>()) {
      add(move->OnMoveToLocation);
      add(move->OnReachLocation);
      add(move->OnSetLimitsEvent);
    }
    if (auto* view = go->GetComponent<Rotationsetter>()) {
      add(view->OnSetLimitsEvent);
      add(view->OnTriggerEvent);
    }
    if (auto* script = go->GetComponent<GeneralScript>()) {
      add(script->onEnableEvents);
      add(script->onDisableEvents);
      add(script->sequenceEvents);
    }
  });
  return calls;
}

// Catalogue -----------------------------------------------------------------------------------------

namespace {

// Level indices count from 0 in the data and from 1 in messages, so index 0 reads "level 1".
std::string EntryName(const GameManager::Location& loc, const GameManager::Region& region, size_t level) {
  return loc.locationName + "/" + region.regionName + " level " + std::to_string(level + 1);
}

}  // namespace

// Works in two passes: the first walks the catalogue and counts how often each level object is
// listed, the second holds the scene's level objects against those counts. An object with no count
// is unlisted, and one with a count above 1 is a duplicate.
void CheckCatalogue(Findings& findings, const SceneLevels& scene) {
  const std::string& sceneName = findings.scene();
  // Without a controller there is no catalogue to read, so one problem is recorded and the check
  // stops. The wording tells a scene with no levels from one whose levels are orphaned.
  if (!scene.gameManager) {
    findings.Report("", scene.levels.empty() ? "not a level scene: no GameManager"
                                             : "level objects but no GameManager to activate them");
    return;
  }
  const GameManager& gm = *scene.gameManager;
  std::map<const LevelManager*, int> listed;
  for (const GameManager::Location& loc : gm.locations) {
    bool hasLevelHere = false;
    for (const GameManager::Region& region : loc.regions) {
      for (size_t v = 0; v < region.levels.size(); ++v) {
        // The scene name comes from the location and the level's position in its region; the
        // region's own name plays no part. In a location named "Base", the first level of each
        // region therefore maps to "Base_1".
        const std::string sceneOfEntry = loc.locationName + "_" + std::to_string(v + 1);
        if (SceneManager::BuildIndexOf(sceneOfEntry) < 0)
          findings.Report(&gm, "catalogue entry " + EntryName(loc, region, v) + " has no scene: " + sceneOfEntry +
                                   " is not in the build list");
        const LevelManager* level = region.levels[v].levelObject.get();
        // An entry without a level object is not a problem in itself. The build list test stands
        // above this line so that it covers such entries too.
        if (!level) continue;
        hasLevelHere = true;
        // A level not yet in the map starts at 0, so its first listing makes the count 1.
        ++listed[level];
        if (sceneOfEntry != sceneName)
          findings.Report(level, "listed as " + EntryName(loc, region, v) + ", which is played in scene " +
                                     sceneOfEntry + ", not in this one");
      }
    }
    // Music is asked only of locations with a level object in this scene, and at most once per
    // location however many levels it has.
    if (hasLevelHere && !loc.LocationBgSound)
      findings.Report(&gm, "location " + loc.locationName + " has levels here but no music (LocationBgSound)");
  }
  for (const LevelManager* level : scene.levels) {
    auto it = listed.find(level);
    if (it == listed.end())
      findings.Report(level, "level object missing from the catalogue: nothing ever activates it");
    else if (it->second > 1)
      findings.Report(level, "listed " + std::to_string(it->second) + " times in the catalogue");
  }
}

// Waves ---------------------------------------------------------------------------------------------

namespace {

std::string WaveName(size_t index) { return "wave " + std::to_string(index + 1); }

// A scene enemy's death reaches its level only through its own authored calls.
bool ReportsDeath(const GameObject& enemy) {
  // An enemy counts as reporting only if its health component is an EnemyHealthLink; no health, or
  // another kind, fails the cast and gives false. Calls are matched by method name alone, without
  // looking at their target.
  const EnemyHealthHandle health = EnemyHealthHandle::FindOn(&enemy);
  auto* own = dynamic_cast<EnemyHealthLink*>(health.component());
  if (!own) return false;
  for (const PersistentCall& c : own->DieEvent().calls) {
    if (c.method == "TuorialDie" || c.method == "OnEnemyDeath" || c.method == "EnemyDied") return true;
  }
  return false;
}

}  // namespace

// Settles first whether the level can end at all, then examines each wave by the way it gets its
// enemies: created from templates or enabled from the scene. Apart from a level without waves, a
// problem does not stop the check, so one run can list several.
void CheckWaves(Findings& findings, const LevelManager& level) {
  if (level.waves.empty()) {
    findings.Report(&level, "no waves: the level never completes");
    return;
  }
  // The wave count, one past the last index, stands for "no final wave". Only the first wave
  // marked final matters, since the search stops there.
  size_t finalIndex = level.waves.size();
  for (size_t i = 0; i < level.waves.size(); ++i) {
    if (level.waves[i].isFinalWave) {
      finalIndex = i;
      break;
    }
  }
  // A level may also end in the special box: its last wave's end kneels the player at the case,
  // and the case's own sequence completes the level.
  bool endsInBox = false;
  for (const PersistentCall& c : level.waves.back().OnWaveEnd.calls)
    endsInBox = endsInBox || c.method == "OPenBreifCase" || c.method == "LevelComplete";
  // With four waves and the second one final, finalIndex is 1 and 2 < 4, so the message says wave
  // 3 and later never start. When no wave is final but the box ends the level, finalIndex is 4 and
  // 5 < 4 fails, so nothing is reported.
  if (finalIndex == level.waves.size() && !endsInBox)
    findings.Report(&level, "no wave is final and the last one opens no special box: the level never completes");
  else if (finalIndex + 1 < level.waves.size())
    findings.Report(&level, WaveName(finalIndex + 1) + " and later come after the final " + WaveName(finalIndex) +
                                " and never start");
  if (!level.player || !level.playerStartPoint)
    findings.Report(&level, "no player or no player start point");

  // Lives across all the waves of the level, so an enemy met a second time is noticed whichever
  // wave listed it first.
  std::set<const GameObject*> enabled;
  for (size_t i = 0; i < level.waves.size(); ++i) {
    const LevelManager::Wave& w = level.waves[i];
    const std::string wave = WaveName(i);
    if (w.spawnFromPrefab) {
      if (w.enemyClassificationObjects.empty())
        findings.Report(&level, wave + " creates no enemies: its count is 0 and it never ends");
      if (!w.thisWayPointManger) findings.Report(&level, wave + " has no spot manager (thisWayPointManger)");
      for (size_t e = 0; e < w.enemyClassificationObjects.size(); ++e) {
        const LevelManager::EnemyClassification& c = w.enemyClassificationObjects[e];
        const std::string enemy = wave + ", enemy " + std::to_string(e + 1);
        if (c.enemyPrefab.empty()) findings.Report(&level, enemy + " names no template");
        // Any template in the list may be the one created, so each is tested. The tests form a
        // chain: a missing template cannot be asked for its health, and only the first failure of
        // each is reported.
        for (const Ref<GameObject>& t : c.enemyPrefab) {
          if (!t) {
            findings.Report(&level, enemy + " names a template that does not exist");
          } else if (!EnemyHealthHandle::FindOn(t.get())) {
            findings.Report(&level, enemy + ": template " + t->name() + " has no health to report its death");
          } else if (!t->GetComponent<Enemy>()) {
            findings.Report(&level, enemy + ": template " + t->name() + " has no Enemy component to register");
          }
        }
        if (!c.instantiatePosition) findings.Report(&level, enemy + " has no place of creation");
        if (!c.initialPoint) findings.Report(&level, enemy + " has no initial spot");
      }
    } else {
      if (w.enemyCount <= 0) findings.Report(&level, wave + " enables no enemies: its count is 0 and it never ends");
      // The wave waits for enemyCount deaths, so a count of 5 over a list of 3 can never be
      // reached.
      if (w.enemyCount > static_cast<int>(w.enemiesToEnable.size()))
        findings.Report(&level, wave + " counts " + std::to_string(w.enemyCount) + " enemies but lists " +
                                    std::to_string(w.enemiesToEnable.size()) + ": it never ends");
      // The count is raised to at least 0 before the cast, because -1 as a size_t would be huge
      // and select the whole list. Entries beyond the count are not examined.
      const size_t n = std::min(w.enemiesToEnable.size(), static_cast<size_t>(std::max(0, w.enemyCount)));
      for (size_t e = 0; e < n; ++e) {
        const GameObject* enemy = w.enemiesToEnable[e].get();
        if (!enemy) {
          findings.Report(&level, wave + ", enemy " + std::to_string(e + 1) + " is missing");
          // The checks below dereference the enemy, so a missing one must be skipped here.
          continue;
        }
        // insert gives false in second when the enemy is already in the set.
        if (!enabled.insert(enemy).second) findings.Report(enemy, "enabled by two waves");
        if (enemy->activeSelf()) findings.Report(enemy, "active before " + wave + " releases it");
        if (!enemy->GetComponent<Enemy>()) findings.Report(enemy, "no Enemy component: its level never counts it");
        if (!ReportsDeath(*enemy)) findings.Report(enemy, "its death reaches no level (no TuorialDie on its death)");
      }
    }
  }
}

// Ammunition ----------------------------------------------------------------------------------------

namespace {

// How many times the enemies' health the player's bullets must be able to deal: a player who hits
// with one shot in three still gets through. A level has no pickups, so a player who runs dry can
// neither win nor lose.
constexpr float kAmmunitionMargin = 3.0f;

// A null enemy or one without Character_Health counts as 0, so it adds nothing to the total
// instead of stopping the sum.
int HealthOf(const GameObject* enemy) {
  const auto* health = enemy ? enemy->GetComponent<Character_Health>() : nullptr;
  return health ? health->Health : 0;
}

}  // namespace

// Compares the damage of the player's single strongest gun with the summed health of the level's
// enemies times the margin. With no player or no gun there is nothing to compare, and it returns
// without a finding.
void CheckAmmunition(Findings& findings, const LevelManager& level) {
  const Transform* player = level.player.get();
  if (!player) return;
  std::vector<kit::Gun*> guns;
  player->gameObject()->GetComponentsInChildren(guns, true);
  const kit::Gun* best = nullptr;
  // Guns are ranked by all their bullets times damage, not by damage per shot: 100 bullets of 10
  // beat 20 bullets of 40. Their totals are not added together, and on a tie the earlier gun
  // stays.
  for (const kit::Gun* g : guns)
    if (!best || g->TotalBulletCount * g->Damage > best->TotalBulletCount * best->Damage) best = g;
  if (!best) return;
  long health = 0;
  for (const LevelManager::Wave& w : level.waves) {
    if (w.spawnFromPrefab) {
      for (const LevelManager::EnemyClassification& c : w.enemyClassificationObjects) {
        int most = 0;  // one of the templates is picked: count the toughest
        for (const Ref<GameObject>& t : c.enemyPrefab) most = std::max(most, HealthOf(t.get()));
        health += most;
      }
    } else {
      // Same limit as in CheckWaves, so health is counted only for the enemies that the wave's
      // count covers.
      const size_t n = std::min(w.enemiesToEnable.size(), static_cast<size_t>(std::max(0, w.enemyCount)));
      for (size_t e = 0; e < n; ++e) health += HealthOf(w.enemiesToEnable[e].get());
    }
  }
  const float dealt = best->TotalBulletCount * best->Damage;
  // A level whose enemies have no health in total passes here, since the required damage is then
  // 0.
  if (dealt >= kAmmunitionMargin * static_cast<float>(health)) return;
  // Rounded up, because a fraction of a bullet would leave the damage short: 1000 health needs
  // 3000 damage, and at 7 per bullet that is 428.6, so 429.
  const long needed = static_cast<long>(std::ceil(kAmmunitionMargin * static_cast<float>(health) / best->Damage));
  findings.Report(best, "the player's " + std::to_string(best->TotalBulletCount) + " bullets deal " +
                            std::to_string(static_cast<long>(dealt)) + ", too little for the " +
                            std::to_string(health) + " health of the level's enemies (" + PathOf(&level) +
                            ") with shots missing: give it " + std::to_string(needed) + " or more");
}

// Patrols -------------------------------------------------------------------------------------------

namespace {

// Looks for an authored call aimed at this guard that takes it out of its patrol. The target is
// resolved to its game object first, so a call on any component of the guard counts.
bool SomethingEndsPatrol(const GameObject& guard, const std::vector<const PersistentCall*>& calls) {
  for (const PersistentCall* c : calls) {
    if (ObjectOf(c->target.get()) != &guard) continue;
    if (c->method == "DisableStandalone" || c->method == "ActivePlayerOnPlayerFire" ||
        c->method == "ChangeStateToAttackPlayer")
      return true;
  }
  return false;
}

// The route's child transforms are its waypoints, and with fewer than two there is no leg to walk.
// A missing route is reported at the object that wanders, a short one at the route itself.
void CheckRoute(Findings& findings, const Object* who, const MWaypointGroup* route) {
  if (!route) {
    findings.Report(who, "wanders without a route");
    return;
  }
  if (route->transform()->childCount() < 2)
    findings.Report(route, "a patrol route needs two waypoints or more, it has " +
                               std::to_string(route->transform()->childCount()));
}

}  // namespace

// A patrolling enemy needs something to make it fight, or its wave cannot be cleared in the normal
// way. The calls are gathered once for the whole scene, because an event outside this level may be
// the one that ends a guard's patrol.
void CheckPatrols(Findings& findings, const LevelManager& level) {
  const std::vector<const PersistentCall*> calls = SceneCalls();
  for (size_t i = 0; i < level.waves.size(); ++i) {
    const LevelManager::Wave& w = level.waves[i];
    if (w.spawnFromPrefab) {
      for (size_t e = 0; e < w.enemyClassificationObjects.size(); ++e) {
        const LevelManager::EnemyClassification& c = w.enemyClassificationObjects[e];
        if (!c.StandAloneOnStart) continue;
        const std::string enemy = WaveName(i) + ", enemy " + std::to_string(e + 1);
        for (const Ref<GameObject>& t : c.enemyPrefab) {
          const auto* motion = t ? t->GetComponent<PlayerMovementController>() : nullptr;
          // A created enemy must have all three: a movement controller, the attack on the player's
          // fire and an initial spot. Scene calls are not consulted for it, unlike for the guards
          // below. Null templates are passed over, as CheckWaves reports them.
          if (t && (!motion || !motion->attackPlayerOnFire || !c.initialPoint))
            findings.Report(&level, enemy + " patrols and nothing makes it engage (template " + t->name() +
                                        " does not attack on the player's fire, or no initial spot)");
        }
        // The route belongs to the entry, not to a template, so it is checked once after the
        // template loop. A group of another type fails the cast and is reported as no route.
        if (c.DefaultWanderState == LevelManager::state::Wandering)
          CheckRoute(findings, &level, dynamic_cast<const MWaypointGroup*>(c.wanderWayPointGroup.get()));
      }
    } else {
      for (const Ref<GameObject>& ref : w.enemiesToEnable) {
        const GameObject* guard = ref.get();
        const auto* motion = guard ? guard->GetComponent<PlayerMovementController>() : nullptr;
        // Covers three cases at once: a missing guard, one without a movement controller and one
        // that does not start on patrol.
        if (!motion || !motion->DefaultStandalone) continue;
        const bool onFire = motion->attackPlayerOnFire && motion->initialPoint;
        if (!onFire && !SomethingEndsPatrol(*guard, calls))
          findings.Report(guard, "patrols and nothing makes it engage (no attack on the player's fire with an "
                                 "initial spot, no event ending its patrol)");
        // A guard may patrol without a walker or with one that does not wander; neither needs a
        // route.
        const WaypointWalker* walker = motion->WanderComponent.get();
        if (walker && walker->DefaultState == WaypointWalker::state::Wandering)
          CheckRoute(findings, guard, walker->WayPointGroup.get());
      }
    }
  }
}

}  // namespace redoubt::app::level_check
