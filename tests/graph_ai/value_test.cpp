// Values: readings, equality, text forms, appending to arrays and the built-in table.

#include "graph_ai/value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graph_ai/brain.h"
#include "graph_fixture.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt::ai {
namespace {

TEST(Value, ReadingsTruncateTowardZero) {
  struct Case {
    float x;
    bool asBool;
    int asInt;
  } cases[] = {{0.9f, false, 0},         {-0.5f, false, 0}, {2, true, 2},      {0.5f, false, 0},
               {-1, true, -1},           {1, true, 1},      {-2.7f, true, -2}, {std::nanf(""), false, 0},
               {1e20f, true, 2147483647}};
  for (const Case& c : cases) {
    Value v(c.x);
    EXPECT_EQ(v.Bool(), c.asBool) << c.x;
    EXPECT_EQ(v.Int(), c.asInt) << c.x;
  }
}

TEST(Value, ConstructorsSetKindAndPayloadOnly) {
  EXPECT_EQ(Value(true).Type, ValueType::Boolean);
  EXPECT_EQ(Value(true).Vector.x, 1);
  EXPECT_EQ(Value(1.5f, 2.0f).Type, ValueType::Vector2);
  EXPECT_EQ(Value(Vector3(1, 2, 3)).Vector, Vector3(1, 2, 3));
  EXPECT_EQ(Value("hi").Type, ValueType::Text);
  // An enum constant keeps its number in the payload, not in ID. ID stays 0, which sets a constant
  // apart from the references below.
  const Value team = Value::Enum(ValueType::Team, 2);
  EXPECT_EQ(team.Team(), 2);
  EXPECT_EQ(team.ID, 0);
  EXPECT_EQ(team.SubType, ValueType::Unknown);
  const Value ref = Value::Variable(ValueType::Float, 7);
  EXPECT_EQ(ref.ID, 7);
  EXPECT_FALSE(ref.IsConstant());
  // Variable and built-in references share the ID field and differ by sign: 7 for the variable
  // above, -2 here. The type stays Unknown in the value itself; GetBuiltinValueType is the lookup
  // for it.
  const Value builtin = Value::Builtin(BuiltinValue::SelfPosition);
  EXPECT_EQ(builtin.ID, -2);
  EXPECT_EQ(builtin.Type, ValueType::Unknown);
}

TEST(Value, BuiltinTableOutsideOneToTwentyOneIsUnknown) {
  EXPECT_EQ(GetBuiltinValueType(0), ValueType::Unknown);
  EXPECT_EQ(GetBuiltinValueType(22), ValueType::Unknown);
  EXPECT_EQ(GetBuiltinValueType(16), ValueType::Weapon);
  EXPECT_EQ(GetBuiltinValueType(8), ValueType::Vector3);
  EXPECT_STREQ(BuiltinValueName(16), "EquipppedWeaponType");
  // An id outside the table has no name at all, so a caller must test for null before using the
  // result as text.
  EXPECT_EQ(BuiltinValueName(22), nullptr);
}

// Add takes the store and the count by reference and updates both. Starting from a null store and
// a count of 0, the first call has to allocate.
TEST(Value, AddGrowsTheStoreOneElementAtATime) {
  ValueArray store;
  int count = 0;
  Value::Add(store, count, Value(1.0f));
  ASSERT_TRUE(store);
  EXPECT_EQ(store->size(), 1u);
  // Holding the old store keeps it alive, so the longer copy cannot land at the same address and
  // the inequality below is a real check.
  const ValueArray first = store;
  Value::Add(store, count, Value(2.0f));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(store->size(), 2u);
  EXPECT_NE(store, first) << "a full store is replaced by a longer copy";
  EXPECT_EQ((*store)[0].Float(), 1);
  // A longer store with room left is written in place.
  ValueArray roomy = std::make_shared<std::vector<Value>>(8);
  // With 3 of 8 slots in use, the new value goes to index 3 and the count becomes 4. The count,
  // not the vector's size, says how many elements are valid.
  int used = 3;
  Value::Add(roomy, used, Value(5.0f));
  EXPECT_EQ(used, 4);
  EXPECT_EQ(roomy->size(), 8u);
  EXPECT_EQ((*roomy)[3].Float(), 5);
}

// The equality cases compare object values, so they need the engine set up before
// GameObject::Create is called.
class ValueEquality : public redoubt::testing::EngineTest {};

TEST_F(ValueEquality, GraphAndTolerantEquality) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  // The two stores differ in length and content, so the empty-array case can only pass if a count
  // of 0 keeps the elements from being compared.
  auto store1 = std::make_shared<std::vector<Value>>(std::vector<Value>{Value(1.0f), Value(9.0f)});
  auto store2 = std::make_shared<std::vector<Value>>(std::vector<Value>{Value(3.0f)});
  // Both stay of kind Unknown with the same vector. IsEqual accepts the pair and Equals refuses
  // it, which also explains the last case: slots past the end of a store read as such default
  // values.
  Value unknown1, unknown2;
  unknown1.Vector = unknown2.Vector = {1, 2, 3};
  struct Case {
    const char* name;
    Value left, right;
    bool isEqual, equals;
  } cases[] = {
      {"reference with the same id, other kinds", Value::Variable(ValueType::Float, 5),
       Value::Variable(ValueType::Text, 5), true, false},
      {"floats exactly", Value(1.0f), Value(1.0f), true, true},
      {"floats within the tolerance", Value(1.0f), Value(1.0005f), false, true},
      {"floats beyond the tolerance", Value(1.0f), Value(1.002f), false, false},
      {"kinds differ", Value(1.0f), Value(true), false, false},
      {"vectors very close", Value(Vector3(1, 2, 3)), Value(Vector3(1, 2, 3.000001f)), true, true},
      {"vector2 ignores z", Value(1.0f, 2.0f), Value(1, 2, 7, ValueType::Vector2), true, true},
      {"booleans by truth", Value(1, 0, 0, ValueType::Boolean), Value(5, 0, 0, ValueType::Boolean), true, true},
      {"same object", Value(a), Value(a), true, true},
      {"other object", Value(a), Value(b), false, false},
      {"texts", Value("x"), Value("x"), true, true},
      {"integer kinds", Value::Enum(ValueType::Speed, 1), Value(1.7f, 0, 0, ValueType::Speed), true, true},
      {"unknown constants with equal vectors", unknown1, unknown2, true, false},
      {"empty arrays whatever the stores", Value(store1, 0, ValueType::Float), Value(store2, 0, ValueType::Float), true,
       true},
      {"arrays compare their first count elements", Value(store1, 1, ValueType::Float),
       Value(std::make_shared<std::vector<Value>>(std::vector<Value>{Value(1.0f)}), 1, ValueType::Float), true, true},
      {"arrays of different counts", Value(store1, 2, ValueType::Float), Value(store1, 1, ValueType::Float), false,
       false},
      {"a count beyond the store reads zero values", Value(store2, 3, ValueType::Float),
       Value(store2, 3, ValueType::Float), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.left.IsEqual(c.right), c.isEqual) << c.name;
    EXPECT_EQ(c.left.Equals(c.right), c.equals) << c.name;
  }
}

