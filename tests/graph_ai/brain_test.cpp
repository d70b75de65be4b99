// The graph model: ids, unique names, result triggers kept in step with their classes, look-ups,
// removal with its clean-up, and the save database.

#include "graph_ai/brain.h"

#include <gtest/gtest.h>

#include "graph_fixture.h"

namespace redoubt::ai {
namespace {

using testing::Make;
using testing::TResult;

// A taken name gets the first free number in brackets, so three layers asked for as "A" become
// "A", "A (1)" and "A (2)". Variables and triggers follow the same rule; parameters are exempt.
TEST(Brain, NamesStayUniqueExceptForParameters) {
  Brain brain;
  brain.AddLayer("A");
  brain.AddLayer("A");
  brain.AddLayer("A");
  EXPECT_EQ(brain.Layers[0].Name, "A");
  EXPECT_EQ(brain.Layers[1].Name, "A (1)");
  EXPECT_EQ(brain.Layers[2].Name, "A (2)");
  // The scan restarts from the first name: "Combat (1)" taken by hand makes the next one (2).
  brain.AddLayer("Combat");
  // This name is free as it stands, so it is kept without a further number.
  brain.AddLayer("Combat (1)");
  // AddLayer returns the new layer's index, and the vector is indexed only after it has returned,
  // so the lookup sees the grown list.
  EXPECT_EQ(brain.Layers[brain.AddLayer("Combat")].Name, "Combat (2)");

  const auto v1 = brain.AddVariable(ValueType::Float, "Speed");
  const auto v2 = brain.AddVariable(ValueType::Float, "Speed");
  EXPECT_EQ(brain.GetVariable(v1)->Name, "Speed");
  EXPECT_EQ(brain.GetVariable(v2)->Name, "Speed (1)");
  // Parameters belong to one trigger each, and event triggers name theirs after the payload, so
  // several called "Position" must be able to exist side by side.
  for (int i = 0; i < 3; ++i) {
    const auto p = brain.AddVariable(ValueType::Float, "Position", VariableClass::Parameter);
    EXPECT_EQ(brain.GetVariable(p)->Name, "Position");
  }
  const auto t1 = brain.AddTrigger("Alarm");
  const auto t2 = brain.AddTrigger("Alarm");
  EXPECT_EQ(brain.GetTrigger(t1)->Name, "Alarm");
  EXPECT_EQ(brain.GetTrigger(t2)->Name, "Alarm (1)");
}

// Removing the comment frees id 1, yet the next one gets 2. References between nodes are plain
// ids, so a reused one would make a leftover reference point at an unrelated node.
TEST(Brain, IdsStartAtOneAndAreNeverReused) {
  Brain brain;
  const auto first = brain.AddComment(-1, 0);
  EXPECT_EQ(first, 1);
  brain.RemoveComment(first);
  EXPECT_EQ(brain.AddComment(-1, 0), 2);
}

// Adding an action makes its result triggers from what its class registered: TResult declares
// success "Done" with one parameter "Out", and failure "Failed". ManageSuccessTrigger brings an
// existing trigger back into line with that declaration, which the later steps provoke by changing
// the trigger by hand.
TEST(Brain, ResultTriggersFollowTheClass) {
  Brain brain;
  brain.AddLayer("Main");
  const auto action = brain.AddAction(0, 0, Make<TResult>("TResult"));
  const ActionNode* node = brain.GetAction(action);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->Name, "TResult");
  const NodeTrigger* success = brain.GetNodeTrigger(node->SuccessTrigger);
  ASSERT_NE(success, nullptr);
  EXPECT_EQ(success->Name, "Done");
  ASSERT_EQ(success->Values.size(), 1u);
  EXPECT_EQ(brain.GetVariable(success->Values[0])->Name, "Out");
  EXPECT_EQ(brain.GetVariable(success->Values[0])->Class, VariableClass::Parameter);
  ASSERT_NE(brain.GetNodeTrigger(node->FailureTrigger), nullptr);
  EXPECT_EQ(brain.GetNodeTrigger(node->FailureTrigger)->Name, "Failed");

