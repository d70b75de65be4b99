// Arithmetic between the number and vector kinds, truth lists, equality, clamping, draws and the
// choice expressions: results, result kinds, return types and text forms.

#include <gtest/gtest.h>

#include "vocab_fixture.h"

namespace redoubt::ai {
namespace {

using testing::VocabTest;

// Checks the arithmetic, logic, clamping, random and choice expressions by building each from its
// class name and evaluating it in the fixture's state. Most tests are tables: a row gives the
// class, its operands or named fields, and the expected result, text or declared kind. Expression
// returns an id, which Eval turns into a value, Text into its written form, and Ref into an
// operand for another expression. Tests of SaveValue also look at the state afterwards, because
// evaluating that expression writes a variable.
const Value F1(1.0f), F2(2.0f), F5(5.0f), F6(6.0f);
Value V2(float x, float y) { return Value(x, y); }
Value V3(float x, float y, float z) { return Value(Vector3(x, y, z)); }

class Arithmetic : public VocabTest {};

TEST_F(Arithmetic, KindsWidenAndFloatsSpreadOverEveryComponent) {
  // A Float operand is added to each component, so 1 + (1, 2) is (2, 3). A shorter vector counts
  // as zero in the components it lacks: (1, 2) + (1, 1, 1) is (2, 3, 1).
  struct Case {
    const char* cls;
    std::vector<Value> operands;
    ValueType kind;
    // Every kind is compared as three components; a Float sits in x, and the components a kind
    // does not use must be zero. In the second Subtract row, (5, 5, 5) less 1 is (4, 4, 4), and
    // less (1, 2) is (3, 2, 4).
    Vector3 result;
  } cases[] = {
      {"Add", {F1, V2(1, 2)}, ValueType::Vector2, {2, 3, 0}},
      {"Add", {V3(1, 2, 3), F1}, ValueType::Vector3, {2, 3, 4}},
      {"Add", {V2(1, 2), V3(1, 1, 1)}, ValueType::Vector3, {2, 3, 1}},
      {"Add", {F1, Value(true), F2}, ValueType::Float, {3, 0, 0}},  // other kinds are skipped
      {"Add", {}, ValueType::Float, {0, 0, 0}},
      {"Subtract", {F5, V3(1, 1, 1)}, ValueType::Vector3, {4, -1, -1}},  // the first Float is not spread
      {"Subtract", {V3(5, 5, 5), F1, V2(1, 2)}, ValueType::Vector3, {3, 2, 4}},
      {"Subtract", {Value(true), F1}, ValueType::Float, {-1, 0, 0}},  // a first of another kind leaves zero
      {"Multiply", {F2, V3(1, 2, 3)}, ValueType::Vector3, {2, 4, 6}},
      {"Multiply", {V2(2, 3), F2}, ValueType::Vector2, {4, 6, 0}},
      {"Multiply", {Value(true), Value("x")}, ValueType::Float, {1, 0, 0}},  // no arithmetic operand: 1
      {"Multiply", {}, ValueType::Float, {0, 0, 0}},
      {"Divide", {F6, V3(2, 0, 0)}, ValueType::Float, {3, 0, 0}},  // the first operand's kind
      {"Divide", {V3(2, 4, 6), F2}, ValueType::Vector3, {1, 2, 3}},
      {"Divide", {}, ValueType::Float, {0, 0, 0}},
      {"Average", {V2(2, 4), F2}, ValueType::Vector2, {2, 3, 0}},
      {"Average", {Value(true)}, ValueType::Float, {0, 0, 0}},  // nothing counted: zero, not 0/0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cls) + " of " + std::to_string(c.operands.size()));
    const Value& v = Eval(Expression(c.cls, c.operands));
    // Kind and components are checked separately, since a Float 3 and a vector (3, 0, 0) have the
    // same components. Divide shows why: 6 by (2, 0, 0) stays a Float and uses only x, so the
    // zeros in y and z are not divided by.
    EXPECT_EQ(v.Type, c.kind);
    EXPECT_EQ(v.Vector, c.result);
  }
}

TEST_F(Arithmetic, ReturnTypesWidenOverTheOperandsKindsBeforeEvaluation) {
  const std::int32_t vector = brain_.AddVariable(ValueType::Vector3, "Spot");
  // This expression is later referred to without naming a kind, so the brain has to work out Float
  // from the expression's own operands.
  const std::int32_t number = Expression("Add", {F1, F2});
  struct Case {
    const char* cls;
    std::vector<Value> operands;
    ValueType kind;
  } cases[] = {
      {"Add", {F1, Ref(vector, ValueType::Vector3)}, ValueType::Vector3},
      {"Multiply", {F1, V2(1, 1)}, ValueType::Vector2},
      {"Subtract", {Ref(number), F1}, ValueType::Float},
      {"Divide", {F6, V3(2, 0, 0)}, ValueType::Vector3},  // declared widened, though it answers a Float
      {"Add", {}, ValueType::Float},
  };
  for (const Case& c : cases) {
    const std::int32_t id = Expression(c.cls, c.operands);
    // Nothing is evaluated here: the kind comes from the operands alone, so it is known even for
    // Spot, which was never given a value.
    EXPECT_EQ(brain_.GetValueType(Ref(id)), c.kind) << c.cls;
  }
}

TEST_F(Arithmetic, TextFormsOfOperandListsAndCalls) {
  const std::int32_t rage = brain_.AddVariable(ValueType::Float, "Rage");
  const Value r = Ref(rage, ValueType::Float);
  // Operators with two operands are written with their sign between them, and longer lists shrink
  // to "(...)". Max, Min and Average keep the call form for two, as in "Max(Rage, 1)", yet a lone
  // operand of Max is written bare.
  struct Case {
    const char* cls;
    std::vector<Value> operands;
    const char* text;
  } cases[] = {
      {"Add", {}, "Add()"},
      {"Subtract", {}, "Subract()"},
      {"Add", {r}, "Rage"},
      {"Add", {r, F2}, "Rage + 2"},
      {"Subtract", {r, F2}, "Rage - 2"},
      {"Multiply", {r, F2, F1}, "Multiply(...)"},
      {"Divide", {r, F2}, "Rage / 2"},
      {"And", {r, Value(true)}, "Rage and True"},
      {"Or", {r, r}, "Rage or Rage"},
      {"Xor", {r, r, r}, "Xor(...)"},
      {"Equal", {r, F1}, "Rage = 1"},
      {"NotEqual", {r, F1}, "Rage != 1"},
      {"Max", {}, "Max()"},
      {"Max", {r}, "Rage"},
      {"Max", {r, F1}, "Max(Rage, 1)"},
      {"Min", {r, F1, F2}, "Min(...)"},
      {"Average", {r, F1}, "Average(Rage, 1)"},
      {"Average", {r, F1, F2}, "Average(...)"},
      {"Count", {r}, "Count()"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(Expression(c.cls, c.operands)), c.text) << c.cls;

  // These classes take named fields instead of an operand list, and a row sets only the fields it
  // needs. The texts are compared exactly, spaces included.
  struct Call {
    const char* cls;
    // The list does not own its elements; they live as long as the table because they are written
    // in place in its braces. A list copied out of the table must not outlive it.
    std::initializer_list<testing::FieldValue> fields;
    const char* text;
  } calls[] = {
      {"Clamp", {{"Value", r}}, "Clamp( Rage)"},
      {"WrapOver", {{"Count", r}}, "WrapOver( Rage)"},
      {"Not", {{"Value", r}}, "Not Rage"},
      {"ChanceConditional", {{"Chance", r}, {"IfGreater", F1}, {"IfLesser", F2}}, "Rage ? 1 : 2"},
      {"Random", {{"Min", r}, {"Max", F2}}, "Random(Rage, 2)"},
      {"Chance", {{"Fraction", r}}, "Chance(Rage)"},
      {"Conditional", {{"Condition", r}}, "Conditional(Rage)"},
      {"Distance", {{"A", r}, {"B", F1}}, "Distance(Rage, 1)"},
      {"IsRaycastObstructed", {{"Origin", r}, {"Target", V3(0, 1, 0)}}, "IsRaycastObstructed(Rage, [0, 1, 0])"},
      {"DirectionTo", {{"Target", r}}, "DirectionTo(Rage)"},
      {"Index", {{"Value", r}}, "Index(Rage)"},
      {"Raycast", {}, "Raycast()"},
  };
  for (const Call& c : calls) EXPECT_EQ(Text(Expression(c.cls, c.fields)), c.text) << c.cls;
}

class Logic : public VocabTest {};

TEST_F(Logic, TruthListsEqualityAndTheirEmptyAndSingleCases) {
  const Value t(true), f(false);
  // Xor is true for exactly one true operand. Empty lists are false, except for NotEqual, which
  // has no equal pair to find. NotEqual of {1, 2, 1} is false because the third operand repeats
  // the first.
  struct Case {
    const char* cls;
    std::vector<Value> operands;
    bool result;
  } cases[] = {
      {"And", {t, t}, true},         {"And", {t, f}, false},        {"And", {}, false},
      {"Or", {f, t}, true},          {"Or", {f, f}, false},         {"Or", {}, false},
      {"Xor", {t, t, f}, false},     {"Xor", {f, t}, true},         {"Xor", {}, false},
      {"Equal", {F1, F1, F1}, true}, {"Equal", {F1, F1, F2}, false}, {"Equal", {F1}, true},
      {"Equal", {}, false},          {"NotEqual", {F1}, true},      {"NotEqual", {}, true},
      {"NotEqual", {F1, F2, F5}, true}, {"NotEqual", {F1, F2, F1}, false},
      {"Equal", {F1, Value(true)}, false},  // kinds must match
  };
  for (const Case& c : cases) {
    const Value& v = Eval(Expression(c.cls, c.operands));
    EXPECT_EQ(v.Bool(), c.result) << c.cls << " of " << c.operands.size();
    EXPECT_EQ(v.Type, ValueType::Boolean);
  }
}

TEST_F(Logic, TruthListsStopOnceDecided) {
  // A save expression after the deciding operand would write its variable if it were evaluated.
  const std::int32_t seen = brain_.AddVariable(ValueType::Float, "Seen");
  const std::int32_t save = Expression("SaveValue", {{"Value", Ref(Expression("Add", {F1, F1}))}});
  // The Variable field holds a VariableReference, not a Value, so it is reached by its address in
  // the node. The type named here must match the field's, as the address is used as that type.
  FieldAddress<VariableReference>(*brain_.GetExpression(save)->Expression(),
                                  *NodeClasses::Find("SaveValue")->FindField("Variable"))
      ->ID = seen;
  const std::int32_t andId = Expression("And", {Value(false), Ref(save)});
  const std::int32_t orId = Expression("Or", {Value(true), Ref(save)});
  // Two true operands already rule out "exactly one", so the third is not needed.
  const std::int32_t xorId = Expression("Xor", {Value(true), Value(true), Ref(save)});
  for (std::int32_t id : {andId, orId, xorId}) {
    Eval(id);
    // A null result means the state holds no content for the variable, so the save was not
    // evaluated.
    EXPECT_EQ(state_.FindValue(seen), nullptr) << Text(id);
  }
  // The counter-check: a leading false decides nothing, so Or has to read the save, which stores 1
  // + 1 = 2. Without it, a save that never worked would pass the loop above.
  Eval(Expression("Or", {Value(false), Ref(save)}));
  ASSERT_NE(state_.FindValue(seen), nullptr);
  EXPECT_EQ(state_.GetValue(seen).Float(), 2.0f);
}

TEST_F(Logic, ClampingAndWrapping) {
  // With Min 1 and Max 0 the bounds contradict each other and 0.5 becomes 1, so the lower bound
  // wins. A value that is not a number also ends at Min. WrapOver returns to 0 on reaching the
  // count: 3 of 3 gives 0, 2 of 3 stays 2.
  struct Case {
    const char* cls;
    std::initializer_list<testing::FieldValue> fields;
    float result;
  } cases[] = {
      {"Clamp", {{"Value", Value(0.5f)}, {"Min", F1}, {"Max", Value(0.0f)}}, 1},  // the lower bound first
      {"Clamp", {{"Value", Value(0.5f)}}, 0.5f},
      {"Clamp", {{"Value", Value(std::nanf(""))}, {"Min", F1}, {"Max", F2}}, 1},
      {"Clamp", {{"Value", F5}, {"Min", F1}, {"Max", F2}}, 2},
      {"WrapOver", {{"Value", Value(3.0f)}, {"Count", Value(3.0f)}}, 0},
      {"WrapOver", {{"Value", Value(2.0f)}, {"Count", Value(3.0f)}}, 2},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(Expression(c.cls, c.fields)).Float(), c.result) << c.cls;

  // An array counts its meaningful elements, not its longer store.
  auto store = std::make_shared<std::vector<Value>>(8);
  // Two elements count, so 2 wraps to 0; measured against the store's 8 slots it would have stayed
  // 2.
  EXPECT_EQ(Eval(Expression("WrapOver", {{"Value", F2}, {"Count", Value(store, 2, ValueType::Float)}})).Float(), 0);
  EXPECT_EQ(Eval(Expression("Max", {F1, F5, F2})).Float(), 5);
  EXPECT_EQ(Eval(Expression("Min", {F5, F1, F2})).Float(), 1);
  // The vector type is spelled out because bare braces would not say whether an operand list or a
  // field list is meant.
  EXPECT_EQ(Eval(Expression("Max", std::vector<Value>{})).Float(), 0);
}

TEST_F(Logic, DrawsAtTheEndsOfTheirRangeAreCertain) {
  const std::int32_t never = Expression("Chance", {{"Fraction", Value(0.0f)}});
  const std::int32_t always = Expression("Chance", {{"Fraction", Value(1.0f)}});
  // A chance of 1 must pick IfGreater each time. The branches differ in kind, so a wrong pick
  // would show in the vector.
  const std::int32_t pick = Expression("ChanceConditional", {{"Chance", Value(1.0f)}, {"IfGreater", V3(1, 2, 3)}, {"IfLesser", F2}});
  const std::int32_t range = Expression("Random", {{"Min", F2}, {"Max", F5}});
  // A single draw could come out right by luck, so each is repeated 200 times; ASSERT ends the
  // test at the first miss.
  for (int i = 0; i < 200; ++i) {
    ASSERT_FALSE(Eval(never).Bool());
    ASSERT_TRUE(Eval(always).Bool());
    ASSERT_EQ(Eval(pick).Vector, Vector3(1, 2, 3));
    const float r = Eval(range).Float();
    // Both ends of the range are accepted as results.
    ASSERT_TRUE(r >= 2 && r <= 5) << r;
  }
  // The declared kind is a vector although the other branch is a Float.
  EXPECT_EQ(brain_.GetValueType(Ref(pick)), ValueType::Vector3);
}

TEST_F(Logic, ConditionalAndSaveValue) {
  const std::int32_t v = brain_.AddVariable(ValueType::Float, "Kept");
  EXPECT_EQ(Eval(Expression("Conditional", {{"Condition", Value(false)}, {"IfTrue", F1}, {"IfFalse", F5}})).Float(), 5);
  const std::int32_t save = Expression("SaveValue", {{"Value", Ref(Expression("Add", {F2, F2}))}});
  FieldAddress<VariableReference>(*brain_.GetExpression(save)->Expression(),
                                  *NodeClasses::Find("SaveValue")->FindField("Variable"))
      ->ID = v;
  // SaveValue passes its value on as well as storing it, so the result and the variable both read
  // 2 + 2 = 4.
  EXPECT_EQ(Eval(save).Float(), 4);
  EXPECT_EQ(state_.GetValue(v).Float(), 4);
  // An unknown value writes nothing.
  const std::int32_t none = Expression("SaveValue", {{"Value", Ref(999)}});
  FieldAddress<VariableReference>(*brain_.GetExpression(none)->Expression(),
                                  *NodeClasses::Find("SaveValue")->FindField("Variable"))
      ->ID = v;
  // A known 1 is stored just before the evaluation; if the unknown value were written, this 1
  // would be lost.
  state_.SetValue(v, F1);
  EXPECT_EQ(Eval(none).Type, ValueType::Unknown);
  EXPECT_EQ(state_.GetValue(v).Float(), 1);
  EXPECT_TRUE(NodeClasses::Find("SaveValue")->isSave);
}

}  // namespace
}  // namespace redoubt::ai
