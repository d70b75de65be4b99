// The level controller's start, pause, failure, exits, special box, revive and headshot pop-up.

#include "platform/kit/character_health.h"
#include "session/enemy.h"
#include "session/gate_opener.h"
#include "session/level_session_fixture.h"
#include "session/player_motor_extension.h"

namespace redoubt::testing {
namespace {

using GameManagerSessionTest = LevelSessionTest;

// The clip and the music source are assigned between MakeSession and the first frame, because the
// manager's start runs in that frame and reads them. The stored index 2 picks the third level,
// which the play event reports as number 3.
TEST_F(GameManagerSessionTest, StartActivatesTheStoredLevelWithItsMusicAndPlayEvent) {
  GameProgress::SetCurrentLevelIndex(2);
  GameManager* gm = MakeSession();
  static AudioClip clip;  // outlives the test body: the world tears the music down after it
  clip.name = "desert_theme";
  clip.length = 60;
  gm->locations[0].LocationBgSound = &clip;
  AudioSource* music = GameObject::Create("Music")->AddComponent<AudioSource>();
  // With automatic playback off, isPlaying can only become true through the manager.
  music->playOnAwake = false;
  gm->GameplaySound = music;
  Frames(1);
  EXPECT_EQ(GameManager::instance.get(), gm);
  EXPECT_FALSE(gm->InputStatus);
  EXPECT_FALSE(levels[0]->gameObject()->activeSelf());
  EXPECT_TRUE(levels[2]->gameObject()->activeSelf());
  EXPECT_EQ(music->clip, &clip);
  EXPECT_TRUE(music->isPlaying());
  ASSERT_FALSE(hub->events.empty());
  EXPECT_EQ(hub->events.back(), "Desert_Level_3_Play");
  EXPECT_EQ(ads->calls.front(), "ShowBannerAd(BANNER,Banner)");
}

TEST_F(GameManagerSessionTest, TheTestLevelSceneLoadsAndStartsItsLevel) {
  // Capturing starts before the load, so errors raised while the scene is being built count too.
  // Warnings are let through.
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Level_Session"));
  Frames(1);
  for (auto& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  GameObject* level = GameObject::Find("Level_1");
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->activeSelf());
  EXPECT_EQ(GameObject::Find("Player")->transform()->position(), Vector3(2, 0, 3)) << "moved to the start point";
  RunFor(0.6f);
  GameObject* dummy = GameObject::Find("TargetDummy");
  ASSERT_NE(dummy, nullptr) << "enabled after its release wait";
  Enemy* enemy = dummy->GetComponent<Enemy>();
  EXPECT_EQ(enemy->levelManager.get(), level->GetComponent<LevelManager>());
  // Kills the dummy without a hit. It is the last enemy of the final wave, so firing is held at
  // once, while the level completes only two seconds later, which the 2.1 s run covers.
  enemy->TuorialDie();
  EXPECT_TRUE(gm->isPause) << "firing held from the wave's end";
  RunFor(2.1f);
  EXPECT_TRUE(gm->Iscomplete);
  EXPECT_EQ(GameProgress::CurrentLevelIndex(), 1);
}

TEST_F(GameManagerSessionTest, ActivateLevelIgnoresEveryIndexOutOfRange) {
  GameProgress::SetCurrentLevelIndex(99);
  GameManager* gm = MakeSession(3, 2);
  Frames(1);
  ASSERT_TRUE(hub->events.empty()) << "the stored index 99 is no level";
  // The session has one location with two regions and three levels, so the valid indices are 0, 0
  // to 1 and 0 to 2. Each row breaks exactly one index, just below or just above its range.
  const int cases[][3] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 2, 0}, {0, 0, -1}, {0, 0, 3}};
  // Level 1 serves as a marker: it is switched on by hand, and an activation that passed the range
  // checks would switch it off again.
  levels[1]->gameObject()->SetActive(true);
  for (auto& c : cases) {
    gm->ActivateLevel(c[0], c[1], c[2]);
    EXPECT_TRUE(levels[1]->gameObject()->activeSelf()) << c[0] << "," << c[1] << "," << c[2] << ": nothing deactivated";
  }
  EXPECT_TRUE(hub->events.empty());
}

