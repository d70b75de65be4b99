#pragma once
// A level scene built in code: a GameManager with a catalogue of one location ("Desert") whose
// regions hold inactive level objects with a LevelManager each, the panels, a win screen double and
// the fake ad controller and analytics hub. The Test_Level_* scenes are copied into the content folder.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "monetisation/fake_services.h"
#include "monetisation/ordo_remote_config.h"
#include "platform/engine/engine_fixture.h"
#include "session/game_manager.h"
#include "session/game_progress.h"
#include "session/level_manager.h"
#include "session/win_screen_rewards.h"

namespace redoubt::testing {

/// The win screen's reward part, as the session sees it.
class TestWinScreen : public Component, public WinScreenRewards {};

class LevelSessionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    CopyShippedScenes("Test_Level_");
    WriteContent("scenes/build.json", R"({"scenes": ["Test_Level_Session", "Main Menu Night"]})");
    GameProgress::isSpecialScreen = false;
    OrdoRemoteConfig::Inter_lvlcmplt = true;
    OrdoRemoteConfig::Inter_lvlfail = true;
  }
  void TearDown() override {
    OrdoRemoteConfig::Inter_lvlcmplt = true;
    OrdoRemoteConfig::Inter_lvlfail = true;
    EngineTest::TearDown();
  }

  void WriteStubScene(const std::string& name) {
    WriteContent("scenes/" + name + ".json", R"({"objects": [{"name": ")" + name + R"(_root"}]})");
  }
  static std::string ActiveScene() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
  }
  static void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  static GameObject* Panel(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    return go;
  }

  /// Builds the session with `levelsPerRegion` levels in each of `regions` regions; the GameManager
  /// wakes at the end (its Start runs in the next frame).
  GameManager* MakeSession(int levelsPerRegion = 3, int regions = 1) {
    ads = MakeCurrentAdController();
    hub = MakeCurrentAnalyticsHub();
    win = GameObject::Create("WinPanelScreen")->AddComponent<TestWinScreen>();
    winPanel = Panel("LevelCompletePanel");
    failPanel = Panel("LevelFailedPanel");
    offerPanel = Panel("OpenBagPopUpPanel");
    gamePlayPanel = GameObject::Create("GamePlayPanel");
    loading = Panel("LOADING");

    GameObject* root = GameObject::Create("GameManager");
    root->SetActive(false);
    GameManager* gm = root->AddComponent<GameManager>();
    gm->IslogsEnabled = true;
    gm->winscreen = InterfaceRef<WinScreenRewards>(win);
    gm->LevelCompletePanel = winPanel;
    gm->LevelFailedPanel = failPanel;
    gm->OpenBagPopUpPanel = offerPanel;
    gm->GamePlayPanel = gamePlayPanel;
    gm->LOADING = loading;
    GameManager::Location desert;
    desert.locationName = "Desert";
    for (int r = 0; r < regions; ++r) {
      GameManager::Region region;
      region.regionName = "Region" + std::to_string(r);
      for (int v = 0; v < levelsPerRegion; ++v) {
        GameObject* go = GameObject::Create("Level_" + std::to_string(r) + "_" + std::to_string(v));
        go->SetActive(false);
        LevelManager* level = go->AddComponent<LevelManager>();
        level->gameManager = gm;
        levels.push_back(level);
        region.levels.push_back(GameManager::Level{Ref<LevelManager>(level)});
      }
      desert.regions.push_back(region);
    }
    gm->locations.push_back(desert);
    root->SetActive(true);
    return gm;
  }

  FakeAdController* ads = nullptr;
  FakeAnalyticsHub* hub = nullptr;
  TestWinScreen* win = nullptr;
  GameObject* winPanel = nullptr;
  GameObject* failPanel = nullptr;
  GameObject* offerPanel = nullptr;
  GameObject* gamePlayPanel = nullptr;
  GameObject* loading = nullptr;
  std::vector<LevelManager*> levels;
};

}  // namespace redoubt::testing
