#pragma once
// AdService: the door between the game and the ad controller.
//
// Gameplay never holds the ad controller. It calls the static helpers of `AdsManager`, which reach
// the one current `AdService` and do nothing (or answer false) while there is none — so a scene
// without the controller, every test and every headless run behave as if ads were never available.
//
// The seam, for the ad controller:
//   class AdController : public Component, public AdService {
//     using AdType = redoubt::AdType;                // the enumerations keep their nested names
//     using BannerAdTypes = redoubt::BannerAdTypes;
//     void Awake() override { ... AdService::SetCurrent(this); ... }   // when it becomes `instance`
//     void OnDestroy() override { AdService::ClearCurrent(this); }
//     ...the five operations below...
//   };
// The current service is held weakly: once its component is destroyed it is no longer current even
// if it never cleared itself. A duplicate controller that destroys itself must not call SetCurrent.
// Test doubles register the same way.

#include <functional>
#include <string_view>

#include "monetisation/ad_types.h"
#include "monetisation/detail/service_slot.h"

namespace redoubt {

/// What a rewarded ad pays out with: called at most once, by the ad controller, after the ad has
/// closed and only when the ad network reported the reward. It may run after the caller's scene is
/// gone: capture `Ref`s, not raw pointers.
using RewardAction = std::function<void()>;

class AdService {
 public:
  virtual ~AdService() = default;

  /// Shows the banner (`BANNER`, `ADAPTIVE`) or the medium rectangle (`NATIVE`) at `placement`
  /// (a placement name such as "Banner" or "Mrec_location"); `IDLE_NATIVE` does nothing.
  virtual void ShowBannerAd(BannerAdTypes type, std::string_view placement) = 0;
  /// Hides the banner or the medium rectangle.
  virtual void HideBannerAd(BannerAdTypes type) = 0;
  /// Shows a full-screen ad at `placement`. For the rewarded types `rewardAction` (may be empty)
  /// is the payout; the interstitial types take none. Types above `REWARDED_INTERSTITIAL` do nothing.
  virtual void ShowAd(AdType type, std::string_view placement, RewardAction rewardAction) = 0;
  virtual bool IsInterstitialAdAvailable() = 0;
  virtual bool IsRewardedAdAvailable() = 0;

  /// The ad controller that serves the game's requests, or null.
  static AdService* Current() { return slot().get(); }
  /// Makes `controller` (a component implementing AdService) the current one.
  template <class Impl>
  static void SetCurrent(Impl* controller) {
    slot().Set(controller);
  }
  /// Stops `controller` being current; nothing when another one is current.
  static void ClearCurrent(const AdService* controller) { slot().Clear(controller); }

 private:
  static detail::ServiceSlot<AdService>& slot();
};

}  // namespace redoubt
