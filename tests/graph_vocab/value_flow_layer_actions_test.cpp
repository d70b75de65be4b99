// The value actions (arrays in variables), the flow actions (branches, waits, holds, custom
// actions, the log) and the layer actions (restarts and freezes).

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "platform/engine/trace.h"
#include "vocab_fixture.h"

namespace redoubt::ai {
namespace {

using testing::VocabTest;

class ValueActions : public VocabTest {
 protected:
  // Makes the action current with its Value set, points its Variable at the given id and runs one
  // update. Variable is a VariableReference, not a Value, so it is written separately, after
  // Action has entered the node but before Update runs it. Each call expects Finish, which is the
  // whole check where nothing else follows.
  void Edit(const char* cls, std::int32_t variable, const Value& value) {
    BaseAction& a = Action(cls, {{"Value", value}});
    FieldAddress<VariableReference>(a, *a.Class()->FindField("Variable"))->ID = variable;
    EXPECT_EQ(Update().Type, AIResultType::Finish);
  }
};

TEST_F(ValueActions, AddToBuildsAnArrayAndRemoveFromTakesOutEveryEqualElement) {
  const std::int32_t list = brain_.AddVariable(ValueType::Array, "List");
  Make("Hold");
  Edit("AddTo", list, Value(2.0f));
  Edit("AddTo", list, Value(5.0f));
  Edit("AddTo", list, Value(true));
  const Value& added = state_.GetValue(list);
  EXPECT_EQ(added.Type, ValueType::Array);
  EXPECT_EQ(added.Count(), 3);
  EXPECT_EQ(added.SubType, ValueType::Boolean);  // the kind of the last value added

  // Replaces the whole value, so the Boolean kind left by the last AddTo gives way to Float, and
  // an equal 2 stands on each side of the 5.
  state_.SetValue(list, Value(std::make_shared<std::vector<Value>>(std::vector<Value>{Value(2.0f), Value(5.0f), Value(2.0f)}), 3,
                              ValueType::Float));
  // 2.0004 differs from 2 by 0.0004 and still matches, so both outer elements go and the count
  // falls from 3 to 1.
  Edit("RemoveFrom", list, Value(2.0004f));  // the tolerant equality
  const Value& left = state_.GetValue(list);
  ASSERT_EQ(left.Count(), 1);
  EXPECT_EQ((*left.Array)[0].Float(), 5.0f);
  EXPECT_EQ(left.SubType, ValueType::Float);
}

TEST_F(ValueActions, AddToOnOtherContentStartsANewArrayAndNeverWritesASharedStore) {
  const std::int32_t list = brain_.AddVariable(ValueType::Array, "List");
  const std::int32_t copy = brain_.AddVariable(ValueType::Array, "Copy");
  Make("Hold");
  state_.SetValue(list, Value(4.0f));  // a number whose count reading would be 4
  // The number must not pass for four existing elements: the new array holds just the 1, and its
  // count and store size agree.
  Edit("AddTo", list, Value(1.0f));
  EXPECT_EQ(state_.GetValue(list).Count(), 1);
  ASSERT_TRUE(state_.GetValue(list).Array);
  EXPECT_EQ(state_.GetValue(list).Array->size(), 1u);

  // Two variables sharing one store (one set from the other): editing one leaves the other.
  auto store = std::make_shared<std::vector<Value>>(std::vector<Value>{Value(1.0f), Value(9.0f)});
  // The store holds two elements but each variable counts one, so the 9 lies past the end of both
  // arrays. Adding 3 in place would overwrite it. The edits must leave 1 and 3 in list, nothing in
  // copy, and the 9 in the store.
  state_.SetValue(list, Value(store, 1, ValueType::Float));
  state_.SetValue(copy, Value(store, 1, ValueType::Float));
  Edit("AddTo", list, Value(3.0f));
  Edit("RemoveFrom", copy, Value(1.0f));
  EXPECT_EQ(state_.GetValue(list).Count(), 2);
  EXPECT_EQ((*state_.GetValue(list).Array)[0].Float(), 1.0f);
  EXPECT_EQ(state_.GetValue(copy).Count(), 0);
  EXPECT_EQ((*store)[1].Float(), 9.0f);
  // A variable id of 0 changes nothing and is still done.
  Edit("AddTo", 0, Value(1.0f));
  Edit("RemoveFrom", list, Value(1.0f));
  Edit("RemoveFrom", brain_.AddVariable(ValueType::Float, "Plain"), Value(1.0f));
}

class FlowActions : public VocabTest {};

TEST_F(FlowActions, BranchesSucceedMayHoldOrFail) {
  struct Case {
    const char* cls;
    testing::FieldValue field;
    AIResultType result;
  } cases[] = {
      {"If", {"Value", Value(true)}, AIResultType::Success},
      {"If", {"Value", Value(0.5f)}, AIResultType::Failure},
      {"ChanceIf", {"Fraction", Value(1.0f)}, AIResultType::Success},
      {"ChanceIf", {"Fraction", Value(0.0f)}, AIResultType::Failure},
  };
  for (const Case& c : cases) {
    Action(c.cls, {c.field});
    // Fractions of 1 and 0 leave nothing to chance, so fifty updates in a row must agree.
    for (int i = 0; i < 50; ++i) {
      const AIResult r = Update();
      ASSERT_EQ(r.Type, c.result) << c.cls;
      ASSERT_EQ(r.CanHold, c.result == AIResultType::Success) << c.cls;
    }
  }
}

TEST_F(FlowActions, WaitsHoldOnceAndNextFrameWaitsOneFrame) {
  Action("Wait");
  AIResult r = Update();
  EXPECT_EQ(r.Type, AIResultType::Hold);
  EXPECT_EQ(r.Time, 1.0f);
  // No Enter comes between the two updates, so the hold already asked for is not asked for again.
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  Enter();  // a new entry waits again
  EXPECT_EQ(Update().Type, AIResultType::Hold);
  Action("NextFrame");
  EXPECT_TRUE(testing::IsRunning(Update()));
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  Action("Hold");
  // Unlike Wait, Hold asks for its time again on each of these updates and does not finish.
  for (int i = 0; i < 3; ++i) {
    r = Update();
    EXPECT_EQ(r.Type, AIResultType::Hold);
    EXPECT_EQ(r.Time, 10.0f);
  }
}

TEST_F(FlowActions, LogWritesOncePerEntry) {
  int written = 0;
  const std::int32_t who = brain_.AddVariable(ValueType::Text, "Who");
  Action("Log", {{"Value", Value::Variable(ValueType::Text, who)}});
  // The text is stored after the action was entered, so the line matches if Value is resolved
  // during Update, not on entry.
  state_.SetValue(who, Value("over here"));
  {
    LogCapture capture;
    Update();
    Update();
    for (const LogCapture::Line& line : capture.lines()) written += line.text == "over here";
  }
  EXPECT_EQ(written, 1);
}

class LayerActions : public VocabTest {};

TEST_F(LayerActions, RestartsGoBackToTheEntryAndFreezesSetTheLayersOwnValue) {
  Action("RestartLayer");
  EXPECT_EQ(Update().Type, AIResultType::Triggered);
  EXPECT_TRUE(state_.Layers[0].IsEntry);
  EXPECT_EQ(state_.Layers[0].CurrentNode, 0);
  Action("RestartNode");  // at the top level: as RestartLayer
  EXPECT_EQ(Update().Type, AIResultType::Triggered);
  EXPECT_TRUE(state_.Layers[0].IsEntry);

  Action("FreezeAboveLayers");
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  EXPECT_TRUE(state_.Layers[0].HasFreezeValue);
  EXPECT_TRUE(state_.Layers[0].IsFreezingAboveLayers);
  Action("UnfreezeAboveLayers");
  Update();
  // Unfreezing stores false as the layer's own value instead of clearing it, so HasFreezeValue
  // stays set.
  EXPECT_TRUE(state_.Layers[0].HasFreezeValue);
  EXPECT_FALSE(state_.Layers[0].IsFreezingAboveLayers);
}

}  // namespace
}  // namespace redoubt::ai

