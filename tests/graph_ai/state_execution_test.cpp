// Layer execution: entries, result triggers and their chains, holds, time limits, super actions
// and exits, extensions, event triggers and freezing.

#include <gtest/gtest.h>

#include "graph_ai/state.h"
#include "graph_fixture.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt::ai {
namespace {

using testing::Aim;
using testing::Connect;
using testing::Journal;
using testing::Make;
using testing::Result;
using testing::Start;
using testing::Step;
using Lines = std::vector<std::string>;

class Execution : public redoubt::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The journal is shared by all tests, so lines from an earlier one would otherwise show up
    // here.
    Journal().clear();
    // No character: perception stays out of the way of the graph.
    brain_.SetVisibleTargetIfNone = false;
  }
  // The tag is the number the node writes in its journal lines, not its ID, which is returned. A
  // parent of 0 puts the node at the top level of the layer.
  std::int32_t Add(int layer, AIResultType type, int tag, std::int32_t parent = 0, bool canHold = false) {
    return brain_.AddAction(layer, parent, Result(type, canHold, tag));
  }
  void Run(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) Step({&state_}, dt);
  }
  // Empties the journal as it reads it, so each check sees only the lines written since the last
  // one.
  Lines Take() {
    Lines l = Journal();
    Journal().clear();
    return l;
  }
  Brain brain_;
  // Declared after the brain and so destroyed before it, while the nodes it runs still exist.
  State state_;
};

TEST_F(Execution, EntryStartsTheLayerAndImmediateResultsChainInOneFrame) {
  brain_.AddLayer("Main");
  const auto a = Add(0, AIResultType::Success, 1);
  const auto b = Add(0, AIResultType::Success, 2);
  const auto c = Add(0, AIResultType::Nothing, 3);
  Start(brain_, brain_.Layers[0].Entry, a);
  Aim(brain_, brain_.GetAction(a)->SuccessTrigger, b);
  Aim(brain_, brain_.GetAction(b)->SuccessTrigger, c);
  state_.Setup(&brain_, nullptr);
  Run();
  // Each success leads on within the same frame until node 3 returns Nothing, which ends the chain
  // and leaves it current.
  EXPECT_EQ(Take(), (Lines{"enter 1", "update 1", "exit 1", "enter 2", "update 2", "exit 2", "enter 3", "update 3"}));
  EXPECT_EQ(state_.GetCurrentNode(0), c);
  EXPECT_FALSE(state_.Layers[0].IsEntry);
  Run();
  // A node that returns Nothing stays current and is updated again without being entered anew.
  EXPECT_EQ(Take(), (Lines{"update 3"}));
}

TEST_F(Execution, ResultsWithoutATriggerRunAgainHoldOrFinish) {
  struct Case {
    const char* name;
    AIResultType type;
    bool canHold;
    int updatesInThreeFrames;
  } cases[] = {
      {"success without trigger, no hold: updated again every frame", AIResultType::Success, false, 3},
      {"success that may hold: held for 0 s, updated again next frame", AIResultType::Success, true, 3},
      {"finish: never updated again", AIResultType::Finish, false, 1},
      {"failure without trigger: updated again", AIResultType::Failure, false, 3},
  };
  for (const Case& c : cases) {
    // Each case gets its own brain and state, so no node or trigger carries over from the one
    // before.
    Brain brain;
    brain.SetVisibleTargetIfNone = false;
    brain.AddLayer("Main");
    const auto a = brain.AddAction(0, 0, Result(c.type, c.canHold, 1));
    // Aiming at 0 leaves the trigger in place but leading nowhere, so the result alone decides
    // what happens next.
    Aim(brain, brain.GetAction(a)->SuccessTrigger, 0);
    Aim(brain, brain.GetAction(a)->FailureTrigger, 0);
    Start(brain, brain.Layers[0].Entry, a);
    State state;
    state.Setup(&brain, nullptr);
    Journal().clear();
    for (int i = 0; i < 3; ++i) Step({&state});
    // Over three frames, 3 means an update in every frame, while the 1 for Finish means the node
    // stayed current but was left alone after its first result.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "update 1"), c.updatesInThreeFrames) << c.name;
  }
}

