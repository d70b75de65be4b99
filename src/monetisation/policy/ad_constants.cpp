// AdConstants: the stored switches, the session counter and the seam through which the ad
// controller reads this policy.

#include "monetisation/policy/ad_constants.h"

#include "monetisation/ad_controller.h"
#include "monetisation/ad_controller_policy.h"
#include "platform/engine/io/device.h"
#include "platform/engine/prefs.h"
#include "platform/engine/world.h"
#include "platform/engine/saturating.h"

namespace redoubt {
namespace {

// These spellings are the storage format: changing one orphans the values already saved. The
// default policy reads the ads, rate and session keys by the same text, so both must stay equal.
constexpr std::string_view kAdsKey = "ADS_KEY";
constexpr std::string_view kRateKey = "RATE_KEY";
constexpr std::string_view kCrossPromotionKey = "CP_Menu";
constexpr std::string_view kGameSessionKey = "GameSession";
constexpr std::string_view kAppTrackingKey = "GoogleAppTracking";

// What the ad controller sees of the policy: the statics above, read at every question.
class AdConstantsPolicy final : public AdControllerPolicy {
 public:
  bool shouldDisplayAds() const override { return AdConstants::shouldDisplayAds(); }
  bool shouldDisplayRateMenu() const override { return AdConstants::shouldDisplayRateMenu(); }
  void CountGameSession() override { AdConstants::CountGameSession(); }
  bool showBannerAd() const override { return AdConstants::showBannerAd; }
  bool showNativeBannerAd() const override { return AdConstants::showNativeBannerAd; }
  bool showInterstitialAd() const override { return AdConstants::showInterstitialAd; }
  bool showRewardedAd() const override { return AdConstants::showRewardedAd; }
  bool showApplovinAppOpen() const override { return AdConstants::showApplovinAppOpen; }
  int32_t adDelay() const override { return AdConstants::adDelay; }
  int32_t AdDelayReward() const override { return AdConstants::AdDelayReward; }
  bool sawRewarded() const override { return AdConstants::sawRewarded; }
  // The ad controller clears this before it shows a rewarded ad, sets it when the network reports
  // the reward, and reads it on close to choose between payout and cancel.
  void SetSawRewarded(bool value) override { AdConstants::sawRewarded = value; }
  bool resumeFromAds() const override { return AdConstants::resumeFromAds; }
  void SetResumeFromAds(bool value) override { AdConstants::resumeFromAds = value; }
  bool IsAdWasShowing() const override { return AdConstants::IsAdWasShowing; }
  void SetIsAdWasShowing(bool value) override { AdConstants::IsAdWasShowing = value; }
};

// The policy is a member, so it is fully built before the constructor body hands out its address.
// Destruction installs null again, which sends later questions to the default policy instead of a
// dead object.
struct Installation {
  AdConstantsPolicy policy;
  Installation() {
    AdControllerPolicy::Install(&policy);
    World::AddResetListener([] { AdConstants::RestoreDefaults(); });
  }
  ~Installation() { AdControllerPolicy::Install(nullptr); }
};
const Installation kInstallation;

// Asks for the standard banner only; the medium rectangle is not part of this request. Without a
// controller it does nothing.
void HideBanner() {
  if (AdController* ads = AdController::instance.get()) ads->DestroyBannerAd(BannerAdTypes::BANNER);
}

}  // namespace

const std::string& AdConstants::packageName() { return Application::identifier(); }

bool AdConstants::shouldDisplayAds() { return PlayerPrefs::GetInt(kAdsKey, 1) == 1; }

void AdConstants::disableAds() {
  // Written before the banner goes, so a question asked while it is being destroyed already reads
  // ads as off.
  PlayerPrefs::SetInt(kAdsKey, 0);
  PlayerPrefs::Save();
  HideBanner();
}

void AdConstants::EnableAds() {
  PlayerPrefs::SetInt(kAdsKey, 1);
  PlayerPrefs::Save();
}

bool AdConstants::shouldDisplayRateMenu() { return PlayerPrefs::GetInt(kRateKey, 1) == 1; }

void AdConstants::userHasRatedApp() {
  PlayerPrefs::SetInt(kRateKey, 0);
  PlayerPrefs::Save();
  // Only the banner on screen goes. The ads key is untouched, so rating the app does not switch
  // ads off.
  HideBanner();
}

bool AdConstants::shouldDisplayCPMenu() { return PlayerPrefs::GetInt(kCrossPromotionKey, 1) == 1; }

// At the largest int the count stays there; wrapping would make it negative.
void AdConstants::CountGameSession() { PlayerPrefs::SetInt(kGameSessionKey, SaturatingAdd(getGameSession(), 1)); }

int AdConstants::getGameSession() { return PlayerPrefs::GetInt(kGameSessionKey, 0); }

bool AdConstants::CanShowFirstAppOpen() {
  // A divisor of zero would be a division fault; no count is a multiple of it.
  if (firstAppOpenSession <= 0) return false;
  // With the default divisor 2, counts 0, 2 and 4 answer true, 1 and 3 false.
  return getGameSession() % firstAppOpenSession == 0;
}

bool AdConstants::isInternetReachable() {
  const NetworkReachability r = Application::internetReachability();
  // An allow list: a state other than these two counts as offline.
  return r == NetworkReachability::ReachableViaCarrierDataNetwork ||
         r == NetworkReachability::ReachableViaLocalAreaNetwork;
}

std::string AdConstants::Colorize(std::string_view text, std::string_view color, bool bold) {
  // The bold pair opens inside the colour pair and closes before it, so the two nest properly.
  // Text and colour are copied as given, without escaping.
  std::string out = "<color=" + std::string(color) + ">";
  if (bold) out += "<b>";
  out += text;
  if (bold) out += "</b>";
  out += "</color>";
  return out;
}

void AdConstants::EnableGC() {
  // The mode comes first so that the collection below runs with the collector already on.
  GarbageCollector::SetMode(GCMode::Enabled);
  GC::Collect();
}

// Repeats the initialisers in the header, so a changed default has to be changed in both places,
// and a new static must be added here or its value leaks into the next run. Stored preferences are
// not touched.
void AdConstants::RestoreDefaults() {
  currentState = States::OnGameOver;
  shouldShowRateMenu = isfirstTime = isAdmobSDKInitilized = false;
  isUiOverNgui = showAppOpenAfterAd = false;
  isLowEndDevice = limitAds = false;
  showBannerAd = showAdaptiveBannerAd = showNativeBannerAd = showStaticAd = showInterstitialAd = true;
  showRewardedAd = showRewardedInterstitialAd = showApplovinAppOpen = showAdmobAppOpen = true;
  adDelay = 1;
  AdDelayReward = 2;
  sawRewarded = resumeFromAds = IsAdWasShowing = false;
  firstAppOpenSession = 2;
}

void GoogleAppTrackingConstants::setAppTracking(int target) {
  PlayerPrefs::SetInt(kAppTrackingKey, target);
  PlayerPrefs::Save();
}

// Defaults to 0, unlike the switches above, so a fresh install reads as not yet shown. Only a
// stored 1 counts; a target of 2 would still answer false.
bool GoogleAppTrackingConstants::hasShownGpAppTrackiing() { return PlayerPrefs::GetInt(kAppTrackingKey, 0) == 1; }

}  // namespace redoubt
