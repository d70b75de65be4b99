#pragma once
// `redoubt level check SCENE...`: what makes a level scene unplayable or wrong, found without
// playing it. Each scene is loaded into a fresh world (its navigation mesh built, its objects
// awake, nothing started) and read as the game would read it:
//
// - loading: a reference to an object, component or template that does not exist;
// - catalogue: a level object the session's catalogue does not list, one it lists where the world
//   map would never load this scene, a catalogue entry whose scene is not in the build list, a
//   location with levels here but no music;
// - waves: no final wave, waves after it, a wave with nothing to count, a template missing or
//   unable to report its death, a scene enemy missing, listed twice, awake before its wave or
//   with no death report, a spot manager missing;
// - patrols: a patrolling guard nothing would make engage, a route with fewer than two points;
// - navigation: a spot, waypoint, cover or player path point off the mesh or unreachable from
//   where its enemies (or the player) start;
// - camera: limits in force during a wave that keep the crosshair off one of its spots;
// - ammunition: fewer bullets than it takes, missing two shots in three, to bring down every enemy
//   of the level (there are no pickups: a player who runs dry can neither win nor lose).
//
// Every problem names the scene and the object (its path in the scene). Tests:
// tests/app/level_check_test.cpp (one small broken fixture per kind of problem, and every shipped
// level passing).

#include <iosfwd>
#include <string>
#include <vector>

namespace redoubt::app {

struct LevelProblem {
  std::string scene;    ///< the scene's name
  std::string object;   ///< path of the object in the scene ("Dunes_Level_1/Spots/Spot_A"); may be empty
  std::string message;  ///< what is wrong, in a level designer's words
};

/// Checks one scene: a name of content/scenes/ or a path to a scene file (containing '/' or
/// ending in ".json"). The world is reset before and after. A scene that cannot be read is one
/// problem.
std::vector<LevelProblem> CheckLevelScene(const std::string& scene);

struct LevelCheckOptions {
  std::vector<std::string> scenes;
  std::string contentDir;  ///< empty keeps the engine's content root
};

/// The command: every problem as "SCENE: OBJECT: message" on `out`, then one line per scene
/// ("SCENE: ok" or "SCENE: N problems"). 0 when no scene has a problem, 1 otherwise.
int LevelCheck(const LevelCheckOptions& options, std::ostream& out, std::ostream& err);

}  // namespace redoubt::app
