// The ad controller's companions: the single-instance launcher and managers, the hooks' receiver
// and the developer test panel.

#include "monetisation/ad_controller_companions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "monetisation/ad_controller_policy.h"
#include "monetisation/ads_manager.h"
#include "monetisation/ordo_debuger.h"
#include "platform/engine/io/device.h"
#include "platform/engine/io/ui.h"
#include "platform/engine/scene.h"
#include "platform/sdk/ads/ad_sdk.h"

namespace redoubt {
namespace {

// Registers the companion components with the reflection system and implements the hook receiver
// and the test panel. The receiver keeps one instance across scene loads, subscribes to the
// controller's static hooks while enabled, and answers them with log lines, a rate dialog or a
// number read from the fetched remote values. The panel's handlers mostly look up the current
// controller and pass it one request, doing nothing when there is none. The managers registered
// first have no behaviour beyond their shared single-instance base.
const TypeRegistration<OrdoAdmobOpenAds::AppOpenAdLauncher> kAppOpenAdLauncher =
    Reflect<OrdoAdmobOpenAds::AppOpenAdLauncher>("AppOpenAdLauncher");
// The registered string also names the object that Instance() creates when no loaded scene carries
// the component.
const TypeRegistration<AdmobInitlizationManager> kAdmobInitlizationManager =
    Reflect<AdmobInitlizationManager>("AdmobInitlizationManager");
const TypeRegistration<AdmobRewardedInterstitialManager> kAdmobRewardedInterstitialManager =
    Reflect<AdmobRewardedInterstitialManager>("AdmobRewardedInterstitialManager");
const TypeRegistration<IdleMrecManager> kIdleMrecManager = Reflect<IdleMrecManager>("IdleMrecManager");
const TypeRegistration<LowIntersititialManager> kLowIntersititialManager =
    Reflect<LowIntersititialManager>("LowIntersititialManager");

const TypeRegistration<PluginCallbacksTest> kPluginCallbacksTest =
    Reflect<PluginCallbacksTest>("PluginCallbacksTest")
        .Field("dummyRemoteKey", &PluginCallbacksTest::dummyRemoteKey)
        .Field("dummyDefaultRemoteValue", &PluginCallbacksTest::dummyDefaultRemoteValue);

// Handlers are registered under strings separate from the C++ identifiers, so renaming a method in
// the code does not rename its registered entry.
const TypeRegistration<TestingAds> kTestingAds =
    Reflect<TestingAds>("TestingAds")
        .Field("logText", &TestingAds::logText)
        .Method("ShowAppOpenAd", &TestingAds::ShowAppOpenAd)
        .Method("ShowMediationDebugger", &TestingAds::ShowMediationDebugger)
        .Method("ShowBanner", &TestingAds::ShowBanner)
        .Method("ShowAdaptiveBanner", &TestingAds::ShowAdaptiveBanner)
        .Method("ShowMrec", &TestingAds::ShowMrec)
        .Method("HideBanner", &TestingAds::HideBanner)
        .Method("HideMrec", &TestingAds::HideMrec)
        .Method("DestroyBanner", &TestingAds::DestroyBanner)
        .Method("DestroyMrec", &TestingAds::DestroyMrec)
        .Method("LoadStaticAd", &TestingAds::LoadStaticAd)
        .Method("ShowStaticAd", &TestingAds::ShowStaticAd)
        .Method("LoadInterstitialAd", &TestingAds::LoadInterstitialAd)
        .Method("ShowInterstitialAd", &TestingAds::ShowInterstitialAd)
        .Method("LoadRewardedAd", &TestingAds::LoadRewardedAd)
        .Method("ShowRewardedAd", &TestingAds::ShowRewardedAd)
        .Method("ShowRewardedInterstitialAd", &TestingAds::ShowRewardedInterstitialAd)
        .Method("ShowRateMenu", &TestingAds::ShowRateMenu)
        .Method("CheckRewardedAd", &TestingAds::CheckRewardedAd)
        .Method("SendTestEvent", &TestingAds::SendTestEvent);

// A remote value as an integer, as the remote-configuration service reads numbers: a double,
// truncated. False for a text that is no number or one out of the integer's range.
bool RemoteInteger(const std::string& text, int32_t& out, std::string& error) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text has to be consumed: "12.9" passes, while "12px", " 5" and an empty text are
  // refused. The parser skips no leading spaces and takes no leading plus sign.
  if (ec != std::errc() || ptr != end) {
    error = "'" + text + "' is not a number";
    return false;
  }
  // The test is written as a negated range check so that "nan", which the parser accepts, is
  // refused too, since every comparison with it is false. Truncating first lets "2147483647.5"
  // through as 2147483647. The check must stay ahead of the cast, which is undefined for values
  // outside the range.
  if (!(std::trunc(value) >= std::numeric_limits<int32_t>::min() &&
        std::trunc(value) <= std::numeric_limits<int32_t>::max())) {
    error = "'" + text + "' does not fit a 32-bit integer";
    return false;
  }
  // Truncation is towards zero: "12.9" becomes 12 and "-3.7" becomes -3.
  out = static_cast<int32_t>(std::trunc(value));
  return true;
}

}  // namespace

