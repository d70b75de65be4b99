// The target dummy on the test range: a scene wave of two dummies that the player's rifle shoots.
//
// How a dummy is put together (content/templates/Target_Dummy.json): one box collider on the root
// takes the shots. Its hit zone hands the gun's damage to the kit health on the root, which the
// world-space bar above the dummy follows; the gun's hit message then reaches the dummy's Enemy,
// which deals the same damage to the game's health on a child of its own (a child, so that the
// zone does not find it and deal the damage a second time) and, at 0, reports the death to the
// level and tilts the torso over.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "enemy/character_health.h"
#include "platform/engine/engine_fixture.h"
#include "platform/engine/io/ui_graphics.h"
#include "platform/kit.h"
#include "session/enemy.h"
#include "session/game_manager.h"
#include "session/healtbar_tut.h"
#include "session/level_manager.h"

namespace redoubt::testing {
namespace {

class TargetDummy : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    const char* source = std::getenv("REDOUBT_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    Content::SetRoot(std::string(source) + "/content");
  }

  // The range with its level started and both dummies released.
  void LoadRange() {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Target_Dummy"));
    for (auto& line : log_.lines()) ASSERT_NE(line.level, LogLevel::Error) << line.text;
    RunFor(0.5f);
    level = GameObject::Find("Dummy_Level")->GetComponent<LevelManager>();
    gun = GameObject::Find("Player/Rifle")->GetComponent<kit::Gun>();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(gun, nullptr);
  }
  struct Parts {
    GameObject* root = nullptr;
    Enemy* enemy = nullptr;
    Character_Health* health = nullptr;
    kit::CharacterHealth* kitHealth = nullptr;
    GameObject* bar = nullptr;
    Image* fill = nullptr;
    Transform* torso = nullptr;
  };
  static Parts Of(GameObject* root) {
    Parts p;
    p.root = root;
    if (!root) return p;
    p.enemy = root->GetComponent<Enemy>();
    p.kitHealth = root->GetComponent<kit::CharacterHealth>();
    p.health = root->transform()->Find("Health")->gameObject()->GetComponent<Character_Health>();
    p.bar = root->transform()->Find("HealthBar")->gameObject();
    p.fill = p.bar->transform()->Find("Fill")->gameObject()->GetComponent<Image>();
    p.torso = root->transform()->Find("Torso");
    return p;
  }
  static Parts Dummy(const char* name) { return Of(GameObject::Find(name)); }

