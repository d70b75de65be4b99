// The animator's parameters, transitions, layers, Play and controller replacement, through the loop.

#include "animation_fixture.h"

namespace redoubt::testing {
namespace {

using AnimatorTest = AnimationTest;

// GetBool reads a trigger's pending flag here, so the test can watch it: raised right after
// SetTrigger, lowered in the frame whose transition uses it.
TEST_F(AnimatorTest, TriggerTakesOneTransitionAndIsConsumed) {
  Animator* a = MakeAnimator("soldier");
  Frames(1);
  ASSERT_EQ(State(a, 1), "Aim");
  a->SetTrigger("Fire");
  EXPECT_TRUE(a->GetBool("Fire"));
  Frames(1);
  EXPECT_EQ(State(a, 1), "Fire");
  EXPECT_FALSE(a->GetBool("Fire")) << "the transition consumes its trigger";
  // Fire returns to Aim at its exit time and does not fire again: the trigger is gone.
  Frames(40);
  // 40 frames are 0.67 s, enough to leave Fire at its exit time. A trigger left standing would
  // send Aim into Fire again, and the probe would count a second Shoot.
  EXPECT_EQ(State(a, 1), "Aim");
  EXPECT_EQ(probe->Occurrences("Shoot"), 1);
}

// Two triggers are pending in the same frame. The order of Aim's transitions decides which goes
// first, not the order of the SetTrigger calls: Reload was set first and still waits, its flag
// untouched by the transition that used Fire.
TEST_F(AnimatorTest, TriggerWaitsUntilATransitionCanUseIt) {
  Animator* a = MakeAnimator("soldier");
  a->SetTrigger("Reload");
  a->SetTrigger("Fire");  // Aim tries Fire before Reload: Fire is taken, Reload waits
  Frames(1);
  EXPECT_EQ(State(a, 1), "Fire");
  EXPECT_TRUE(a->GetBool("Reload"));
  Frames(40);  // back in Aim: the pending Reload is taken now
  EXPECT_EQ(State(a, 1), "Reload");
  EXPECT_FALSE(a->GetBool("Reload"));
  // A trigger can be withdrawn before a frame has used it. No frame runs between these calls, so
  // only ResetTrigger can have lowered the flag.
  a->SetTrigger("Fire");
  a->ResetTrigger("Fire");
  EXPECT_FALSE(a->GetBool("Fire"));
}

// Each row sets parameters on a fresh soldier, runs the same ten frames and reads one layer. The
// rows come in pairs on either side of a condition, so a comparison that is too wide fails as well
// as one that is too narrow.
TEST_F(AnimatorTest, ConditionsOnBoolsFloatsAndInts) {
  struct Case {
    const char* what;
    // A lambda without captures converts to a plain function pointer, which is all the table
    // needs.
    void (*set)(Animator*);
    int layer;
    const char* expected;
  };
  const Case cases[] = {
      {"bool if", [](Animator* a) { a->SetBool("Walk", true); }, 0, "Walk"},
      {"bool false stays", [](Animator* a) { a->SetBool("Walk", false); }, 0, "Idle"},
      {"float above threshold",
       [](Animator* a) {
         a->SetBool("Walk", true);
         a->SetFloat("Speed", 2.5f);
       },
       0, "Run"},
      {"float at threshold is not greater",
       [](Animator* a) {
         // 2.0 is exact in binary, so this row tests equality itself: 2.0 > 2.0 is false and the
         // layer stays in Walk, while 2.5 goes on to Run.
         a->SetBool("Walk", true);
         a->SetFloat("Speed", 2.0f);
       },
       0, "Walk"},
      {"int equals", [](Animator* a) { a->SetInteger("WeaponIndex", 2); }, 1, "AimPistol"},
      {"int other value", [](Animator* a) { a->SetInteger("WeaponIndex", 3); }, 1, "Aim"},
  };
  for (const Case& c : cases) {
    // Clears the world as SetUp does, so that no row sees the animator or parameters of the row
    // before.
    World::Reset();
    Animator* a = MakeAnimator("soldier");
    c.set(a);
    Frames(10);  // one transition per layer per frame, and each blend must run out first
    EXPECT_EQ(State(a, c.layer), c.expected) << c.what;
  }
}

TEST_F(AnimatorTest, BoolFalseAndFloatLessLeadBack) {
  Animator* a = MakeAnimator("soldier");
  a->SetBool("Walk", true);
  a->SetFloat("Speed", 3);
  Frames(10);
  ASSERT_EQ(State(a), "Run");
  a->SetFloat("Speed", 1);
  // One frame is enough for each step back because no blend is still holding the layer; on the way
  // up, the blend from Idle to Walk needed several frames.
  Frames(1);
  EXPECT_EQ(State(a), "Walk");
  a->SetBool("Walk", false);
  Frames(1);
  EXPECT_EQ(State(a), "Idle");
  a->SetInteger("WeaponIndex", 2);
  Frames(1);
  // 1 is simply a value other than 2. The layer had to reach AimPistol first, or the Aim below
  // would prove nothing.
  a->SetInteger("WeaponIndex", 1);
  Frames(1);
  EXPECT_EQ(State(a, 1), "Aim") << "notEqual leads back from AimPistol";
}

// During a blend the target already counts as the current state: Walk is reported after one frame
// while IsInTransition is still true. The layer takes no further transition until the blend has
// run out.
TEST_F(AnimatorTest, TransitionDurationHoldsFurtherTransitions) {
  Animator* a = MakeAnimator("soldier");
  a->SetBool("Walk", true);
  Frames(1);
  ASSERT_EQ(State(a), "Walk");
  EXPECT_TRUE(a->IsInTransition(0));
  // The way back to Idle is open from here on but held by the blend. It is not lost, since a bool,
  // unlike a trigger, keeps its value until it is set again.
  a->SetBool("Walk", false);
  Frames(3);  // 0.05 s of the 0.1 s blend
  EXPECT_EQ(State(a), "Walk");
  // Eight frames since the change make 0.133 s, past the 0.1 s blend, so the waiting condition has
  // been taken.
  Frames(5);
  EXPECT_EQ(State(a), "Idle");
}

TEST_F(AnimatorTest, ExitTimeEndsAStateAfterItsLength) {
  Animator* a = MakeAnimator("soldier");
  a->Play("Reload", 1);
  Frames(119);  // 1.983 s of the 2 s state
  EXPECT_EQ(State(a, 1), "Reload");
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 119.0f / 120.0f, 1e-4f);
  // Frame 120 falls exactly on 2 s, where a sum of rounded 1/60 s steps can land on either side.
  // Frame 121, at 2.017 s, is clearly past the exit time.
  Frames(2);
  EXPECT_EQ(State(a, 1), "Aim");
}

// In a looping state the exit time is a moment to be crossed, not a threshold to be past. Were it
// a plain "time >= 0.5", the step to 0.9 would already lead to B. Step is called directly to
// choose the exact times, and with a length of 1 seconds equal normalized time.
TEST_F(AnimatorTest, ExitTimeOfALoopingStateIsReachedOncePerPass) {
  WriteContent("animators/loop_exit.json", R"({
    "parameters": [{"name": "Go", "type": "bool"}],
    "layers": [{"name": "Base", "states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1, "loop": true}],
      "transitions": [{"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.5,
                       "conditions": [{"param": "Go", "mode": "if"}]}]}]})");
  Animator* a = MakeAnimator("loop_exit");
  a->Step(0.7f);  // past 0.5 of the first pass with Go false
  a->SetBool("Go", true);
  a->Step(0.2f);  // 0.9: the exit time of this pass has gone by
  EXPECT_EQ(State(a), "A");
  a->Step(0.5f);  // 1.4: the second pass reaches 0.5 ... not yet
  EXPECT_EQ(State(a), "A");
  a->Step(0.2f);  // 1.6: crossed 1.5
  EXPECT_EQ(State(a), "B");
}

