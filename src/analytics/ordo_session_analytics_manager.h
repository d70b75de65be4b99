#pragma once
// OrdoSessionAnalyticsManager: how long a play session has lasted. From its start it counts seconds
// of real time and, at the minute marks the scene chooses (the `for…` flags), sends the mark's event
// ("Session_5_Minutes") through the analytics hub and raises the mark's hook.
//
// Its routine waits 0.5 s of real time, ends at once when there is no analytics hub, and then tests
// mark k (seconds 60, 120, ... 3000) after each further second: mark k at 0.5 + (k + 1) s from the
// start (the first at about 61.5 s); nothing after 50 minutes. A mark reached before analytics
// start-up succeeded sends nothing, but `currentMinutes` and the hook still change. The routine runs
// once per component and is not restarted after the background.
//
// `AnalyticsManager` (below) is the single-instance facade of named analytics operations for menus,
// ads, characters and levels; none of them sends anything.

#include <cstdint>
#include <string_view>

#include "monetisation/ad_controller_companions.h"
#include "platform/engine/component.h"
#include "platform/engine/events.h"

namespace redoubt {

/// The minute marks, numbered from 0 in this order; the member's name is the event's name.
enum class SessionThreshold : int32_t {
  Session_1_Minutes,
  Session_2_Minutes,
  Session_3_Minutes,
  Session_4_Minutes,
  Session_5_Minutes,
  Session_10_Minutes,
  Session_15_Minutes,
  Session_20_Minutes,
  Session_25_Minutes,
  Session_30_Minutes,
  Session_35_Minutes,
  Session_40_Minutes,
  Session_45_Minutes,
  Session_50_Minutes,
};

/// "Session_1_Minutes", ...
std::string_view SessionThresholdName(SessionThreshold threshold);

class OrdoSessionAnalyticsManager : public Component {
 public:
  // Scene-set: which marks are reported (names as the scenes spell them).
  bool for1minutes = false, for2minutes = false, for3minutes = false, for4minutes = false, for5minutes = false,
       for10minutes = false, for15inutes = false, for20inutes = false, for25inutes = false, for30inutes = false,
       for35inutes = false, for40inutes = false, for45inutes = false, for50inutes = false;
  /// The last mark reached, in minutes.
  int32_t currentMinutes = 0;

  /// The component last created.
  static inline Ref<OrdoSessionAnalyticsManager> Instance;

  // Raised at the matching mark (cleared by World::Reset).
  static inline Event<> on1minuteMethod, on2minuteMethod, on3minuteMethod, on4minuteMethod, on5minuteMethod,
      on10minuteMethod, on15minuteMethod, on20minuteMethod, on25minuteMethod, on30minuteMethod, on35minuteMethod,
      on40minuteMethod, on45minuteMethod, on50minuteMethod;

  void Awake() override;
  void Start() override;

  /// `eventName` through the hub's CustomEvent when a hub exists and may send; else nothing.
  static void SendAnalytics(std::string_view eventName);

 private:
  Routine CountSession();
};

/// Named analytics operations that send nothing (kept for the scenes and buttons that call them).
class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
 public:
  bool TimeSpentAnalytics = true;

  void MoreGamesQuit() {}
  void MoreGamesCancel() {}
  void MoreGamesMore() {}
  void PrivacyPolicyConsentYes() {}
  void PrivacyPolicyConsentNo() {}
  void PrivacyPolicyDocumentReading() {}
  void HouseAdsNameEvent(std::string_view /*name*/) {}
  void HouseAds_SpecificGameEvent_Click(std::string_view /*name*/, std::string_view /*input*/) {}
  void otherads(std::string_view /*adcompany*/) {}
  void adsServed(std::string_view /*type*/) {}
  void currentVersion() {}
  void GameStartStatus() {}
  void InternetConnection(bool /*check*/) {}
  void characterUnlock(int32_t /*characterId*/) {}
  void characterDeath(int32_t /*levelId*/, int32_t /*characterId*/) {}
  void miniEvents(std::string_view /*events*/, std::string_view /*status*/) {}
  void userTimeSpent() {}
  void rewarded_watch(std::string_view /*gamestate*/, std::string_view /*playerID*/, int32_t /*levelno*/) {}
  void LevelStatus(std::string_view /*levelstate*/, int32_t /*levelNumber*/) {}
  void rateus() {}
  void moregames() {}
  void AdsLoadStatus(std::string_view /*loc*/) {}
  void InHouseLoadStatus(std::string_view /*loc*/) {}
  void languageSelect(std::string_view /*lang*/) {}
  void inAppPurchaseAnalytics(std::string_view /*itemName*/, std::string_view /*status*/) {}
  void AutoFire(std::string_view /*itemName*/, std::string_view /*status*/) {}
  void MatchesWon() {}
  void MatchesLoss() {}
  void NeverAskAgainForRemoveAds() {}
  void crossPromotionAnalysis(std::string_view /*status*/) {}
};

}  // namespace redoubt