  // One rifle shot (25) at the dummy's chest, then a quarter of a second.
  void Shoot(const Parts& dummy) {
    const Vector3 chest = dummy.root->transform()->position() + Vector3(0, 1.3f, 0);
    ASSERT_TRUE(gun->Fire(chest));
    RunFor(0.25f);
  }
  static void RunFor(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

  LogCapture log_;
  LevelManager* level = nullptr;
  kit::Gun* gun = nullptr;
};

TEST_F(TargetDummy, EachHitLowersTheBarAndTheHitEqualToWhatIsLeftKillsIt) {
  LoadRange();
  Parts left = Dummy("Dummy_Left");
  ASSERT_NE(left.enemy, nullptr);
  ASSERT_NE(left.health, nullptr);
  ASSERT_EQ(left.enemy->levelManager.get(), level) << "registered by the wave";
  EXPECT_EQ(level->aliveEnemyCount, 2);
  EXPECT_FLOAT_EQ(left.fill->fillAmount, 1.0f);

  float lastFill = left.fill->fillAmount;
  for (int health : {75, 50, 25}) {
    Shoot(left);
    EXPECT_EQ(left.health->Health, health);
    EXPECT_FLOAT_EQ(left.kitHealth->Health, static_cast<float>(health)) << "the bar's health keeps in step";
    EXPECT_FLOAT_EQ(left.bar->GetComponent<HealtbarTut>()->targetFill, health / 100.0f);
    EXPECT_LT(left.fill->fillAmount, lastFill) << "the fill drops with each hit";
    EXPECT_NEAR(left.fill->fillAmount, health / 100.0f, 0.03f) << "and has nearly caught up a quarter second on";
    lastFill = left.fill->fillAmount;
    EXPECT_TRUE(left.enemy->IsAlive);
    EXPECT_EQ(level->aliveEnemyCount, 2);
  }

  Shoot(left);   // 25 on 25 left
  RunFor(0.1f);  // the tilt takes 0.3 s
  EXPECT_EQ(left.health->Health, 0);
  EXPECT_FALSE(left.enemy->IsAlive);
  EXPECT_EQ(level->aliveEnemyCount, 1);
  EXPECT_FALSE(left.bar->activeSelf()) << "the bar goes with the dummy";
  EXPECT_NEAR(left.torso->localEulerAngles().x, 360.0f - 85.0f, 0.5f) << "tilted to -85 degrees in 0.3 s";
  EXPECT_NEAR(left.torso->localEulerAngles().y, 0.0f, 0.5f);
  EXPECT_NEAR(left.torso->localEulerAngles().z, 0.0f, 0.5f);
  EXPECT_TRUE(left.root->GetComponent<Rigidbody>()->isKinematic);

  // More shots at the dead dummy are reported to nobody.
  Shoot(left);
  Shoot(left);
  EXPECT_EQ(level->aliveEnemyCount, 1);
  EXPECT_EQ(level->TotalKills, 2);
  EXPECT_FALSE(GameManager::instance->Iscomplete);
}

TEST_F(TargetDummy, TheSecondDummyKilledCompletesTheLevelTwoSecondsLater) {
  LoadRange();
  Parts left = Dummy("Dummy_Left");
  Parts right = Dummy("Dummy_Right");
  for (int i = 0; i < 4; ++i) Shoot(left);
  ASSERT_EQ(level->aliveEnemyCount, 1);
  EXPECT_EQ(right.health->Health, 100) << "the other dummy is untouched";
  for (int i = 0; i < 4; ++i) Shoot(right);
  EXPECT_EQ(level->aliveEnemyCount, 0);
  EXPECT_TRUE(GameManager::instance->isPause) << "firing held from the wave's end";
  RunFor(1.5f);
  EXPECT_FALSE(GameManager::instance->Iscomplete);
  RunFor(0.6f);
  EXPECT_TRUE(GameManager::instance->Iscomplete);
  EXPECT_TRUE(GameObject::Find("LevelCompletePanel") != nullptr) << "the win panel shows";
}

TEST_F(TargetDummy, ALiveDummyIsPushedBackByAHit) {
  LoadRange();
  Parts left = Dummy("Dummy_Left");
  const Vector3 before = left.root->transform()->position();
  Shoot(left);
  const Vector3 after = left.root->transform()->position();
  EXPECT_GT(after.z, before.z + 0.005f) << "20 along its forward, away from the shooter";
  EXPECT_NEAR(after.x, before.x, 0.01f);
  EXPECT_NEAR(after.y, before.y, 0.01f) << "standing on the floor";
}

TEST_F(TargetDummy, TheTemplateMakesAWorkingDummyOnItsOwn) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Test_Target_Dummy"));
  const GameObject* source = Templates::Get("Target_Dummy");
  ASSERT_NE(source, nullptr);
  GameObject* copy = Instantiate(source, Vector3(0, 0, 6), Quaternion::identity());
  for (auto& line : log_.lines()) ASSERT_NE(line.level, LogLevel::Error) << line.text;
  Frames(2);
  Parts dummy = Of(copy);
  ASSERT_NE(dummy.enemy, nullptr);
  EXPECT_EQ(dummy.enemy->health.component(), dummy.health) << "its references stay within the copy";
  EXPECT_EQ(dummy.enemy->HealthBar.get(), dummy.bar->GetComponent<HealtbarTut>());
  EXPECT_EQ(dummy.enemy->hitobj.get(), dummy.torso);
  EXPECT_TRUE(dummy.enemy->IsAlive);
  gun = GameObject::Find("Player/Rifle")->GetComponent<kit::Gun>();
  Shoot(dummy);
  EXPECT_EQ(dummy.health->Health, 75);
  EXPECT_FLOAT_EQ(dummy.kitHealth->Health, 75.0f);
  EXPECT_FLOAT_EQ(dummy.bar->GetComponent<HealtbarTut>()->targetFill, 0.75f);
  for (int i = 0; i < 3; ++i) Shoot(dummy);
  RunFor(0.1f);
  EXPECT_FALSE(dummy.enemy->IsAlive) << "dies without a level to report to";
  EXPECT_NEAR(dummy.torso->localEulerAngles().x, 275.0f, 0.5f);
}

}  // namespace
}  // namespace redoubt::testing