TEST_F(Execution, AFinishedNodeRetriesItsSuccessTriggerEveryStep) {
  brain_.AddLayer("Main");
  const auto a = Add(0, AIResultType::Finish, 1);
  const auto b = Add(0, AIResultType::Nothing, 2);
  Start(brain_, brain_.Layers[0].Entry, a);
  const auto success = brain_.GetAction(a)->SuccessTrigger;
  // With nowhere to go, the finished node stays current through the three frames below.
  Aim(brain_, success, 0);
  state_.Setup(&brain_, nullptr);
  Run(3);
  EXPECT_EQ(state_.GetCurrentNode(0), a);
  Take();
  // The brain is edited while the state runs on it. The finished node tries its trigger again in
  // the next step and so finds the new aim without another Setup.
  Aim(brain_, success, b);
  Run();
  EXPECT_EQ(state_.GetCurrentNode(0), b);
  // There is no "update 1" here: the node is left on its old result and not run once more.
  EXPECT_EQ(Take(), (Lines{"exit 1", "enter 2", "update 2"}));
}

TEST_F(Execution, ResultValuesReachTheTriggerParameters) {
  brain_.AddLayer("Main");
  auto r = Result(AIResultType::Success, false, 1);
  // Out is what the action hands over with its success; the trigger is to store it for the graph.
  r->Out = Value(Vector3(4, 5, 6));
  const auto a = brain_.AddAction(0, 0, r);
  const auto b = Add(0, AIResultType::Nothing, 2);
  Start(brain_, brain_.Layers[0].Entry, a);
  Aim(brain_, brain_.GetAction(a)->SuccessTrigger, b);
  state_.Setup(&brain_, nullptr);
  Run();
  // Values holds the IDs of the variables the trigger writes, here the first success parameter. It
  // is read after the first node was left, so the value has to outlast it.
  const auto out = brain_.GetNodeTrigger(brain_.GetAction(a)->SuccessTrigger)->Values[0];
  EXPECT_EQ(state_.GetValue(out).Vector, Vector3(4, 5, 6));
}

TEST_F(Execution, TimeLimitFiresInTheFirstStepThatReachesIt) {
  brain_.AddLayer("Main");
  const auto hold = brain_.AddAction(0, 0, Make<testing::THold>("THold"));
  const auto after = Add(0, AIResultType::Nothing, 2);
  ActionNode* h = brain_.GetAction(hold);
  h->HasLimitedTime = true;
  h->TimeLimit = Value(1.0f);
  // Creates the time-out trigger, so it has to come before the Aim that points it at the next
  // node.
  h->AddTimeOutTrigger(brain_, hold);
  Aim(brain_, h->TimeOutTrigger, after);
  Start(brain_, brain_.Layers[0].Entry, hold);
  state_.Setup(&brain_, nullptr);
  // 0.25 is exact in binary, so the steps add up to exactly 0.75 and then 1.0, and no rounding can
  // shift the frame in which the limit is reached.
  Run(3, 0.25f);
  EXPECT_EQ(state_.GetCurrentNode(0), hold) << "0.75 s in";
  Run(1, 0.25f);
  EXPECT_EQ(state_.GetCurrentNode(0), after) << "1 s reached";
}

TEST_F(Execution, ExitsPropagateThroughNestedSuperActions) {
  brain_.AddLayer("Main");
  const auto outer = brain_.AddSuperAction(0, 0);
  const auto inner = brain_.AddSuperAction(0, outer);
  const auto leaf = Add(0, AIResultType::Success, 1, inner);
  const auto after = Add(0, AIResultType::Nothing, 2);
  // Each scope has its own entry, so the layer and both super actions are started separately, from
  // the outside in.
  Start(brain_, brain_.Layers[0].Entry, outer);
  Start(brain_, brain_.GetAction(outer)->Entry, inner);
  Start(brain_, brain_.GetAction(inner)->Entry, leaf);
  // This exit leaves inner with success. Inner's success is itself an exit, so outer is left as
  // well, and outer's success finally leads to the node after it.
  Aim(brain_, brain_.GetAction(leaf)->SuccessTrigger, ExitID);
  Aim(brain_, brain_.GetAction(inner)->SuccessTrigger, ExitID);
  Aim(brain_, brain_.GetAction(outer)->SuccessTrigger, after);
  state_.Setup(&brain_, nullptr);
  // Three frames leave some room; the test does not fix the frame in which the last node is
  // reached.
  Run(3);
  EXPECT_EQ(state_.GetCurrentNode(0), after);
  const Lines lines = Take();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "update 1"), lines.end());
  EXPECT_EQ(lines.back(), "update 2");
}

