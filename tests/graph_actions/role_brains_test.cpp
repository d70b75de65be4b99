// The sniper's and the rusher's shipped graphs: they load without a problem, and over stand-in
// characters on open ground they engage as their roles say — the sniper fires from afar and backs
// off from an enemy who comes too close, the rusher breaks to a side, stands off in front of him
// and strikes when he is within reach.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "action_fixture.h"
#include "graph_ai/brain_asset.h"
#include "platform/engine/trace.h"
#include "platform/kit/box_world.h"
#include "platform/kit/gun.h"
#include "platform/kit/melee.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;
using testing::ActorDouble;

std::shared_ptr<Brain> LoadShipped(const std::string& name) {
  const char* source = std::getenv("REDOUBT_SOURCE_DIR");
  EXPECT_NE(source, nullptr) << "run through ctest";
  const std::filesystem::path file =
      std::filesystem::path(source ? source : ".") / ("content/brains/" + name + ".json");
  std::string text, error;
  EXPECT_TRUE(Content::ReadFile(file.string(), text, &error)) << error;
  std::vector<std::string> errors, warnings;
  auto brain = Brains::Parse(name, text, file.string(), &errors, &warnings);
  EXPECT_TRUE(brain) << (errors.empty() ? "" : errors[0]);
  EXPECT_TRUE(warnings.empty()) << warnings.at(0);
  return brain;
}

class RoleDecisions : public ActionTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void Load(const std::string& name) {
    brain_ = LoadShipped(name);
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
  std::string Situation() const {
    const ActionNode* node = brain_->GetAction(brain_->GetRootActionId(state_.GetCurrentNode(0)));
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

TEST_P(RoleDecisions, EveryNodeNamesACatalogueClassAndEveryTriggerLeadsSomewhere) {
  auto brain = LoadShipped(GetParam());
  ASSERT_TRUE(brain);
  for (const auto& [id, trigger] : brain->NodeTriggers) {
    if (trigger.Target > 0) {
      EXPECT_NE(brain->GetAction(trigger.Target), nullptr) << trigger.Name;
    }
  }
  for (const auto& [id, node] : brain->Actions) {
    if (node.IsSuperAction()) {
      EXPECT_GT(brain->GetNodeTrigger(node.Entry.Init)->Target, 0) << node.Name << " starts nowhere";
      continue;
    }
    EXPECT_NE(NodeClasses::Find(node.Name), nullptr) << node.Name;
    if (node.HasLimitedTime) {
      const std::int32_t to = brain->GetNodeTrigger(node.TimeOutTrigger)->Target;
      EXPECT_TRUE(to > 0 || to == ExitID || to == FailID) << node.Name << " times out to nowhere";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Roles, RoleDecisions, ::testing::Values("sniper", "rusher"));

using SniperDecisions = RoleDecisions;

TEST_F(SniperDecisions, FiresFromAfarAndBacksOffFromAnEnemyWhoComesClose) {
  Load("sniper");
  Run(0.5f);
  EXPECT_EQ(Situation(), "Idle");
  enemy_->SetPosition({0, 0, 20});
  Run(3.5f);
  EXPECT_EQ(Situation(), "Engage");
  EXPECT_GT(self_->calls.fire, 0) << "no cover around: it fires from where it stands";
  EXPECT_GT(self_->calls.moveTarget.z, -1.0f) << "at 20 m it has no reason to back away";
  // Having fired from the open it moves on, as it does from a cover: one that stayed where it fired
  // from was never found behind a cover the player could not see past.
  std::string transitions;
  Trace::SetObserver([](std::string_view line, void* user) { *static_cast<std::string*>(user) += line; }, &transitions);
  Run(6.0f);
  Trace::SetObserver(nullptr, nullptr);
  EXPECT_NE(transitions.find(R"("from":"BurstFire#)"), std::string::npos) << "it fired again";
  EXPECT_NE(transitions.find(R"("to":"MoveToRandomAgainst#)"), std::string::npos) << "and moved on after";

  // He comes within 6 m: the next look for a far cover fails and the sniper backs away.
  enemy_->SetPosition({0, 0, 6});
  const int movesBefore = self_->calls.movement;
  Run(2.0f);
  EXPECT_EQ(Node(), "MaintainDistance");
  EXPECT_GT(self_->calls.movement, movesBefore);
  EXPECT_LT(self_->calls.lastMovement.Direction.z, 0.0f) << "it backs away from the enemy, not toward him";
}

using RusherDecisions = RoleDecisions;

TEST_F(RusherDecisions, BreaksToASideStandsOffInFrontAndStrikesWithinReach) {
  Load("rusher");
  self_->weapon.RightMelee = GameObject::Create("RifleButt")->AddComponent<kit::BaseMelee>();
  Run(0.5f);
  enemy_->SetPosition({0, 0, 12});
  Run(3.5f);
  EXPECT_EQ(Situation(), "Engage");
  EXPECT_TRUE(Node() == "MaintainDistance" || Node() == "BurstFire") << Node() << ": after its break to a side it goes in";
  EXPECT_GT(self_->calls.moveTarget.z, 6.0f) << "toward the enemy";
  EXPECT_FLOAT_EQ(self_->calls.moveSpeed, 2.0f) << "at a sprint from afar";

  // 4 m short of him it stands and fires: it does not go round his cover into his flank.
  self_->SetPosition({0, 0, 8});
  const int movesBefore = self_->calls.moveTo + self_->calls.movement;
  const int shotsBefore = self_->calls.fire;
  Run(3.0f);
  EXPECT_EQ(self_->calls.moveTo + self_->calls.movement, movesBefore) << "within 3.5 to 6 m it holds its place";
  EXPECT_GT(self_->calls.fire, shotsBefore);

  // He comes within reach: the rifle's butt.
  self_->SetPosition({0, 0, 10.5f});
  const int strikesBefore = self_->calls.melee;
  Run(0.5f);
  EXPECT_EQ(Node(), "Hit");
  EXPECT_GT(self_->calls.melee, strikesBefore);
  EXPECT_EQ(Situation(), "Engage");
}

}  // namespace
}  // namespace redoubt::ai