// PluginCallbacksTest --------------------------------------------------------------------------------

void PluginCallbacksTest::Awake() {
  // A later duplicate destroys itself and returns before touching the recorded instance, so the
  // first one stays in charge.
  if (instance.get() && instance.get() != this) {
    Destroy(this);
    return;
  }
  instance = this;
  DontDestroyOnLoad(gameObject());
}

void PluginCallbacksTest::OnEnable() {
  // The hooks are static and outlive this component, so the listeners capture a Ref and test it
  // before each call instead of holding a bare pointer.
  Ref<PluginCallbacksTest> self(this);
  noVideo_ = AdController::noRewardedVideoMethod.Add([self] {
    if (self) self->NoRewardedVideo();
  });
  cancel_ = AdController::cancelRewardedAdMethod.Add([self] {
    if (self) self->CancelRewardedAd();
  });
  review_ = AdController::reviewDialogMethod.Add([self] {
    if (self) self->ShowReviewDialog();
  });
  remote_ = AdController::onFirebaseRemoteConfigSuccess.Add([self](const RemoteConfigValues& values) {
    if (self) self->OnRemoteConfigFetched(values);
  });
}

// Removes exactly the listeners added by OnEnable, using the ids it stored. Each enable stores
// fresh ids, so the two have to stay paired, or a hook would reach this component more than once.
void PluginCallbacksTest::OnDisable() {
  AdController::noRewardedVideoMethod.Remove(noVideo_);
  AdController::cancelRewardedAdMethod.Remove(cancel_);
  AdController::reviewDialogMethod.Remove(review_);
  AdController::onFirebaseRemoteConfigSuccess.Remove(remote_);
}

void PluginCallbacksTest::OnDestroy() {
  // The check matters for duplicates: one destroyed from Awake must not clear the record of the
  // instance that stays.
  if (instance.get() == this) instance.reset();
}

void PluginCallbacksTest::NoRewardedVideo() {
  OrdoDebuger::Log(
      "=========================================================== No "
      "Rewards===========================================================");
}

void PluginCallbacksTest::CancelRewardedAd() { OrdoDebuger::Log("========== Cancel Reward ================="); }

void PluginCallbacksTest::ShowReviewDialog() {
  if (!AdControllerPolicy::Current().shouldDisplayRateMenu()) return;
  OrdoDebuger::Log("Rate event called");
  // Both upright orientations select the portrait dialog; any other value selects the second
  // template.
  const bool portrait = Screen::orientation() == ScreenOrientation::Portrait ||
                        Screen::orientation() == ScreenOrientation::PortraitUpsideDown;
  if (GameObject* dialog =
          Templates::Get(portrait ? "PotraitNativeAndroidRateDialogMenu" : "NativeAndroidRateDialogMenu"))
    Instantiate(dialog);
  // Runs even when no dialog template was found, since the hide does not depend on the dialog.
  if (AdController* ads = AdController::instance.get()) ads->HideMRec();
}

void PluginCallbacksTest::OnRemoteConfigFetched(const RemoteConfigValues& values) {
  OrdoDebuger::Log("==============> Firebase Data Fetched => User Side <==============");
  for (const auto& [key, value] : values) {
    // The search runs for the fetched key inside dummyRemoteKey, not the other way round. With
    // dummyRemoteKey set to "ad_gap", the key "gap" matches and "ad_gap_2" does not.
    if (dummyRemoteKey.find(key) == std::string::npos) continue;
    std::string error;
    int32_t number = 0;
    if (!RemoteInteger(value, number, error)) {
      // The walk stops at the first value that cannot be read, as an exception would stop it.
      OrdoDebuger::LogErrorFormat("Error Occur: {0}", error);
      return;
    }
    // When several keys match, each overwrites the one before, so the last in iteration order
    // stays. A value stored before an unreadable one is kept.
    dummyDefaultRemoteValue = number;
  }
}