TEST_F(Execution, AnExitAtTheTopLevelLeadsNowhere) {
  brain_.AddLayer("Main");
  const auto a = Add(0, AIResultType::Success, 1);
  Start(brain_, brain_.Layers[0].Entry, a);
  // The node has no super action around it, so there is nothing to leave. It stays current and is
  // updated once in each of the two frames.
  Aim(brain_, brain_.GetAction(a)->SuccessTrigger, ExitID);
  state_.Setup(&brain_, nullptr);
  Run(2);
  EXPECT_EQ(state_.GetCurrentNode(0), a);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "update 1"), 2);
}

TEST_F(Execution, ExtensionsBeginRunWhileHoldingAndEnd) {
  brain_.AddLayer("Main");
  const auto hold = brain_.AddAction(0, 0, Make<testing::THold>("THold"));
  const auto ext = brain_.AddExtension(0, hold, Make<testing::TCount>("TCountExtension"));
  // AddExtension on the brain creates the extension under the node; this second call attaches it
  // to the action.
  brain_.GetAction(hold)->AddExtension(ext);
  const auto after = Add(0, AIResultType::Nothing, 2);
  const auto leave = brain_.AddNodeExpressionTrigger("leave", Value::Builtin(BuiltinValue::HasTarget));
  // The trigger fires when the expression equals this value, so false means it fires while there
  // is no target. There is no character here, so that is already the case.
  brain_.GetNodeTrigger(leave)->ExpressionValue = false;
  Start(brain_, brain_.Layers[0].Entry, hold);
  state_.Setup(&brain_, nullptr);
  Run(3);
  EXPECT_EQ(Take(), (Lines{"begin 0", "extend 1", "extend 2", "extend 3"}));
  // Connected only now, because the condition holds from the start and would have left the node
  // before the extension had run three times.
  Connect(brain_, *brain_.GetAction(hold), leave, after);
  Run();
  // The extension ends without a fourth "extend", and it ends before the next node is entered.
  EXPECT_EQ(Take(), (Lines{"end 0", "enter 2", "update 2"}));
  EXPECT_TRUE(state_.Layers[0].ExtensionStates.empty());
}

TEST_F(Execution, EventTriggersOnTheAnyNodeFireFromAnyNodeAndConsumeTheEvent) {
  brain_.AddLayer("Main");
  const auto idle = Add(0, AIResultType::Nothing, 1);
  const auto react = Add(0, AIResultType::Nothing, 2);
  const auto second = Add(0, AIResultType::Nothing, 3);
  Start(brain_, brain_.Layers[0].Entry, idle);
  const auto hit = Connect(brain_, brain_.Layers[0].Any, brain_.AddNodeTrigger("hit", AIEvent::GetHit), react);
  Connect(brain_, brain_.Layers[0].Any, brain_.AddNodeTrigger("hit again", AIEvent::GetHit), second);
  state_.Setup(&brain_, nullptr);
  // Turns off the interpreter's own reaction to hits, leaving the event to the triggers of the
  // graph.
  brain_.HandleReceivedHits = false;
  // One frame to get from the entry to the idle node, so the hit arrives while an ordinary node is
  // current.
  Run();
  GameObject* attacker = GameObject::Create("Attacker");
  state_.Feed(AIEvent::GetHit, Value(Vector3(1, 2, 3)), Value(Vector3(0, 1, 0)), Value(attacker), false);
  Run();
  EXPECT_EQ(state_.GetCurrentNode(0), react);
  const auto& params = brain_.GetNodeTrigger(hit)->Values;
  // The parameters come in the order in which the values were fed: place, direction, attacker.
  EXPECT_EQ(state_.GetValue(params[0]).Vector, Vector3(1, 2, 3));
  EXPECT_EQ(state_.GetValue(params[1]).Vector, Vector3(0, 1, 0));
  EXPECT_EQ(state_.GetValue(params[2]).GetObject(), attacker);
  EXPECT_TRUE(state_.Layers[0].CurrentEvents.empty());
  // The second trigger on the Any node waits for the same kind of event, so a hit left over would
  // move the layer on to node 3 here.
  Run();
  EXPECT_EQ(state_.GetCurrentNode(0), react) << "the one hit was consumed by the first trigger";
}