  // A trigger with more parameters than the class declares is cut back, never read past the list.
  NodeTrigger* s = brain.GetNodeTrigger(node->SuccessTrigger);
  s->AddValue(brain, "Extra", ValueType::Text);
  s->AddValue(brain, "Extra2", ValueType::Text);
  // Read before the trim, because afterwards the list no longer contains it. The trigger now has
  // three parameters, Out, Extra and Extra2, against one declared, so the last two must go from
  // the list and their variables from the brain.
  const auto extra = s->Values[1];
  brain.GetAction(action)->ManageSuccessTrigger(brain, action);
  EXPECT_EQ(brain.GetNodeTrigger(node->SuccessTrigger)->Values.size(), 1u);
  EXPECT_EQ(brain.GetVariable(extra), nullptr);

  // A class without a success entry loses its trigger.
  const auto hold = brain.AddAction(0, 0, Make<testing::THold>("THold"));
  // THold registers neither outcome, and 0 is the id that stands for no trigger.
  EXPECT_EQ(brain.GetAction(hold)->SuccessTrigger, 0);
  EXPECT_EQ(brain.GetAction(hold)->FailureTrigger, 0);
  ActionNode* h = brain.GetAction(hold);
  h->SuccessTrigger = brain.AddNodeTrigger("stale");
  // Kept aside because the call below sets the field to 0, and the test still has to ask whether
  // the trigger itself was removed.
  const auto stale = h->SuccessTrigger;
  h->ManageSuccessTrigger(brain, hold);
  EXPECT_EQ(h->SuccessTrigger, 0);
  EXPECT_EQ(brain.GetNodeTrigger(stale), nullptr);

