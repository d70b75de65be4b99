// Interstitials and app-open ads: the gap after a clock reset, the remote time cap after any
// full-screen ad, the banner and game sound around full-screen ads, and the app-open chances on
// the splash and on the return from the background.

#include "monetisation/ad_controller_fixture.h"
#include "monetisation/ads_manager.h"
#include "monetisation/game_sound_switch.h"
#include "platform/engine/io/audio.h"

namespace redoubt::testing {
namespace {

using AdFullScreen = AdControllerTest;
using sdk::AdFormat;

const sdk::AdViewState& BannerView() { return *sdk::AdSdk::View(sdk::AdSdk::Settings().adUnit(AdFormat::Banner)); }

TEST_F(AdFullScreen, ASecondInterstitialInsideTheTimeCapIsRefusedWithoutALoad) {
  AdController* c = ReadyController();
  c->ShowAd(AdType::INTERSTITIAL, "Inter_lvlcmplt", nullptr);
  EXPECT_TRUE(c->isIntersitialOpened);
  Run(1.5);  // closed, loaded again
  EXPECT_FALSE(c->isIntersitialOpened);
  Run(8);  // 8.5 s after the close: past the 1 s gap, still inside the 10 s cap
  ASSERT_TRUE(c->IsInterstitialAdAvailable());
  const int loads = sdk::AdSdk::LoadCount(AdFormat::Interstitial);
  LogCapture log;
  c->ShowAd(AdType::INTERSTITIAL, "Inter_lvl_failrestart", nullptr);
  EXPECT_TRUE(log.Contains("--------Not Showing Inter Due To Time Capping.--------"));
  EXPECT_EQ(sdk::AdSdk::ShowCount(AdFormat::Interstitial), 1);
  EXPECT_EQ(sdk::AdSdk::LoadCount(AdFormat::Interstitial), loads);
  Run(2);  // past the cap
  c->ShowAd(AdType::INTERSTITIAL, "Inter_lvl_failrestart", nullptr);
  EXPECT_EQ(sdk::AdSdk::ShowCount(AdFormat::Interstitial), 2);
}

TEST_F(AdFullScreen, EveryFullScreenCloseStartsTheInterstitialCap) {
  // Rewarded and app-open closes cap the interstitial as an interstitial close does.
  for (bool rewarded : {true, false}) {
    Fresh(settings);
    AdController* c = ReadyController();
    if (rewarded)
      c->ShowAd(AdType::REWARDED, "Revive", [] {});
    else
      c->ShowAppLovinAppOpen("AppOpenOnResume");
    Run(5);
    c->ShowInterstitial("Inter_lvlcmplt");
    EXPECT_EQ(sdk::AdSdk::ShowCount(AdFormat::Interstitial), 0) << (rewarded ? "rewarded" : "app-open");
    Run(6);
    c->ShowInterstitial("Inter_lvlcmplt");
    EXPECT_EQ(sdk::AdSdk::ShowCount(AdFormat::Interstitial), 1) << (rewarded ? "rewarded" : "app-open");
  }
}

TEST_F(AdFullScreen, TheGapAfterTheInterstitialClockStartsAndTheNotReadyPath) {
  Network([](sdk::AdSettings& s) { s.format(AdFormat::Interstitial).loadSeconds = 0; });
  AdController* c = MakeController();
  Run(0.2);  // initialised and loaded at once, but inside the 1 s gap
  ASSERT_TRUE(sdk::AdSdk::IsInterstitialReady(Unit(AdFormat::Interstitial)));
  EXPECT_FALSE(c->IsInterstitialAdAvailable());
  LogCapture log;
  AdsManager::ShowInterstitilAd("Inter_lvlcmplt");
  EXPECT_TRUE(log.Contains("-------- Interstitial Ad is not ready yet --------"));
  EXPECT_EQ(sdk::AdSdk::ShowCount(AdFormat::Interstitial), 0);
  Run(1);
  EXPECT_TRUE(AdsManager::IsInterstitialAvailable());
}

// The game's sounds switch off while a full-screen ad is up and back on after it; a source the
// scene muted itself stays muted, and a switch that goes away with an ad up leaves nothing muted.
TEST_F(AdFullScreen, GameSoundsGoQuietWhileAnAdIsUp) {
  AdController* c = ReadyController();
  GameObject* scene = GameObject::Create("Menu");
  scene->SetActive(false);
  auto* music = scene->AddComponent<AudioSource>();
  auto* muted = scene->AddComponent<AudioSource>();
  muted->mute = true;
  auto* sound = scene->AddComponent<GameSoundSwitch>();
  sound->sources = {music, muted};
  scene->SetActive(true);
  Run(11);
  c->ShowAd(AdType::REWARDED, "Health_free", [] {});
  EXPECT_TRUE(music->mute);
  Run(1.5);
  EXPECT_FALSE(music->mute) << "back after the ad";
  EXPECT_TRUE(muted->mute) << "the scene's own choice";

  Run(11);
  c->ShowAd(AdType::INTERSTITIAL, "Inter_lvlcmplt", nullptr);
  ASSERT_TRUE(music->mute);
  sound->SetEnabled(false);
  EXPECT_FALSE(music->mute) << "not left muted for good";
  EXPECT_TRUE(muted->mute);
}

TEST_F(AdFullScreen, TheBannerHidesAroundFullScreenAdsAndComesBack) {
  AdController* c = ReadyController();
  std::vector<bool> sound;
  AdController::updateGameSoundMethod.Add([&](bool on) { sound.push_back(on); });
  AdsManager::ShowBanner();
  Run(1);
  ASSERT_TRUE(c->isBannerAdShowing);
  ASSERT_TRUE(BannerView().visible);

  const struct {
    const char* name;
    std::function<void()> show;
  } ads[] = {{"interstitial", [&] { c->ShowAd(AdType::INTERSTITIAL, "Inter_lvlcmplt", nullptr); }},
             {"rewarded", [&] { c->ShowAd(AdType::REWARDED, "Revive", [] {}); }}};
  for (auto& ad : ads) {
    Run(11);  // out of the cap of the ad before
    sound.clear();
    ad.show();
    EXPECT_FALSE(BannerView().visible) << ad.name;
    EXPECT_TRUE(AdControllerPolicy::Current().resumeFromAds()) << ad.name;
    Run(1.5);
    EXPECT_TRUE(BannerView().visible) << ad.name;
    EXPECT_FALSE(AdControllerPolicy::Current().resumeFromAds()) << ad.name;
    EXPECT_EQ(sound, (std::vector<bool>{false, true})) << ad.name;
  }

  // A banner hidden on purpose is not brought back by the close of a full-screen ad.
  AdsManager::HideBanner();
  Run(11);
  c->ShowAd(AdType::INTERSTITIAL, "Inter_lvlcmplt", nullptr);
  Run(1.5);
  EXPECT_EQ(sdk::AdSdk::ShowCount(AdFormat::Interstitial), 2);
  EXPECT_FALSE(BannerView().visible);
  // A failed display puts the banner back at once.
  AdsManager::ShowBanner();
  Run(1);
  Network([](sdk::AdSettings& s) { s.format(AdFormat::Interstitial).displayFails = true; });
  Run(11);
  sound.clear();
  c->ShowAd(AdType::INTERSTITIAL, "Inter_lvlcmplt", nullptr);
  Run(0.2);
  EXPECT_TRUE(BannerView().visible);
  EXPECT_FALSE(c->isIntersitialOpened);
  EXPECT_EQ(sound, (std::vector<bool>{false, true}));
}

// App-open ---------------------------------------------------------------------------------------

struct AppOpenShows {
  std::vector<std::string> placements;
  AppOpenShows() {
    sdk::AdSdk::AppOpen().displayed.Add(
        [this](const std::string&, const sdk::AdInfo& info) { placements.push_back(info.placement); });
  }
};

class AdAppOpen : public AdControllerTest {
 protected:
  void SetUp() override {
    AdControllerTest::SetUp();
    WriteContent("scenes/build.json", R"({"scenes": ["Splash", "Level"]})");
    WriteContent("scenes/Splash.json",
                 R"({"objects": [{"name": "Shell", "components": [{"type": "AdController",
                     "fields": {"adStatus": "Live"}}]}]})");
    WriteContent("scenes/Level.json", R"({"objects": [{"name": "Level"}]})");
  }
};