TEST_F(AnimatorTest, AnyStateTransitionWinsFromEveryState) {
  Animator* a = MakeAnimator("soldier");
  a->SetBool("Walk", true);
  // Ten frames, 0.167 s, let the 0.1 s blend into Walk finish, so Died arrives in a settled state
  // other than the default one.
  Frames(10);
  a->SetTrigger("Died");
  Frames(1);
  EXPECT_EQ(State(a), "Death");
  // 200 frames are 3.3 s, long past the end of Death. The clock runs on beyond 1, yet the event at
  // the end must not be sent again.
  Frames(200);
  EXPECT_EQ(State(a), "Death") << "an Any transition does not re-enter its own target";
  EXPECT_EQ(probe->Occurrences("OnDeathEnd"), 1);
  EXPECT_GT(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f) << "a finished state's clock goes on";
}

// Weights are clamped to 0..1: 3 is stored as 1 and -1 as 0. An unknown layer name gives index -1,
// and an index out of range reads as weight 0.
TEST_F(AnimatorTest, LayerWeightsByIndexAndName) {
  Animator* a = MakeAnimator("soldier");
  ASSERT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("UpperBody"), 1);
  EXPECT_EQ(a->GetLayerIndex("Legs"), -1);
  EXPECT_EQ(a->GetLayerName(1), "UpperBody");
  EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0) << "the asset's weight";
  a->SetLayerWeight(1, 0.25f);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.25f);
  a->SetLayerWeight(1, 3);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 1);
  a->SetLayerWeight(1, -1);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0);
  // The capture starts only now, so its single line must come from index 13. Two writes and one
  // read of that index add up to one warning.
  LogCapture log;
  a->SetLayerWeight(13, 0);
  a->SetLayerWeight(13, 0);
  EXPECT_FLOAT_EQ(a->GetLayerWeight(13), 0);
  EXPECT_EQ(log.lines().size(), 1u) << "an index out of range is reported once";
  EXPECT_TRUE(log.Contains("layer index 13", LogLevel::Warning));
}