  // A super action keeps "Done" and "Failure" without parameters.
  const auto super = brain.AddSuperAction(0, 0);
  const ActionNode* sa = brain.GetAction(super);
  EXPECT_EQ(brain.GetNodeTrigger(sa->SuccessTrigger)->Name, "Done");
  EXPECT_EQ(brain.GetNodeTrigger(sa->FailureTrigger)->Name, "Failure");
  EXPECT_TRUE(brain.GetNodeTrigger(sa->SuccessTrigger)->Values.empty());
  EXPECT_NE(brain.GetNodeTrigger(sa->Entry.Init), nullptr);
  EXPECT_EQ(brain.GetNodeTrigger(sa->Entry.Init)->Name, "Init");
}

// The parameters are made together with the trigger and their order is part of the contract:
// expressions refer to them by the ids found at fixed places in Values, such as the position of a
// hit at index 0. An event without a payload gives an empty list.
TEST(Brain, EventTriggersGetOneParameterPerPayloadValue) {
  Brain brain;
  const NodeTrigger* hit = brain.GetNodeTrigger(brain.AddNodeTrigger("hit", AIEvent::GetHit));
  ASSERT_EQ(hit->Values.size(), 3u);
  const char* names[] = {"Position", "Normal", "Attacker"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(brain.GetVariable(hit->Values[i])->Name, names[i]);
  EXPECT_EQ(brain.GetVariable(hit->Values[2])->Value.Type, ValueType::Object);
  EXPECT_TRUE(brain.GetNodeTrigger(brain.AddNodeTrigger("new", AIEvent::NewTarget))->Values.empty());
  EXPECT_EQ(brain.GetNodeTrigger(brain.AddNodeTrigger("friend", AIEvent::HearFriendTarget))->Values.size(), 4u);
}

// The nesting is outer, inner, leaf. GetRootActionId climbs to the outermost parent.
// GetRootActionIdTill stops one step below the given action, so from leaf it gives inner under
// outer, and leaf itself under inner.
TEST(Brain, RootActionWalks) {
  Brain brain;
  brain.AddLayer("Main");
  const auto outer = brain.AddSuperAction(0, 0);
  const auto inner = brain.AddSuperAction(0, outer);
  const auto leaf = brain.AddAction(0, inner, Make<TResult>("TResult"));
  EXPECT_EQ(brain.GetRootActionId(leaf), outer);
  EXPECT_EQ(brain.GetRootActionId(0), 0);
  EXPECT_EQ(brain.GetRootActionIdTill(leaf, outer), inner);
  EXPECT_EQ(brain.GetRootActionIdTill(leaf, inner), leaf);
  // An action is not below itself, so the climb finds no answer and gives 0, the same as for an
  // unknown id.
  EXPECT_EQ(brain.GetRootActionIdTill(leaf, leaf), 0);
  EXPECT_EQ(brain.GetRootActionIdTill(999, 0), 0);
  // Compares addresses, not contents: the entry returned must be the one inside the action, so
  // that a change made through it reaches the graph. Parent 0 selects the layer's own entry.
  EXPECT_EQ(&brain.GetEntry(0, inner)->Init, &brain.GetAction(inner)->Entry.Init);
  EXPECT_EQ(brain.GetEntry(0, 0), &brain.Layers[0].Entry);
  EXPECT_EQ(brain.GetExit(leaf + 100), nullptr);
}

// The removed super action holds an action, an expression and a second super action with a child
// of its own, so removal has to go down more than one level. The action outside it survives,
// together with its trigger.
TEST(Brain, RemovingAnActionRemovesWhatItHoldsAndEveryReference) {
  Brain brain;
  brain.AddLayer("Main");
  const auto super = brain.AddSuperAction(0, 0);
  const auto child = brain.AddAction(0, super, Make<TResult>("TResult"));
  const auto grandchildSuper = brain.AddSuperAction(0, super);
  const auto grandchild = brain.AddAction(0, grandchildSuper, Make<TResult>("TResult"));
  const auto expr = brain.AddExpression(0, super, Make<testing::TConst>("TConst"));
  const auto other = brain.AddAction(0, 0, Make<TResult>("TResult"));
  const auto toSuper = brain.AddNodeTrigger("go");
  testing::Connect(brain, *brain.GetAction(other), toSuper, super);
  // Taken now because the action that holds this id is gone after the removal.
  const auto childSuccess = brain.GetAction(child)->SuccessTrigger;

  brain.RemoveAction(super);
  for (auto id : {super, child, grandchildSuper, grandchild}) EXPECT_EQ(brain.GetAction(id), nullptr) << id;
  EXPECT_EQ(brain.GetExpression(expr), nullptr);
  EXPECT_EQ(brain.GetNodeTrigger(childSuccess), nullptr);
  EXPECT_EQ(brain.GetNodeTrigger(toSuper)->Target, 0) << "a trigger aimed at a removed node leads nowhere";
  // Ids of the nested actions must leave the layer's list too, or the layer would go on naming
  // nodes that no longer exist.
  EXPECT_EQ(brain.Layers[0].Actions, std::vector<std::int32_t>{other});
}

// The references form a chain: sum reads the TConst expression, which reads the variable. Taking
// the far end away first and then the middle checks that each removal resets the operand that
// pointed at it to 0.
TEST(Brain, ClearValueResetsParametersThatReferToTheId) {
  Brain brain;
  brain.AddLayer("Main");
  const auto var = brain.AddVariable(ValueType::Float, "x");
  auto constant = Make<testing::TConst>("TConst");
  constant->Value = Value::Variable(ValueType::Float, var);
  const auto expr = brain.AddExpression(0, 0, constant);
  auto sum = Make<testing::TSum>("TSum");
  sum->Values = {Value::Variable(ValueType::Float, expr), Value(1.0f)};
  brain.AddExpression(0, 0, sum);
  EXPECT_TRUE(brain.IsUsingVariable(var));
  brain.RemoveVariable(var);
  // The test still shares the object it gave to AddExpression, so the reset made by the brain is
  // visible here directly.
  EXPECT_EQ(constant->Value.ID, 0);
  EXPECT_FALSE(brain.IsUsingVariable(var));
  brain.RemoveExpression(expr);
  EXPECT_EQ(sum->Values[0].ID, 0);
}

// A trigger's parameters get their values when it fires, so a save that depends on them belongs to
// that trigger's list. A save that depends on none goes to its layer's GlobalSaves.
TEST(Brain, SavesReadingTriggerParametersRunWhenThatTriggerFires) {
  Brain brain;
  brain.AddLayer("Main");
  const auto action = brain.AddAction(0, 0, Make<TResult>("TResult"));
  const auto hit = brain.AddNodeTrigger("hit", AIEvent::GetHit);
  // Puts the trigger on an action of the layer, so that it is part of the graph being searched.
  testing::Connect(brain, *brain.GetAction(action), hit, action);
  const auto stored = brain.AddVariable(ValueType::Vector3, "LastHit");
  // save(stored <- TConst(hit.Position)): reaches the parameter through another expression.
  auto read = Make<testing::TConst>("TConst");
  read->Value = Value::Variable(ValueType::Vector3, brain.GetNodeTrigger(hit)->Values[0]);
  const auto readId = brain.AddExpression(0, 0, read);
  auto save = Make<testing::TSave>("TSave");
  save->Variable.ID = stored;
  save->Value = Value::Variable(ValueType::Vector3, readId);
  const auto saveId = brain.AddExpression(0, 0, save);
  // A second save reads only a plain variable: evaluated every frame.
  auto global = Make<testing::TSave>("TSave");
  global->Variable.ID = stored;
  global->Value = Value::Variable(ValueType::Vector3, stored);
  const auto globalId = brain.AddExpression(0, 0, global);

  brain.RebuildSaveDatabase();
  // Both lists are compared whole, which also shows that neither save landed in the other's list.
  EXPECT_EQ(brain.GetNodeTrigger(hit)->Saves, std::vector<std::int32_t>{saveId});
  EXPECT_EQ(brain.Layers[0].GlobalSaves, std::vector<std::int32_t>{globalId});
  brain.RebuildSaveDatabase();
  EXPECT_EQ(brain.GetNodeTrigger(hit)->Saves.size(), 1u) << "rebuilding does not duplicate";
}

// What is kept is what can be reached from the layers: their actions, the triggers those actions
// list, and the triggers held in single fields, such as SuccessTrigger and a layer's Init.
TEST(Brain, GarbageIsWhatNoLayerOrNodeUses) {
  Brain brain;
  brain.AddLayer("Main");
  const auto placed = brain.AddAction(0, 0, Make<TResult>("TResult"));
  const auto stray = brain.AddAction(-1, 0, Make<TResult>("TResult"));  // on no layer
  const auto strayTrigger = brain.AddNodeTrigger("stray", AIEvent::GetHit);
  // A copy of the id list, since the trigger that owns it is about to be removed.
  const auto params = brain.GetNodeTrigger(strayTrigger)->Values;
  const auto used = testing::Connect(brain, *brain.GetAction(placed), brain.AddNodeTrigger("used"), placed);
  brain.CollectGarbage();
  EXPECT_NE(brain.GetAction(placed), nullptr);
  EXPECT_EQ(brain.GetAction(stray), nullptr);
  EXPECT_EQ(brain.GetNodeTrigger(strayTrigger), nullptr);
  for (auto p : params) EXPECT_EQ(brain.GetVariable(p), nullptr) << "a removed trigger takes its parameters";
  EXPECT_NE(brain.GetNodeTrigger(used), nullptr);
  EXPECT_NE(brain.GetNodeTrigger(brain.GetAction(placed)->SuccessTrigger), nullptr);
  EXPECT_NE(brain.GetNodeTrigger(brain.Layers[0].Entry.Init), nullptr);
}

// Moving past either end changes nothing: up from 0 leaves A first, and down from 1 leaves A last.
// The one real move turns A, B into B, A.
TEST(Brain, LayersMoveAndGoWithTheirActions) {
  Brain brain;
  brain.AddLayer("A");
  brain.AddLayer("B");
  const auto a = brain.AddAction(0, 0, Make<TResult>("TResult"));
  brain.MoveLayerUp(0);
  EXPECT_EQ(brain.Layers[0].Name, "A");
  brain.MoveLayerDown(0);
  EXPECT_EQ(brain.Layers[0].Name, "B");
  brain.MoveLayerDown(1);
  EXPECT_EQ(brain.Layers[1].Name, "A");
  // The action was added to index 0 while A stood there. It goes with index 1 now, which shows
  // that it travelled with its layer.
  brain.RemoveLayer(1);
  EXPECT_EQ(brain.GetAction(a), nullptr);
  EXPECT_EQ(brain.Layers.size(), 1u);
}

// References are made with type Unknown here, so the answer has to come from what the id leads to:
// the variable's own type, or the return type of the expression, which for a sum is Float even
// when an operand is a vector.
TEST(Brain, ValueTypesAndTextsOfReferences) {
  Brain brain;
  brain.AddLayer("Main");
  const auto var = brain.AddVariable(ValueType::Vector3, "Goal");
  auto sum = Make<testing::TSum>("TSum");
  sum->Values = {Value::Variable(ValueType::Vector3, var), Value(2.0f)};
  const auto expr = brain.AddExpression(0, 0, sum);
  EXPECT_EQ(brain.GetValueType(Value(1.0f)), ValueType::Float);
  EXPECT_EQ(brain.GetValueType(Value::Variable(ValueType::Unknown, var)), ValueType::Vector3);
  EXPECT_EQ(brain.GetValueType(Value::Variable(ValueType::Unknown, expr)), ValueType::Float);
  EXPECT_EQ(brain.GetValueType(Value::Builtin(BuiltinValue::SelfPosition)), ValueType::Unknown);
  EXPECT_EQ(brain.GetText(expr), "Goal + 2");
  // Negative ids stand for built-in values, which have texts though no node carries the id.
  EXPECT_EQ(brain.GetText(-1), "Self");
}

// The extension is registered as "TCountExtension" but answers to "TCount": the ending is dropped
// from the shown name. Permissions come from the registration, where TResult allows moving and
// says nothing of aiming.
TEST(NodeClass, DescriptorsGiveNamesAndPermissions) {
  const NodeClass* c = NodeClasses::Find("TCountExtension");
  ASSERT_NE(c, nullptr);
  auto object = c->Create();
  // Only a view of the object; ownership stays with the pointer returned by Create.
  auto* ext = dynamic_cast<BaseExtension*>(object.get());
  ASSERT_NE(ext, nullptr);
  EXPECT_EQ(ext->GetName(), "TCount");
  EXPECT_EQ(ext->GetClass(), ExtensionClass::Crouch);
  auto action = NodeClasses::Create("TResult");
  auto* a = dynamic_cast<BaseAction*>(action.get());
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(a->AllowMoveExtension());
  EXPECT_FALSE(a->AllowAimExtension());
  EXPECT_EQ(NodeClasses::Create(""), nullptr);
  EXPECT_EQ(NodeClasses::Create("NoSuchClass"), nullptr);
  auto expr = NodeClasses::Create("TConst");
  // TConst has no GetText of its own, so this is the base class's text: the class name with empty
  // brackets.
  EXPECT_EQ(static_cast<BaseExpression*>(expr.get())->GetText(Brain{}), "TConst()");
}

}  // namespace
}  // namespace redoubt::ai
