// The kit's per-frame queries allocate nothing once warm.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "box_world.h"
#include "counting_allocator.h"
#include "platform/kit.h"


namespace redoubt::kit {
namespace {

// Stands 200 actors on a 20 by 10 grid, every third one dead, and repeats two registry searches, a
// grenade prediction and a cover test for 100 frames between two readings of the allocation
// counter. The registry receives pointers into the vector, so the vector gets its full size first
// and does not grow afterwards.
struct Dot final : KitActor {
  Vector3 p;
  bool alive = true;
  Vector3 ActorPosition() const override { return p; }
  std::int32_t ActorSide() const override { return 0; }
  bool IsActorAlive() const override { return alive; }
  GameObject* ActorObject() const override { return nullptr; }
};

TEST(KitAllocation, QueriesAndPredictionsAllocateNothing) {
  std::vector<Dot> dots(200);
  ActorRegistry registry;
  for (int i = 0; i < 200; ++i) {
    dots[i].p = {static_cast<float>(i % 20), 0, static_cast<float>(i / 20)};
    dots[i].alive = i % 3 != 0;
    registry.Register(&dots[i]);
  }
  testing::BoxWorld floor;
  floor.AddFloor(0);
  CoverShape wall = CoverShape::FromBox({10, 1, 0}, {4, 2, 1}, Quaternion::Euler(0, 30, 0));
  std::array<Vector3, 128> path;

  // Taken after the set-up, whose containers may allocate, and before the first query, so even
  // that one has to stay free.
  long long before = redoubt::bench::Allocations();
  size_t found = 0;
  for (int frame = 0; frame < 100; ++frame) {
    found += registry.FindWithDead({10, 0, 5}, 30, &dots[0]).size();
    found += registry.FindAlive({5, 0, 5}, 4).size();
    found += static_cast<size_t>(PredictGrenadePath({0, 1.5f, 0}, {8, 0, 3}, 20, 0.05f, {}, path, &floor));
    found += wall.IsInFront(wall.ClosestPointTo({frame * 0.1f, 0, -3}, 0.3f, 0), 0) ? 1 : 0;
  }
  EXPECT_EQ(redoubt::bench::Allocations() - before, 0);
  EXPECT_GT(found, 0u);
}

}  // namespace
}  // namespace redoubt::kit