TEST_F(AnimatorTest, PlayMakesAStateCurrentAtOnce) {
  Animator* a = MakeAnimator("briefcase", "Briefcase");
  // No frame runs before the checks: Play switches the state itself instead of leaving it to the
  // next update.
  a->Play("Opencase");
  EXPECT_EQ(State(a), "Opencase");
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Opencase"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Base.Opencase"));
  EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(0).IsName("Closed"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).length, 1.5f);
  // 91 frames are 1.517 s, just past the 1.5 s length, so the whole state has been played once.
  Frames(91);
  EXPECT_EQ(probe->Occurrences("ChestOPen"), 1);

  Animator* s = MakeAnimator("soldier");
  // Layer -1 leaves the choice to the name, whose "UpperBody." part selects layer 1. The last
  // argument is a normalized start time, so 0.5 begins halfway through.
  s->Play("UpperBody.Reload", -1, 0.5f);
  EXPECT_EQ(State(s, 1), "Reload");
  EXPECT_FLOAT_EQ(s->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f);
  LogCapture log;
  // An explicit layer is not widened to others: Reload exists on layer 1, but asking for it on
  // layer 0 only warns. A Play that finds nothing leaves the layers as they were.
  s->Play("Reload", 0);  // not on the base layer
  s->Play("Dance");
  EXPECT_EQ(State(s, 1), "Reload");
  EXPECT_TRUE(log.Contains("no state \"Dance\"", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("no state \"Reload\" on layer 0", LogLevel::Warning));
}

TEST_F(AnimatorTest, PlayByNameFromAnEvent) {
  Animator* a = MakeAnimator("briefcase", "Briefcase");
  ASSERT_TRUE(CallMethod(a, "Play", std::string("Opencase")));
  EXPECT_EQ(State(a), "Opencase");
  // The result says that the method was found and called, not that the controller has such a
  // parameter.
  ASSERT_TRUE(CallMethod(a, "SetTrigger", std::string("Nothing")));  // unknown: a warning, no failure
}

// A parameter survives the swap only if both name and type match. Walk stays true, while Speed
// changes from float to int and takes the default 7 instead of converting the old 3.
TEST_F(AnimatorTest, ReplacingTheControllerKeepsMatchingParameters) {
  WriteContent("animators/soldier_heavy.json", R"({
    "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Speed", "type": "int", "default": 7},
                   {"name": "Crouch", "type": "bool", "default": true}],
    "layers": [{"name": "Base", "defaultState": "Stand", "states": [{"name": "Stand"}, {"name": "Crawl", "loop": true}]},
               {"name": "Hit", "weight": 0.5, "states": [{"name": "None"}]}]})");
  Animator* a = MakeAnimator("soldier");
  a->SetBool("Walk", true);
  a->SetFloat("Speed", 3);
  // Set to 1 so that a weight carried over by index would show: the new layer 1 must read 0.5.
  a->SetLayerWeight(1, 1);
  Frames(10);
  a->SetRuntimeAnimatorController(RuntimeAnimatorController::Load("soldier_heavy"));
  EXPECT_EQ(a->runtimeAnimatorController().name(), "soldier_heavy");
  EXPECT_TRUE(a->GetBool("Walk")) << "same name and type: kept";
  EXPECT_EQ(a->GetInteger("Speed"), 7) << "same name, other type: the new default";
  EXPECT_TRUE(a->GetBool("Crouch"));
  EXPECT_FALSE(a->HasParameter("Fire"));
  EXPECT_EQ(State(a), "Stand") << "layers restart at their default states";
  EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f) << "with the new layer weights";
  // The exact comparison holds because no frame has run since the swap.
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);

  a->SetRuntimeAnimatorController({});
  EXPECT_FALSE(a->hasController());
  EXPECT_EQ(State(a), "");
  // Nothing is checked afterwards; the frame only has to run through with an animator that has
  // lost its controller.
  Frames(1);
}

