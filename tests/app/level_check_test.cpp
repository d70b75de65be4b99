// The level checker: one small level that passes, the same level broken one way per case, and every
// shipped level passing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/level_check.h"
#include "platform/engine.h"
#include "platform/engine/content.h"

namespace redoubt::testing {
namespace {

using Json = nlohmann::json;

// A file that cannot be opened reads as empty, and parsing empty text throws, so a missing or
// malformed fixture ends the test with an exception instead of yielding a null document.
Json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return Json::parse(in);
}

// The object named `name` anywhere in the scene.
Json& Find(Json& scene, const std::string& name) {
  // Depth first, a parent before its children, so with duplicate names the first in document order
  // wins. It is a std::function because the lambda has to call itself. The pointer leads into the
  // caller's document, which lets the cases edit it in place, but it must not be kept while
  // objects are added to an array that holds it.
  std::function<Json*(Json&)> walk = [&](Json& list) -> Json* {
    for (Json& o : list) {
      // The default keeps an object without a name from throwing; it simply does not match.
      if (o.value("name", "") == name) return &o;
      if (o.contains("children"))
        if (Json* found = walk(o["children"])) return found;
    }
    return nullptr;
  };
  Json* found = walk(scene["objects"]);
  // A misspelt name in a case throws here, so the case cannot pass by breaking nothing.
  if (!found) throw std::runtime_error("no object " + name);
  return *found;
}

// Gives the fields of the first component of that type, by reference, so an assignment through it
// changes the scene. A component without fields gets a null member here, which turns into an
// object once a key is assigned.
Json& Fields(Json& object, const std::string& type) {
  for (Json& c : object["components"])
    if (c["type"] == type) return c["fields"];
  throw std::runtime_error("no component " + type);
}

// Indexes count from zero but the checker's messages count from one: `Waves(s)[0]` is "wave 1".
Json& Waves(Json& scene) { return Fields(Find(scene, "Level"), "LevelManager")["waves"]; }

// The nested braces matter: a list of pairs that start with a string becomes an object, and the
// extra level around it makes `components` an array of one.
Json Box(const std::string& name, Json position, Json size) {
  return {{"name", name}, {"position", position}, {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", size}}}}}}};
}

// Wave 2 becomes a scene wave enabling the guard.
void GuardWave(Json& scene) {
  // Replaces the whole wave, so nothing of the fixture's second wave remains. It stays final,
  // otherwise each case built on it would also report a level that never completes. The reference
  // uses the id "guard", while `Find` looks up the name "Guard".
  Waves(scene)[1] = {{"spawnFromPrefab", false}, {"enemyCount", 1}, {"isFinalWave", true},
                     {"enemiesToEnable", {{{"ref", "guard"}}}}};
}

// One way to break the fixture and the problem expected from it. The edit gets its own copy of the
// scene.
struct Case {
  const char* name;
  std::function<void(Json&)> breakIt;
  const char* object;    // the object the problem names ("" for the scene)
  const char* fragment;  // part of the message; null: no problem at all
};

// Writes scenes to a scratch folder and runs the checker on them, with the shipped content as the
// root for whatever a scene takes from outside its own file.
class LevelCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Content::SetRoot(REDOUBT_SHIPPED_CONTENT);
    // The process id keeps test processes running side by side out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("redoubt-level-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup cannot fail a test.
    std::filesystem::remove_all(dir_, ec);
  }
  std::vector<app::LevelProblem> Check(const Json& scene) {
    const std::string path = (dir_ / "level.json").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the checker reads it. Each call overwrites the last scene.
    std::ofstream(path) << scene.dump(1);
    return app::CheckLevelScene(path);
  }
  static std::string Describe(const std::vector<app::LevelProblem>& problems) {
    std::ostringstream out;
    for (const auto& p : problems) out << "\n  " << p.object << ": " << p.message;
    return out.str();
  }
  std::filesystem::path dir_;
};

TEST_F(LevelCheckTest, FindsEachKindOfProblemWhereItIs) {
  const Json base = ReadJson(REDOUBT_LEVEL_CHECK_FIXTURES "/level.json");
  // The first two cases must be clean: they show that the fixture and the guard wave cause no
  // problem themselves, so what later cases find comes from their own change. In the bullet case
  // 50 bullets deal 1000, 20 each. That is 2.5 times the 400 health and is still refused, so the
  // check wants a margin, not just enough to kill.
  const Case cases[] = {
      {"the fixture as it stands", [](Json&) {}, "", nullptr},
      {"a guard that engages on the player's fire", GuardWave, "", nullptr},
      {"reference to a missing object",
       [](Json& s) { Waves(s)[0]["enemyClassificationObjects"][0]["initialPoint"] = {{"ref", "nowhere"}}; }, "",
       "no object or component with id \"nowhere\""},
      {"wave naming a template that does not exist",
       [](Json& s) { Waves(s)[0]["enemyClassificationObjects"][0]["enemyPrefab"] = {{{"template", "Enemy_Nobody"}}}; },
       "Level", "wave 1, enemy 1 names a template that does not exist"},
      {"scene enemy missing",
       [](Json& s) {
         GuardWave(s);
         // A list of one null, not an empty list: its length still agrees with the count of 1, so
         // only the missing enemy is wrong.
         Waves(s)[1]["enemiesToEnable"] = {nullptr};
       },
       "Level", "wave 2, enemy 1 is missing"},
      {"scene wave counting more enemies than it lists",
       [](Json& s) {
         GuardWave(s);
         Waves(s)[1]["enemyCount"] = 2;
       },
       "Level", "wave 2 counts 2 enemies but lists 1"},
      {"scene enemy whose death reaches no level",
       [](Json& s) {
         GuardWave(s);
         Fields(Find(s, "Guard"), "Character_Health")["onDieEvent"] = Json::array();
       },
       "Level/Guard", "its death reaches no level"},
      {"no final wave", [](Json& s) { Waves(s)[1]["isFinalWave"] = false; }, "Level", "the level never completes"},
      {"patrol with no way to end",
       [](Json& s) {
         GuardWave(s);
         // The guard wave passes with the fixture's value, so this flag alone is what makes the
         // guard engage.
         Fields(Find(s, "Guard"), "PlayerMovementController")["attackPlayerOnFire"] = false;
       },
       "Level/Guard", "patrols and nothing makes it engage"},
      {"spot off the navigation mesh", [](Json& s) { Find(s, "Spot_B")["position"] = {3, 0, 40}; },
       "Level/Spots/Spot_B", "spot off the navigation mesh"},
      {"spot unreachable from where its enemies start",
       [](Json& s) {
         // A walled yard around spot B, roomy enough to stand in.
         for (const Json& b : {Box("Yard_N", {3, 1, 9}, {6, 2, 0.4}), Box("Yard_S", {3, 1, 3}, {6, 2, 0.4}),
                               Box("Yard_W", {0, 1, 6}, {0.4, 2, 6}), Box("Yard_E", {6, 1, 6}, {0.4, 2, 6})})
           s["objects"].push_back(b);
       },
       "Level/Spots/Spot_B", "unreachable from where wave 1, enemy 1 starts"},
      {"graph-AI soldier's patrol point off the navigation mesh",
       [](Json& s) {
         GuardWave(s);
         // The first point is good and the second lies far out at z 45, hence "patrol point 2",
         // counted from one.
         Find(s, "Guard")["components"].push_back(Json::parse(R"({"type": "WaypointList", "fields": {"Points": [
             {"Position": [-6, 0, 10]}, {"Position": [-6, 0, 45]}]}})"));
       },
       "Level/Guard", "patrol point 2 off the navigation mesh"},
      {"player path point off the navigation mesh", [](Json& s) { Find(s, "Path_1")["position"] = {0, 0, 30}; },
       "Level/Advance/Path_1", "player path point off the navigation mesh"},
      {"cover with no room behind it", [](Json& s) { Find(s, "Cover_Low")["position"] = {0, 0, -14.6}; }, "Cover_Low",
       "cover with no room behind it"},
      {"level object missing from the catalogue",
       [](Json& s) { Fields(Find(s, "GameManager"), "GameManager")["locations"][0]["regions"][0]["levels"][0] = {{"levelObject", nullptr}}; },
       "Level", "missing from the catalogue"},
      {"level object listed where another scene plays it",
       [](Json& s) {
         Json& levels = Fields(Find(s, "GameManager"), "GameManager")["locations"][0]["regions"][0]["levels"];
         // The level moves from the first entry to the second. Scene names end in the entry's
         // number from one, so the catalogue now places it in Desert_2 while the scene under test
         // is Desert_1.
         levels = {{{"levelObject", nullptr}}, {{"levelObject", {{"ref", "level"}}}}};
       },
       "Level", "played in scene Desert_2, not in this one"},
      {"catalogue entry with no scene",
       [](Json& s) {
         Fields(Find(s, "GameManager"), "GameManager")["locations"].push_back(
             {{"locationName", "Nowhere"}, {"regions", {{{"regionName", "Void"}, {"levels", {{{"levelObject", nullptr}}}}}}}});
       },
       "GameManager", "Nowhere_1 is not in the build list"},
      {"camera limits after an advance excluding the next wave's spot",
       [](Json& s) { Fields(Find(s, "Advance"), "PlayerAutoMove")["MaxHorizontal"] = 5; }, "Level/Spots_2/Spot_C",
       "out of the camera's reach during wave 2"},
      {"too few bullets for the level's enemies",
       [](Json& s) { Fields(Find(s, "Rifle"), "Gun")["TotalBulletCount"] = 50; }, "Player/Rifle",
       "the player's 50 bullets deal 1000, too little for the 400 health"},
      {"a tall block between the player and a spot",
       [](Json& s) { s["objects"].push_back(Box("Pillar", {-1.5, 1, 0.5}, {1, 2, 0.4})); }, "Level/Spots/Spot_A",
       "hidden from the player during wave 1: Pillar"},
      {"a tall block whose edge the line to a spot only grazes (a player settled 0.4 m aside is hidden)",
       [](Json& s) { s["objects"].push_back(Box("Pillar", {-1.8, 1, 0.5}, {1, 2, 0.4})); }, "Level/Spots/Spot_A",
       "hidden from the player during wave 1: Pillar"},
      {"camera limits at the start excluding a spot",
       [](Json& s) { Fields(Find(s, "Main Camera"), "ThirdPersonCamera")["MinHorizontal"] = -10; }, "Level/Spots/Spot_A",
       "out of the camera's reach during wave 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A deep copy, so one case's damage does not reach the next.
    Json scene = base;
    c.breakIt(scene);
    const std::vector<app::LevelProblem> problems = Check(scene);
    if (!c.fragment) {
      EXPECT_TRUE(problems.empty()) << Describe(problems);
      continue;
    }
    bool found = false;
    // Other problems may turn up beside the expected one, since one break can have several
    // effects. Scene, object and message must match in the same problem.
    for (const app::LevelProblem& p : problems)
      found = found || (p.scene == "Desert_1" && p.object == c.object && p.message.find(c.fragment) != std::string::npos);
    EXPECT_TRUE(found) << "expected " << c.object << ": " << c.fragment << ", got" << Describe(problems);
  }
}

