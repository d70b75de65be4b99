// Animation events (methods by name at times in a state) and state behaviours (enter, update, exit).

#include "animation_fixture.h"

namespace redoubt::testing {
namespace {

using AnimatorEventsTest = AnimationTest;

// The walk is entered through its parameter here, which costs a frame before the clock runs. The
// next 60 frames are then exactly one pass, with one footstep for each side.
TEST_F(AnimatorEventsTest, EventsCallMethodsByNameWithAndWithoutArgument) {
  Animator* a = MakeAnimator("soldier");
  a->SetBool("Walk", true);
  Frames(1);  // Walk entered; its clock starts next frame
  Frames(60);  // one pass of the 1 s walk
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"Footstep:left", "Footstep:right"}));
  a->SetTrigger("Fire");
  Frames(30);
  EXPECT_EQ(probe->Occurrences("Shoot"), 1) << "once per pass of a state that does not loop";
}

TEST_F(AnimatorEventsTest, LoopingStatesFireTheirEventsOnEveryPass) {
  Animator* a = MakeAnimator("soldier");
  a->SetBool("Walk", true);
  // Play enters the state at once, so no extra frame is needed and 180 frames make three whole
  // passes of the 1 s walk.
  a->Play("Walk");
  Frames(180);  // three passes
  EXPECT_EQ(probe->Occurrences("Footstep:left"), 3);
  EXPECT_EQ(probe->Occurrences("Footstep:right"), 3);
}

// Events are found by the span of time a step covers, not by where it lands. A step of 2 s over
// the 1 s walk therefore gives left, right, left, right, in that order.
TEST_F(AnimatorEventsTest, ALongFrameStillFiresWhatItSkipsPast) {
  struct Case {
    const char* what;
    const char* state;
    float step;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"non-looping state skipped to its end", "Reload", 5.0f, {"MagazineOut", "ReloadDone"}},
      {"looping state, two passes in one step", "Walk", 2.0f,
       {"Footstep:left", "Footstep:right", "Footstep:left", "Footstep:right"}},
      {"exactly at the event time", "Walk", 0.25f, {"Footstep:left"}},
      {"short of the event time", "Walk", 0.2f, {}},
  };
  for (const Case& c : cases) {
    // Starts each case in an empty world. MakeAnimator then points the probe at a new component,
    // so no calls carry over.
    World::Reset();
    Animator* a = MakeAnimator("soldier");
    a->SetBool("Walk", true);
    a->Play(c.state);
    // Steps the animator directly, so the whole span passes in one call and not frame by frame.
    a->Step(c.step);
    EXPECT_EQ(probe->calls, c.expected) << c.what;
  }
}

TEST_F(AnimatorEventsTest, EventsAtTheStartOfAStateAndArgumentsOfOtherKinds) {
  // One 0.5 s loop with an event at its very start and one at its middle, 0.25 s. The second
  // passes a number where the walk passes text.
  WriteContent("animators/ticker.json", R"({"layers": [{"name": "Base", "states": [
    {"name": "Tick", "length": 0.5, "loop": true,
     "events": [{"time": 0, "function": "Tick"}, {"normalizedTime": 0.5, "function": "Count", "arg": 4}]}]}]})");
  MakeAnimator("ticker");
  Frames(1);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Tick"}) << "an event at 0 fires when the state starts";
  Frames(30);  // 0.5 s: one full pass more
  // The second Tick belongs to the start of the next pass, which the 30 frames just reach. The
  // middle of the state has been crossed only once, so Count has a single call.
  EXPECT_EQ(probe->Occurrences("Tick"), 2);
  EXPECT_EQ(probe->Occurrences("Count:4"), 1);
}

TEST_F(AnimatorEventsTest, AnEventWithoutReceiverWarnsOnce) {
  WriteContent("animators/lonely.json", R"({"layers": [{"name": "Base", "states": [
    {"name": "A", "length": 0.1, "loop": true, "events": [{"time": 0.05, "function": "Nobody"}]}]}]})");
  LogCapture log;
  MakeAnimator("lonely");
  // The 30 frames are 0.5 s, or about five passes of a 0.1 s state. The event comes due on each of
  // them, but the warning must not repeat.
  Frames(30);
  int warnings = 0;
  for (auto& l : log.lines()) warnings += l.text.find("\"Nobody\"") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(log.Contains("has no receiver", LogLevel::Warning));
}

// An event receiver that turns the animator off from inside its step.
class Stopper : public Component {
 public:
  // Counted before the animator is switched off, so the number tells how many events got through.
  int calls = 0;
  void Tick() {
    ++calls;
    GetComponent<Animator>()->SetEnabled(false);
  }
};
const TypeRegistration<Stopper> kStopper = Reflect<Stopper>("AnimStopper").Method("Tick", &Stopper::Tick);

// Checks that the animator looks at its own enabled state between events, first over many frames
// and then within a single step.
TEST_F(AnimatorEventsTest, AnEventThatDisablesTheAnimatorEndsItsStep) {
  WriteContent("animators/burst.json", R"({"layers": [{"name": "Base", "states": [
    {"name": "A", "length": 0.1, "loop": true, "events": [{"time": 0.05, "function": "Tick"}]}]}]})");
  GameObject* go = GameObject::Create("Burst");
  auto* stopper = go->AddComponent<Stopper>();
  auto* a = go->AddComponent<Animator>();
  a->SetRuntimeAnimatorController(RuntimeAnimatorController::Load("burst"));
  Frames(60);  // the first pass fires and switches the animator off
  EXPECT_EQ(stopper->calls, 1);
  a->SetEnabled(true);
  // Without the stop, this step would fire the event ten times, once per 0.1 s pass. Only one more
  // call is allowed, which makes 2.
  a->Step(1.0f);  // ten passes in one step, stopped at the first event
  EXPECT_EQ(stopper->calls, 2);
}

