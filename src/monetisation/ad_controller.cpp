// AdController: registration, start-up, the SDK's initialisation and the dispatch of the placement
// operations to the formats. The formats live in ad_controller_banners.cpp,
// ad_controller_fullscreen.cpp and ad_controller_rewards.cpp; the retry rule, the clocks and the
// readiness queries in ad_controller_retry.cpp.

#include "monetisation/ad_controller.h"

#include "monetisation/ad_controller_policy.h"
#include "monetisation/analytics_service.h"
#include "monetisation/ordo_debuger.h"
#include "monetisation/ordo_remote_config.h"
#include "platform/engine/game_object.h"
#include "platform/engine/io/audio.h"
#include "platform/engine/io/device.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"
#include "platform/sdk/ads/ad_sdk.h"

namespace redoubt {
namespace {

// Components of the shell that other work supplies, found by their registered names.
constexpr std::string_view kReviewComponent = "InappReviewManager";
constexpr std::string_view kDeviceSettingsComponent = "DeviceSettingsManager";

const ReflectEnum<AdController::AdStatus> kAdStatus("AdStatus", {{"Test", AdController::AdStatus::Test},
                                                                 {"Live", AdController::AdStatus::Live}});
const ReflectEnum<AdController::CustomMrecPos> kCustomMrecPos("CustomMrecPos",
                                                              {{"Top", AdController::CustomMrecPos::Top},
                                                               {"Bottom", AdController::CustomMrecPos::Bottom}});

// The quoted names are what delayed calls, scene buttons and scenarios look up, so they are a
// contract of their own, spelling included. Renaming a C++ member must leave its string alone
// unless everything that uses the name changes too.
const TypeRegistration<AdController> kAdController =
    Reflect<AdController>("AdController")
        .Field("adStatus", &AdController::adStatus)
        .Field("useBannerAd", &AdController::useBannerAd)
        .Field("isSmartBanner", &AdController::isSmartBanner)
        .Field("isAdaptiveBanner", &AdController::isAdaptiveBanner)
        .Field("showBannerOnIntialization", &AdController::showBannerOnIntialization)
        .Field("shouldHaveBannerBg", &AdController::shouldHaveBannerBg)
        .Field("bannerPosition", &AdController::bannerPosition)
        .Field("customMrecPosition", &AdController::customMrecPosition)
        .Field("NativeBannerPos", &AdController::NativeBannerPos)
        .Field("MrecPosition", &AdController::MrecPosition)
        .Field("useBannerHeightForMrecOffset", &AdController::useBannerHeightForMrecOffset)
        .Field("mrecOffset", &AdController::mrecOffset)
        .Field("shouldResetIntersititialTimeOnReward", &AdController::shouldResetIntersititialTimeOnReward)
        .Field("dontDestroyOnLoad", &AdController::dontDestroyOnLoad)
        // Run-time state, readable by name (scenarios, the trace).
        .Field("showMaxOpenAdOnSplashSecondTime", &AdController::showMaxOpenAdOnSplashSecondTime)
        .Field("isSdkInitialized", &AdController::isSdkInitialized)
        .Field("bannerRetryAttempt", &AdController::bannerRetryAttempt)
        .Field("mRecRetryAttempt", &AdController::mRecRetryAttempt)
        .Field("interstitialRetryAttempt", &AdController::interstitialRetryAttempt)
        .Field("rewardedRetryAttempt", &AdController::rewardedRetryAttempt)
        .Field("appOpenRetryAttempt", &AdController::appOpenRetryAttempt)
        .Field("isBannerAdShowing", &AdController::isBannerAdShowing)
        .Field("isMRECBannerAdShowing", &AdController::isMRECBannerAdShowing)
        .Field("isBannerAdisbeingLoaded", &AdController::isBannerAdisbeingLoaded)
        .Field("isMRECBannerAdisbeingLoaded", &AdController::isMRECBannerAdisbeingLoaded)
        .Field("isInterstitialAdisbeingLoaded", &AdController::isInterstitialAdisbeingLoaded)
        .Field("isRewardedAdisbeingLoaded", &AdController::isRewardedAdisbeingLoaded)
        .Field("isAppOpenAdisbeingLoaded", &AdController::isAppOpenAdisbeingLoaded)
        .Field("isIntersitialOpened", &AdController::isIntersitialOpened)
        // Delayed calls by name (retries, the watchdog) and the scene's buttons.
        .Method("StartAdController", &AdController::StartAdController)
        .Method("LoadBanner", &AdController::LoadBanner)
        .Method("HideBanner", &AdController::HideBanner)
        .Method("HideMRec", &AdController::HideMRec)
        .Method("LoadInterstitial", &AdController::LoadInterstitial)
        .Method("ShowInterstitial", &AdController::ShowInterstitial)
        .Method("LoadRewardedAd", &AdController::LoadRewardedAd)
        .Method("resetRewardedAdisbeingLoaded", &AdController::resetRewardedAdisbeingLoaded)
        .Method("reloadAppOpen", &AdController::reloadAppOpen)
        .Method("ShowAppLovinAppOpen", &AdController::ShowAppLovinAppOpen)
        .Method("PromptRateMenu", &AdController::PromptRateMenu)
        .Method("UpdateGame_Sounds_Banners", &AdController::UpdateGame_Sounds_Banners)
        .Method("UpdateGameSound", &AdController::UpdateGameSound)
        .Method("IsInterstitialAdAvailable", &AdController::IsInterstitialAdAvailable)
        .Method("IsRewardedAdAvailable", &AdController::IsRewardedAdAvailable)
        .Method("ResetBannerTime", &AdController::ResetBannerTime)
        .Method("LoadAdapters", &AdController::LoadAdapters);

// The static hooks outlive scenes; a fresh world starts without subscribers and without a reward
// action left over.
struct HookReset {
  // Constructing the one static instance registers the listener; the clearing itself happens
  // later, whenever the world is reset.
  HookReset() {
    World::AddResetListener([] {
      // Drops the stored callable together with whatever it captured from the old world. A static
      // hook added to the class needs a line in this listener too, or its subscribers would
      // survive the reset.
      AdController::gaveRewardAction = nullptr;
      AdController::maxSdkInitializationAddition.RemoveAll();
      AdController::reviewDialogMethod.RemoveAll();
      AdController::noRewardedVideoMethod.RemoveAll();
      AdController::cancelRewardedAdMethod.RemoveAll();
      AdController::onFirebaseRemoteConfigSuccess.RemoveAll();
      AdController::updateGameSoundMethod.RemoveAll();
      for (Event<>* e : {&AdController::bannerLoadingFailedMethod, &AdController::bannerLoadingSuccessfulMethod,
                         &AdController::nativeBannerLoadingFailedMethod, &AdController::nativeBannerShowMethod,
                         &AdController::rewardedAdLoadMethod, &AdController::rewardedAdLoadFailedMethod,
                         &AdController::rewardedAdShowingMethod, &AdController::rewardedAdShowingFailedMethod})
        e->RemoveAll();
    });
  }
};
const HookReset kHookReset;

}  // namespace

// Ad-unit identifiers -----------------------------------------------------------------------------

const std::string& AdsIds::BannerAdUnitId() { return sdk::AdSdk::Settings().adUnit(sdk::AdFormat::Banner); }
// Like its neighbours, this reads the SDK settings on each call and keeps no copy, so there is no
// second place where an ad-unit id has to be updated.
const std::string& AdsIds::MRECBannerAdUnitId() { return sdk::AdSdk::Settings().adUnit(sdk::AdFormat::MRec); }
const std::string& AdsIds::InterstitialAdUnitId() { return sdk::AdSdk::Settings().adUnit(sdk::AdFormat::Interstitial); }
const std::string& AdsIds::RewardedAdUnitId() { return sdk::AdSdk::Settings().adUnit(sdk::AdFormat::Rewarded); }
const std::string& AdsIds::AppOpenAdUnitId_MAX() { return sdk::AdSdk::Settings().adUnit(sdk::AdFormat::AppOpen); }
const std::string& AdsIds::SDKKey() { return sdk::AdSdk::Settings().sdkKey; }

// Lifecycle ------------------------------------------------------------------------------------------

AdController* AdController::Instance() {
  // The controller may not have been created yet or may already be destroyed. The result is then
  // null after an error in the log, so callers must test it before use.
  AdController* controller = instance.get();
  if (!controller)
    Debug::LogError("AdController instance is null. Make sure the instance is initialized before accessing it.");
  return controller;
}

void AdController::Awake() {
  // The first controller to wake claims the instance, and a later one destroys its own game
  // object. Only the claiming branch sets primary_, which StartAdController requires, so a
  // duplicate never starts the SDK.
  if (instance.get() && instance.get() != this) {
    Destroy(gameObject());
  } else {
    instance = this;
    primary_ = true;
    AdService::SetCurrent(this);
    if (dontDestroyOnLoad) DontDestroyOnLoad(gameObject());
  }
  // A duplicate in a later scene counts a session too.
  sdk::AdSdk::SetHasUserConsent(true);
  sdk::AdSdk::SetDoNotSell(false);
  AdControllerPolicy::Current().CountGameSession();
}

// When a hub exists nothing is started here, and it is up to the hub to call StartAdController.
// The primary_ test keeps a duplicate quiet.
void AdController::Start() {
  // The analytics hub starts the controller once its own start-up has finished; without a hub the
  // controller does not wait for one.
  if (primary_ && !AnalyticsService::Current()) StartAdController();
}

// Listeners and delayed calls go first, so neither an SDK event nor a pending retry reaches a
// destroyed controller.
void AdController::OnDestroy() {
  UnsubscribeAll();
  CancelInvoke();
  // A duplicate runs this as well; without the comparison, its destruction would clear the
  // instance that the surviving controller holds.
  if (instance.get() == this) instance.reset();
  AdService::ClearCurrent(this);
}

// Each entry is a callback that undoes one subscription. Clearing the list afterwards makes a
// second call harmless.
void AdController::UnsubscribeAll() {
  for (auto& remove : unsubscribe_) remove();
  unsubscribe_.clear();
}

// Called with true when the application goes to the background and with false when it returns. The
// app-open ad belongs to the return only.
void AdController::OnApplicationPause(bool paused) {
  if (paused) return;
  OrdoDebuger::Log("=============> Calling App Open Ads <===============");
  ShowAppLovinAppOpen("AppOpenOnResume");
}

void AdController::StartAdController() {
  // Start, the hub and callers by name can all get here, so only the first call on the primary
  // controller does the work. The flag is set before anything else, which also stops a call made
  // from within the start-up.
  if (started_ || !primary_) return;
  started_ = true;
  // The sense is inverted because the parameter disables logging: logcat on sends "false". It is
  // set before Initialize, so it is in place when the SDK starts.
  sdk::AdSdk::SetExtraParameter("disable_all_logs", OrdoRemoteConfig::logcat ? "false" : "true");
  // The old value must be read before 1 is written. The first launch reads the default 0 and
  // leaves showMaxOpenAdOnSplashSecondTime false; later launches read 1 and set it to true.
  // Writing first would make the first launch look like a later one.
  const int launches = PlayerPrefs::GetInt("AppOpenSplash", 0);
  PlayerPrefs::SetInt("AppOpenSplash", 1);
  showMaxOpenAdOnSplashSecondTime = launches != 0;
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);