TEST_F(LevelCheckTest, CommandExitsNonZeroOnAnyProblemAndNamesEach) {
  Json broken = ReadJson(REDOUBT_LEVEL_CHECK_FIXTURES "/level.json");
  Waves(broken)[1]["isFinalWave"] = false;
  const std::string path = (dir_ / "broken.json").string();
  // Closed at the end of the statement, so the command below reads a complete file.
  std::ofstream(path) << broken.dump();

  std::ostringstream out, err;
  EXPECT_EQ(app::LevelCheck({{REDOUBT_LEVEL_CHECK_FIXTURES "/level.json"}, ""}, out, err), 0) << out.str();
  EXPECT_NE(out.str().find(": ok"), std::string::npos);
  // Emptied between calls, otherwise the earlier output could satisfy the later expectations.
  out.str("");
  // One good and one bad scene: a single failure decides the exit code.
  EXPECT_EQ(app::LevelCheck({{REDOUBT_LEVEL_CHECK_FIXTURES "/level.json", path}, ""}, out, err), 1);
  EXPECT_NE(out.str().find("Desert_1: Level: no wave is final"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Desert_1: 1 problem"), std::string::npos) << out.str();
  out.str("");
  // Given by scene name instead of path; a level that cannot be read counts as a failure, not as
  // something to skip.
  EXPECT_EQ(app::LevelCheck({{"No_Such_Level"}, ""}, out, err), 1);
  EXPECT_NE(out.str().find("cannot be read"), std::string::npos) << out.str();
}

TEST_F(LevelCheckTest, EveryShippedLevelPasses) {
  std::vector<std::string> levels;
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
    const std::string name = SceneManager::SceneNameAt(i);
    // The splash and the menu are in the build list but have no level to check. A new scene that
    // is not a level must be excluded here too.
    if (name != "Splash" && name != "Main Menu Night") levels.push_back(name);
  }
  // Without this an empty or unread build list would pass, as the loop below would check nothing.
  ASSERT_GE(levels.size(), 5u);
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    const std::vector<app::LevelProblem> problems = app::CheckLevelScene(level);
    EXPECT_TRUE(problems.empty()) << Describe(problems);
  }
}

}  // namespace
}  // namespace redoubt::testing
