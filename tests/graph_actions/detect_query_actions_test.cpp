// Detections and queries: who and what is found (team, sight, distance, fuse, blast), the nearest
// item and the mean position, the scratch array the result carries, and failure when none is found.

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/box_world.h"
#include "platform/kit/cover.h"
#include "platform/kit/grenade.h"
#include "platform/kit/layers.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;
using testing::ActorDouble;

// Runs the detection and query nodes against a small scene and checks what their results carry.
// The fixture places four actors around the character and hands the state a world with a pillar,
// so its tests just make a node, set parameters and update it. A result holds the array first,
// then the closest object, then the mean position; the single detection carries the object alone.
// Grenades and covers are created inside their own tests, complete before the update that looks
// for them.
TEST(DetectQueryDeclarations, DetectionsAndQueries) {
  const std::vector<const char*> all = {"All", "Closest", "Average Position"};
  const std::vector<const char*> array = {"Array", "Closest", "Average Position"};
  for (const testing::Declaration& d : std::vector<testing::Declaration>{
           {"DetectActors", "Detect", "Found", "None", "MAFC", false, all},
           {"DetectSingleActor", "Detect", "Found", "None", "MAFC", false, {"Object"}},
           {"DetectGrenades", "Detect", "Found", "None", "MAFC", false, all},
           {"QueryActors", "Query", "Found", "None", "MAFC", false, array},
           {"QueryCovers", "Query", "Found", "None", "MAFC", false, array},
       })
    testing::ExpectDeclared(d);
}

// The character at the origin looks along +z. Two enemies stand in sight, one behind a wall, a
// friend in front.
class DetectQueryActions : public ActionTest {
 protected:
  // The base goes first, as the state that receives the world belongs to it. Distances from the
  // origin are 5 m for Near, about 10.4 for Far, 7.1 for Hidden and 3.2 for Friend; the expected
  // names and mean below depend on them.
  void SetUp() override {
    ActionTest::SetUp();
    world_.AddFloor(0);
    world_.Add({2.5f, 1.5f, 2.5f}, {0.5f, 1.5f, 0.5f});  // a pillar between the character and (5, 0, 5)
    state_.SetStaticWorld(&world_);
    near_ = std::make_unique<ActorDouble>("Near", Vector3{0, 0, 5}, 2);
    far_ = std::make_unique<ActorDouble>("Far", Vector3{3, 0, 10}, 2);
    hidden_ = std::make_unique<ActorDouble>("Hidden", Vector3{5, 0, 5}, 2);
    friend_ = std::make_unique<ActorDouble>("Friend", Vector3{-1, 0, 3}, 1);
  }
  // Releases the actors before the base is torn down; left to the fixture's destructor, they would
  // outlive that step.
  void TearDown() override {
    near_.reset(), far_.reset(), hidden_.reset(), friend_.reset();
    ActionTest::TearDown();
  }
  // Reads up to Count() and not to the end of the array, since the store behind it can be larger:
  // 2 actors found in at least 8 slots below.
  static std::vector<std::string> NamesOf(const Value& array) {
    std::vector<std::string> names;
    for (int i = 0; i < array.Count(); ++i) names.push_back((*array.Array)[i].GetObject()->name());
    return names;
  }
  kit::testing::BoxWorld world_;
  std::unique_ptr<ActorDouble> near_, far_, hidden_, friend_;
};

TEST_F(DetectQueryActions, ActorsFoundByTeamSightAndDistance) {
  using Names = std::vector<std::string>;
  // Team 0 takes in both sides, yet the character itself is not among the names expected.
  const Value enemy = Value::Enum(ValueType::Team, 2), all = Value::Enum(ValueType::Team, 0),
              friendly = Value::Enum(ValueType::Team, 1);
  struct Case {
    const char* action;
    Value team;
    float distance;  // QueryActors only
    Names found;
  };
  // DetectActors misses Hidden behind the pillar, while QueryActors goes by distance without
  // sight: 8 m takes in Hidden, 5 m still takes in Near at exactly 5, and 4 m leaves nobody.
  for (const Case& c : std::vector<Case>{
           {"DetectActors", enemy, 0, {"Near", "Far"}},
           {"DetectActors", all, 0, {"Near", "Far", "Friend"}},
           {"DetectActors", friendly, 0, {"Friend"}},
           {"QueryActors", enemy, 8, {"Near", "Hidden"}},
           {"QueryActors", enemy, 5, {"Near"}},
           {"QueryActors", enemy, 4, {}},
       }) {
    SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.team.Team()));
    Make(c.action);
    Set("Team", c.team);
    if (c.distance > 0) Set("Distance", Value(c.distance));
    const AIResult r = Update();
    if (c.found.empty()) {
      EXPECT_EQ(r.Type, AIResultType::Failure);
      continue;
    }
    ASSERT_EQ(r.Type, AIResultType::Success);
    EXPECT_FALSE(r.CanHold);
    ASSERT_EQ(r.ValueCount, 3);
    EXPECT_EQ(r.Values[0].SubType, ValueType::Object);
    Names found = NamesOf(r.Values[0]);
    // Both lists are sorted, so the order in which actors are found is not part of the check.
    std::sort(found.begin(), found.end());
    Names expected = c.found;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
  }
}

