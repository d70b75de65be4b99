// Routine and delayed-call timing under time scales 1, 0.5 and 0, ordering, and stopping rules.

#include <string>
#include <vector>

#include "engine_fixture.h"

namespace redoubt::testing {
namespace {

// Pins down which frame, and which point within a frame, a coroutine or delayed call runs at.
// Tests start routines on a Waiter, advance the engine a counted number of frames, then compare
// frame numbers or this shared log of events. The expected numbers rest on a step of 1/60 s and a
// frame count that starts at 0 for each test. The log is global and outlives a test, so a test
// that compares it must clear it first.
std::vector<std::string> gEvents;

// Each routine leaves its trace in a counter, a frame number or the log. Update and LateUpdate log
// too, which places other entries within the frame; tests that want only their own entries disable
// the component.
class Waiter : public Component {
 public:
  int scaledResumedAt = -1;
  int realResumedAt = -1;
  int steps = 0;
  Routine WaitScaled(float s) {
    co_await WaitForSeconds(s);
    scaledResumedAt = static_cast<int>(Time::frameCount());
  }
  Routine WaitReal(float s) {
    co_await WaitForSecondsRealtime(s);
    realResumedAt = static_cast<int>(Time::frameCount());
  }
  Routine Ticker() {
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
  void Ping() { gEvents.push_back("ping@" + std::to_string(Time::frameCount())); }
  void Tag(const std::string& t) { gEvents.push_back(t); }
  // The tag is taken by value so the coroutine keeps its own copy. A reference to the caller's
  // temporary string would dangle once the wait suspends it.
  Routine Logged(std::string tag, float s) {
    co_await WaitForSeconds(s);
    Tag(tag);
  }
  void Update() override { gEvents.push_back("update"); }
  void LateUpdate() override { gEvents.push_back("late"); }
};

// Only Ping is registered, because Invoke finds its method by name; the routines are called
// directly as C++ functions.
const TypeRegistration<Waiter> kWaiter = Reflect<Waiter>("TestWaiter").Method("Ping", &Waiter::Ping);

// One time scale with the frames at which two one-second waits should end.
struct ScaleCase {
  float scale;
  int scaledFrame;  // -1: never within the run
  int realFrame;
};

class RoutineTiming : public EngineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineTiming, ScaledWaitsFollowTheTimeScaleRealWaitsDoNot) {
  Time::SetTimeScale(GetParam().scale);
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->WaitScaled(1.0f));
  w->StartCoroutine(w->WaitReal(1.0f));
  // Long enough for the slowest wait that ends: at scale 0.5, one scaled second takes 120 frames.
  Frames(200);
  EXPECT_EQ(w->scaledResumedAt, GetParam().scaledFrame);
  EXPECT_EQ(w->realResumedAt, GetParam().realFrame);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTiming,
                         ::testing::Values(ScaleCase{1.0f, 60, 60}, ScaleCase{0.5f, 120, 60}, ScaleCase{0.0f, -1, 60}));

using Routines = EngineTest;

TEST_F(Routines, RunSynchronouslyToTheFirstWaitAndZeroWaitsLastAFrame) {
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->Ticker());
  // The body ran up to its first wait inside StartCoroutine, before any frame.
  EXPECT_EQ(w->steps, 1);
  w->StartCoroutine(w->WaitScaled(0.0f));
  w->StartCoroutine(w->WaitReal(-1.0f));
  EXPECT_EQ(w->scaledResumedAt, -1);
  Frames(1);
  EXPECT_EQ(w->steps, 2);
  // A wait of zero or less still suspends, and ends in the next frame instead of at once.
  EXPECT_EQ(w->scaledResumedAt, 1);
  EXPECT_EQ(w->realResumedAt, 1);
}

TEST_F(Routines, DueRoutinesAndDelayedCallsRunAfterUpdateInSchedulingOrder) {
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  Frames(1);
  gEvents.clear();
  w->StartCoroutine(w->Logged("first", 0.05f));
  w->Invoke("Ping", 0.05f);
  w->StartCoroutine(w->Logged("third", 0.05f));
  Frames(3);  // 0.05 s is reached in the third frame
  // Three frames of 1/60 s make 0.05 s, so all three entries fall due together in frame 4, after
  // one earlier frame. Routines and delayed calls share one queue, so the ping keeps its place
  // between the two routines.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"update", "late", "update", "late", "update", "first", "ping@4", "third", "late"}));
}

TEST_F(Routines, WaitUntilChecksFromTheNextFrameAndEndOfFrameRunsAfterLate) {
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  bool flag = true;
  struct Local {
    // The pointers are parameters, which a coroutine copies into its own frame. A capturing lambda
    // used as a coroutine would lose its captures if it were destroyed before the routine resumed.
    static Routine Until(Waiter* w, bool* flag) {
      co_await WaitUntil{[flag] { return *flag; }};
      w->Tag("until");
      co_await WaitForEndOfFrame();
      w->Tag("end");
    }
  };
  w->StartCoroutine(Local::Until(w, &flag));
  // The condition is already true, yet "until" must appear after this clear, which shows it was
  // not checked during the start.
  gEvents.clear();
  Frames(1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"update", "until", "late", "end"}));
}

