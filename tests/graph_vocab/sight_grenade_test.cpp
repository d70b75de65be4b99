// Sight, rays and grenades: the expressions that ask the static world and the live grenades.

#include <gtest/gtest.h>

#include "platform/kit/grenade.h"
#include "platform/kit/sight.h"
#include "vocab_fixture.h"

namespace redoubt::ai {
namespace {

using testing::ActorDouble;
using testing::VocabTest;

// A wall across the world at z = 5, facing -z.
class Wall final : public kit::StaticWorld {
 public:
  bool Linecast(Vector3 from, Vector3 to, const GameObject*, kit::ObstacleHit& hit) const override {
    // A positive product means both ends lie on the same side of the wall. An end exactly on it
    // gives 0 and still counts as a hit. The second test covers a line that runs within the wall,
    // where the division below would be by zero.
    if ((from.z - 5) * (to.z - 5) > 0 || from.z == to.z) return false;
    // The share of the way at which the line meets the wall: from z = 0 to z = 10 it is 5 / 10 =
    // 0.5, so the hit is at z = 5. The test above keeps it between 0 and 1.
    const float t = (5 - from.z) / (to.z - from.z);
    hit.point = from + (to - from) * t;
    // The normal points back to the side the line came from.
    hit.normal = {0, 0, from.z < 5 ? -1.0f : 1.0f};
    hit.distance = (hit.point - from).magnitude();
    return true;
  }
};

class SightAndRays : public VocabTest {
 protected:
  void SetUp() override {
    VocabTest::SetUp();
    state_.SetStaticWorld(&wall_);
  }
  // Hides the fixture's own method for the tests of this class and installs the wall again after
  // each expression is made, so that the evaluation that follows is sure to see it.
  std::int32_t Expression(const char* cls, std::initializer_list<testing::FieldValue> fields) {
    const std::int32_t id = VocabTest::Expression(cls, fields);
    state_.SetStaticWorld(&wall_);
    return id;
  }
  Wall wall_;
};

TEST_F(SightAndRays, RaysStopAtTheWallAndSightSeesUpToIt) {
  const Value before(Vector3(0, 1, 3)), behind(Vector3(0, 1, 10));
  // In the row for the 200 degree field, half the angle is 100 degrees to each side. The target at
  // x = 3, z = -0.3 is about 96 degrees off straight ahead and still inside, while the one at z =
  // -3 is at 180.
  struct Case {
    const char* cls;
    std::initializer_list<testing::FieldValue> fields;
    bool result;
  } cases[] = {
      {"IsRaycastObstructed", {{"Origin", Value(Vector3(0, 1, 0))}, {"Target", behind}}, true},
      {"IsRaycastNotObstructed", {{"Origin", Value(Vector3(0, 1, 0))}, {"Target", behind}}, false},
      {"IsRaycastObstructed", {{"Origin", Value(Vector3(0, 1, 0))}, {"Target", before}}, false},
      {"IsPositionVisible", {{"Target", before}}, true},
      {"IsPositionVisible", {{"Target", behind}}, false},
      {"IsPositionObstructed", {{"Target", behind}}, true},
      {"IsPositionVisible", {{"Target", Value(Vector3(3, 1, -0.3f))}}, true},  // 200 degrees: a little behind the side
      {"IsPositionVisible", {{"Target", Value(Vector3(0, 1, -3))}}, false},   // but not straight behind
      {"IsObjectVisible", {}, false},                                       // none is never visible
      {"IsObjectObstructed", {}, false},                                    // nor obstructed
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(Expression(c.cls, c.fields)).Bool(), c.result) << c.cls;

  ActorDouble near("Near", {1, 0, 3}), far("Far", {1, 0, 9});
  EXPECT_TRUE(Eval(Expression("IsObjectVisible", {{"Target", Value(near.object)}})).Bool());
  EXPECT_TRUE(Eval(Expression("IsObjectObstructed", {{"Target", Value(far.object)}})).Bool());
  // Near stands about 3.2 m from the origin with nothing in between, so this time the view
  // distance alone hides it.
  state_.ViewDistance = 2;  // out of range now
  EXPECT_FALSE(Eval(Expression("IsObjectVisible", {{"Target", Value(near.object)}})).Bool());

  // Raycast gives the point where the ray ends: the hit on the wall or, when no hit counts, the
  // target itself. Below, the wall at 5 m is nearer than the MinDistance of 6, so the answer is z
  // = 10.
  EXPECT_EQ(Eval(Expression("Raycast", {{"Origin", Value(Vector3(0, 1, 0))}, {"Target", behind}})).Vector,
            Vector3(0, 1, 5));
  // A hit within MinDistance of the origin does not count.
  EXPECT_EQ(Eval(Expression("Raycast", {{"Origin", Value(Vector3(0, 1, 0))}, {"Target", behind}, {"MinDistance", Value(6.0f)}})).Vector,
            Vector3(0, 1, 10));
}

class Grenades : public VocabTest {};

TEST_F(Grenades, LiveGrenadesAreFoundWithinTheirRadiusAndYours) {
  GameObject* object = GameObject::Create("Grenade");
  object->transform()->SetPosition({2, 0, 0});
  kit::Grenade* grenade = object->AddComponent<kit::Grenade>();
  // The grenade is already in range here, so the false answer is due only to its not being
  // activated.
  EXPECT_FALSE(Eval(Expression("AnyGrenadesAt", {})).Bool());  // not live yet
  ASSERT_TRUE(grenade->Activate(Vector3(), nullptr));
  EXPECT_TRUE(Eval(Expression("AnyGrenadesAt", {})).Bool());  // 2 m inside its 5 m
  EXPECT_FALSE(Eval(Expression("AnyGrenadesAt", {{"Position", Value(Vector3(7, 0, 0))}})).Bool());  // 5 m: not inside
  const Value& found = Eval(Expression("FindGrenades", {}));
  ASSERT_EQ(found.Count(), 1);
  EXPECT_EQ((*found.Array)[0].GetObject(), object);
  // The character is still inside the grenade's own 5 m, but 2 m is more than the 1 m searched.
  // Both radii have to hold; the default search radius of 3 did reach it.
  EXPECT_EQ(Eval(Expression("FindGrenades", {{"Radius", Value(1.0f)}})).Count(), 0);
}

}  // namespace
}  // namespace redoubt::ai