TEST_F(DetectQueryActions, TheNearestAndTheMeanPositionTravelWithTheResult) {
  Make("DetectActors");
  Set("Team", Value::Enum(ValueType::Team, 2));
  const AIResult r = Update();
  ASSERT_EQ(r.Type, AIResultType::Success);
  EXPECT_EQ(r.Values[1].GetObject(), near_->object);
  EXPECT_EQ(r.Values[2].Type, ValueType::Vector3);
  // Near and Far averaged: x is (0 + 3) / 2, z is (5 + 10) / 2.
  EXPECT_EQ(r.Values[2].Vector, (Vector3{1.5f, 0, 7.5f}));
  EXPECT_GE(r.Values[0].Array->size(), 8u) << "the node's scratch store";
  // Compares pointers, not contents: the result refers to the array the state keeps for this node.
  EXPECT_EQ(state_.GetArray(node_, 1), r.Values[0].Array);

  Make("DetectSingleActor");
  Set("Team", Value::Enum(ValueType::Team, 2));
  const AIResult single = Update();
  ASSERT_EQ(single.Type, AIResultType::Success);
  ASSERT_EQ(single.ValueCount, 1);
  EXPECT_EQ(single.Values[0].GetObject(), near_->object);

  // All four actors stand at positive z, so turning round puts them behind the character. The node
  // and its team stay as set above.
  self_->forward = {0, 0, -1};
  state_.FieldOfView = 90;
  EXPECT_EQ(Update().Type, AIResultType::Failure) << "nobody in the field of view";
}

TEST_F(DetectQueryActions, GrenadesFoundByFuseAndBlast) {
  struct Throw {
    Vector3 at;
    float timer;
  };
  auto grenade = [](Throw t) {
    GameObject* go = GameObject::Create("Grenade");
    go->transform()->SetPosition(t.at);
    kit::Grenade* g = go->AddComponent<kit::Grenade>();
    // With a radius of 5 m, the grenade at 3 m can hurt the character and the one at 9 m cannot.
    g->ExplosionRadius = 5;
    g->Activate({}, nullptr);
    // Written after Activate, so the fuse the test gives is the one that stands at the update.
    g->Timer = t.timer;
    return go;
  };
  GameObject* close = grenade({{0, 0, 3}, 1.5f});
  // Nearer than the 3 m of the first, so it would be the closest if its fuse did not rule it out.
  grenade({{0, 0, 2}, 2.5f});                    // its fuse has longer than 2 s left
  GameObject* far = grenade({{0, 0, 9}, 1.0f});  // too far to hurt
  Make("DetectGrenades");
  AIResult r = Update();
  ASSERT_EQ(r.Type, AIResultType::Success);
  ASSERT_EQ(r.Values[0].Count(), 1);
  EXPECT_EQ(r.Values[1].GetObject(), close);
  // Lifts the blast test alone: the grenade at 9 m joins in, the one with 2.5 s left stays out.
  Set("OnlyThreatening", Value(false));
  r = Update();
  ASSERT_EQ(r.Values[0].Count(), 2);
  EXPECT_EQ((*r.Values[0].Array)[1].GetObject(), far);
  // The shortest fuse is 1.0 s, so none falls within 0.5 s.
  Set("TimeThreshold", Value(0.5f));
  EXPECT_EQ(Update().Type, AIResultType::Failure);
}

TEST_F(DetectQueryActions, CoversAroundTheCharacterEachOnce) {
  auto cover = [](const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(kit::LayerIndex::Cover);
    go->transform()->SetPosition(at);
    go->AddComponent<kit::Cover>();
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {2, 1, 0.5f};
    box->center = {0, 0.5f, 0};
    box->RefreshShape();
    return go;
  };
  GameObject* a = cover("A", {0, 0, 4});
  GameObject* b = cover("B", {6, 0, 0});
  cover("C", {0, 0, 25});
  // Comes after the covers are placed and before the query, so that physics works with their final
  // positions.
  Physics::SyncTransforms();
  Make("QueryCovers");
  Set("Distance", Value(10.0f));
  const AIResult r = Update();
  ASSERT_EQ(r.Type, AIResultType::Success);
  ASSERT_EQ(r.Values[0].Count(), 2);
  EXPECT_EQ(r.Values[1].GetObject(), a);
  // A and B averaged: x is (0 + 6) / 2, z is (4 + 0) / 2. C, 25 m away, is out of range.
  EXPECT_EQ(r.Values[2].Vector, (Vector3{3, 0, 2}));
  (void)b;
  Set("Distance", Value(1.0f));
  EXPECT_EQ(Update().Type, AIResultType::Failure);
}

}  // namespace
}  // namespace redoubt::ai
