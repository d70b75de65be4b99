/*
 * Counts a play session second by second and reports the minute marks that the scene has switched
 * on, driven by the table kMarks. Start launches the CountSession coroutine, which looks up the
 * current second with MarkAt, tests that mark's flag on the component, turns its threshold into an
 * event name and hands the name to SendAnalytics. The table, the name list, the enum registration
 * and kLastMark describe the same marks, so a new mark has to be entered consistently in all of
 * them. The namespace-scope constants also register the reflected names and a world-reset listener
 * while the program initialises its statics.
 */
#include "analytics/ordo_session_analytics_manager.h"

#include <array>

#include "analytics/ordo_analysis_manager.h"
#include "platform/engine/reflect.h"
#include "platform/engine/world.h"

namespace redoubt {
namespace {

using M = OrdoSessionAnalyticsManager;

// One row of the schedule. The flag is a pointer to member because each component carries its own
// switches, while the hook is a plain pointer because the events are static and shared by all
// components.
struct Mark {
  int seconds;
  bool M::*flag;
  SessionThreshold event;
  int32_t minutes;
  Event<>* hook;
};

// The row for 300 seconds, for example, tests for5minutes, sends Session_5_Minutes, sets
// currentMinutes to 5 and raises on5minuteMethod. The array size has to equal the number of rows:
// a spare slot would be zero-filled, and its null hook would be called through by the reset
// listener below.
const std::array<Mark, 14> kMarks = {{
    {60, &M::for1minutes, SessionThreshold::Session_1_Minutes, 1, &M::on1minuteMethod},
    {120, &M::for2minutes, SessionThreshold::Session_2_Minutes, 2, &M::on2minuteMethod},
    {180, &M::for3minutes, SessionThreshold::Session_3_Minutes, 3, &M::on3minuteMethod},
    {240, &M::for4minutes, SessionThreshold::Session_4_Minutes, 4, &M::on4minuteMethod},
    {300, &M::for5minutes, SessionThreshold::Session_5_Minutes, 5, &M::on5minuteMethod},
    {600, &M::for10minutes, SessionThreshold::Session_10_Minutes, 10, &M::on10minuteMethod},
    {900, &M::for15inutes, SessionThreshold::Session_15_Minutes, 15, &M::on15minuteMethod},
    {1200, &M::for20inutes, SessionThreshold::Session_20_Minutes, 20, &M::on20minuteMethod},
    {1500, &M::for25inutes, SessionThreshold::Session_25_Minutes, 25, &M::on25minuteMethod},
    {1800, &M::for30inutes, SessionThreshold::Session_30_Minutes, 30, &M::on30minuteMethod},
    {2100, &M::for35inutes, SessionThreshold::Session_35_Minutes, 35, &M::on35minuteMethod},
    {2400, &M::for40inutes, SessionThreshold::Session_40_Minutes, 40, &M::on40minuteMethod},
    {2700, &M::for45inutes, SessionThreshold::Session_45_Minutes, 45, &M::on45minuteMethod},
    {3000, &M::for50inutes, SessionThreshold::Session_50_Minutes, 50, &M::on50minuteMethod},
}};

// Must equal the largest seconds value in kMarks, since CountSession stops there and a later row
// would never be tested.
constexpr int kLastMark = 3000;

// Indexed by the enum's numeric value, so the order must follow SessionThreshold:
// Session_10_Minutes has the value 5 and finds its name at index 5.
constexpr std::string_view kThresholdNames[] = {
    "Session_1_Minutes",  "Session_2_Minutes",  "Session_3_Minutes",  "Session_4_Minutes",  "Session_5_Minutes",
    "Session_10_Minutes", "Session_15_Minutes", "Session_20_Minutes", "Session_25_Minutes", "Session_30_Minutes",
    "Session_35_Minutes", "Session_40_Minutes", "Session_45_Minutes", "Session_50_Minutes"};

// Matches the second exactly, so 300 finds the five-minute row and 301 gives null. The returned
// pointer refers to the static table and stays valid for the whole run.
const Mark* MarkAt(int k) {
  for (auto& m : kMarks)
    if (m.seconds == k) return &m;
  return nullptr;
}

// Pairs each name with its enumerator explicitly, so unlike kThresholdNames it doesn't depend on
// the order of the entries. The texts should still be the same in both.
const ReflectEnum<SessionThreshold> kSessionThreshold("SessionThreshold",
                                                      {{"Session_1_Minutes", SessionThreshold::Session_1_Minutes},
                                                       {"Session_2_Minutes", SessionThreshold::Session_2_Minutes},
                                                       {"Session_3_Minutes", SessionThreshold::Session_3_Minutes},
                                                       {"Session_4_Minutes", SessionThreshold::Session_4_Minutes},
                                                       {"Session_5_Minutes", SessionThreshold::Session_5_Minutes},
                                                       {"Session_10_Minutes", SessionThreshold::Session_10_Minutes},
                                                       {"Session_15_Minutes", SessionThreshold::Session_15_Minutes},
                                                       {"Session_20_Minutes", SessionThreshold::Session_20_Minutes},
                                                       {"Session_25_Minutes", SessionThreshold::Session_25_Minutes},
                                                       {"Session_30_Minutes", SessionThreshold::Session_30_Minutes},
                                                       {"Session_35_Minutes", SessionThreshold::Session_35_Minutes},
                                                       {"Session_40_Minutes", SessionThreshold::Session_40_Minutes},
                                                       {"Session_45_Minutes", SessionThreshold::Session_45_Minutes},
                                                       {"Session_50_Minutes", SessionThreshold::Session_50_Minutes}});

// The strings are the names under which the fields are reflected, so they keep the members'
// spelling, "inutes" included. A value set for currentMinutes doesn't last, because CountSession
// zeroes it half a second after it starts.
const TypeRegistration<M> kOrdoSessionAnalyticsManager = Reflect<M>("OrdoSessionAnalyticsManager")
                                                             .Field("for1minutes", &M::for1minutes)
                                                             .Field("for2minutes", &M::for2minutes)
                                                             .Field("for3minutes", &M::for3minutes)
                                                             .Field("for4minutes", &M::for4minutes)
                                                             .Field("for5minutes", &M::for5minutes)
                                                             .Field("for10minutes", &M::for10minutes)
                                                             .Field("for15inutes", &M::for15inutes)
                                                             .Field("for20inutes", &M::for20inutes)
                                                             .Field("for25inutes", &M::for25inutes)
                                                             .Field("for30inutes", &M::for30inutes)
                                                             .Field("for35inutes", &M::for35inutes)
                                                             .Field("for40inutes", &M::for40inutes)
                                                             .Field("for45inutes", &M::for45inutes)
                                                             .Field("for50inutes", &M::for50inutes)
                                                             .Field("currentMinutes", &M::currentMinutes);

using A = AnalyticsManager;
// The registered methods take no argument or a single one; the operations of the class with two or
// three parameters are not reflected and can only be called from C++.
const TypeRegistration<A> kAnalyticsManager =
    Reflect<A>("AnalyticsManager")
        .Field("TimeSpentAnalytics", &A::TimeSpentAnalytics)
        .Method("MoreGamesQuit", &A::MoreGamesQuit)
        .Method("MoreGamesCancel", &A::MoreGamesCancel)
        .Method("MoreGamesMore", &A::MoreGamesMore)
        .Method("PrivacyPolicyConsentYes", &A::PrivacyPolicyConsentYes)
        .Method("PrivacyPolicyConsentNo", &A::PrivacyPolicyConsentNo)
        .Method("PrivacyPolicyDocumentReading", &A::PrivacyPolicyDocumentReading)
        .Method("HouseAdsNameEvent", &A::HouseAdsNameEvent)
        .Method("otherads", &A::otherads)
        .Method("adsServed", &A::adsServed)
        .Method("currentVersion", &A::currentVersion)
        .Method("GameStartStatus", &A::GameStartStatus)
        .Method("InternetConnection", &A::InternetConnection)
        .Method("characterUnlock", &A::characterUnlock)
        .Method("userTimeSpent", &A::userTimeSpent)
        .Method("rateus", &A::rateus)
        .Method("moregames", &A::moregames)
        .Method("AdsLoadStatus", &A::AdsLoadStatus)
        .Method("InHouseLoadStatus", &A::InHouseLoadStatus)
        .Method("languageSelect", &A::languageSelect)
        .Method("MatchesWon", &A::MatchesWon)
        .Method("MatchesLoss", &A::MatchesLoss)
        .Method("NeverAskAgainForRemoveAds", &A::NeverAskAgainForRemoveAds)
        .Method("crossPromotionAnalysis", &A::crossPromotionAnalysis);

// The hooks outlive scenes; a fresh world starts without subscribers.
const int kHookReset = World::AddResetListener([] {
  for (auto& m : kMarks) m.hook->RemoveAll();
});

}  // namespace

// A negative threshold becomes a huge size_t in the cast, so the one upper-bound test turns away
// values on both sides of the range and gives an empty name.
std::string_view SessionThresholdName(SessionThreshold threshold) {
  auto i = static_cast<size_t>(threshold);
  return i < std::size(kThresholdNames) ? kThresholdNames[i] : "";
}

void OrdoSessionAnalyticsManager::Awake() { Instance = this; }

void OrdoSessionAnalyticsManager::Start() { StartCoroutine(CountSession()); }

// The hub is looked up afresh on each call, so sending begins as soon as sendAnalytics turns true.
// An event that comes earlier is dropped, not queued.
void OrdoSessionAnalyticsManager::SendAnalytics(std::string_view eventName) {
  OrdoAnalysisManager* hub = OrdoAnalysisManager::Instance.get();
  if (hub && hub->sendAnalytics) hub->CustomEvent(eventName);
}

// Walks through the session one second per pass, on real time, so a changed game time scale
// doesn't shift the marks.
Routine OrdoSessionAnalyticsManager::CountSession() {
  co_await WaitForSecondsRealtime{0.5f};
  // Zeroed before the hub check, so the field reads 0 even when the routine ends on the next line.
  currentMinutes = 0;
  // Tested only once: a hub that appears after this point doesn't start the count. One that
  // disappears later doesn't stop it either, as SendAnalytics checks again for itself.
  if (!OrdoAnalysisManager::Instance.get()) co_return;
  for (int k = 0;; ++k) {
    co_await WaitForSecondsRealtime{1.0f};
    // The null test must come first, since most seconds have no mark. The flag is read when its
    // second arrives, so a change made earlier in the session still counts.
    if (const Mark* mark = MarkAt(k); mark && this->*(mark->flag)) {
      SendAnalytics(SessionThresholdName(mark->event));
      // Set before the hook is raised, so subscribers already read the new minute. Marks that are
      // switched off leave it alone: with only 5 and 15 enabled it still reads 5 at ten minutes.
      currentMinutes = mark->minutes;
      mark->hook->Raise();
    }
    // Comes after the mark has been handled, so the 50-minute mark is still reported before the
    // routine ends.
    if (k == kLastMark) co_return;
  }
}

}  // namespace redoubt