TEST_F(Routines, NestedRoutineResumesItsParentWhenItEnds) {
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  struct Local {
    static Routine Child(Waiter* w) {
      co_await WaitForSeconds(0.1f);
      w->Tag("child");
    }
    static Routine Parent(Waiter* w) {
      w->Tag("parent-start");
      co_await Child(w);
      w->Tag("parent-end");
    }
    static Routine Instant(Waiter* w) {
      w->Tag("instant");
      co_return;
    }
    static Routine AwaitsInstant(Waiter* w) {
      co_await Instant(w);
      w->Tag("after-instant");
    }
  };
  gEvents.clear();
  w->StartCoroutine(Local::AwaitsInstant(w));
  // A child that ends without waiting lets its parent go on at once, so no frame is needed.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"instant", "after-instant"}));
  w->SetEnabled(false);  // keep Update and LateUpdate out of the log
  gEvents.clear();
  RoutineHandle h = w->StartCoroutine(Local::Parent(w));
  EXPECT_TRUE(h.IsRunning());
  // The child's 0.1 s takes 6 frames, so 10 leave room for the parent to finish.
  Frames(10);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"parent-start", "child", "parent-end"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, StopWithTheirObjectButNotWithTheirComponent) {
  GameObject* go = GameObject::Create("w");
  auto* w = go->AddComponent<Waiter>();
  RoutineHandle ticker = w->StartCoroutine(w->Ticker());
  w->SetEnabled(false);
  Frames(3);
  // One step at the start plus one for each of the 3 frames.
  EXPECT_EQ(w->steps, 4) << "a disabled component's routine goes on";
  go->SetActive(false);
  EXPECT_FALSE(ticker.IsRunning());
  go->SetActive(true);
  Frames(3);
  EXPECT_EQ(w->steps, 4) << "reactivation does not restart routines";

  RoutineHandle again = w->StartCoroutine(w->Ticker());
  Object::Destroy(go);
  Frames(1);
  EXPECT_FALSE(again.IsRunning());
}

TEST_F(Routines, StartOnAnInactiveObjectIsAnError) {
  GameObject* go = GameObject::Create("w");
  auto* w = go->AddComponent<Waiter>();
  go->SetActive(false);
  LogCapture log;
  RoutineHandle h = w->StartCoroutine(w->Ticker());
  EXPECT_FALSE(h.IsRunning());
  EXPECT_TRUE(log.Contains("inactive", LogLevel::Error));
  // The body is not entered at all, not even up to its first wait.
  EXPECT_EQ(w->steps, 0);
}

TEST_F(Routines, StopByHandleAndARoutineThatStopsItself) {
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  RoutineHandle h = w->StartCoroutine(w->Ticker());
  w->StopCoroutine(h);
  Frames(2);
  // Only the step taken during the start is counted; the stopped routine does not resume.
  EXPECT_EQ(w->steps, 1);
  struct Local {
    static Routine SelfStop(Waiter* w, RoutineHandle* self) {
      co_await NextFrame();
      w->StopCoroutine(*self);
      co_await NextFrame();
      w->Tag("never");
    }
  };
  gEvents.clear();
  w->SetEnabled(false);
  RoutineHandle self;
  // The routine gets the address of a handle that is assigned only when StartCoroutine returns.
  // This works because its first wait comes before it reads the handle.
  self = w->StartCoroutine(Local::SelfStop(w, &self));
  Frames(3);
  EXPECT_TRUE(gEvents.empty());
  EXPECT_FALSE(self.IsRunning());
}

TEST_F(Routines, DelayedCallsSurviveDisableAndDeactivationUntilCancelledOrDestroyed) {
  GameObject* go = GameObject::Create("w");
  auto* w = go->AddComponent<Waiter>();
  w->SetEnabled(false);
  gEvents.clear();
  w->Invoke("Ping", 0.1f);
  go->SetActive(false);
  EXPECT_TRUE(w->IsInvoking("Ping"));
  Frames(10);
  // 0.1 s is 6 frames, and the call runs although the component is disabled and its object
  // inactive.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"ping@6"}));
  EXPECT_FALSE(w->IsInvoking());

  w->Invoke("Ping", 0.1f);
  w->CancelInvoke("Ping");
  w->InvokeRepeating("Ping", 0.0f, 0.1f);
  // The frame count stands at 10 here. A zero delay runs in frame 11, and later calls are counted
  // from the due time at frame 10, not from frame 11, so the next falls in frame 16.
  Frames(13);  // calls at frames 11, 16 and 22
  EXPECT_EQ(gEvents.size(), 4u);
  Object::Destroy(go);
  Frames(20);
  EXPECT_EQ(gEvents.size(), 4u);
}

TEST_F(Routines, DelayedCallTimingFollowsScaledTime) {
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  w->SetEnabled(false);
  gEvents.clear();
  Time::SetTimeScale(0.0f);
  w->Invoke("Ping", 0.5f);
  Frames(100);
  EXPECT_TRUE(gEvents.empty()) << "paused: scaled time stands still";
  Time::SetTimeScale(0.5f);
  // At scale 0.5, half a scaled second takes 60 frames. 59 is one short, and the two below pass it
  // with a frame to spare.
  Frames(59);
  EXPECT_TRUE(gEvents.empty());
  Frames(2);
  EXPECT_EQ(gEvents.size(), 1u);
}

TEST_F(Routines, UnknownDelayedCallIsAnErrorNotACrash) {
  auto* w = GameObject::Create("w")->AddComponent<Waiter>();
  LogCapture log;
  w->Invoke("NoSuchMethod", 0.1f);
  // The name is looked up when Invoke is called, so the error appears before any frame runs.
  EXPECT_TRUE(log.Contains("NoSuchMethod", LogLevel::Error));
  EXPECT_FALSE(w->IsInvoking());
  Frames(10);
}

}  // namespace
}  // namespace redoubt::testing
