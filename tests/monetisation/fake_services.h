#pragma once
// Test doubles for the ad controller and the analytics hub: components that record every request
// the helpers pass on, in order, as "Operation(TYPE,placement[,reward])".

#include <string>
#include <vector>

#include "monetisation/ad_service.h"
#include "monetisation/analytics_service.h"
#include "platform/engine.h"

namespace redoubt::testing {

inline const char* Name(AdType t) {
  static const char* names[] = {"STATIC", "INTERSTITIAL", "REWARDED", "REWARDED_INTERSTITIAL",
                                "NO_AD", "OPEN_AD", "OPEN_AD_MAX", "INTERSTITIAL_LIMITED"};
  return names[static_cast<int>(t)];
}
inline const char* Name(BannerAdTypes t) {
  static const char* names[] = {"BANNER", "ADAPTIVE", "NATIVE", "IDLE_NATIVE"};
  return names[static_cast<int>(t)];
}

class FakeAdController : public Component, public AdService {
 public:
  std::vector<std::string> calls;
  RewardAction lastReward;
  bool interstitialReady = false;
  bool rewardedReady = false;

  void ShowBannerAd(BannerAdTypes type, std::string_view placement) override {
    calls.push_back(std::string("ShowBannerAd(") + Name(type) + "," + std::string(placement) + ")");
  }
  void HideBannerAd(BannerAdTypes type) override { calls.push_back(std::string("HideBannerAd(") + Name(type) + ")"); }
  void ShowAd(AdType type, std::string_view placement, RewardAction rewardAction) override {
    calls.push_back(std::string("ShowAd(") + Name(type) + "," + std::string(placement) + "," +
                    (rewardAction ? "reward" : "none") + ")");
    lastReward = std::move(rewardAction);
  }
  bool IsInterstitialAdAvailable() override {
    calls.push_back("IsInterstitialAdAvailable");
    return interstitialReady;
  }
  bool IsRewardedAdAvailable() override {
    calls.push_back("IsRewardedAdAvailable");
    return rewardedReady;
  }
  /// What the real controller does when a rewarded ad closes with the reward.
  void CloseWithReward() {
    if (lastReward) lastReward();
  }
};

class FakeAnalyticsHub : public Component, public AnalyticsService {
 public:
  std::vector<std::string> events;
  /// Game log lines already written when each event arrived.
  std::vector<size_t> logLinesAtEvent;
  LogCapture* log = nullptr;
  void CustomEvent(std::string_view eventName) override {
    events.emplace_back(eventName);
    logLinesAtEvent.push_back(log ? log->lines().size() : 0);
  }
};

/// A fake controller on an object of its own, registered as the current one.
inline FakeAdController* MakeCurrentAdController() {
  auto* fake = GameObject::Create("AdController")->AddComponent<FakeAdController>();
  AdService::SetCurrent(fake);
  return fake;
}

inline FakeAnalyticsHub* MakeCurrentAnalyticsHub() {
  auto* fake = GameObject::Create("OrdoAnalysisManager")->AddComponent<FakeAnalyticsHub>();
  AnalyticsService::SetCurrent(fake);
  return fake;
}

}  // namespace redoubt::testing
