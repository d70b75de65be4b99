// The array expressions and those that look at the character and the world: counting, membership,
// indexing, averages, actor queries, directions and distances.

#include <gtest/gtest.h>

#include "vocab_fixture.h"

namespace redoubt::ai {
namespace {

using testing::ActorDouble;
using testing::VocabTest;

// An array value of `count` over a store of `elements` (the store may be longer than the count).
Value ArrayOf(std::vector<Value> elements, int count, ValueType subType = ValueType::Float) {
  // The elements move into a shared store while the count is passed beside it, and the two may
  // disagree: ArrayOf({F1, F1}, 0) is an empty array whose store still holds two stale elements.
  // The tests lean on this to catch an expression that walks the store instead of the count.
  return Value(std::make_shared<std::vector<Value>>(std::move(elements)), count, subType);
}
const Value F0(0.0f), F1(1.0f), F2(2.0f), F5(5.0f);

class Arrays : public VocabTest {};

TEST_F(Arrays, MembershipAndIndexingReadOnlyTheMeaningfulElements) {
  const Value list = ArrayOf({F2, F5, F2, F1}, 3);  // F1 lies past the count
  // One list serves all rows. The result is read through Float() whatever its kind, so a Boolean
  // true is written as 1 and a false as 0. Since 2 stands at elements 0 and 2, the expected
  // IndexOf of 0 also fixes that the first match wins.
  struct Case {
    const char* cls;
    Value value;
    ValueType kind;
    float result;
  } cases[] = {
      {"Contains", F5, ValueType::Boolean, 1},
      {"Contains", F1, ValueType::Boolean, 0},
      {"IndexOf", F2, ValueType::Float, 0},
      {"IndexOf", F1, ValueType::Float, -1},
      {"Index", Value(-0.5f), ValueType::Float, 2},  // truncated toward zero: element 0
      {"Index", Value(1.9f), ValueType::Float, 5},
      {"Index", Value(-1.0f), ValueType::Float, 0},  // outside: the zero of the element kind
      {"Index", Value(3.0f), ValueType::Float, 0},   // past the count
  };
  for (const Case& c : cases) {
    // The field called Value means two things here: the element to look for in Contains and
    // IndexOf, and the position to read in Index.
    const Value& v = Eval(Expression(c.cls, {{"Value", c.value}, {"Array", list}}));
    EXPECT_EQ(v.Type, c.kind) << c.cls << " " << c.value.Float();
    EXPECT_EQ(v.Float(), c.result) << c.cls << " " << c.value.Float();
  }
  // In an empty array even index 0 is outside. The Vector3 element kind shows that the fallback
  // takes its kind from the array's SubType and not from a fixed Float.
  const Value& none = Eval(Expression("Index", {{"Value", F0}, {"Array", ArrayOf({}, 0, ValueType::Vector3)}}));
  EXPECT_EQ(none.Type, ValueType::Vector3);
}

TEST_F(Arrays, CountingWalksArraysAndSkipsUnknownValues) {
  const std::int32_t list = brain_.AddVariable(ValueType::Array, "List");
  const std::int32_t empty = brain_.AddVariable(ValueType::Array, "Empty");
  const std::int32_t unknown = brain_.AddVariable(ValueType::Unknown, "Nothing");
  // The arguments add up: 2 from the list, nothing from the unknown variable and nothing from the
  // empty array.
  const std::int32_t count = Expression("Count", {Ref(list), Ref(unknown), Ref(empty)});
  const std::int32_t isEmpty = Expression("IsEmpty", {Ref(empty), Ref(unknown)});
  const std::int32_t notEmpty = Expression("IsNotEmpty", {Ref(list)});
  // The expressions refer to the variables by id, so they can be built before the variables are
  // filled. The same `notEmpty` is evaluated again further down, after the list has changed.
  state_.SetValue(list, ArrayOf({F1, Value(), F2, F5}, 3));
  state_.SetValue(empty, ArrayOf({F1, F1}, 0));
  EXPECT_EQ(Eval(count).Float(), 2);  // F1 and F2; the unknown element and the stale F5 do not count
  EXPECT_TRUE(Eval(isEmpty).Bool());
  EXPECT_TRUE(Eval(notEmpty).Bool());
  state_.SetValue(list, ArrayOf({}, 0));
  EXPECT_FALSE(Eval(notEmpty).Bool());
}

TEST_F(Arrays, AveragesWalkArraysAndAveragePositionTakesExistingObjects) {
  // Array elements and plain arguments weigh the same: (1 + 3 + 5) / 3 = 3. Averaging the array
  // first would give (2 + 5) / 2 = 3.5.
  EXPECT_EQ(Eval(Expression("Average", {ArrayOf({F1, Value(3.0f)}, 2), F5})).Float(), 3);
  ActorDouble a("A", {2, 0, 0}), b("B", {4, 0, 2});
  // The null lies within the count, so it has to be skipped by the expression itself: x is (2 + 4)
  // / 2 = 3 and z is (0 + 2) / 2 = 1. Counted as a point at the origin, it would pull x down to 2.
  const Value objects = ArrayOf({Value(a.object), Value(static_cast<GameObject*>(nullptr))}, 2, ValueType::Object);
  const Value& mean = Eval(Expression("AveragePosition", {objects, Value(b.object)}));
  EXPECT_EQ(mean.Type, ValueType::Vector3);
  EXPECT_EQ(mean.Vector, Vector3(3, 0, 1));
  // With no existing object to average, the result is the character's own position. The character
  // is moved off the origin first so that this cannot be mistaken for a zero vector.
  self_->SetPosition({7, 0, 7});
  EXPECT_EQ(Eval(Expression("AveragePosition", {Value(static_cast<GameObject*>(nullptr))})).Vector, Vector3(7, 0, 7));
  // The null is dropped here as well, so three inputs give two positions and B follows A directly
  // at index 1.
  const Value& positions = Eval(Expression("GetPositions", {objects, Value(b.object)}));
  ASSERT_EQ(positions.Count(), 2);
  EXPECT_EQ((*positions.Array)[1].Vector, Vector3(4, 0, 2));
}

class World : public VocabTest {};

TEST_F(World, FindActorsKeepsQueryOrderFiltersTheTeamAndReusesItsStore) {
  ActorDouble friend1("F1", {1, 0, 0}, 1), enemy("E", {2, 0, 0}, 2), friend2("F2", {3, 0, 0}, 1);
  ActorDouble far("Far", {50, 0, 0}, 1);
  // Far, at 50 m, lies outside the default radius of 30, and the character itself is not listed
  // either, which leaves three.
  const std::int32_t all = Expression("FindActors", {});
  const std::int32_t friends = Expression("FindActors", {{"Team", Value::Enum(ValueType::Team, 1)}});
  const Value& found = Eval(all);
  ASSERT_EQ(found.Count(), 3);
  EXPECT_EQ(found.SubType, ValueType::Object);
  // The store is kept to be compared by identity after another FindActors has run in between. An
  // evaluation rewrites the store of its own expression, so code that holds on to a result sees it
  // change at the next evaluation.
  const ValueArray first = found.Array;
  const Value& mates = Eval(friends);
  ASSERT_EQ(mates.Count(), 2);
  EXPECT_EQ((*mates.Array)[0].GetObject(), friend1.object);
  EXPECT_EQ((*mates.Array)[1].GetObject(), friend2.object);
  EXPECT_EQ(Eval(all).Array, first);  // the same scratch store, written again
  EXPECT_TRUE(Eval(Expression("AnyActorsAt", {{"Position", Value(Vector3(2, 0, 0))}, {"Team", Value::Enum(ValueType::Team, 2)}})).Bool());
  // The nearest other actor stands 1 m away, so half a metre around the origin can hold at most
  // the character itself, which counts only when IncludeSelf is set, as in the next check.
  EXPECT_FALSE(Eval(Expression("AnyActorsAt", {{"Position", Value(Vector3(0, 0, 0))}, {"Radius", Value(0.5f)}})).Bool());
  EXPECT_TRUE(Eval(Expression("AnyActorsAt", {{"Radius", Value(0.5f)}, {"IncludeSelf", Value(true)}})).Bool());
}

TEST_F(World, DirectionsAndDistancesFromTheCharacter) {
  ActorDouble other("Other", {3, 0, 4});
  self_->bodyLook = {0, 0, 1};
  // Every result is compared as a vector, and a number is expected in its x: from (1, 0, 0) to (4,
  // 4, 0) is the root of 9 + 16, written {5, 0, 0}. Two edge cases are in the table: a direction
  // to the character's own place is the zero vector, and the direction value 9 falls back to the
  // look direction.
  struct Case {
    const char* cls;
    std::initializer_list<testing::FieldValue> fields;
    Vector3 result;
  } cases[] = {
      {"DirectionTo", {{"Target", Value(Vector3(0, 0, 2))}}, {0, 0, 1}},
      {"DirectionFrom", {{"Target", Value(Vector3(0, 0, 2))}}, {0, 0, -1}},
      {"DirectionTo", {{"Target", Value(Vector3(0, 0, 0))}}, {0, 0, 0}},
      {"RelativeDirection", {{"Direction", Value::Enum(ValueType::RelativeDirection, 2)}}, {1, 0, 0}},
      {"RelativeDirection", {{"Direction", Value::Enum(ValueType::RelativeDirection, 9)}}, {0, 0, 1}},
      {"Distance", {{"A", Value(Vector3(1, 0, 0))}, {"B", Value(Vector3(4, 4, 0))}}, {5, 0, 0}},
      // An object is measured at its position, not at the world origin.
      {"Distance", {{"A", Value(other.object)}, {"B", Value(Vector3(3, 0, 0))}}, {4, 0, 0}},
      {"DistanceTo", {{"Target", Value(other.object)}}, {5, 0, 0}},
      {"GetPosition", {{"Object", Value(other.object)}}, {3, 0, 4}},
      {"GetTopPosition", {{"Object", Value(other.object)}}, {3, 1.8f, 4}},
      {"GetPosition", {}, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(Expression(c.cls, c.fields)).Vector, c.result) << c.cls;

  // Both ends of the range are inside it.
  EXPECT_TRUE(Eval(Expression("IsWithinRange", {{"Position", Value(other.object)}, {"Min", F5}, {"Max", F5}})).Bool());
  // The object stands at (3, 0, 4), exactly 5 m away, so a maximum of 4.9 already leaves it out.
  EXPECT_FALSE(Eval(Expression("IsWithinRange", {{"Position", Value(other.object)}, {"Max", Value(4.9f)}})).Bool());
  EXPECT_TRUE(Eval(Expression("IsNull", {})).Bool());
  EXPECT_TRUE(Eval(Expression("IsNotNull", {{"Object", Value(other.object)}})).Bool());
  EXPECT_TRUE(Eval(Expression("IsActor", {{"Object", Value(other.object)}})).Bool());
  // The rock exists but carries no actor, so IsActor asks for more than a non-null object.
  EXPECT_FALSE(Eval(Expression("IsActor", {{"Object", Value(GameObject::Create("Rock"))}})).Bool());
}

TEST_F(World, CanEquipLooksAtTheCurrentWeaponThenTheInventory) {
  const std::int32_t rifle = Expression("CanEquip", {});
  EXPECT_FALSE(Eval(rifle).Bool());  // no gun, no inventory
  // The gun is reachable only through the inventory and is not made the current weapon, so the
  // true answer below has to come from the inventory.
  kit::Gun* gun = GameObject::Create("Rifle")->AddComponent<kit::Gun>();
  gun->Type = kit::WeaponType::Rifle;
  auto* inventory = GameObject::Create("Bag")->AddComponent<kit::CharacterInventory>();
  inventory->Weapons.push_back({});
  inventory->Weapons.back().Gun = gun;
  self_->inventory = inventory;
  EXPECT_TRUE(Eval(rifle).Bool());
  // Weapon kind 2 is in no slot. The match is on the gun's Type, and a filled inventory alone is
  // not enough.
  EXPECT_FALSE(Eval(Expression("CanEquip", {{"Weapon", Value::Enum(ValueType::Weapon, 2)}})).Bool());
  // The character must not go on pointing at an inventory that belongs to this test.
  self_->inventory = nullptr;
}

}  // namespace
}  // namespace redoubt::ai