  // The type is looked up at run time, so a build in which nothing registers that name simply
  // skips this step.
  if (const TypeInfo* review = TypeRegistry::Find(kReviewComponent); review && review->isComponent) {
    Component* found = gameObject()->GetComponent(kReviewComponent);
    // An existing component is reused, so one placed in the scene is not doubled.
    iapInstance = found ? found : gameObject()->AddComponent(*review);
  }
  // In contrast to the review component, this one is used only if it already sits on the same game
  // object; it is not added.
  if (Component* tiering = gameObject()->GetComponent(kDeviceSettingsComponent)) {
    const TypeInfo* type = tiering->typeInfo();
    const MethodInfo* apply = type ? type->FindMethod("ApplyDeviceSettings", false) : nullptr;
    // The call goes through reflection, with type->self turning the Component pointer into the one
    // the method entry takes. A missing method is passed over silently, while a failing call is
    // logged and the start-up goes on.
    if (apply && type->self) {
      std::string error;
      if (!apply->call(type->self(tiering), {}, nullptr, &error))
        EngineLog::Error("AdController: ApplyDeviceSettings: " + error);
    }
  }

  // A controller that follows one already gone finds the SDK started: it reports that only once.
  if (sdk::AdSdk::IsInitialized()) {
    // Runs the same set-up directly, with no subscription, as the completion event will not come
    // again.
    OnSdkInitialized();
    return;
  }
  // The subscription comes before Initialize, so the completion is caught even if it is raised
  // during that call.
  Listen(sdk::AdSdk::InitializationCompleted(), [](AdController& c) { c.OnSdkInitialized(); });
  sdk::AdSdk::Initialize();
}

