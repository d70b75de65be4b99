// Cover geometry as tables, and the cover component: its box from the transform, users, neighbours.

#include "platform/kit/cover.h"

#include <gtest/gtest.h>

#include "platform/engine/engine_fixture.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/geometry.h"

namespace redoubt::kit {
namespace {

// Checks cover geometry first on plain CoverShape values, then on Cover components living in a
// scene. The shape tests run tables of cases against the same two boxes, one facing +Z and one
// facing +X, so that a mix-up of axes or signs shows in one of them. The component tests build
// covers through MakeCover and check that the shape keeps up with transform and size, that users
// come and go, and that neighbours are linked on request. Vectors are compared per component to
// within 1e-4, since rotated boxes carry rounding errors, and the label names the failing case.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A wall 4 wide, 2 tall and 1 deep, centred at (10, 1, 0) on a floor at 0, facing +Z: its users
// stand on the -Z side, its user-side face is the plane z = -0.5, its ends are at x = 8 and 12.
CoverShape Wall() { return CoverShape::FromBox({10, 1, 0}, {4, 2, 1}, Quaternion::identity()); }
// The same box turned to face +X: users on the -X side, the face at x = 9.5, left end at z = 2.
CoverShape WallFacingEast() { return CoverShape::FromBox({10, 1, 0}, {4, 2, 1}, Quaternion::Euler(0, 90, 0)); }

TEST(CoverShape, OrientationSizeAndHeightClass) {
  CoverShape w = Wall();
  ExpectNear(w.forward, {0, 0, 1}, "forward");
  ExpectNear(w.right, {1, 0, 0}, "right");
  ExpectNear(w.Left(), {-1, 0, 0}, "left");
  EXPECT_FLOAT_EQ(w.Bottom(), 0.0f);
  EXPECT_FLOAT_EQ(w.Top(), 2.0f);
  EXPECT_TRUE(w.IsTall());
  // A box 1 m high is low cover. The next case has exactly the threshold height, so the comparison
  // must include equality.
  EXPECT_FALSE(CoverShape::FromBox({0, 0.5f, 0}, {2, 1, 1}, {}).IsTall());
  EXPECT_TRUE(CoverShape::FromBox({0, 0.75f, 0}, {2, kTallCoverHeight, 1}, {}).IsTall()) << "the threshold is tall";

  CoverShape e = WallFacingEast();
  // A yaw of 90 degrees turns +Z into +X and the right-hand side from +X into -Z, which puts the
  // left end of this wall at positive z.
  ExpectNear(e.forward, {1, 0, 0}, "east forward");
  ExpectNear(e.right, {0, 0, -1}, "east right");
  EXPECT_NEAR(e.Angle(), 90.0f, 1e-4f);
  // A tilted box keeps only its heading; one tipped onto its back keeps world forward.
  ExpectNear(CoverShape::FromBox({}, {1, 1, 1}, Quaternion::Euler(30, 90, 0)).forward, {1, 0, 0}, "tilted");
  // Pitched by -90 degrees, the box's forward points straight up and has no horizontal part to
  // normalise, hence the fixed fallback direction.
  ExpectNear(CoverShape::FromBox({}, {1, 1, 1}, Quaternion::Euler(-90, 0, 0)).forward, {0, 0, 1}, "upright");
}

TEST(CoverShape, CornersAtAHeightAboveTheBottomAndAnOffsetAlongTheCover) {
  struct Case {
    CoverShape shape;
    bool left;
    // Height is measured up from the cover's bottom. A positive offset moves the corner outward
    // past its own end, a negative one inward, so its sign has opposite effects on x at the two
    // ends of the wall.
    float height, offset;
    Vector3 expected;
  } cases[] = {
      {Wall(), true, 0, 0, {8, 0, -0.5f}},
      {Wall(), false, 0, 0, {12, 0, -0.5f}},
      {Wall(), true, 0, -0.3f, {8.3f, 0, -0.5f}},     // inward
      {Wall(), false, 0, -0.3f, {11.7f, 0, -0.5f}},
      {Wall(), true, 1.5f, 0.5f, {7.5f, 1.5f, -0.5f}}, // outward, raised above the bottom
      {WallFacingEast(), true, 0, 0, {9.5f, 0, 2}},
      {WallFacingEast(), false, 0, -0.3f, {9.5f, 0, -1.7f}},
  };
  for (const Case& c : cases) {
    // For example, the left corner with height 1.5 and offset 0.5 is x = 8 - 0.5 = 7.5 and y = 0 +
    // 1.5, on the user face at z = -0.5.
    Vector3 p = c.left ? c.shape.LeftCorner(c.height, c.offset) : c.shape.RightCorner(c.height, c.offset);
    ExpectNear(p, c.expected, c.left ? "left corner" : "right corner");
  }
}

TEST(CoverShape, ClosestPointOnTheUserFaceWithSideAndFrontRadii) {
  struct Case {
    const char* name;
    Vector3 position;
    // The side radius shortens the usable face at both ends; the front radius pushes the result
    // off the face toward the users. With 0.3 and 0.1 the right limit is 12 - 0.3 = 11.7 and z is
    // -0.5 - 0.1 = -0.6.
    float side, front;
    Vector3 expected;
  } cases[] = {
      {"straight in front", {10.5f, 1.7f, -6}, 0, 0, {10.5f, 0, -0.5f}},
      {"front radius moves it toward the users", {10.5f, 0, -6}, 0, 0.3f, {10.5f, 0, -0.8f}},
      {"beyond the right end, clamped", {20, 0, -3}, 0, 0, {12, 0, -0.5f}},
      {"side radius keeps it off the end", {20, 0, -3}, 0.3f, 0.1f, {11.7f, 0, -0.6f}},
      {"beyond the left end", {0, 0, -3}, 0.1f, 0, {8.1f, 0, -0.5f}},
      {"from behind the cover it is still the user face", {9, 0, 5}, 0, 0, {9, 0, -0.5f}},
      {"radius wider than the cover gives the middle", {20, 0, -3}, 5, 0, {10, 0, -0.5f}},
  };
  // The result lies at the cover's bottom whatever the height of the query, as the first case
  // shows with y = 1.7 giving 0. A side radius of 5 exceeds the half width of 2, so the limits
  // would cross and the middle at x = 10 is used.
  for (const Case& c : cases) ExpectNear(Wall().ClosestPointTo(c.position, c.side, c.front), c.expected, c.name);
  ExpectNear(WallFacingEast().ClosestPointTo({0, 0, 1}, 0, 0.5f), {9, 0, 1}, "east wall");
  // A clamp built from comparisons can quietly turn NaN into one of the ends, which would look
  // like a valid spot; the bad value has to stay visible.
  Vector3 n = Wall().ClosestPointTo({std::nanf(""), 0, 0}, 0, 0);
  EXPECT_TRUE(std::isnan(n.x)) << "NaN in, NaN out: the cover evaluation rejects such spots";
}

TEST(CoverShape, InFrontMeansOnTheUserSideWithinTheEndsPlusTheMargin) {
  struct Case {
    const char* name;
    Vector3 point;
    float margin;
    bool inFront;
  } cases[] = {
      {"user side, middle", {10, 0, -3}, 0, true},
      {"far on the user side", {11, 5, -40}, 0, true},
      {"on the user face", {10, 0, -0.5f}, 0, true},
      {"threat side", {10, 0, 3}, 0, false},
      {"just past the middle plane", {10, 0, 0.01f}, 0, false},
      {"at the end", {12, 0, -1}, 0, true},
      {"past the end", {12.2f, 0, -1}, 0, false},
      {"past the end within the margin", {12.2f, 0, -1}, 0.3f, true},
      {"negative margin narrows it", {11.9f, 0, -1}, -0.2f, false},
      {"left side past the end", {7.5f, 0, -1}, 0.4f, false},
  };
  // The dividing plane runs through the box's middle at z = 0, not along the user face. Distance
  // and height don't matter, and the margin moves both ends: 12 + 0.3 admits x = 12.2, while 12 -
  // 0.2 rejects 11.9.
  for (const Case& c : cases) EXPECT_EQ(Wall().IsInFront(c.point, c.margin), c.inFront) << c.name;
  // For this wall the ends lie along z, from -2 to 2, so z = 1.5 is within them and x alone
  // decides the side.
  EXPECT_TRUE(WallFacingEast().IsInFront({5, 0, 1.5f}, 0));
  EXPECT_FALSE(WallFacingEast().IsInFront({15, 0, 1.5f}, 0));
}

TEST(CoverShape, LeftAndRightOfTheForwardAngle) {
  // The east-facing wall looks along 90 degrees: its left is north (0), its right south (180).
  struct Case {
    float angle, margin;
    bool left, right;
  } cases[] = {
      {0, 0, true, false},      {45, 0, true, false},    {180, 0, false, true},   {135, 0, false, true},
      {90, 5, false, false},   {80, 5, true, false},    {84, 10, false, false},
      {-90, 0, false, true},    {-89, 0, true, false},   // straight behind is the seam: 180 counts as right
      {360 + 45, 0, true, false},  // any range of angles
  };
  // What counts is the angle relative to the cover's 90 degrees, wrapped to half a turn either
  // way. At 80 it is 10 to the left, beyond a margin of 5; at 84 it is only 6, inside a margin of
  // 10, so neither side holds.
  for (const Case& c : cases) {
    EXPECT_EQ(WallFacingEast().IsLeft(c.angle, c.margin), c.left) << c.angle << " margin " << c.margin;
    EXPECT_EQ(WallFacingEast().IsRight(c.angle, c.margin), c.right) << c.angle << " margin " << c.margin;
  }
  // Straight ahead with no margin is both (the wall facing +Z looks along exactly 0).
  CoverShape w = Wall();
  EXPECT_TRUE(w.IsLeft(0, 0));
  EXPECT_TRUE(w.IsRight(0, 0));
  // The game's use at a tall cover: an enemy seen to the left from the left corner.
  Vector3 corner = w.LeftCorner(0, 0);
  // From the corner at (8, 0, -0.5) the first enemy lies 6 to the left and 10.5 ahead, about -30
  // degrees; the second lies 12 to the right, about 49 degrees.
  EXPECT_TRUE(w.IsLeft(HorizontalAngle(Vector3(2, 0, 10) - corner), 0));
  EXPECT_TRUE(w.IsRight(HorizontalAngle(Vector3(20, 0, 10) - corner), 0));
}

TEST(CoverShape, AdjacencyOfCoversThatContinueEachOther) {
  CoverShape w = Wall();
  struct Case {
    const char* name;
    CoverShape other;
    bool adjacent;
  } cases[] = {
      {"end to end", CoverShape::FromBox({14.2f, 1, 0}, {4, 2, 1}, {}), true},
      {"a gap too wide", CoverShape::FromBox({14.6f, 1, 0}, {4, 2, 1}, {}), false},
      {"low continuation", CoverShape::FromBox({13.5f, 0.5f, 0}, {3, 1, 1}, {}), true},
      {"turned 45 degrees", CoverShape::FromBox({12.8f, 1, 0.9f}, {3, 2, 1}, Quaternion::Euler(0, -45, 0)), true},
      {"facing the other way", CoverShape::FromBox({10.2f, 1, -1}, {4, 2, 1}, Quaternion::Euler(0, 180, 0)), false},
      {"on a floor above", CoverShape::FromBox({14.2f, 4, 0}, {4, 2, 1}, {}), false},
      {"on the left, not the right", CoverShape::FromBox({5.8f, 1, 0}, {4, 2, 1}, {}), false},
  };
  // Nearness of the end corners decides first: a gap of 0.2 links, 0.6 doesn't. The 45-degree
  // cover's left user corner falls about 0.1 from the wall's right one. The opposite-facing cover
  // also has a corner only 0.2 away, so it is its direction that rules it out.
  for (const Case& c : cases) EXPECT_EQ(w.IsAdjacentOnRight(c.other), c.adjacent) << c.name;
}

// The component ------------------------------------------------------------------------------------

struct User final : KitActor {
  // The user tests depend only on the actor's address, so these answers are mere placeholders to
  // satisfy the interface.
  Vector3 ActorPosition() const override { return {}; }
  std::int32_t ActorSide() const override { return 0; }
  bool IsActorAlive() const override { return true; }
  GameObject* ActorObject() const override { return nullptr; }
};

class CoverComponent : public redoubt::testing::EngineTest {
 protected:
  Cover* MakeCover(const char* name, Vector3 position, float yaw, Vector3 size = {4, 2, 1}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles({0, yaw, 0});
    auto* c = go->AddComponent<Cover>();
    c->Size = size;
    // Raising the centre by half the height puts the bottom of the box at the object's own
    // position, so a cover placed at y = 0 stands on the floor.
    c->Center = {0, size.y * 0.5f, 0};
    return c;
  }
};

TEST_F(CoverComponent, TheBoxFollowsTheTransformAndItsScale) {
  Cover* c = MakeCover("Wall", {10, 0, 0}, 90);
  c->transform()->SetLocalScale({2, 1, 1});
  CoverShape s = c->Shape();
  ExpectNear(s.center, {10, 1, 0}, "centre");
  EXPECT_FLOAT_EQ(s.width, 8.0f);
  ExpectNear(c->Forward(), {1, 0, 0}, "forward");
  // The scale doubles the width to 8, so the left end moves to z = 4; the depth is unscaled and
  // the face stays at x = 9.5.
  ExpectNear(c->LeftCorner(0, 0), {9.5f, 0, 4}, "left corner of the scaled box");
  c->transform()->SetPosition({10, 3, 0});
  EXPECT_FLOAT_EQ(c->Bottom(), 3.0f);
  // The shape is kept between changes; each of these is one.
  c->Size = {4, 4, 1};
  EXPECT_FLOAT_EQ(c->Shape().width, 8.0f);
  // The centre remains 1 above the object at y = 3, so the box is centred at 4 and half its new
  // height of 4 brings the bottom to 2.
  EXPECT_FLOAT_EQ(c->Bottom(), 2.0f) << "a taller box about the same centre";
  GameObject* holder = GameObject::Create("Holder");
  c->transform()->SetParent(holder->transform(), true);
  // Parenting kept the world pose, so only this move lifts the cover. Its own local position
  // doesn't change, and a kept shape that watched only that would go stale.
  holder->transform()->SetPosition({0, 1, 0});
  EXPECT_FLOAT_EQ(c->Bottom(), 3.0f) << "a parent's move";
}

TEST_F(CoverComponent, UsersRegisterMoveAndLeave) {
  Cover* c = MakeCover("Wall", {}, 0);
  User a, b;
  c->RegisterUser(&a, {1, 0, 0});
  c->RegisterUser(&b, {2, 0, 0});
  c->RegisterUser(&a, {3, 0, 0});  // moves, keeps its place in the list
  c->RegisterUser(nullptr, {});
  ASSERT_EQ(c->Users().size(), 2u);
  EXPECT_EQ(c->Users()[0].actor, static_cast<KitActor*>(&a));
  EXPECT_EQ(c->Users()[0].position, Vector3(3, 0, 0));
  c->UnregisterUser(&a);
  // Leaving a second time has no effect, and the other user stays registered.
  c->UnregisterUser(&a);
  EXPECT_FALSE(c->IsUser(&a));
  EXPECT_TRUE(c->IsUser(&b));
  c->gameObject()->SetActive(false);
  EXPECT_TRUE(c->Users().empty()) << "a disabled cover forgets its users";
}

TEST_F(CoverComponent, EnabledCoversAreListedAndLinkedToTheirNeighbours) {
  Cover* a = MakeCover("A", {10, 0, 0}, 0);
  Cover* b = MakeCover("B", {14.2f, 0, 0}, 0);
  Cover* far = MakeCover("Far", {30, 0, 0}, 0);
  // This cover ends at x = 7.8, just 0.2 short of A's left end at 8, so geometry alone would make
  // A its right neighbour.
  Cover* authored = MakeCover("Authored", {5.8f, 0, 0}, 0);
  authored->RightAdjacent = far;  // scene-set neighbours are kept
  ASSERT_EQ(Cover::All().size(), 4u);
  EXPECT_EQ(Cover::Of(b->gameObject()), b);

  Cover::LinkAdjacentCovers();
  EXPECT_EQ(a->RightAdjacent.get(), b);
  EXPECT_EQ(b->LeftAdjacent.get(), a);
  // Links are filled in for each side separately: A takes this cover as its left neighbour even
  // though that cover's own right link points elsewhere.
  EXPECT_EQ(a->LeftAdjacent.get(), authored);
  EXPECT_EQ(authored->RightAdjacent.get(), far);
  EXPECT_FALSE(b->RightAdjacent);
  // A scene-set link isn't mirrored: Far stays without a left neighbour although another cover
  // names it.
  EXPECT_FALSE(far->LeftAdjacent);

  // Deactivating takes a cover off the list just as destroying it does, so the count falls from 4
  // to 3 and then to 2.
  far->gameObject()->SetActive(false);
  EXPECT_EQ(Cover::All().size(), 3u);
  Object::DestroyImmediate(b->gameObject());
  EXPECT_EQ(Cover::All().size(), 2u);
  EXPECT_FALSE(a->RightAdjacent) << "a neighbour is a weak reference";
}

TEST_F(CoverComponent, SceneSetFieldsByName) {
  Cover* c = MakeCover("Wall", {}, 0);
  // Writing through the reflected names checks that these fields are registered under the names
  // and with the value types that scene data uses; a successful write must also reach the member
  // itself.
  EXPECT_TRUE(WriteField(c, "OpenLeft", Variant(false)));
  EXPECT_TRUE(WriteField(c, "Size", Variant(Vector3(3, 1, 0.5f))));
  EXPECT_FALSE(c->OpenLeft);
  EXPECT_EQ(c->Size, Vector3(3, 1, 0.5f));
  EXPECT_FALSE(c->IsTall());
}

}  // namespace
}  // namespace redoubt::kit
