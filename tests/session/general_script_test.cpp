// GeneralScript: the enable and disable waits in their time bases, and the looped sequence's
// rounds, which end only at the start of a round in which the component is not active and enabled.

#include <vector>

#include "session/general_script.h"
#include "session/session_fixture.h"

namespace redoubt::testing {
namespace {

class GeneralScriptTest : public SessionTest {
 protected:
  /// A GeneralScript on an inactive object whose events record the scaled time they ran at.
  GeneralScript* Make() {
    GameObject* go = GameObject::Create("Timed");
    go->SetActive(false);
    auto* g = go->AddComponent<GeneralScript>();
    g->onEnableEvents.AddListener([this] { enabled.push_back(Time::time()); });
    g->onDisableEvents.AddListener([this] { disabled.push_back(Time::time()); });
    g->sequenceEvents.AddListener([this] { sequence.push_back(Time::time()); });
    return g;
  }
  std::vector<float> enabled, disabled, sequence;
  bool realFired = false;
};

TEST_F(GeneralScriptTest, TheEnableWaitIsScaledUnlessRealTimeIsAsked) {
  GeneralScript* scaled = Make();
  scaled->onEnableWait = 1;
  GeneralScript* real = Make();
  real->IsRealtimeWait = true;
  real->RealTimeonEnableWait = 1;
  real->onEnableWait = 100;  // not used with a real-time wait
  real->onEnableEvents.AddListener([this] { realFired = true; });

  Time::SetTimeScale(0);
  scaled->gameObject()->SetActive(true);
  real->gameObject()->SetActive(true);
  RunFor(1.1f);
  EXPECT_TRUE(realFired) << "real seconds go on while paused";
  EXPECT_EQ(enabled.size(), 1u) << "only the real-time one";
  Time::SetTimeScale(1);
  RunFor(1.1f);
  EXPECT_EQ(enabled.size(), 2u) << "the scaled one after a second of game time";
}

TEST_F(GeneralScriptTest, TheDisableEventsRunAfterTheirWaitEvenOnAnInactiveObject) {
  GeneralScript* g = Make();
  g->onDisableWait = 0.5f;
  g->gameObject()->SetActive(true);
  Frames(1);
  g->gameObject()->SetActive(false);
  const float off = Time::time();
  RunFor(0.4f);
  EXPECT_TRUE(disabled.empty());
  RunFor(0.2f);
  ASSERT_EQ(disabled.size(), 1u);
  EXPECT_GE(disabled[0] - off, 0.5f);
}

TEST_F(GeneralScriptTest, TheLoopedSequenceRepeatsItsRoundsWithTheDefaults) {
  GeneralScript* g = Make();
  g->executeLoopedSequence = true;
  g->gameObject()->SetActive(true);
  RunFor(7.5f);
  // Rounds of two calls 0.2 s apart, 3.4 s from round to round.
  ASSERT_EQ(sequence.size(), 6u);
  for (int round = 0; round < 3; ++round) {
    EXPECT_NEAR(sequence[2 * round + 1] - sequence[2 * round], 0.2f, 0.05f) << round;
    if (round > 0) {
      EXPECT_NEAR(sequence[2 * round] - sequence[2 * round - 2], 3.4f, 0.05f) << round;
    }
  }
  EXPECT_GT(sequence[0], enabled[0]) << "one frame after the enable events";
}

TEST_F(GeneralScriptTest, TheSequenceEndsAtTheStartOfTheFirstRoundWhileDisabled) {
  GeneralScript* g = Make();
  g->executeLoopedSequence = true;
  g->sequenceCycle = 2;  // three calls a round
  g->gameObject()->SetActive(true);
  RunFor(0.1f);
  ASSERT_EQ(sequence.size(), 1u);
  g->SetEnabled(false);  // in the middle of the first round: it finishes
  RunFor(0.5f);
  EXPECT_EQ(sequence.size(), 3u);
  RunFor(5);
  EXPECT_EQ(sequence.size(), 3u) << "no second round";

  GeneralScript* h = Make();
  h->executeLoopedSequence = true;
  h->gameObject()->SetActive(true);
  RunFor(1);
  h->SetEnabled(false);  // during the pause, enabled again before the next round
  RunFor(1);
  h->SetEnabled(true);
  const size_t before = sequence.size();
  RunFor(2);
  EXPECT_EQ(sequence.size(), before + 2) << "still running: enabled at the round's start, and no second loop";
}

TEST_F(GeneralScriptTest, DeactivatingTheObjectStopsTheSequenceAndTheRealTimeWait) {
  GeneralScript* g = Make();
  g->executeLoopedSequence = true;
  g->gameObject()->SetActive(true);
  RunFor(0.1f);
  g->gameObject()->SetActive(false);
  RunFor(5);
  EXPECT_EQ(sequence.size(), 1u);

  GeneralScript* real = Make();
  real->IsRealtimeWait = true;
  real->RealTimeonEnableWait = 1;
  real->gameObject()->SetActive(true);
  RunFor(0.5f);
  real->gameObject()->SetActive(false);
  const size_t before = enabled.size();
  RunFor(1);
  EXPECT_EQ(enabled.size(), before);
}

TEST_F(GeneralScriptTest, EnableEventsLandingOnAnInactiveObjectStartNoSequence) {
  GeneralScript* g = Make();
  g->executeLoopedSequence = true;
  g->onEnableWait = 0.5f;
  g->gameObject()->SetActive(true);
  Frames(1);
  g->gameObject()->SetActive(false);
  LogCapture log;
  RunFor(1);
  EXPECT_EQ(enabled.size(), 1u) << "the delayed call survives deactivation";
  EXPECT_TRUE(sequence.empty());
  EXPECT_TRUE(log.lines().empty()) << "and does not try to start a routine there";
}

}  // namespace
}  // namespace redoubt::testing