TEST_F(Execution, EachLayerHasItsOwnCopyOfAnEvent) {
  brain_.AddLayer("Upper");
  brain_.AddLayer("Lower");
  for (int layer = 0; layer < 2; ++layer) {
    const auto idle = Add(layer, AIResultType::Nothing, 10 * layer + 1);
    const auto react = Add(layer, AIResultType::Nothing, 10 * layer + 2);
    Start(brain_, brain_.Layers[layer].Entry, idle);
    Connect(brain_, *brain_.GetAction(idle), brain_.AddNodeTrigger("search", AIEvent::Search), react);
  }
  state_.Setup(&brain_, nullptr);
  Run();
  state_.Feed(AIEvent::Search, Value(Vector3(1, 0, 0)), false);
  Run();
  // Actions[1] is the node added second to its layer, the one that reacts. Both layers get there
  // from a single Feed, so neither used up the other's event.
  EXPECT_EQ(state_.GetCurrentNode(0), brain_.Layers[0].Actions[1]);
  EXPECT_EQ(state_.GetCurrentNode(1), brain_.Layers[1].Actions[1]);
}

TEST_F(Execution, EventsRaisedDuringAnUpdateReachLowerLayersAtOnceAndTheSenderNextTime) {
  brain_.AddLayer("Listener");
  brain_.AddLayer("Sender");
  // Layer 1 updates first; its action sets off a search every update.
  const auto feed = brain_.AddAction(1, 0, Make<testing::TFeed>("TFeed"));
  Start(brain_, brain_.Layers[1].Entry, feed);
  // Gives the sending layer a trigger for its own event, so the frame in which it hears it can be
  // seen.
  const auto senderHeard = Add(1, AIResultType::Nothing, 12);
  Connect(brain_, *brain_.GetAction(feed), brain_.AddNodeTrigger("own search", AIEvent::Search), senderHeard);
  const auto idle = Add(0, AIResultType::Nothing, 1);
  const auto heard = Add(0, AIResultType::Nothing, 2);
  Start(brain_, brain_.Layers[0].Entry, idle);
  Connect(brain_, *brain_.GetAction(idle), brain_.AddNodeTrigger("search", AIEvent::Search), heard);
  state_.Setup(&brain_, nullptr);
  // Layer 1 runs and feeds the event, then layer 0 has its turn in the same frame and finds it.
  Run();
  EXPECT_EQ(state_.GetCurrentNode(0), heard) << "the lower layer sees it in the same frame";
  EXPECT_EQ(state_.GetCurrentNode(1), feed) << "the sending layer has not yet";
  Run();
  EXPECT_EQ(state_.GetCurrentNode(1), senderHeard) << "and sees it in its next update";
}

TEST_F(Execution, ASuperActionsExtensionsRunWhileTheLayerIsInsideIt) {
  brain_.AddLayer("Main");
  const auto super = brain_.AddSuperAction(0, 0);
  const auto ext = brain_.AddExtension(0, super, Make<testing::TCount>("TCountExtension"));
  // Attached to the super action and not to a leaf, so it should last across moves between the
  // nodes inside.
  brain_.GetAction(super)->AddExtension(ext);
  const auto first = Add(0, AIResultType::Success, 1, super);
  const auto second = Add(0, AIResultType::Nothing, 2, super);
  Start(brain_, brain_.Layers[0].Entry, super);
  Start(brain_, brain_.GetAction(super)->Entry, first);
  Aim(brain_, brain_.GetAction(first)->SuccessTrigger, second);
  state_.Setup(&brain_, nullptr);
  Run(3);
  EXPECT_EQ(state_.GetCurrentNode(0), second);
  // In each frame the extension runs before the nodes inside. The first frame runs two nodes but
  // extends only once, and the move from the first to the second neither ends the extension nor
  // begins it again.
  EXPECT_EQ(Take(), (Lines{"begin 0", "extend 1", "enter 1", "update 1", "exit 1", "enter 2", "update 2", "extend 2",
                           "update 2", "extend 3", "update 2"}));
  EXPECT_NE(state_.Layers[0].FindActionState(super), nullptr) << "moving inside keeps the super action entered";
}

