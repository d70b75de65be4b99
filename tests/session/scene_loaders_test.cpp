// The first scene's choice of where to go, the delayed loader, the additive loader and reload.

#include <limits>

#include "session/additive_scene_loader.h"
#include "session/game_progress.h"
#include "session/load_scene_manager.h"
#include "session/reload.h"
#include "session/session_fixture.h"
#include "session/splash.h"

namespace redoubt::testing {
namespace {

using SceneLoadersTest = SessionTest;

// Only the load itself is covered: no frame runs after it, so an error logged from a later frame
// would not show here.
TEST_F(SceneLoadersTest, EveryTestSceneLoadsWithoutErrors) {
  for (const char* name : {"Test_Session_Splash", "Test_Session_Loading", "Test_Session_Menu", "Test_Session_Overlay"}) {
    World::Reset();
    LogCapture log;
    EXPECT_TRUE(SceneManager::LoadSceneImmediate(name)) << name;
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << name << ": " << line.text;
  }
}

TEST_F(SceneLoadersTest, TheSplashGoesToTheTutorialLevelOrToItsNamedScene) {
  // One row: the stored progress, and the scene that must be active once the splash has moved on.
  // `locationIndex` comes last with a default so that rows about the first location can leave it
  // out.
  struct Case {
    const char* what;
    int tutorial;
    int levelIndex;
    const char* expected;
    int locationIndex = 0;
  };
  // A tutorial row's scene is "Desert_" plus the stored index plus one: index 1 gives "Desert_2",
  // index 7 gives "Desert_8", for which no stub is written, so the menu is expected instead.
  const Case cases[] = {
      {"fresh install", 0, 0, "Desert_1"},
      {"tutorial, second level", 0, 1, "Desert_2"},
      {"any value up to 0 is tutorial mode", -1, 1, "Desert_2"},
      {"outside tutorial mode", 1, 1, "Test_Session_Menu"},
      {"outside tutorial mode, any index", 1, 7, "Test_Session_Menu"},
      {"tutorial scene missing", 0, 7, "Test_Session_Menu"},
      // The first level of the second location completed: the map, not the Desert's second level.
      {"tutorial past the first location", 0, 1, "Test_Session_Menu", 1},
      // The next level's number does not wrap negative: "Desert_2147483647" is missing too.
      {"stored index at its maximum", 0, std::numeric_limits<int32_t>::max(), "Test_Session_Menu"},
  };
  for (const Case& c : cases) {
    // World and stored values are both cleared so that no row inherits anything from the one
    // before it.
    World::Reset();
    PlayerPrefs::DeleteAll();
    WriteStubScene("Desert_1");
    WriteStubScene("Desert_2");
    GameProgress::SetTutorial(c.tutorial);
    GameProgress::SetCurrentLevelIndex(c.levelIndex);
    GameProgress::SetCurrentLocationIndex(c.locationIndex);
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Session_Splash"));
    // 174 frames, then 12 more below: the two checks stand 0.1 s either side of the 3 s mark.
    RunFor(2.9f);
    EXPECT_EQ(ActiveScene(), "Test_Session_Splash") << c.what << ": not before 3 s";
    EXPECT_EQ(Application::targetFrameRate(), 60) << c.what;
    RunFor(0.2f);
    EXPECT_EQ(ActiveScene(), c.expected) << c.what;
    // The row is recognised by its label, so rewording that label means changing it here too. The
    // comparison works both ways: the other rows must not log this warning.
    const bool missing = std::string(c.what) == "tutorial scene missing";
    EXPECT_EQ(log.Contains("'Desert_8' does not exist", LogLevel::Warning), missing) << c.what;
    for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << c.what << ": " << line.text;
  }
}

// The tutorial flag and the location are not set here, so the result rests on their defaults.
TEST_F(SceneLoadersTest, InTutorialModeTheSplashKeepsTheSceneItChoseInName) {
  WriteStubScene("Desert_2");
  GameProgress::SetCurrentLevelIndex(1);
  GameObject* go = GameObject::Create("Splash");
  auto* splash = go->AddComponent<Splash>();
  splash->Name = "Main Menu Night";
  splash->LoadScene();
  EXPECT_EQ(splash->Name, "Desert_2");
}

TEST_F(SceneLoadersTest, TheLoaderLoadsItsSceneAfterItsDelay) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Session_Loading"));
  RunFor(2.9f);
  EXPECT_EQ(ActiveScene(), "Test_Session_Loading");
  RunFor(0.2f);
  EXPECT_EQ(ActiveScene(), "Test_Session_Menu");
  EXPECT_EQ(SceneManager::sceneCount(), 2) << "the menu and the overlay it adds; the loader's scene is gone";