TEST_F(AdAppOpen, TheSplashShowsOneFromTheSecondLaunchOn) {
  for (int launch : {0, 1}) {
    Fresh(settings);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("AppOpenSplash", launch);
    AppOpenShows shows;
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Splash"));
    Run(3);
    const std::vector<std::string> expected =
        launch ? std::vector<std::string>{"AppOpenFirstTime"} : std::vector<std::string>{};
    EXPECT_EQ(shows.placements, expected) << "launch " << launch;
    // The ad loaded again after its close shows nothing more.
    Run(3);
    EXPECT_EQ(shows.placements, expected) << "launch " << launch;
  }
}

TEST_F(AdAppOpen, TheReturnFromTheBackgroundSkipsOneChanceAfterAnotherAdAndHonoursTheCap) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Splash"));
  SceneManager::LoadScene("Level");
  Run(3);
  AppOpenShows shows;
  auto away_and_back = [] {
    Application::EnterBackground();
    Run(0.5);
    Application::EnterForeground();
    Run(0.2);
  };
  AdController* c = AdController::instance.get();
  ASSERT_NE(c, nullptr);
  c->ShowAd(AdType::INTERSTITIAL, "Inter_lvlcmplt", nullptr);
  Run(1.5);
  ASSERT_TRUE(AdControllerPolicy::Current().IsAdWasShowing());
  away_and_back();  // right after the interstitial: skipped, flag cleared
  EXPECT_TRUE(shows.placements.empty());
  EXPECT_FALSE(AdControllerPolicy::Current().IsAdWasShowing());
  LogCapture log;
  away_and_back();  // inside the cap of the interstitial's close
  EXPECT_TRUE(shows.placements.empty());
  EXPECT_TRUE(log.Contains("----- Not Showing App Open Ad due to Time Capping. ------"));
  Run(10);
  away_and_back();
  EXPECT_EQ(shows.placements, std::vector<std::string>{"AppOpenOnResume"});
}

TEST_F(AdAppOpen, TheRemoteSwitchAndRemovedAdsKeepItAway) {
  const struct {
    const char* name;
    bool useAppOpen;
    int adsKey;
  } cases[] = {{"switch off", false, 1}, {"ads removed", true, 0}};
  for (auto k : cases) {
    Fresh(settings);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("AppOpenSplash", 1);
    PlayerPrefs::SetInt("ADS_KEY", k.adsKey);
    OrdoRemoteConfig::Use_AppOpen_Ad = k.useAppOpen;
    AppOpenShows shows;
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Splash"));
    Run(3);
    AdController::instance->ShowAppLovinAppOpen("app_open_test");
    Run(1);
    EXPECT_TRUE(shows.placements.empty()) << k.name;
    EXPECT_EQ(sdk::AdSdk::LoadCount(AdFormat::AppOpen), 0) << k.name;
  }
}

}  // namespace
}  // namespace redoubt::testing