TEST_F(GameManagerSessionTest, LevelFailedShowsTheFailPanelAfterItsRealTimeWaitEvenWhilePaused) {
  GameManager* gm = MakeSession();
  Frames(1);
  gm->LevelFailed(2.0f);
  // The pause comes after the failure wait has started, so a wait in scaled time would stand still
  // and the panel would never appear.
  gm->PauseGame(true);
  RunFor(1.9f);
  EXPECT_FALSE(failPanel->activeSelf());
  EXPECT_FALSE(gm->isFail);
  RunFor(0.2f);
  EXPECT_TRUE(failPanel->activeSelf());
  EXPECT_TRUE(gm->isFail);
  EXPECT_TRUE(gm->isPause);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  // A pause also sets the fixed step to 0, so leaving it has to restore both values; the reload
  // and home test expects 0.02 again.
  EXPECT_EQ(Time::fixedDeltaTime(), 0.0f);
  EXPECT_EQ(hub->events.back(), "Desert_Level_1_Failed");
}

TEST_F(GameManagerSessionTest, ReloadAndHomeUnpauseAndAskForTheFailureInterstitials) {
  struct Case {
    const char* what;
    bool home;
    bool switchOn;
    const char* expectedScene;
    const char* placement;
  };
  // Both exits depend on the one switch Inter_lvlfail but name different placements. A null
  // placement means that no ad call at all may be made.
  const Case cases[] = {
      {"reload", false, true, "Test_Level_Session", "ShowAd(INTERSTITIAL,Inter_lvl_failrestart,none)"},
      {"home", true, true, "Main Menu Night", "ShowAd(INTERSTITIAL,Inter_lvl_failhom,none)"},
      {"home, switch off", true, false, "Main Menu Night", nullptr},
  };
  for (const Case& c : cases) {
    World::Reset();
    PlayerPrefs::DeleteAll();
    WriteStubScene("Main Menu Night");
    OrdoRemoteConfig::Inter_lvlfail = c.switchOn;
    GameProgress::isSpecialScreen = true;
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Level_Session"));
    ads = MakeCurrentAdController();  // in the level scene: the reload takes it away
    // The manager is part of the loaded scene, so it is fetched through instance rather than made
    // by MakeSession.
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    Frames(1);
    gm->PauseGame(true);
    ads->calls.clear();
    if (c.home)
      gm->Home();
    else
      gm->ReloadScene();
    // These checks come before the waiting because gm and ads belong to the level scene. Once the
    // next scene has loaded, neither pointer may be used.
    EXPECT_EQ(Time::timeScale(), 1.0f) << c.what;
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f) << c.what;
    EXPECT_FALSE(gm->isPause) << c.what;
    if (c.placement) {
      ASSERT_EQ(ads->calls.size(), 1u) << c.what;
      EXPECT_EQ(ads->calls[0], c.placement) << c.what;
    } else {
      EXPECT_TRUE(ads->calls.empty()) << c.what;
    }
    // Only the way home clears the menu flag, which was set to true above so that the change can
    // be seen.
    if (c.home) {
      EXPECT_FALSE(GameProgress::isSpecialScreen) << c.what;
    }
    RunFor(2.1f);
    Frames(3);
    EXPECT_EQ(ActiveScene(), c.expectedScene) << c.what;
  }
}

TEST_F(GameManagerSessionTest, TheSpecialBoxRewardOpensTheCaseAndCompletesTheLevelThreeSecondsLater) {
  GameManager* gm = MakeSession();
  Frames(1);
  levels[0]->ChestReward = 400;
  gm->OPenRewardPop();
  EXPECT_FALSE(gamePlayPanel->activeSelf());
  EXPECT_TRUE(offerPanel->activeSelf());
  // Opening the case only requests the rewarded ad. The chest counts as opened when the ad closes
  // with its reward, and the level completes three seconds after that, so the flag is already set
  // when the win screen takes the 400.
  gm->openCase();
  ASSERT_EQ(ads->calls.back(), "ShowAd(REWARDED,Specialbox_get,reward)");
  EXPECT_FALSE(gm->IschestOPen) << "nothing before the reward";
  ads->CloseWithReward();
  EXPECT_TRUE(gm->IschestOPen);
  EXPECT_FALSE(offerPanel->activeSelf());
  RunFor(2.9f);
  EXPECT_FALSE(gm->Iscomplete);
  RunFor(0.2f);
  EXPECT_TRUE(gm->Iscomplete);
  EXPECT_EQ(win->chestReward, 400);
  EXPECT_EQ(GameProgress::CurrentLevelIndex(), 1);
}