TEST_F(AnimatorTest, UnknownParametersWarnOnceAndChangeNothing) {
  Animator* a = MakeAnimator("soldier");
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    a->SetBool("Sprint", true);
    // The value is not converted to the declared type: Walk must still read false afterwards.
    a->SetFloat("Walk", 1);  // a bool, not a float
  }
  EXPECT_FALSE(a->GetBool("Sprint"));
  EXPECT_FALSE(a->GetBool("Walk"));
  // Six wrong writes give two lines, one for each parameter. The GetBool reads above come before
  // the count, so the one of the unknown Sprint has added no line either.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.Contains("\"Sprint\" does not exist", LogLevel::Warning));
  EXPECT_TRUE(log.Contains("\"Walk\" is a bool, not a float", LogLevel::Warning));

  // An animator that never had a controller has no layers, and the same calls must return normally
  // on it.
  GameObject* bare = GameObject::Create("Bare");
  Animator* none = bare->AddComponent<Animator>();
  none->SetTrigger("Hit");
  none->SetLayerWeight(3, 1);
  none->Play("Idle");
  EXPECT_EQ(none->layerCount(), 0);
  Frames(1);
}

TEST_F(AnimatorTest, SpeedUpdateModeAndEnabled) {
  Animator* a = MakeAnimator("soldier");
  a->Play("Reload", 1);
  a->speed = 2;
  // 30 frames at speed 2 advance 1 s of the 2 s state, hence 0.5.
  Frames(30);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f, 1e-4f);
  a->SetEnabled(false);
  Frames(30);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f, 1e-4f) << "a disabled animator stands still";
  a->SetEnabled(true);
  // Speed returns to 1 for the last step: 30 unscaled frames then add 0.5 s of 2 s, from 0.5 to
  // 0.75. At speed 2 the clock would reach the exit time instead.
  a->speed = 1;
  Time::SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.5f, 1e-4f);
  a->updateMode = AnimatorUpdateMode::UnscaledTime;
  Frames(30);
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.75f, 1e-4f);
}

// One bad field makes the load return false but does not stop it: Enemy is built and works, and
// Broken exists with an Animator that has no controller. The error gives the path to the field.
TEST_F(AnimatorTest, ControllerFromASceneAndItsCopies) {
  WriteContent("scenes/Range.json", R"({"objects": [
    {"name": "Enemy", "components": [{"type": "Animator", "fields": {"controller": "soldier", "applyRootMotion": true}},
                                     {"type": "AnimEventProbe"}]},
    {"name": "Broken", "components": [{"type": "Animator", "fields": {"controller": "../scenes/Range"}}]}]})");
  LogCapture log;
  ASSERT_FALSE(SceneManager::LoadSceneImmediate("Range"));
  EXPECT_TRUE(log.Contains("not a plain asset name", LogLevel::Error));
  EXPECT_TRUE(log.Contains("objects[1].components[0].Animator.controller", LogLevel::Error));
  auto* a = GameObject::Find("Enemy")->GetComponent<Animator>();
  EXPECT_TRUE(a->applyRootMotion);
  EXPECT_EQ(State(a), "Idle");
  EXPECT_FALSE(GameObject::Find("Broken")->GetComponent<Animator>()->hasController());

  a->SetBool("Walk", true);
  GameObject* copy = Instantiate(a->gameObject());
  auto* b = copy->GetComponent<Animator>();
  EXPECT_EQ(b->runtimeAnimatorController(), a->runtimeAnimatorController()) << "the asset is shared";
  EXPECT_FALSE(b->GetBool("Walk")) << "parameters are per animator";
  // Writing the field by name swaps the controller at once, so the copy stands in the new default
  // state before any frame.
  ASSERT_TRUE(WriteField(b, "controller", std::string("briefcase")));
  EXPECT_EQ(State(b), "Closed");
}

}  // namespace
}  // namespace redoubt::testing