TEST_F(Execution, UnconsumedEventsLastOneUpdate) {
  brain_.AddLayer("Main");
  const auto idle = Add(0, AIResultType::Nothing, 1);
  Start(brain_, brain_.Layers[0].Entry, idle);
  state_.Setup(&brain_, nullptr);
  // Fed before the first frame, so the event waits in the layer until that layer is updated.
  state_.Feed(AIEvent::Investigate, Value(Vector3()), false);
  EXPECT_EQ(state_.Layers[0].CurrentEvents.size(), 1u);
  Run();
  // No trigger asked for it, yet it is gone after one update, so an old event cannot set off a
  // trigger later on.
  EXPECT_TRUE(state_.Layers[0].CurrentEvents.empty());
}

TEST_F(Execution, AFreezingLayerStopsTheLayersBelowUntilUnfrozen) {
  brain_.AddLayer("Base");
  brain_.AddLayer("Override");
  brain_.Layers[1].IsFreezingLayersAbove = true;
  Start(brain_, brain_.Layers[0].Entry, Add(0, AIResultType::Nothing, 1));
  Start(brain_, brain_.Layers[1].Entry, Add(1, AIResultType::Nothing, 2));
  state_.Setup(&brain_, nullptr);
  Run(2);
  // Layer 1 runs first and holds back layer 0, which has not even entered its node.
  EXPECT_EQ(Take(), (Lines{"enter 2", "update 2", "update 2"}));
  LayerState& override = state_.Layers[1];
  // Marks the value in the state as set, so that it is used instead of the layer's setting in the
  // brain.
  override.HasFreezeValue = true;  // what UnfreezeAboveLayers does
  override.IsFreezingAboveLayers = false;
  Run();
  // Layer 0 starts from its entry only now, in the same frame in which layer 1 lets go.
  EXPECT_EQ(Take(), (Lines{"update 2", "enter 1", "update 1"}));
  override.IsFreezingAboveLayers = true;  // FreezeAboveLayers
  Run();
  EXPECT_EQ(Take(), (Lines{"update 2"}));
}

// Firing an entry's Init only starts a scope; it is no transition. So a nest of super actions is
// entered level by level in one frame down to its leaf, which is updated in that frame, and the
// freeze of the layer the nest is on applies in that same frame.
TEST_F(Execution, AnInitIsNoTransitionNestsAreEnteredAndFreezeInTheirFirstFrame) {
  brain_.AddLayer("Base");
  brain_.AddLayer("Override");
  brain_.Layers[1].IsFreezingLayersAbove = true;
  Start(brain_, brain_.Layers[0].Entry, Add(0, AIResultType::Nothing, 1));
  const auto outer = brain_.AddSuperAction(1, 0);
  const auto inner = brain_.AddSuperAction(1, outer);
  const auto leaf = Add(1, AIResultType::Nothing, 3, inner);
  Start(brain_, brain_.Layers[1].Entry, outer);
  Start(brain_, brain_.GetAction(outer)->Entry, inner);
  Start(brain_, brain_.GetAction(inner)->Entry, leaf);
  state_.Setup(&brain_, nullptr);
  Run();
  // The current node is the leaf at the bottom, not one of the super actions around it.
  EXPECT_EQ(state_.GetCurrentNode(1), leaf);
  EXPECT_EQ(Take(), (Lines{"enter 3", "update 3"})) << "the leaf runs in the first frame; layer 0 stays frozen";
  Run();
  EXPECT_EQ(Take(), (Lines{"update 3"}));
}

