// The comparison, increment and set-value classes: results, text forms and defaults.

#include <gtest/gtest.h>

#include "graph_ai/actions/Value/SetValue.h"
#include "graph_ai/expressions/Arithmetic/Inc.h"
#include "graph_fixture.h"

namespace redoubt::ai {
namespace {

using testing::Make;

// Builds expressions and actions by class name or directly, puts them in a brain, and checks their
// results through a State that has no character. Expression is the shared route: it creates a
// node, fills its operand list and returns the id that Evaluate and GetText take. The increment
// test joins the parts, with SetValue storing what an Inc expression computes from the same
// variable.
struct Brainy : ::testing::Test {
  Brain brain;
  State state;
  std::int32_t Expression(const char* cls, std::vector<Value> operands) {
    auto e = NodeClasses::Create(cls);
    auto* object = e.get();
    // The operand list is found through the class description, so one helper serves every class
    // that has such a list. The swap empties only this method's own copy of the operands.
    FieldAddress<std::vector<Value>>(*object, *object->Class()->ValueListField())->swap(operands);
    // Ownership passes from the creating pointer to the shared one that the brain receives. The
    // cast is unchecked, so cls has to name an expression class.
    return brain.AddExpression(0, 0, std::shared_ptr<BaseExpression>(static_cast<BaseExpression*>(e.release())));
  }
  void SetUp() override { brain.AddLayer("Base"); }
};

TEST_F(Brainy, ComparisonsTakeTheFirstOperandAgainstEveryLaterOneAndOnlyFloats) {
  const Value five(5.0f), three(3.0f), four(4.0f), six(6.0f);
  const std::int32_t var = brain.AddVariable(ValueType::Float, "v");
  // {5, 3, 4} is Greater because 5 beats both 3 and 4, while {5, 6, 3} fails at 6. A lone Float
  // passes since nothing contradicts it; an empty list does not.
  struct Case {
    const char* cls;
    std::vector<Value> operands;
    bool result;
  } cases[] = {
      {"Greater", {five, three, four}, true},
      {"Greater", {five, six, three}, false},
      {"Greater", {five}, true},
      {"Greater", {}, false},
      {"Greater", {five, Value(true)}, false},
      {"Greater", {five, five}, false},
      {"GreaterEqual", {five, five, four}, true},
      {"Less", {three, four, five}, true},
      {"Less", {three, three}, false},
      {"LessEqual", {three, three}, true},
      {"Greater", {Value::Variable(ValueType::Float, var), Value(0.5f)}, true},  // the variable holds 0.7
      {"Less", {Value(ValueArray(), 0, ValueType::Float), five}, false},         // an array never compares
  };
  state.Setup(&brain, nullptr);
  for (Case& c : cases) {
    const std::int32_t id = Expression(c.cls, c.operands);
    // Set-up is repeated once the new expression is in the brain, and the variable is written
    // after it, so the 0.7 is in place when the expression is read.
    state.Setup(&brain, nullptr);
    state.SetValue(var, Value(0.7f));
    EXPECT_EQ(state.Evaluate(id).Bool(), c.result) << c.cls << " of " << c.operands.size() << " operands";
    // A comparison that cannot be made still answers a Boolean false, not an Unknown value.
    EXPECT_EQ(state.Evaluate(id).Type, ValueType::Boolean);
  }
}

TEST_F(Brainy, TextFormsOfOperandLists) {
  const std::int32_t var = brain.AddVariable(ValueType::Float, "Rage");
  const Value rage = Value::Variable(ValueType::Float, var);
  // The form depends on the operand count: none gives empty brackets, one gives the operand alone,
  // two put the sign between them, and three shorten to "Less(...)".
  struct Case {
    const char* cls;
    std::vector<Value> operands;
    const char* text;
  } cases[] = {
      {"Greater", {}, "Greater()"},
      {"Greater", {rage}, "Rage"},
      {"Greater", {rage, Value(0.5f)}, "Rage > 0.5"},
      {"Less", {rage, Value(2.0f)}, "Rage < 2"},
      {"LessEqual", {rage, Value(2.0f)}, "Rage <= 2"},
      {"Less", {rage, rage, rage}, "Less(...)"},
      {"GreaterEqual", {rage, Value(1.0f)}, "GreaterEqual()"},
  };
  for (Case& c : cases) EXPECT_EQ(brain.GetText(Expression(c.cls, c.operands)), c.text);
  auto inc = Make<Inc>("Inc");
  inc->Value = rage;
  EXPECT_EQ(brain.GetText(brain.AddExpression(0, 0, inc)), "Inc(Rage)");
}

TEST_F(Brainy, SetValueWritesTheDereferencedValueAndIsDone) {
  const std::int32_t counter = brain.AddVariable(ValueType::Float, "Counter");
  auto inc = Make<Inc>("Inc");
  // Inc reads the variable that SetValue writes, so each Update must evaluate it afresh: 0 becomes
  // 1, then 2, then 3. A result kept from the first round would stay at 1.
  inc->Value = Value::Variable(ValueType::Float, counter);
  const std::int32_t next = brain.AddExpression(0, 0, inc);
  auto set = Make<SetValue>("SetValue");
  set->Variable.ID = counter;
  set->Value = Value::Variable(ValueType::Float, next);
  auto nowhere = Make<SetValue>("SetValue");  // no variable: nothing changes, still done
  state.Setup(&brain, nullptr);
  ActionState scratch;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(set->Update(state, 0, scratch).Type, AIResultType::Finish);
    EXPECT_EQ(state.GetValue(counter).Float(), static_cast<float>(i));
  }
  EXPECT_EQ(nowhere->Update(state, 0, scratch).Type, AIResultType::Finish);
  // The action without a variable finished as well, and the counter still holds the 3 from the
  // loop.
  EXPECT_EQ(state.GetValue(counter).Float(), 3.0f);
  const NodeClass* c = NodeClasses::Find("SetValue");
  // The class finishes within its update and offers one outcome, named Done; the empty failure
  // name means there is no failure exit.
  EXPECT_TRUE(c->immediate);
  EXPECT_EQ(c->successName, "Done");
  EXPECT_TRUE(c->failureName.empty());
}

}  // namespace
}  // namespace redoubt::ai