TEST_F(GameManagerSessionTest, ReviveUnpausesAndRestoresThePlayerOnlyWhenTheAdPaysOut) {
  // Both outcomes run through the same steps: without a reward the ad is simply left open, and the
  // failed, paused state with a dead player must stay as it was.
  for (bool rewarded : {false, true}) {
    World::Reset();
    PlayerPrefs::DeleteAll();
    levels.clear();
    GameManager* gm = MakeSession();
    GameObject* player = GameObject::Create("Player");
    auto* health = player->AddComponent<kit::CharacterHealth>();
    auto* steps = player->AddComponent<PlayerMotorExtension>();
    Frames(1);
    // Takes the whole health of 100, so the run without a reward ends at 0 and the other one back
    // at 100.
    health->Deal(100.0f, false);
    gm->LevelFailed(0.0f);
    // Even a zero wait needs frames to pass before the fail panel is shown.
    Frames(2);
    ASSERT_TRUE(failPanel->activeSelf());
    steps->WatchAdToRevivie();
    ASSERT_EQ(ads->calls.back(), "ShowAd(REWARDED,Revive,reward)");
    if (rewarded) ads->CloseWithReward();
    EXPECT_EQ(failPanel->activeSelf(), !rewarded);
    EXPECT_EQ(gm->isFail, !rewarded);
    EXPECT_EQ(Time::timeScale(), rewarded ? 1.0f : 0.0f);
    EXPECT_EQ(health->Health, rewarded ? 100.0f : 0.0f);
  }
}

TEST_F(GameManagerSessionTest, TheHeadshotPopUpCountsPopsAndHidesAgain) {
  GameManager* gm = MakeSession();
  GameObject* go = GameObject::Create("Headshot");
  Image* image = go->AddComponent<Image>();
  go->SetActive(false);
  gm->headshotImage = image;
  Frames(1);
  gm->PlayHeadshotPop();
  EXPECT_EQ(gm->headshotcount, 1);
  EXPECT_TRUE(go->activeSelf());
  // The pop starts from scale 0 in the same call, before a frame has run, so the image does not
  // flash at its old size.
  EXPECT_EQ(go->transform()->localScale().x, 0.0f);
  RunFor(0.5f);
  EXPECT_NEAR(go->transform()->localScale().x, 1.2f, 1e-3f);
  EXPECT_EQ(image->color.a, 1.0f);
  RunFor(0.6f);
  EXPECT_FALSE(go->activeSelf());
  // Scale and alpha return to 1 when the image hides, so that the animation leaves nothing behind
  // on it.
  EXPECT_EQ(go->transform()->localScale().x, 1.0f);
  EXPECT_EQ(image->color.a, 1.0f);
}

TEST_F(GameManagerSessionTest, EnableInputsShowsTheTrackPadAndLocksTheCamera) {
  GameManager* gm = MakeSession();
  GameObject* cameraObject = GameObject::Create("Camera");
  auto* camera = cameraObject->AddComponent<kit::ThirdPersonCamera>();
  GameObject* pad = GameObject::Create("TrackPad");
  gm->thirdpersoncamera = camera;
  gm->TrackPad = pad;
  // The camera and the pad have to be assigned before this frame, in which the manager's start
  // turns input off and hides the pad.
  Frames(1);
  EXPECT_FALSE(pad->activeSelf()) << "input is off from the start";
  gm->EnableInputs(true);
  EXPECT_TRUE(gm->InputStatus);
  EXPECT_TRUE(pad->activeSelf());
  EXPECT_TRUE(camera->IsTransformLocked);
  gm->EnableInputs(false);
  EXPECT_FALSE(pad->activeSelf());
}

TEST_F(GameManagerSessionTest, TheGateOpenerPlaysItsAnimationsThroughTheSession) {
  GameManager* gm = MakeSession();
  Frames(1);
  gm->OPenGate();  // no gate: nothing
  GameObject* gate = GameObject::Create("Gate");
  auto* anims = gate->AddComponent<TweenAnimations>();
  TweenAnimation open;
  open.type = TweenAnimationType::LocalMove;
  open.endValue = Vector3(0, 5, 0);
  open.duration = 1.0f;
  // The gate must not move by itself: only the call with the matching id may start the one-second
  // move, which 1.1 s then covers.
  open.autoPlay = false;
  open.id = "open";
  anims->animations.push_back(open);
  gate->AddComponent<GateOpener>();
  // Gives the opener a frame to start before the session is asked to play anything on it.
  Frames(1);
  gm->OPenGateAll("open");
  RunFor(1.1f);
  EXPECT_NEAR(gate->transform()->localPosition().y, 5.0f, 1e-3f);
}

}  // namespace
}  // namespace redoubt::testing