namespace redoubt::ai {
namespace {

std::vector<std::string> gMoves;
// Copies each matching trace line, since the view does not own its characters. The observer is a
// plain function, so the lines go to gMoves, which the test clears first.
void CollectMoves(std::string_view line, void*) {
  if (line.find("\"kind\":\"ai\"") != std::string_view::npos) gMoves.emplace_back(line);
}

// RestartNode inside a super action enters the super action again: its inner graph starts over at
// its inner entry, while the layer stays inside it.
TEST_F(LayerActions, RestartNodeInsideASuperActionStartsItsInnerGraphOver) {
  const std::int32_t super = brain_.AddSuperAction(0, 0);
  // Puts an action inside the super action on layer 0 and returns its id. The cast is unchecked,
  // so cls must name an action class; release hands ownership to the shared pointer.
  const auto add = [&](const char* cls) {
    return brain_.AddAction(0, super, std::shared_ptr<BaseAction>(static_cast<BaseAction*>(NodeClasses::Create(cls).release())));
  };
  const std::int32_t wait = add("NextFrame");
  const std::int32_t restart = add("RestartNode");
  // Wires the layer's entry to the super action, the inner entry to NextFrame, and NextFrame's
  // success to RestartNode, which closes the loop.
  brain_.GetNodeTrigger(brain_.Layers[0].Entry.Init)->Target = super;
  brain_.GetNodeTrigger(brain_.GetAction(super)->Entry.Init)->Target = wait;
  brain_.GetNodeTrigger(brain_.GetAction(wait)->SuccessTrigger)->Target = restart;
  state_.Setup(&brain_, self_.get());
  int entries = 0;
  gMoves.clear();
  Trace::SetObserver(&CollectMoves, nullptr);
  for (int frame = 0; frame < 6; ++frame) {
    Clock& c = Time::clock();
    c.deltaTime = kDt;
    ++c.frameCount;
    state_.Update();
    const std::int32_t current = state_.GetCurrentNode(0);
    EXPECT_TRUE(current == wait || current == restart || current == super) << current;
    entries += current == wait;
  }
  Trace::SetObserver(nullptr, nullptr);
  EXPECT_GE(entries, 2);  // the inner graph started over
  // ... by entering the super action again from the restart, not by going back to the layer's entry.
  const std::string again = "\"from\":\"RestartNode#" + std::to_string(restart) + "\",\"to\":\"Super Action#" +
                            std::to_string(super) + "\"";
  std::string all;
  for (const std::string& m : gMoves) all += m + "\n";
  EXPECT_NE(all.find(again), std::string::npos) << all;
  // The search begins at the first mention of RestartNode, because the opening move from the
  // layer's entry into the super action is expected and comes before it.
  EXPECT_EQ(all.find("\"from\":\"entry\",\"to\":\"Super Action#", all.find("RestartNode#")), std::string::npos) << all;
}

}  // namespace
}  // namespace redoubt::ai