TEST_F(Execution, ACurrentNodeThatIsNoActionGoesBackToTheEntry) {
  brain_.AddLayer("Main");
  const auto a = Add(0, AIResultType::Nothing, 1);
  Start(brain_, brain_.Layers[0].Entry, a);
  state_.Setup(&brain_, nullptr);
  Run();
  // An ID that belongs to no action of this brain.
  state_.Layers[0].CurrentNode = 4242;
  Take();
  Run();
  EXPECT_EQ(state_.GetCurrentNode(0), a);
  // There is no "exit 1", since the number was overwritten and the layer no longer knew which node
  // to leave. The way back through the entry and the first update take one frame.
  EXPECT_EQ(Take(), (Lines{"enter 1", "update 1"}));
}

TEST_F(Execution, SavesRunWhenTheirTriggerFires) {
  brain_.AddLayer("Main");
  const auto idle = Add(0, AIResultType::Nothing, 1);
  const auto react = Add(0, AIResultType::Nothing, 2);
  Start(brain_, brain_.Layers[0].Entry, idle);
  const auto search = Connect(brain_, *brain_.GetAction(idle), brain_.AddNodeTrigger("s", AIEvent::Search), react);
  const auto stored = brain_.AddVariable(ValueType::Vector3, "Where");
  auto save = Make<testing::TSave>("TSave");
  save->Variable.ID = stored;
  // Reads the first parameter of the search trigger. Nothing else in the test links the save to
  // that trigger.
  save->Value = Value::Variable(ValueType::Vector3, brain_.GetNodeTrigger(search)->Values[0]);
  brain_.AddExpression(0, 0, save);
  // Comes after the save expression has been added, so that the rebuilt database includes it.
  brain_.RebuildSaveDatabase();
  state_.Setup(&brain_, nullptr);
  Run();
  // The fed position travels through the trigger's parameter into the stored variable in the frame
  // that takes the transition.
  state_.Feed(AIEvent::Search, Value(Vector3(7, 0, 7)), false);
  Run();
  EXPECT_EQ(state_.GetValue(stored).Vector, Vector3(7, 0, 7));
}

TEST_F(Execution, SetupKeepsLayersWhoseNodeStillBelongsAndResetsTheOthers) {
  brain_.AddLayer("Main");
  const auto a = Add(0, AIResultType::Nothing, 1);
  Start(brain_, brain_.Layers[0].Entry, a);
  state_.Setup(&brain_, nullptr);
  Run();
  // A second Setup with the same brain: the node still belongs to it, so the layer stays where it
  // was and does not start over.
  state_.Setup(&brain_, nullptr);
  EXPECT_EQ(state_.GetCurrentNode(0), a);
  Brain other;
  other.AddLayer("One");
  other.AddLayer("Two");
  // The old brain is still alive here, as leaving its node runs that node's exit.
  state_.Setup(&other, nullptr);
  ASSERT_EQ(state_.Layers.size(), 2u);
  EXPECT_EQ(state_.GetCurrentNode(0), 0);
  EXPECT_TRUE(state_.Layers[0].IsEntry);
  // The node returns Nothing and has no way out, so this line can only come from the change of
  // brain.
  EXPECT_NE(std::find(Journal().begin(), Journal().end(), "exit 1"), Journal().end())
      << "the old brain's node was left";
}

TEST_F(Execution, SetupWithAsManyLayersLeavesTheNodesTheNewBrainLacks) {
  brain_.AddLayer("Main");
  const auto a = Add(0, AIResultType::Nothing, 1);
  const auto ext = brain_.AddExtension(0, a, Make<testing::TCount>("TCountExtension"));
  brain_.GetAction(a)->AddExtension(ext);
  Start(brain_, brain_.Layers[0].Entry, a);
  state_.Setup(&brain_, nullptr);
  Run();
  Take();
  Brain other;
  other.AddLayer("Main");
  // The number of layers is the same as before, so only a check of the node itself can tell that
  // it is missing from the new brain.
  state_.Setup(&other, nullptr);
  // The action is left first and its extension ends after it.
  EXPECT_EQ(Take(), (Lines{"exit 1", "end 0"})) << "left as with another layer count";
  EXPECT_EQ(state_.GetCurrentNode(0), 0);
  EXPECT_TRUE(state_.Layers[0].IsEntry);
}

}  // namespace
}  // namespace redoubt::ai
