// The ad controller's companions: single instances that survive loads, the hooks' receiver and the
// developer test panel.

#include "monetisation/ad_controller_companions.h"
#include "monetisation/ad_controller_fixture.h"
#include "monetisation/fake_services.h"

namespace redoubt::testing {
namespace {

using AdCompanions = AdControllerTest;
using sdk::AdFormat;

// Instance creates the object when there is none, and otherwise returns the one recorded on
// waking. A later duplicate is the one removed, so pointers to the first stay valid.
TEST_F(AdCompanions, SingletonsAreFoundOrMadeAndASecondOneGoes) {
  auto* made = OrdoAdmobOpenAds::AppOpenAdLauncher::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject()->name(), "AppOpenAdLauncher");
  EXPECT_EQ(OrdoAdmobOpenAds::AppOpenAdLauncher::Instance(), made);
  Ref<IdleMrecManager> second(GameObject::Create("Other")->AddComponent<IdleMrecManager>());
  auto* first = IdleMrecManager::Instance();
  EXPECT_EQ(first, second.get());  // recorded when it woke
  // Held through a Ref because the component is expected to be destroyed; the Ref then tests
  // false, where a raw pointer would dangle. The run of 0.1 s gives the removal two frames of 0.05
  // s.
  Ref<IdleMrecManager> third(GameObject::Create("Third")->AddComponent<IdleMrecManager>());
  Run(0.1);
  EXPECT_FALSE(third);
  EXPECT_EQ(IdleMrecManager::Instance(), first);
}

TEST_F(AdCompanions, TheCallbacksReceiverListensWhileEnabled) {
  // Without a granted reward the ad closes as cancelled, which is the path that makes the receiver
  // log its line.
  Network([](sdk::AdSettings& s) { s.format(AdFormat::Rewarded).grantReward = false; });
  AdController* c = ReadyController();
  auto* receiver = GameObject::Create("Callbacks")->AddComponent<PluginCallbacksTest>();
  receiver->dummyRemoteKey = "Rate_us_popup_time";
  LogCapture log;
  c->ShowAd(AdType::REWARDED, "Revive", [] {});
  Run(2);
  EXPECT_TRUE(log.Contains("========== Cancel Reward ================="));
  // The fetched key is only a part of dummyRemoteKey, yet it matches, and "45.9" is stored as 45.
  // The shorter key "Rate" below matches too, but its text is no number, so an error is logged and
  // the 45 stays.
  c->OnFirebaseCompleteFetching({{"Rate_us_popup", "45.9"}, {"logcat", "true"}});
  EXPECT_EQ(receiver->dummyDefaultRemoteValue, 45);
  c->OnFirebaseCompleteFetching({{"Rate", "many"}});
  EXPECT_TRUE(log.Contains("Error Occur: 'many' is not a number", LogLevel::Error));
  EXPECT_EQ(receiver->dummyDefaultRemoteValue, 45);

  receiver->SetEnabled(false);
  // The cancel line from the first ad would still be found without this clear. The 3 s run then
  // lets the rewarded ad load again and pass its gap, so that the second request is not refused
  // for want of an ad.
  log.Clear();
  Run(3);
  c->ShowAd(AdType::REWARDED, "Revive", [] {});
  Run(2);
  EXPECT_FALSE(log.Contains("Cancel Reward ="));
}

TEST_F(AdCompanions, TheRateEventOpensTheDialogForTheOrientationAndHidesTheMRec) {
  // The template must exist before the event, since the dialog is instantiated from it; the
  // clone's name comes from the "name" given here.
  WriteContent("templates/NativeAndroidRateDialogMenu.json", R"({"name": "RateDialog"})");
  AdController* c = ReadyController();
  GameObject::Create("Callbacks")->AddComponent<PluginCallbacksTest>();
  // The MREC is put on screen first so that the final check can see the prompt hide it.
  c->ShowBannerAd(BannerAdTypes::NATIVE, "Mrec_gotohom");
  LogCapture log;
  c->PromptRateMenu(0);
  EXPECT_TRUE(log.Contains("Rate event called"));
  EXPECT_NE(GameObject::Find("RateDialog(Clone)"), nullptr);  // 1280 x 720: landscape
  EXPECT_FALSE(sdk::AdSdk::View(Unit(AdFormat::MRec))->visible);
}

TEST_F(AdCompanions, EachTestPanelButtonMakesItsRequest) {
  AdController* c = ReadyController();
  auto* hub = MakeCurrentAnalyticsHub();
  auto* panel = GameObject::Create("TestPanel")->AddComponent<TestingAds>();
  LogCapture log;
  panel->ShowBanner();
  EXPECT_EQ(sdk::AdSdk::View(Unit(AdFormat::Banner))->placement, "Test Banner");
  // The adaptive button drives the same banner unit as the plain one, so only the placement text
  // tells the two requests apart.
  panel->ShowAdaptiveBanner();
  EXPECT_EQ(sdk::AdSdk::View(Unit(AdFormat::Banner))->placement, "Test Adaptive");
  panel->ShowMrec();
  EXPECT_EQ(sdk::AdSdk::View(Unit(AdFormat::MRec))->placement, "Test Mrec");
  panel->DestroyBanner();
  panel->DestroyMrec();
  // Both views can still be looked up after the destroy buttons; they are hidden, not removed.
  EXPECT_FALSE(sdk::AdSdk::View(Unit(AdFormat::Banner))->visible || sdk::AdSdk::View(Unit(AdFormat::MRec))->visible);
  panel->ShowInterstitialAd();
  EXPECT_EQ(sdk::AdSdk::ShowCount(AdFormat::Interstitial), 1);
  // Covers the 1 s ad and the 0.5 s reload, so the interstitial is closed before the rewarded ad
  // is asked for.
  Run(2);
  panel->ShowRewardedAd();
  Run(3.5);  // closed, loaded again and past the rewarded gap
  EXPECT_TRUE(log.Contains("Rewarded Ad Watched"));
  panel->CheckRewardedAd();
  EXPECT_TRUE(log.Contains("========== Rewarded Ad Available =========="));
  panel->ShowRewardedInterstitialAd();
  Run(3.5);
  EXPECT_TRUE(log.Contains("Rewarded Interstitial Ad Watched"));
  const int loads = sdk::AdSdk::LoadCount(AdFormat::Rewarded);
  panel->LoadRewardedAd();  // one is available: no load
  EXPECT_EQ(sdk::AdSdk::LoadCount(AdFormat::Rewarded), loads);
  panel->SendTestEvent();
  EXPECT_EQ(hub->events, std::vector<std::string>{"Test Event Sent"});
  panel->ShowMediationDebugger();
  EXPECT_TRUE(log.Contains("mediation debugger"));
  (void)c;
}

}  // namespace
}  // namespace redoubt::testing