// TestingAds -------------------------------------------------------------------------------------------

namespace {
// Looked up afresh on each request, so the panel holds no pointer to a controller that may have
// gone. It can be null, which is why the handlers test it.
AdController* Ads() { return AdController::instance.get(); }
}  // namespace

void TestingAds::ShowAppOpenAd() {
  if (AdController* ads = Ads()) ads->ShowAppLovinAppOpen("app_open_test");
}
// Goes directly to the SDK, so it needs no controller.
void TestingAds::ShowMediationDebugger() { sdk::AdSdk::ShowMediationDebugger(); }
void TestingAds::ShowBanner() {
  if (AdController* ads = Ads()) ads->ShowBannerAd(BannerAdTypes::BANNER, "Test Banner");
}
void TestingAds::ShowAdaptiveBanner() {
  if (AdController* ads = Ads()) ads->ShowBannerAd(BannerAdTypes::ADAPTIVE, "Test Adaptive");
}
void TestingAds::ShowMrec() {
  // The MREC is addressed as NATIVE throughout the controller's banner calls, here as well as in
  // HideMrec and DestroyMrec.
  if (AdController* ads = Ads()) ads->ShowBannerAd(BannerAdTypes::NATIVE, "Test Mrec");
}
void TestingAds::HideBanner() {
  if (AdController* ads = Ads()) ads->HideBannerAd(BannerAdTypes::BANNER);
}
void TestingAds::HideMrec() {
  if (AdController* ads = Ads()) ads->HideBannerAd(BannerAdTypes::NATIVE);
}
void TestingAds::DestroyBanner() {
  if (AdController* ads = Ads()) ads->DestroyBannerAd(BannerAdTypes::BANNER);
}
void TestingAds::DestroyMrec() {
  if (AdController* ads = Ads()) ads->DestroyBannerAd(BannerAdTypes::NATIVE);
}
void TestingAds::LoadStaticAd() {
  if (AdController* ads = Ads()) ads->LoadAd(AdType::STATIC);
}
void TestingAds::ShowStaticAd() {
  // Uses the same placement name as ShowInterstitialAd, so only the ad type tells the two requests
  // apart. The null callback means there is no reward to handle.
  if (AdController* ads = Ads()) ads->ShowAd(AdType::STATIC, "interstitial_test", nullptr);
}
void TestingAds::LoadInterstitialAd() {
  if (AdController* ads = Ads()) ads->LoadAd(AdType::INTERSTITIAL);
}
void TestingAds::ShowInterstitialAd() {
  if (AdController* ads = Ads()) ads->ShowAd(AdType::INTERSTITIAL, "interstitial_test", nullptr);
}
void TestingAds::LoadRewardedAd() {
  AdController* ads = Ads();
  // An ad that is already available is kept, and no second load is requested.
  if (ads && !ads->IsRewardedAdAvailable()) ads->LoadAd(AdType::REWARDED);
}
void TestingAds::ShowRewardedAd() {
  if (AdController* ads = Ads())
    ads->ShowAd(AdType::REWARDED, "reward_test", [] { Debug::Log("Rewarded Ad Watched"); });
}
void TestingAds::ShowRewardedInterstitialAd() {
  if (AdController* ads = Ads())
    ads->ShowAd(AdType::REWARDED_INTERSTITIAL, "reward_test", [] { Debug::Log("Rewarded Interstitial Ad Watched"); });
}
void TestingAds::ShowRateMenu() {
  if (AdController* ads = Ads()) ads->PromptRateMenu(0);
}
void TestingAds::CheckRewardedAd() {
  AdController* ads = Ads();
  // A missing controller is logged the same way as having no ad available.
  OrdoDebuger::Log(ads && ads->IsRewardedAdAvailable() ? "========== Rewarded Ad Available =========="
                                                       : "========== No Rewarded Ad Available ==========");
}
// Sent through AdsManager, so it does not depend on a controller being present.
void TestingAds::SendTestEvent() { AdsManager::SendFirebaseEevents("Test Event Sent"); }

}  // namespace redoubt
