// The session marks: the flags the scene sets decide which marks are sent, at 0.5 + (k + 1) seconds of
// real time; a mark reached before analytics is ready sends nothing but still moves the minutes and
// raises its hook; without a hub nothing is ever reported.

#include "analytics/ordo_session_analytics_manager.h"
#include "analytics_fixture.h"

namespace redoubt::testing {
namespace {

class SessionAnalytics : public AnalyticsTest {
 protected:
  OrdoSessionAnalyticsManager* MakeSession(const std::function<void(OrdoSessionAnalyticsManager&)>& flags) {
    GameObject* go = GameObject::Create("Session");
    go->SetActive(false);
    auto* s = go->AddComponent<OrdoSessionAnalyticsManager>();
    flags(*s);
    go->SetActive(true);
    return s;
  }
  static std::vector<std::string> SessionEvents() {
    std::vector<std::string> out;
    for (auto& name : Events())
      if (name.starts_with("Session_")) out.push_back(name);
    return out;
  }
};

TEST_F(SessionAnalytics, OnlyTheMarksTheSceneSetsAreSent) {
  MakeShell();
  int fives = 0, thirties = 0, ones = 0;
  OrdoSessionAnalyticsManager::on5minuteMethod.Add([&] { ++fives; });
  OrdoSessionAnalyticsManager::on30minuteMethod.Add([&] { ++thirties; });
  OrdoSessionAnalyticsManager::on1minuteMethod.Add([&] { ++ones; });
  auto* s = MakeSession([](OrdoSessionAnalyticsManager& m) {
    m.for5minutes = true;
    m.for30inutes = true;
  });
  EXPECT_EQ(OrdoSessionAnalyticsManager::Instance.get(), s);
  Frames(3200, 1.0f);  // past the last mark
  EXPECT_EQ(SessionEvents(), (std::vector<std::string>{"Session_5_Minutes", "Session_30_Minutes"}));
  EXPECT_EQ(s->currentMinutes, 30);
  EXPECT_EQ(fives, 1);
  EXPECT_EQ(thirties, 1);
  EXPECT_EQ(ones, 0);
}

TEST_F(SessionAnalytics, AMarkIsTestedHalfASecondPlusItsSecondsPlusOneAfterTheStart) {
  MakeShell();
  auto* s = MakeSession([](OrdoSessionAnalyticsManager& m) { m.for1minutes = true; });
  Frames(1, 0.1f);  // the session starts
  const float start = Time::clock().unscaledTime;
  while (SessionEvents().empty() && Time::clock().unscaledTime < start + 100) World::Frame(0.1f);
  EXPECT_NEAR(Time::clock().unscaledTime - start, 61.5, 0.15);
  EXPECT_EQ(s->currentMinutes, 1);
  // The marks count real time: a paused game reaches them too.
  Time::SetTimeScale(0);
  MakeSession([](OrdoSessionAnalyticsManager& m) { m.for1minutes = true; });
  Frames(700, 0.1f);
  EXPECT_EQ(SessionEvents().size(), 2u);
}

TEST_F(SessionAnalytics, AMarkBeforeAnalyticsIsReadyMovesTheMinutesButSendsNothing) {
  Remote([](sdk::RemoteConfigFile& f) { f.service.dependencies = sdk::DependencyStatus::UnavailableMissing; });
  MakeShell();
  int hooks = 0;
  OrdoSessionAnalyticsManager::on2minuteMethod.Add([&] { ++hooks; });
  auto* s = MakeSession([](OrdoSessionAnalyticsManager& m) { m.for2minutes = true; });
  Frames(200, 1.0f);
  EXPECT_TRUE(SessionEvents().empty());
  EXPECT_EQ(s->currentMinutes, 2);
  EXPECT_EQ(hooks, 1);
}

TEST_F(SessionAnalytics, WithoutAHubTheRoutineEndsAndNothingIsReported) {
  int hooks = 0;
  OrdoSessionAnalyticsManager::on1minuteMethod.Add([&] { ++hooks; });
  auto* s = MakeSession([](OrdoSessionAnalyticsManager& m) { m.for1minutes = true; });
  Frames(2, 1.0f);
  MakeShell();  // too late for this session
  Frames(120, 1.0f);
  EXPECT_EQ(hooks, 0);
  EXPECT_EQ(s->currentMinutes, 0);
  EXPECT_TRUE(SessionEvents().empty());
}

TEST_F(SessionAnalytics, TheThresholdNamesAreTheEventNames) {
  EXPECT_EQ(SessionThresholdName(SessionThreshold::Session_1_Minutes), "Session_1_Minutes");
  EXPECT_EQ(SessionThresholdName(SessionThreshold::Session_50_Minutes), "Session_50_Minutes");
  // The facade sends nothing.
  AnalyticsManager* facade = AnalyticsManager::Instance();
  ASSERT_NE(facade, nullptr);
  EXPECT_TRUE(facade->TimeSpentAnalytics);
  facade->LevelStatus("Complete", 3);
  facade->rateus();
  EXPECT_TRUE(sdk::AnalyticsLog::Events().empty());
}

}  // namespace
}  // namespace redoubt::testing
