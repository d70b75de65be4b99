// Values for one character: references, built-ins, positions, directions and facings.

#include <gtest/gtest.h>

#include "graph_ai/state.h"
#include "graph_fixture.h"
#include "platform/engine/engine_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/kit/gun.h"
#include "platform/kit/melee.h"

namespace redoubt::ai {
namespace {

using testing::FakeActor;
using testing::Make;

// Checks what a State reads for one character standing at (1, 0, 1). The fixture joins a one-layer
// brain, a fake actor and the state; each test then adds variables, expressions, weapons or a
// target and reads them back through the state. Lookups that find nothing are expected to give an
// Unknown value, a zero vector or false rather than fail. Vectors that come out of a calculation
// are compared by component within 1e-5, since rounding can make them miss exact equality.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// The state is handed pointers to the brain and the actor, so it is declared last: members are
// destroyed in reverse order and both outlive it.
class StateValues : public redoubt::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    brain_.AddLayer("Main");
    self_ = std::make_unique<FakeActor>("Self", Vector3(1, 0, 1), 1);
    state_.Setup(&brain_, self_.get());
  }
  Brain brain_;
  std::unique_ptr<FakeActor> self_;
  State state_;
};

TEST_F(StateValues, ReferencesReadContentsThenDefaultsThenNothing) {
  const auto var = brain_.AddVariable(ValueType::Float, "x");
  // This is the variable's default. It is read while the state holds no content of its own, hidden
  // by the 8 stored below, and read again once RemoveValue drops that 8.
  brain_.GetVariable(var)->Value = Value(3.0f);
  const Value ref = Value::Variable(ValueType::Float, var);
  EXPECT_EQ(state_.Dereference(ref).Float(), 3);
  state_.SetValue(var, Value(8.0f));
  EXPECT_EQ(state_.Dereference(ref).Float(), 8);
  testing::Step({&state_});  // the variable came after the set-up: its content moves to its slot
  EXPECT_EQ(state_.Dereference(ref).Float(), 8);
  state_.RemoveValue(var);
  EXPECT_EQ(state_.Dereference(ref).Float(), 3);
  // An id that belongs to no variable or expression gives an Unknown value. So do id 0 and the
  // built-in numbers 0 and 22.
  const Value& nothing = state_.Evaluate(12345);
  EXPECT_EQ(nothing.Type, ValueType::Unknown);
  EXPECT_EQ(state_.Evaluate(0).Type, ValueType::Unknown);
  EXPECT_EQ(state_.GetBuiltin(0).Type, ValueType::Unknown);
  EXPECT_EQ(state_.GetBuiltin(22).Type, ValueType::Unknown);
  // An expression's result is followed when it is itself a reference.
  auto c = Make<testing::TConst>("TConst");
  c->Value = ref;
  const auto expr = brain_.AddExpression(0, 0, c);
  // Two hops: the expression gives the reference, and the reference gives the default 3, because
  // the stored 8 was removed above.
  EXPECT_EQ(state_.Evaluate(expr).Float(), 3);
}

TEST_F(StateValues, ACycleOfExpressionsBuiltInCodeReadsNothingInsteadOfOverflowing) {
  auto a = Make<testing::TConst>("TConst");
  auto b = Make<testing::TConst>("TConst");
  const auto ia = brain_.AddExpression(0, 0, a);
  const auto ib = brain_.AddExpression(0, 0, b);
  // The operands are set only after both expressions have ids, since each must name the other.
  // Following a leads to b and back to a, so evaluation has to notice the loop and end with
  // Unknown.
  a->Value = Value::Variable(ValueType::Float, ib);
  b->Value = Value::Variable(ValueType::Float, ia);
  EXPECT_EQ(state_.Evaluate(ia).Type, ValueType::Unknown);
  auto sum = Make<testing::TSum>("TSum");
  const auto is = brain_.AddExpression(0, 0, sum);
  // The sum is its own first operand. Its text writes the inner occurrence as None, which gives
  // "None + 1" in place of endless nesting.
  sum->Values = {Value::Variable(ValueType::Float, is), Value(1.0f)};
  EXPECT_NE(brain_.GetText(is).find("None + 1"), std::string::npos) << "its text ends too";
}

