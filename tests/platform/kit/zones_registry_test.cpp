// Zones: one registry per kind, lookup by object and by point, the box sizes and the zone's own
// setup (trigger on the Zones layer), and the view-distance zones at a point.

#include "platform/kit/zones.h"

#include <gtest/gtest.h>

#include "platform/engine/engine_fixture.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/layers.h"

namespace redoubt::kit {
namespace {

class ZoneTest : public redoubt::testing::EngineTest {
 protected:
  // A zone of kind T over a box of `size` (local metres) at `position`, scaled and turned.
  template <class T>
  T* MakeZone(const char* name, Vector3 position, Vector3 size, Vector3 scale = Vector3::one(), float yaw = 0) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(position);
    go->transform()->SetEulerAngles({0, yaw, 0});
    go->transform()->SetLocalScale(scale);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->RefreshShape();
    return go->AddComponent<T>();
  }
};

TEST_F(ZoneTest, EachKindHasItsOwnRegistry) {
  GrassZone* g1 = MakeZone<GrassZone>("Grass1", {0, 0, 0}, {4, 2, 4});
  DarkZone* d = MakeZone<DarkZone>("Dark", {10, 0, 0}, {4, 2, 4});
  GrassZone* g2 = MakeZone<GrassZone>("Grass2", {20, 0, 0}, {4, 2, 4});
  SearchZone* s = MakeZone<SearchZone>("Search", {30, 0, 0}, {4, 2, 4});

  EXPECT_EQ(GrassZone::Count(), 2);
  EXPECT_EQ(GrassZone::Get(0), g1);
  EXPECT_EQ(GrassZone::Get(1), g2);
  EXPECT_EQ(GrassZone::Get(2), nullptr);
  EXPECT_EQ(GrassZone::Get(-1), nullptr);
  EXPECT_EQ(DarkZone::Count(), 1);
  EXPECT_EQ(DarkZone::Get(0), d);
  EXPECT_EQ(SearchZone::Get(0), s);
  EXPECT_EQ(LightZone::Count(), 0);
  EXPECT_EQ(DangerZone::Count(), 0);
  EXPECT_EQ(FleeZone::Count(), 0);

  // By object: only the kind asked for.
  EXPECT_EQ(GrassZone::Get(g2->gameObject()), g2);
  EXPECT_EQ(DarkZone::Get(g2->gameObject()), nullptr);
  EXPECT_EQ(DarkZone::Get(d->gameObject()), d);
  EXPECT_EQ(GrassZone::Get(static_cast<const GameObject*>(nullptr)), nullptr);

  // A disabled zone leaves its registry and its object map; enabling again joins once, at the end.
  g1->SetEnabled(false);
  EXPECT_EQ(GrassZone::Count(), 1);
  EXPECT_EQ(GrassZone::Get(g1->gameObject()), nullptr);
  g1->SetEnabled(true);
  g1->SetEnabled(true);
  ASSERT_EQ(GrassZone::Count(), 2);
  EXPECT_EQ(GrassZone::Get(1), g1);

  // Destroyed objects leave; a world reset empties every registry.
  Object::DestroyImmediate(g2->gameObject());
  EXPECT_EQ(GrassZone::Count(), 1);
  World::Reset();
  EXPECT_EQ(GrassZone::Count(), 0);
  EXPECT_EQ(DarkZone::Count(), 0);
  EXPECT_EQ(SearchZone::Count(), 0);
}

TEST_F(ZoneTest, RegisteredByNameForScenes) {
  const char* names[] = {"GrassZone", "LightZone", "DarkZone", "DangerZone", "FleeZone", "SearchZone"};
  ZoneKind kinds[] = {ZoneKind::Grass, ZoneKind::Light, ZoneKind::Dark, ZoneKind::Danger, ZoneKind::Flee, ZoneKind::Search};
  for (int i = 0; i < 6; ++i) {
    GameObject* go = GameObject::Create(names[i]);
    go->AddComponent<BoxCollider>();
    auto* zone = dynamic_cast<Zone*>(go->AddComponent(names[i]));
    ASSERT_NE(zone, nullptr) << names[i];
    EXPECT_EQ(zone->Kind(), kinds[i]) << names[i];
    EXPECT_EQ(Zone::OfObject(kinds[i], go), zone) << names[i];
  }
}

TEST_F(ZoneTest, SizesBottomAndTheColliderItMadeATriggerOnTheZonesLayer) {
  DarkZone* z = MakeZone<DarkZone>("Dark", {5, 1, 0}, {4, 2, 6}, {2, 1.5f, 0.5f});
  ASSERT_NE(z->Collider(), nullptr);
  EXPECT_EQ(z->Collider(), z->GetComponent<BoxCollider>());
  EXPECT_TRUE(z->Collider()->isTrigger);
  EXPECT_EQ(z->gameObject()->layer(), LayerIndex::Zones);
  EXPECT_FLOAT_EQ(z->Width(), 8.0f);
  EXPECT_FLOAT_EQ(z->Height(), 3.0f);
  EXPECT_FLOAT_EQ(z->Depth(), 3.0f);
  EXPECT_NEAR(z->Bottom(), -0.5f, 1e-4f);  // centre 1 minus half of 3

  // A collider added after the zone is found on first use.
  GameObject* late = GameObject::Create("Late");
  auto* zone = late->AddComponent<FleeZone>();
  EXPECT_EQ(zone->Collider(), nullptr);
  EXPECT_FLOAT_EQ(zone->Width(), 0.0f);
  EXPECT_FALSE(zone->Contains(late->transform()->position()));
  auto* box = late->AddComponent<BoxCollider>();
  box->size = {2, 2, 2};
  box->RefreshShape();
  EXPECT_EQ(zone->Collider(), box);
  EXPECT_FLOAT_EQ(zone->Width(), 2.0f);
  EXPECT_TRUE(zone->Collider()->isTrigger);
}

TEST_F(ZoneTest, ContainsFollowsTheTurnedScaledBoxAndFindsTheZoneAtAPoint) {
  // 4 wide and 2 deep, scaled twice along its width, turned 90 degrees: it spans 8 along world z
  // and 2 along world x.
  LightZone* z = MakeZone<LightZone>("Light", {0, 1, 0}, {4, 2, 2}, {2, 1, 1}, 90);
  struct Case {
    Vector3 point;
    bool inside;
  } cases[] = {
      {{0, 1, 0}, true},      {{0, 1, 3.9f}, true},  {{0, 1, 4.1f}, false}, {{0.9f, 1, 0}, true},
      {{1.1f, 1, 0}, false},  {{0, 0, 0}, true},     {{0, -0.1f, 0}, false}, {{0, 2, -4}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(z->Contains(c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
    EXPECT_EQ(LightZone::At(c.point), c.inside ? z : nullptr);
  }
  EXPECT_EQ(DarkZone::At({0, 1, 0}), nullptr) << "only the kind asked for";
}

TEST_F(ZoneTest, MessagesForTheKindsCharactersAreToldAbout) {
  EXPECT_STREQ(MakeZone<GrassZone>("G", {}, {1, 1, 1})->EnterMessage(), "OnEnterGrass");
  EXPECT_STREQ(MakeZone<LightZone>("L", {}, {1, 1, 1})->LeaveMessage(), "OnLeaveLight");
  DarkZone* d = MakeZone<DarkZone>("D", {}, {1, 1, 1});
  EXPECT_STREQ(d->EnterMessage(), "OnEnterDarkness");
  EXPECT_STREQ(d->LeaveMessage(), "OnLeaveDarkness");
  EXPECT_EQ(MakeZone<DangerZone>("X", {}, {1, 1, 1})->EnterMessage(), nullptr);
  EXPECT_EQ(MakeZone<SearchZone>("S", {}, {1, 1, 1})->LeaveMessage(), nullptr);
}

TEST_F(ZoneTest, ViewZonesAtAPointFeedTheViewDistanceRule) {
  MakeZone<DarkZone>("Dark", {0, 0, 0}, {10, 4, 10});
  MakeZone<LightZone>("Lamp", {4, 0, 0}, {2, 4, 2});
  MakeZone<GrassZone>("Grass", {-4, 0, 0}, {2, 4, 2});
  struct Case {
    const char* name;
    Vector3 point;
    bool countGrass;
    float expected;  // view distance of 16, not alerted
  } cases[] = {
      {"open ground", {20, 0, 0}, true, 16},
      {"darkness", {0, 0, 0}, true, 8},
      {"darkness under a lamp", {4, 0, 0}, true, 16},
      {"grass in the dark, counted", {-4, 0, 0}, true, 16 * 0.5f * 0.4f},
      {"grass in the dark, standing", {-4, 0, 0}, false, 8},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ViewDistance(16, false, ViewZonesAt(c.point, c.countGrass)), c.expected, 1e-4f) << c.name;
}

}  // namespace
}  // namespace redoubt::kit
