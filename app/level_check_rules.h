#pragma once
// The rules of `redoubt level check` (level_check.h), each over a scene already loaded into the
// world. level_check_rules.cpp holds the catalogue, wave and patrol rules; level_check_reach.cpp
// the navigation, camera and sight rules, which follow the player through the level's advances.

#include <string>
#include <string_view>
#include <vector>

#include "app/level_check.h"
#include "platform/engine/events.h"
#include "platform/engine/math.h"

namespace redoubt {
class GameManager;
class GameObject;
class LevelManager;
class Object;
}  // namespace redoubt

namespace redoubt::app::level_check {

/// Problems found in one scene.
class Findings {
 public:
  explicit Findings(std::string scene) : scene_(std::move(scene)) {}
  /// A problem at an object (a game object or a component: its object's path is named).
  void Report(const Object* where, std::string message);
  void Report(std::string object, std::string message);
  const std::string& scene() const { return scene_; }
  std::vector<LevelProblem>& problems() { return problems_; }

 private:
  std::string scene_;
  std::vector<LevelProblem> problems_;
};

/// "Level/Spots/Spot_A": the object's names from its root; "(none)" for null.
std::string PathOf(const Object* object);
/// The game object of an object or a component, or null.
GameObject* ObjectOf(const Object* object);

/// What the rules share: the scene's controller and its level objects.
struct SceneLevels {
  GameManager* gameManager = nullptr;
  std::vector<LevelManager*> levels;
};
SceneLevels FindLevels();

/// Every authored call of the scene's known events (level, waves, advances, view volumes, scripts).
std::vector<const PersistentCall*> SceneCalls();

void CheckCatalogue(Findings& findings, const SceneLevels& scene);
void CheckWaves(Findings& findings, const LevelManager& level);
void CheckPatrols(Findings& findings, const LevelManager& level);
/// The player's bullets against the health of every enemy of the level.
void CheckAmmunition(Findings& findings, const LevelManager& level);
/// Spots, waypoints and path points on the mesh and reachable; covers with room behind them.
void CheckNavigation(Findings& findings, const SceneLevels& scene);
/// The camera limits in force during each wave against the wave's spots.
void CheckCamera(Findings& findings, const SceneLevels& scene);
/// Each wave's spots against the player's aim from where the player fights the wave.
void CheckSight(Findings& findings, const SceneLevels& scene);

}  // namespace redoubt::app::level_check