TEST_F(StateValues, BuiltinsOfTheCharacter) {
  EXPECT_EQ(state_.GetBuiltin(1).GetObject(), self_->object);
  EXPECT_EQ(state_.GetBuiltin(2).Vector, Vector3(1, 0, 1));
  EXPECT_EQ(state_.GetBuiltin(4).Float(), 40);
  EXPECT_EQ(state_.GetBuiltin(5).Float(), 200);
  EXPECT_TRUE(state_.GetBuiltin(11).Bool());
  EXPECT_FALSE(state_.GetBuiltin(10).Bool());
  EXPECT_TRUE(state_.GetBuiltin(19).Bool());
  EXPECT_FALSE(state_.GetBuiltin(21).Bool());
  EXPECT_FALSE(state_.GetBuiltin(15).Bool());
  // No gun: fist, no bullets.
  EXPECT_EQ(state_.GetBuiltin(16).Type, ValueType::Weapon);
  EXPECT_EQ(state_.GetBuiltin(16).Weapon(), 4);
  EXPECT_EQ(state_.GetBuiltin(17).Float(), 0);
  // A melee-only weapon still reads Fist, and counts as melee.
  GameObject* knife = GameObject::Create("Knife");
  self_->weapon.RightMelee = knife->AddComponent<kit::BaseMelee>();
  EXPECT_EQ(state_.GetBuiltin(16).Weapon(), 4);
  EXPECT_TRUE(state_.GetBuiltin(20).Bool());
  GameObject* rifle = GameObject::Create("Rifle");
  kit::Gun* gun = rifle->AddComponent<kit::Gun>();
  gun->Type = kit::WeaponType::Sniper;
  // Loaded and total counts differ, so reading one in place of the other would show: built-in 17
  // gives the total 25 and built-in 18 the loaded 5.
  gun->LoadedBulletCount = 5;
  gun->TotalBulletCount = 25;
  // The knife is still in the right hand, yet the weapon kind now comes from the gun.
  self_->weapon.Gun = gun;
  EXPECT_EQ(state_.GetBuiltin(16).Weapon(), 3);
  EXPECT_EQ(state_.GetBuiltin(17).Float(), 25);
  EXPECT_EQ(state_.GetBuiltin(18).Float(), 5);
  self_->alive = false;
  EXPECT_FALSE(state_.GetBuiltin(19).Bool());
}

TEST_F(StateValues, AimTargetWithoutATarget) {
  // With no target object the remembered position is used, raised by 1.5 and moved 4 along +z:
  // (10, 0, 0) becomes (10, 1.5, 4).
  state_.TargetPosition = {10, 0, 0};
  ExpectNear(state_.GetBuiltin(8).Vector, Vector3(10, 1.5f, 4), "unseen, not near cover: 4 m ahead added");
  // The flag removes only the 4 m step; the height of 1.5 stays.
  state_.WasTargetLastSeenNearCover = true;
  ExpectNear(state_.GetBuiltin(8).Vector, Vector3(10, 1.5f, 0), "last seen near cover");
}

TEST_F(StateValues, AimTargetAtAnActorUsesItsTop) {
  FakeActor enemy("Enemy", {0, 0, 10}, 2);
  state_.Target = enemy.object;
  state_.TargetPosition = {0, 0, 10};
  state_.IsTargetVisible = true;
  // The actor's top is 1.8, so the aim height is 0.9, not the 1.5 used without a target.
  ExpectNear(state_.GetBuiltin(8).Vector, Vector3(0, 0.5f * 1.8f, 10), "no gun: half the top");
}

