// ImpactsPoolManager: filling one entry per frame, the ring per slot, empty slots, spawning.

#include <gtest/gtest.h>

#include "enemy/impacts_pool_manager.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt {
namespace {

// Checks how the effect pool is filled over several frames and how it hands its objects out. Make
// builds the registry before the first frame, and the tests then step frames to let the filler
// work. Requests to a filled slot go round a fixed ring of objects, while a slot that is empty,
// unfilled or out of range gives null. The kit's effect call draws on the same manager, so both
// share one position in the ring.
class PoolTest : public testing::EngineTest {
 protected:
  // A manager with `sizes.size()` slots; slot i holds sizes[i] copies of a template (none for 0).
  ImpactsPoolManager* Make(std::initializer_list<int> sizes) {
    GameObject* go = GameObject::Create("Pools");
    go->transform()->SetPosition(Vector3(0, -50, 0));
    auto* pools = go->AddComponent<ImpactsPoolManager>();
    int i = 0;
    for (int size : sizes) {
      // A size of 0 still adds an entry, without a prefab, so slot numbers keep matching positions
      // in the list.
      ImpactsPoolManager::MultiDimensionalPool entry;
      if (size > 0) {
        std::string name = "Effect" + std::to_string(i);
        entry.prefab = Ref<GameObject>(Templates::LoadFromText(
            name, R"({"name": ")" + name + R"(", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]})"));
      }
      entry.poolSize = size;
      pools->objRegistry.push_back(entry);
      ++i;
    }
    return pools;
  }
};

TEST_F(PoolTest, FillsOneEntryPerFrameParkedAndInactive) {
  ImpactsPoolManager* pools = Make({2, 3, 1});
  // Both lookups work before any frame has run, so callers can reach the manager while it is still
  // empty.
  EXPECT_EQ(ImpactsPoolManager::instance.get(), pools);
  EXPECT_EQ(kit::CurrentEffectPool(), pools);
  Frames(1);  // Start: the filler waits a frame
  EXPECT_TRUE(pools->objRegistry[0].pooledObjs.empty());
  Frames(1);
  EXPECT_EQ(pools->objRegistry[0].pooledObjs.size(), 2u);
  EXPECT_TRUE(pools->objRegistry[1].pooledObjs.empty());
  Frames(1);
  EXPECT_EQ(pools->objRegistry[1].pooledObjs.size(), 3u);
  EXPECT_TRUE(pools->objRegistry[2].pooledObjs.empty());
  // One frame fills the last entry; the other leaves room for the filler to finish and report it.
  Frames(2);
  EXPECT_TRUE(pools->isFilled());
  for (auto& entry : pools->objRegistry)
    for (auto& obj : entry.pooledObjs) {
      EXPECT_FALSE(obj->activeSelf());
      EXPECT_EQ(obj->transform()->parent(), pools->transform());
      EXPECT_EQ(obj->transform()->position(), Vector3(0, -50, 0));
    }
}

TEST_F(PoolTest, RingHandsOutTheOldestEvenWhenActive) {
  ImpactsPoolManager* pools = Make({0, 2});
  Frames(5);
  GameObject* a = pools->GetPrefab(1);
  GameObject* b = pools->GetPrefab(1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_FALSE(a->activeSelf()) << "GetPrefab leaves activation to the caller";
  a->SetActive(true);
  // With two objects the third request wraps to index 0. The ring does not look for an idle
  // object, so an effect still showing is taken over rather than a new one made.
  EXPECT_EQ(pools->GetPrefab(1), a) << "the third request is the first object again, still active";
}

TEST_F(PoolTest, EmptySlotsHandOutNothing) {
  ImpactsPoolManager* pools = Make({0, 2});
  // No frame has run yet, so the slot has a template but no objects.
  EXPECT_EQ(pools->GetPrefab(1), nullptr) << "not filled yet";
  Frames(5);
  EXPECT_EQ(pools->GetPrefab(0), nullptr) << "no template";
  EXPECT_EQ(pools->GetPrefab(-1), nullptr);
  EXPECT_EQ(pools->GetPrefab(7), nullptr) << "outside the registry";
  EXPECT_EQ(pools->SpawnPooledObj(7, Vector3(), Quaternion::identity()), nullptr);
}

TEST_F(PoolTest, SpawnActivatesPlacesAndPlays) {
  // A single copy forces the kit's call at the end to reuse the object spawned first.
  ImpactsPoolManager* pools = Make({1});
  Frames(5);
  Quaternion turn = Quaternion::Euler(Vector3(0, 90, 0));
  GameObject* fx = pools->SpawnPooledObj(0, Vector3(3, 1, 2), turn);
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_EQ(fx->transform()->position(), Vector3(3, 1, 2));
  // The template turns playOnAwake off, so activation alone would not start the particles; the
  // spawn call has to play them.
  EXPECT_TRUE(fx->GetComponent<ParticleSystem>()->isPlaying());
  kit::SpawnEffect(0, Vector3(1, 1, 1), Quaternion::identity());
  EXPECT_EQ(fx->transform()->position(), Vector3(1, 1, 1)) << "the kit's effects use the same ring";
}

}  // namespace
}  // namespace redoubt