  // Never attached to an object: only the initial values of its fields are read.
  LoadSceneManager defaults;
  EXPECT_EQ(defaults.delay, 3.0f);
  EXPECT_EQ(defaults.sceneName, "MainMenu");
}

TEST_F(SceneLoadersTest, TheDelayedLoadsCountScaledTime) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Session_Loading"));
  Time::SetTimeScale(0);
  // Frames are counted, not scaled time, so 300 of them pass here, well beyond the loader's 3 s
  // delay.
  RunFor(5);
  EXPECT_EQ(ActiveScene(), "Test_Session_Loading") << "held while paused";
  Time::SetTimeScale(1);
  RunFor(3.1f);
  EXPECT_EQ(ActiveScene(), "Test_Session_Menu");
}

// Counts instead of just finding, since a scene added twice has to show up as 2.
int ScenesNamed(const std::string& name) {
  int n = 0;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) n += SceneManager::GetSceneAt(i)->name() == name;
  return n;
}

TEST_F(SceneLoadersTest, TheAdditiveLoaderNeverAddsASceneTwice) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Session_Menu"));
  auto* loader = GameObject::Find("Menu")->GetComponent<AdditiveSceneLoader>();
  ASSERT_NE(loader, nullptr);
  loader->LoadAdditiveScene();  // before its own start: asked for once
  Frames(1);                    // start: asks again while the first load is on its way
  loader->LoadAdditiveScene();
  Frames(3);
  EXPECT_EQ(ScenesNamed("Test_Session_Overlay"), 1);
  EXPECT_EQ(ActiveScene(), "Test_Session_Menu") << "an added scene does not become the active one";
  loader->LoadAdditiveScene();  // loaded already
  Frames(3);
  EXPECT_EQ(ScenesNamed("Test_Session_Overlay"), 1);

  loader->UnloadAdditiveScene();
  // Asked again with no frame in between, so the second request must do no harm while the first is
  // still fresh.
  loader->UnloadAdditiveScene();
  Frames(2);
  EXPECT_EQ(ScenesNamed("Test_Session_Overlay"), 0);
  loader->UnloadAdditiveScene();  // not loaded: nothing, no error
  loader->LoadAdditiveScene();
  Frames(3);
  EXPECT_EQ(ScenesNamed("Test_Session_Overlay"), 1) << "added again after it was taken away";
}

TEST_F(SceneLoadersTest, TheAdditiveLoaderWithoutANameOrNotOnStartAddsNothing) {
  GameObject* go = GameObject::Create("Loader");
  // Both objects are off while they are set up, and no frame passes before they are switched on,
  // so `loadOnStart` is already false when `later` starts.
  go->SetActive(false);
  auto* empty = go->AddComponent<AdditiveSceneLoader>();
  auto* later = GameObject::Create("Later")->AddComponent<AdditiveSceneLoader>();
  later->gameObject()->SetActive(false);
  later->sceneNameToLoad = "Test_Session_Overlay";
  later->loadOnStart = false;
  go->SetActive(true);
  later->gameObject()->SetActive(true);
  LogCapture log;
  Frames(3);
  empty->LoadAdditiveScene();
  empty->UnloadAdditiveScene();
  Frames(3);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  // Nothing may be logged at any level: a missing name is a quiet no-op for loading and unloading
  // alike.
  EXPECT_TRUE(log.lines().empty());
  // `loadOnStart` holds back only the automatic load; an explicit call still adds the scene.
  later->LoadAdditiveScene();
  Frames(3);
  EXPECT_EQ(ScenesNamed("Test_Session_Overlay"), 1);
}

TEST_F(SceneLoadersTest, ReloadStartsTheActiveSceneOver) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Session_Loading"));
  // A Ref, because it tests false once its object is destroyed, where a raw pointer would dangle.
  // `reload` sits on the same object, so it must not be used after the frame below.
  Ref<GameObject> before(GameObject::Find("Loading"));
  auto* reload = before->AddComponent<Reload>();
  // Uses up 2 s of the 3 s delay. Had the countdown carried over, the menu would appear about 1 s
  // after the reload and the check at 2.9 s would fail.
  RunFor(2);
  reload->ReloadLevel();
  Frames(1);
  EXPECT_FALSE(before) << "the old objects are gone";
  EXPECT_NE(GameObject::Find("Loading"), nullptr);
  EXPECT_EQ(ActiveScene(), "Test_Session_Loading");
  RunFor(2.9f);
  EXPECT_EQ(ActiveScene(), "Test_Session_Loading") << "its countdown started over";
  RunFor(0.2f);
  EXPECT_EQ(ActiveScene(), "Test_Session_Menu");
}

}  // namespace
}  // namespace redoubt::testing