TEST_F(StateValues, PositionsAndDirections) {
  GameObject* marker = GameObject::Create("Marker");
  // The marker shares the character's x, so the offset is (0, 0, 4) and its direction is exactly
  // (0, 0, 1).
  marker->transform()->SetPosition({1, 0, 5});
  EXPECT_EQ(state_.GetPosition(Value(marker)), Vector3(1, 0, 5));
  EXPECT_EQ(state_.GetPosition(Value(static_cast<GameObject*>(nullptr))), Vector3(1, 0, 1)) << "none: own position";
  EXPECT_EQ(state_.GetPosition(Value(Vector3(4, 5, 6))), Vector3(4, 5, 6));
  ExpectNear(state_.GetDirection(Value(marker)), {0, 0, 1}, "toward the object");
  // The offset has no length here, so the result must be zero rather than a division by zero.
  ExpectNear(state_.GetDirection(Value(self_->object)), {}, "toward itself: zero");

  // Each component of a unit diagonal is about 0.7071. The directions turn clockwise from +z in
  // steps of 45 degrees, and 9, which is outside them, reads as straight ahead.
  const float h = std::sqrt(0.5f);
  struct Case {
    int direction;
    Vector3 expected;
  } cases[] = {{0, {0, 0, 1}},   {1, {h, 0, h}},  {2, {1, 0, 0}},  {3, {h, 0, -h}}, {4, {0, 0, -1}},
               {5, {-h, 0, -h}}, {6, {-1, 0, 0}}, {7, {-h, 0, h}}, {9, {0, 0, 1}}};
  for (const Case& c : cases)
    ExpectNear(state_.GetDirection(Value::Enum(ValueType::RelativeDirection, c.direction)), c.expected, "eight-way");

  Vector3 d;
  // GetDirection turns the same 9 into straight ahead, but GetFacing refuses it and leaves the
  // output zero.
  EXPECT_FALSE(state_.GetFacing(Value::Enum(ValueType::RelativeDirection, 9), {0, 0, 1}, d));
  EXPECT_EQ(d, Vector3{});
  EXPECT_TRUE(state_.GetFacing(Value::Enum(ValueType::RelativeDirection, 2), {1, 0, 0}, d));
  ExpectNear(d, {0, 0, -1}, "right of +x");
  struct FacingCase {
    int facing;
    bool gives;
    // The last row runs while d still holds (0, 0, 1) from the row before, so its expected zero
    // shows that a refused facing clears the output.
    Vector3 expected;
  } facings[] = {{0, false, {}},        {1, true, {1, 0, 0}}, {2, true, {-1, 0, 0}},
                 {3, true, {0, 0, -1}}, {4, true, {0, 0, 1}}, {5, false, {}}};
  for (const FacingCase& c : facings) {
    EXPECT_EQ(state_.GetFacing(Value::Enum(ValueType::Facing, c.facing), {1, 0, 0}, d), c.gives) << c.facing;
    ExpectNear(d, c.expected, "facing");
  }
  EXPECT_TRUE(state_.GetFacing(Value(Vector3(1, 0, 1)), {1, 0, 0}, d));
  EXPECT_EQ(d, Vector3{}) << "a point on the character: zero direction, still true";
  EXPECT_FALSE(state_.GetFacing(Value(2.0f), {1, 0, 0}, d));
}

TEST_F(StateValues, ScratchStoresGrowOnlyWhenTooShort) {
  ValueArray& first = state_.GetArray(5, 8);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->size(), 8u);
  // Only the address is kept, to show that a shorter request returns the same store. Asking for 9
  // exceeds the 8 elements and needs a longer one, and a negative length counts as zero.
  const auto* same = first.get();
  EXPECT_EQ(state_.GetArray(5, 4).get(), same);
  EXPECT_EQ(state_.GetArray(5, 9)->size(), 9u);
  EXPECT_EQ(state_.GetArray(6, -3)->size(), 0u);
}

}  // namespace
}  // namespace redoubt::ai