// Reached either from the completion event or directly from StartAdController when the SDK was
// already running. The flag is raised before the formats are set up, so their code can already
// rely on it.
void AdController::OnSdkInitialized() {
  isSdkInitialized = true;
  OrdoDebuger::Log("MAX SDK Initialized");
  InitializeBannerAds();
  InitializeMRecAds();
  // App-open set-up moves with the launch: on later launches it precedes interstitial and rewarded
  // ads, on the first launch it comes after them. The two tests are opposites, so the flag must
  // not change between them or the set-up would run twice or not at all.
  if (showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
  InitializeInterstitialAds();
  InitializeRewardedAds();
  if (!showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
  // Raised after all the formats' initialisers have been called, so subscribers may use the
  // placement operations.
  maxSdkInitializationAddition.Raise();
  if (adStatus == AdStatus::Test) sdk::AdSdk::ShowMediationDebugger();
  sdk::AdSdk::SetExtraParameter("pisw", "true");
}

// Placement operations -----------------------------------------------------------------------------

void AdController::ShowAd(AdType type, std::string_view adPlacement, RewardAction rewardAction) {
  switch (type) {
    case AdType::REWARDED:
    case AdType::REWARDED_INTERSTITIAL:
      // A missing action is only logged: the ad is still shown, and the player gets nothing for
      // watching it.
      if (!rewardAction) Debug::Log("Your Reward Action is null User will not Get any Reward");
      // The action is moved into the rewarded format here, so rewardAction must not be used after
      // this line.
      ShowRewardedAd(std::move(rewardAction), adPlacement);
      break;
    case AdType::STATIC:
    case AdType::INTERSTITIAL:
      // Only this branch asks the policy. With shouldDisplayAds() false, a REWARDED request still
      // goes through while an INTERSTITIAL one is dropped without a message, and its reward action
      // is never used.
      if (AdControllerPolicy::Current().shouldDisplayAds()) ShowInterstitial(adPlacement);
      break;
    default:
      break;
  }
}

// Follows the same split as ShowAd, so an interstitial that could not be shown is not loaded
// either, while rewarded ads load regardless of the policy.
void AdController::LoadAd(AdType type) {
  switch (type) {
    case AdType::REWARDED:
    case AdType::REWARDED_INTERSTITIAL:
      LoadRewardedAd();
      break;
    case AdType::STATIC:
    case AdType::INTERSTITIAL:
      if (AdControllerPolicy::Current().shouldDisplayAds()) LoadInterstitial();
      break;
    default:
      break;
  }
}

void AdController::ShowBannerAd(BannerAdTypes type, std::string_view placement) {
  // Both conditions cover every banner kind, so turning useBannerAd off also stops the NATIVE
  // kind, which is shown as an MREC.
  if (!AdControllerPolicy::Current().shouldDisplayAds() || !useBannerAd) return;
  switch (type) {
    case BannerAdTypes::BANNER:
    case BannerAdTypes::ADAPTIVE:
      ShowBanner(placement);
      break;
    case BannerAdTypes::NATIVE:
      ShowMRec(placement);
      break;
    // Accepted but without effect. Listing it instead of using a default lets the compiler warn
    // when a new banner kind is left unhandled.
    case BannerAdTypes::IDLE_NATIVE:
      break;
  }
}

// There is no policy check here, unlike in ShowBannerAd: a banner already on screen must still
// come down after ads have been switched off.
void AdController::HideBannerAd(BannerAdTypes type) {
  switch (type) {
    case BannerAdTypes::BANNER:
    case BannerAdTypes::ADAPTIVE:
      HideBanner();
      break;
    case BannerAdTypes::NATIVE:
      HideMRec();
      break;
    case BannerAdTypes::IDLE_NATIVE:
      break;
  }
}

// Destroying is the same as hiding at this level; nothing more is released here.
void AdController::DestroyBannerAd(BannerAdTypes type) { HideBannerAd(type); }

void AdController::PromptRateMenu(int32_t /*ratePopUp*/) {
  // When the policy declines, nothing changes and a visible MREC stays up. Otherwise the MREC is
  // hidden before the event, so it is already gone when subscribers open their dialog.
  if (!AdControllerPolicy::Current().shouldDisplayRateMenu()) return;
  HideMRec();
  reviewDialogMethod.Raise();
}

// One flag drives both: false hides the banners and silences the game, true brings them back.
void AdController::UpdateGame_Sounds_Banners(bool status) {
  ToggleBannerVisibility(status);
  UpdateGameSound(status);
}

void AdController::UpdateGameSound(bool status) {
  OrdoDebuger::Log(std::string("-------- Game Sound => ") + (status ? "ON" : "OFF") + " --------");
  // The game's sound follows: silent while a full-screen ad is up.
  AudioListener::pause = !status;
  // Raised after the listener's pause has been set, so subscribers that read it see the new state.
  updateGameSoundMethod.Raise(status);
}

// Only passes the values on. The event is static, so code can subscribe before any controller
// exists, but a world reset removes the subscription.
void AdController::OnFirebaseCompleteFetching(const RemoteConfigValues& fetchValue) {
  onFirebaseRemoteConfigSuccess.Raise(fetchValue);
}

// Does nothing, but it is registered by name above, so removing it means removing that entry too.
void AdController::LoadAdapters() {}

}  // namespace redoubt
