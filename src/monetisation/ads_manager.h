#pragma once
// AdsManager: the only ad and analytics entry points of gameplay.
//
// Each helper forwards to the current ad controller (`AdService::Current()`) or, for the custom
// event, to the current analytics hub (`AnalyticsService::Current()`). While there is none, a
// helper does nothing and a query answers false: no ad shows, no reward is paid, no event is sent,
// no line is logged. Placements used by the game:
//   banner "Banner" (level and menu start); interstitials "Inter_lvl_failrestart",
//   "Inter_lvl_failhom" (after a failure, gated by the switch "Inter_lvlfail"), "Inter_lvlcmplt",
//   and scene buttons gated by the switch of the same name; rewarded "Specialbox_get", "Revive",
//   "Health_free", "x2_cshclaim"; medium rectangles as the scene sets them ("Mrec_location").

#include <string_view>

#include "monetisation/ad_service.h"

namespace redoubt {

class AdsManager {
 public:
  AdsManager() = delete;

  /// The standard banner at placement "Banner".
  static void ShowBanner();
  static void HideBanner();
  /// An interstitial at `placement`. The caller checks the placement's remote switch first.
  static void ShowInterstitilAd(std::string_view placement);
  /// A rewarded ad at `placement`. `_rewardAction` goes to the ad controller, which alone decides
  /// whether it runs (once, after the ad closed with a reward); this helper never calls it.
  static void ShowRewardedAd(RewardAction _rewardAction, std::string_view placement);
  /// The medium rectangle at `placement`.
  static void ShowMrec(std::string_view placement);
  static void HideMrec();
  /// True when the controller exists and has an interstitial ready.
  static bool IsInterstitialAvailable();
  /// True when the controller exists and has a rewarded ad ready.
  static bool IsRewardedAvailable();
  /// Sends the custom analytics event `eventName` through the hub, then writes the name to the game
  /// log; nothing at all without a hub.
  static void SendFirebaseEevents(std::string_view eventName);
};

}  // namespace redoubt
