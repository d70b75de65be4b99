// The shipped menu and level scenes agree: the world map lists the level scenes' catalogue in the
// same order (both index the same stored keys), the menu loads cleanly, and each level's win panel is
// the win screen its GameManager hands the figures to.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/engine_fixture.h"
#include "progression/level_handler.h"
#include "progression/menu_manager.h"

namespace redoubt::testing {
namespace {

using Json = nlohmann::json;

// Finds the real content directory, not the temporary one of a test. Without REDOUBT_SOURCE_DIR
// the path is relative to the working directory, so the tests then have to be started from the
// source root.
std::filesystem::path Shipped() {
  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "content";
}

// A missing or malformed file makes the parser throw, which fails the calling test instead of
// yielding an empty scene.
Json Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  return Json::parse(in);
}

// Returns the first component of the type, or null. The pointer leads into the object passed in,
// so that document has to stay alive while the result is used.
const Json* Component(const Json& object, const std::string& type) {
  if (!object.contains("components")) return nullptr;
  for (const Json& c : object["components"])
    if (c.value("type", "") == type) return &c;
  return nullptr;
}

// Searches one list and does not descend into children. Callers reach nested objects by passing a
// parent's "children" array. The result points into the array passed in.
const Json* FindObject(const Json& objects, const std::string& name) {
  for (const Json& o : objects)
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

// Location → regions → level count, in order.
using Catalogue = std::vector<std::pair<std::string, std::vector<std::pair<std::string, size_t>>>>;

// Reduces a catalogue to names and level counts in file order, so comparing two results also
// compares the order. Missing names become empty strings and missing lists become empty ones,
// which then show up as a difference instead of an exception.
Catalogue CatalogueOf(const Json& locations) {
  Catalogue out;
  for (const Json& l : locations) {
    out.push_back({l.value("locationName", ""), {}});
    for (const Json& r : l.value("regions", Json::array()))
      out.back().second.push_back({r.value("regionName", ""), r.value("levels", Json::array()).size()});
  }
  return out;
}

TEST(ShippedScenes, TheWorldMapListsTheLevelScenesCatalogue) {
  const Json menu = Read(Shipped() / "scenes/Main Menu Night.json");
  const Json* map = nullptr;
  for (const Json& o : menu["objects"])
    if (const Json* c = Component(o, "LevelHandler")) map = c;
  ASSERT_NE(map, nullptr);
  const Catalogue mapCatalogue = CatalogueOf((*map)["fields"]["locations"]);
  // Pinned to literal values as well as compared with the level scenes below, so an edit made
  // alike in all the scenes is still noticed.
  EXPECT_EQ(mapCatalogue, (Catalogue{{"Desert", {{"Dunes", 5}, {"Canyon", 5}}}, {"Snow", {{"Peaks", 5}}}}));

  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE("Desert_" + std::to_string(n));
    const Json level = Read(Shipped() / ("scenes/Desert_" + std::to_string(n) + ".json"));
    const Json* session = nullptr;
    for (const Json& o : level["objects"])
      if (const Json* c = Component(o, "GameManager")) session = c;
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(CatalogueOf((*session)["fields"]["locations"]), mapCatalogue);

    // The win panel: the GameManager's win screen, a chest row shown only after an opening, and
    // the claim button paying before the session's way on.
    const Json* canvas = FindObject(level["objects"], "Canvas");
    ASSERT_NE(canvas, nullptr);
    const Json* panel = FindObject((*canvas)["children"], "LevelCompletePanel");
    ASSERT_NE(panel, nullptr);
    const Json* screen = Component(*panel, "WinScreenManager");
    ASSERT_NE(screen, nullptr);
    // References in scene files are component ids, so equal ids mean that the GameManager points
    // at the component on this very panel.
    EXPECT_EQ((*session)["fields"]["winscreen"]["ref"], (*screen)["id"]);
    EXPECT_EQ((*screen)["fields"]["chestReward"], 0);
    // There is no separate way on: the claim button both pays and moves on, so a player cannot
    // leave through a button that skips the payment.
    EXPECT_EQ(FindObject((*panel)["children"], "NextButton"), nullptr);
    ASSERT_NE(FindObject((*panel)["children"], "DoubleRewardButton"), nullptr);
    const Json* claim = FindObject((*panel)["children"], "ClaimButton");
    ASSERT_NE(claim, nullptr);
    const Json& clicks = (*Component(*claim, "Button"))["fields"]["onClick"];
    // Stops the test before the two entries are indexed, and rules out a further listener on the
    // claim button.
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0]["method"], "ClaimReward");
    EXPECT_EQ(clicks[0]["target"]["ref"], (*screen)["id"]);
    EXPECT_EQ(clicks[1]["method"], "Next");
    EXPECT_EQ(clicks[1]["target"]["ref"], (*session)["id"]);
  }
}

// Derives from EngineTest directly because ProgressionTest writes its own small assets.json and a
// canvas, while this test needs the shipped assets.
class ShippedMenu : public EngineTest {};

TEST_F(ShippedMenu, LoadsWithoutErrorsOnTheFirstLevelOfAFreshInstall) {
  std::filesystem::copy_file(Shipped() / "assets.json", root_ / "content/assets.json");
  CopyShippedScenes("Main Menu Night");
  // The build list names just the scene under test, the only one copied into the temporary
  // content.
  WriteContent("scenes/build.json", R"({"scenes": ["Main Menu Night"]})");
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Main Menu Night"));
  // Gives the objects their Start and a few updates, so messages logged after loading are checked
  // as well.
  Frames(3);
  for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Warning) << line.text;
  ASSERT_TRUE(MenuManager::instance);
  EXPECT_TRUE(MenuManager::instance->MainMenu->activeSelf());
  EXPECT_FALSE(MenuManager::instance->LevelSelection->activeSelf());
  LevelHandler* map = GameObject::Find("WorldMap")->GetComponent<LevelHandler>();
  // Nothing has been completed in a fresh store, so the map has to offer the first level of its
  // first location.
  EXPECT_EQ(map->SceneToPlay(), "Desert_1");
  EXPECT_NE(GameObject::Find("Canvas/MainMenu/PlayButton"), nullptr);
}

}  // namespace
}  // namespace redoubt::testing