// A state behaviour that records its callbacks in a shared log.
std::vector<std::string>* gLog = nullptr;
// The animator creates the behaviours from the document, so the test has no pointer to them. They
// report through a global log instead.
class Recorder : public StateMachineBehaviour {
 public:
  std::string tag = "?";
  // Belongs to one instance and is not cleared on entering, so a second visit to the state would
  // go on counting from the first.
  int updates = 0;
  void OnStateEnter(Animator*, const AnimatorStateInfo& info, int layer) override {
    gLog->push_back("enter " + tag + " " + std::string(info.name) + " " + std::to_string(layer));
  }
  void OnStateUpdate(Animator*, const AnimatorStateInfo&, int) override { ++updates; }
  // The line holds the update count at the moment of leaving, which lets a test check both the
  // order of callbacks and the number of frames spent in the state.
  void OnStateExit(Animator* animator, const AnimatorStateInfo& info, int layer) override {
    gLog->push_back("exit " + tag + " " + std::string(info.name) + " " + std::to_string(layer) + " after " +
                    std::to_string(updates));
    // Like a custom action's end: tell the components of the animator's object.
    animator->gameObject()->SendMessage("Tick");
  }
};
// Only the tag can be set from a document. Where it gives none, the "?" stays and shows up in the
// log.
const StateBehaviourRegistration<Recorder> kRecorder = Reflect<Recorder>("AnimRecorder").Field("tag", &Recorder::tag);

class BehaviourTest : public AnimationTest {
 protected:
  void SetUp() override {
    AnimationTest::SetUp();
    // Must be set before an animator enters a recorded state, since the callbacks use the pointer
    // without checking it.
    gLog = &log;
    // The default state has no recorder, so starting an animator logs nothing. Vault leaves by its
    // exit time and Wave by the Done trigger.
    WriteContent("animators/custom.json", R"({
      "parameters": [{"name": "Done", "type": "trigger"}],
      "layers": [{"name": "Base", "defaultState": "Idle",
        "states": [{"name": "Idle", "loop": true},
                   {"name": "Vault", "length": 0.5, "behaviours": [{"type": "AnimRecorder", "fields": {"tag": "vault"}}]},
                   {"name": "Wave", "loop": true, "behaviours": [{"type": "AnimRecorder"}]}],
        "transitions": [{"from": "Vault", "to": "Idle", "hasExitTime": true, "exitTime": 1},
                        {"from": "Wave", "to": "Idle", "conditions": [{"param": "Done", "mode": "if"}]}]}]})");
  }
  void TearDown() override {
    // The engine goes down first, while the log is still in place, so that a callback raised
    // during teardown would not meet a null pointer.
    AnimationTest::TearDown();
    gLog = nullptr;
  }
  std::vector<std::string> log;
};

TEST_F(BehaviourTest, EnterUpdateAndExitOnATransition) {
  Animator* a = MakeAnimator("custom");
  a->Play("Vault");
  // The enter callback runs inside Play, before any frame has passed.
  EXPECT_EQ(log, std::vector<std::string>{"enter vault Vault 0"});
  Frames(31);  // 0.5 s and one more frame to reach the exit time
  ASSERT_EQ(log.size(), 2u);
  // There are 30 updates for 31 frames: the frame that takes the transition runs the exit and adds
  // no update.
  EXPECT_EQ(log[1], "exit vault Vault 0 after 30");
  EXPECT_EQ(State(a), "Idle");
  EXPECT_EQ(probe->Occurrences("Tick"), 1) << "the exit callback reached the object's components";
}

TEST_F(BehaviourTest, ExitOnPlayAndOnControllerReplacementAndEachAnimatorHasItsOwn) {
  Animator* a = MakeAnimator("custom", "A");
  Animator* b = MakeAnimator("custom", "B");
  a->Play("Wave");
  b->Play("Vault");
  Frames(5);
  a->Play("Vault");  // leaving Wave by Play
  // Entries 0 and 1 are the two enter lines from the Play calls above. The exit comes before the
  // next enter, also when Play forces the change.
  EXPECT_EQ(log[2], "exit ? Wave 0 after 5");
  EXPECT_EQ(log[3], "enter vault Vault 0");
  // Replacing the controller ends the current state under the old one, so its behaviour still gets
  // its exit. The soldier controller adds nothing to the log, which leaves five lines.
  b->SetRuntimeAnimatorController(RuntimeAnimatorController::Load("soldier"));
  EXPECT_EQ(log[4], "exit vault Vault 0 after 5") << "B's instance counted only B's updates";
  EXPECT_EQ(log.size(), 5u);
}

TEST_F(BehaviourTest, StateEventsAreRaisedForCodeListeners) {
  Animator* a = MakeAnimator("custom");
  std::vector<std::string> seen;
  a->stateEntered.Add([&](const AnimatorStateInfo& s, int) { seen.push_back("+" + std::string(s.name)); });
  a->stateExited.Add([&](const AnimatorStateInfo& s, int) { seen.push_back("-" + std::string(s.name)); });
  // The listeners are added after the controller is set and still hear of Idle, because the
  // default state is entered on the first frame.
  Frames(1);
  a->Play("Wave");
  // The trigger waits for the next frame. That single frame then leaves Wave and enters Idle,
  // which gives the last two entries.
  a->SetTrigger("Done");
  Frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"+Idle", "-Idle", "+Wave", "-Wave", "+Idle"}));
}

}  // namespace
}  // namespace redoubt::testing
