// The soldier's shipped graph: every node names a class the catalogue has and every trigger leads
// somewhere; and, over stand-in characters on open ground, the decisions it makes: a seen enemy is
// fired at (no cover to take here), a vanished one is hunted, and the hunt ends back in Idle.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "action_fixture.h"
#include "graph_ai/brain_asset.h"
#include "platform/kit/box_world.h"
#include "platform/kit/gun.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;
using testing::ActorDouble;

std::shared_ptr<Brain> LoadShipped() {
  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  EXPECT_NE(source, nullptr) << "run through ctest";
  const std::filesystem::path file = std::filesystem::path(source ? source : ".") / "content/brains/soldier.json";
  std::string text, error;
  EXPECT_TRUE(Content::ReadFile(file.string(), text, &error)) << error;
  std::vector<std::string> errors, warnings;
  auto brain = Brains::Parse("soldier", text, file.string(), &errors, &warnings);
  EXPECT_TRUE(brain) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(warnings.empty()) << warnings.at(0);
  return brain;
}

TEST(SoldierGraph, EveryNodeNamesACatalogueClassAndEveryTriggerLeadsSomewhere) {
  auto brain = LoadShipped();
  ASSERT_TRUE(brain);
  int actions = 0;
  for (const auto& [id, node] : brain->Actions) {
    if (node.IsSuperAction()) {
      EXPECT_GT(brain->GetNodeTrigger(node.Entry.Init)->Target, 0) << node.Name << " starts nowhere";
      continue;
    }
    ++actions;
    EXPECT_EQ(node.Name, node.Action()->ClassName());
    EXPECT_NE(NodeClasses::Find(node.Name), nullptr) << node.Name;
  }
  EXPECT_GE(actions, 10);
  for (const auto& [id, trigger] : brain->NodeTriggers) {
    if (trigger.Target > 0) {
      EXPECT_NE(brain->GetAction(trigger.Target), nullptr) << trigger.Name;
    }
    if (trigger.Type == NodeTriggerType::Expression) {
      EXPECT_NE(brain->GetExpression(trigger.Expression.ID), nullptr) << trigger.Name;
    }
  }
}

// The soldier at the origin looks along +z with a loaded rifle; the enemy starts out of view.
class SoldierDecisions : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    brain_ = LoadShipped();
    ASSERT_TRUE(brain_);
    world_.AddFloor(0);
    state_.SetStaticWorld(&world_);
    gun_ = GameObject::Create("Rifle")->AddComponent<kit::Gun>();
    self_->weapon.Gun = gun_;
    self_->equipped = true;
    enemy_ = std::make_unique<ActorDouble>("Player", Vector3{0, 0, 60}, 2);  // out of view
    state_.Setup(brain_.get(), self_.get());
  }
  void TearDown() override {
    enemy_.reset();
    ActionTest::TearDown();
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      Clock& c = Time::clock();
      c.deltaTime = c.unscaledDeltaTime = kDt;
      c.time += kDt;
      c.unscaledTime += kDt;
      ++c.frameCount;
      state_.Update();
    }
  }
  /// The name of the situation (top-level super action) the soldier is in.
  std::string Situation() const {
    const std::int32_t top = brain_->GetRootActionId(state_.GetCurrentNode(0));
    const ActionNode* node = brain_->GetAction(top);
    return node ? node->Name : "";
  }
  std::string Node() const {
    const ActionNode* node = brain_->GetAction(state_.GetCurrentNode(0));
    return node ? node->Name : "";
  }

  std::shared_ptr<Brain> brain_;
  kit::testing::BoxWorld world_;
  kit::Gun* gun_ = nullptr;
  std::unique_ptr<ActorDouble> enemy_;
};

TEST_F(SoldierDecisions, ASeenEnemyIsFiredAtThenHuntedWhenHeVanishes) {
  Run(0.5f);
  EXPECT_EQ(Situation(), "Idle");
  EXPECT_EQ(Node(), "Turn") << "no patrol: it stands guard";
  enemy_->SetPosition({0, 0, 12});
  Run(1.5f);
  EXPECT_EQ(state_.Target.get(), enemy_->object);
  EXPECT_EQ(Situation(), "Engage");
  EXPECT_EQ(Node(), "BurstFire") << "no cover around: it fires in the open";
  EXPECT_GT(self_->calls.fire, 0);

  // He steps behind a wall, far from any cover: after 1.5 s out of sight he is hunted.
  world_.Add({0, 1.5f, 8}, {3, 1.5f, 0.2f});
  Run(1.0f);
  EXPECT_EQ(Situation(), "Engage");
  Run(1.5f);
  EXPECT_NE(Situation(), "Engage");
  // Without a search memory the search is over at once: back to Idle.
  EXPECT_EQ(Situation(), "Idle");
}

}  // namespace
}  // namespace redoubt::ai
