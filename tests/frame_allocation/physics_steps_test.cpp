// A running Bullet world stops asking the heap for memory. Its broadphase moves the box of a
// collider that has been still for a while from one of its trees to the other when it moves again,
// and back once it has been still again, making and freeing tree nodes as it goes (characters that
// walk and stop, doors, lifts); those blocks are kept for the next time.

#include <gtest/gtest.h>

#include <vector>

#include "counting_allocator.h"
#include "platform/engine/engine_fixture.h"
#include "platform/engine/physics/physics_components.h"

#if defined(__SANITIZE_ADDRESS__)
#define REDOUBT_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define REDOUBT_UNDER_ASAN 1
#endif
#endif

namespace redoubt::testing {
namespace {

class PhysicsSteps : public EngineTest {};

TEST_F(PhysicsSteps, CollidersThatMoveAndStopAllocateNothingOnceWarm) {
#ifdef REDOUBT_UNDER_ASAN
  GTEST_SKIP() << "under AddressSanitizer Bullet's blocks go back to the heap, to keep its checks";
#endif
  GameObject* floor = GameObject::Create("Floor");
  floor->transform()->SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->size = {100, 1, 100};
  // Forty posts, one of which steps 0.5 m each frame, in turn: each moves, then stands for 39 frames.
  std::vector<Transform*> posts;
  for (int i = 0; i < 40; ++i) {
    GameObject* post = GameObject::Create("Post");
    post->transform()->SetPosition({-20.0f + (i % 8) * 5.0f, 1, -20.0f + (i / 8) * 5.0f});
    post->AddComponent<BoxCollider>()->size = {0.5f, 2, 0.5f};
    posts.push_back(post->transform());
  }
  // And a few balls bouncing about among them.
  for (int i = 0; i < 8; ++i) {
    GameObject* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({-18.0f + i * 5.0f, 4.0f + i, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.4f;
    ball->AddComponent<Rigidbody>()->SetVelocity({1.0f, 0, 2.0f});
  }
  int frame = 0;
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++frame) {
      Transform* post = posts[static_cast<size_t>(frame) % posts.size()];
      const float side = (frame / static_cast<int>(posts.size())) % 2 == 0 ? 0.5f : -0.5f;
      post->SetPosition(post->position() + Vector3(side, 0, 0));
      Frames(1);
    }
  };
  run(400);
  const long long before = bench::Allocations();
  run(1200);
  EXPECT_EQ(bench::Allocations() - before, 0);
}

}  // namespace
}  // namespace redoubt::testing