// References are resolved through the brain: a known variable gives its name, while id 999 and
// built-in 22 resolve to nothing and give "None". "Unknown" is different: it is the text of a
// constant without a readable form, such as a default value or a weapon number.
TEST(Value, TextForms) {
  Brain brain;
  const std::int32_t health = brain.AddVariable(ValueType::Float, "Health");
  struct Case {
    Value value;
    const char* text;
  } cases[] = {
      {Value(1.5f), "1.5"},
      {Value(2.0f), "2"},
      {Value(1.5f, 2.0f), "[1.5, 2]"},
      {Value(Vector3(0, 1, 0)), "[0, 1, 0]"},
      {Value(true), "True"},
      {Value(false), "False"},
      {Value(static_cast<GameObject*>(nullptr)), "Object"},
      {Value("hello"), "hello"},
      {Value::Enum(ValueType::RelativeDirection, 7), "ForwardLeft"},
      {Value::Enum(ValueType::Speed, 1), "Run"},
      {Value::Enum(ValueType::Facing, 1), "Front"},
      {Value::Enum(ValueType::Team, 2), "Enemy"},
      {Value::Enum(ValueType::Weapon, 1), "Unknown"},
      {Value(), "Unknown"},
      {Value::Builtin(BuiltinValue::SelfPosition), "SelfPosition"},
      {Value::Variable(ValueType::Float, health), "Health"},
      {Value::Variable(ValueType::Float, 999), "None"},
      {Value::Builtin(22), "None"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.GetText(&brain), c.text) << c.text;
}

}  // namespace
}  // namespace redoubt::ai
