// The test scene of the content folder: its pools fill with the shipped templates (effects of the
// enemy side, projectiles of this one), and a drum shot
// dead blasts the enemy dummy beside it through the scene's own event binding.

#include <gtest/gtest.h>

#include <cstdlib>

#include "enemy/character_health.h"
#include "enemy/impacts_pool_manager.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt {
namespace {

class HealthSceneTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* source = std::getenv("REDOUBT_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    Content::SetRoot(std::string(source) + "/content");
  }
};

TEST_F(HealthSceneTest, PoolsFillAndADrumBlastsItsNeighbour) {
  LogCapture log;
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Health_Pools"));
  Frames(20);
  for (auto& line : log.lines())
    EXPECT_NE(line.level, LogLevel::Error) << "the scene and its templates load cleanly: " << line.text;
  ImpactsPoolManager* pools = ImpactsPoolManager::instance.get();
  ASSERT_NE(pools, nullptr);
  ASSERT_TRUE(pools->isFilled());
  for (int slot : {1, 6, 7, 8, 10, 11, 12, 13, 14, 15})
    EXPECT_NE(pools->GetPrefab(slot), nullptr) << "slot " << slot;

  GameObject* drum = GameObject::Find("Drum");
  GameObject* dummy = GameObject::Find("Enemy_Dummy");
  ASSERT_TRUE(drum && dummy);
  ASSERT_TRUE(CallMethod(drum->GetComponent<Character_Health>(), "DealDamage", Variant(50.0f)));
  EXPECT_EQ(drum->GetComponent<Character_Health>()->Health, 0);
  EXPECT_EQ(dummy->GetComponent<Character_Health>()->Health, 70) << "two of its colliders inside, its health hurt once";
}

}  // namespace
}  // namespace redoubt
