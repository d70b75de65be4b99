// The aim solver turns its aim transform toward the target by its weight, from its rest rotation;
// the aim controller drives the weight; switching them off leaves the rest pose.

#include "platform/aim_ik.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt::testing {
namespace {

class AimIKTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    enemy = GameObject::Create("Enemy");
    spine = GameObject::Create("Spine", enemy->transform())->transform();
    spine->SetLocalPosition({0, 1.5f, 0});
    target = GameObject::Create("Player")->transform();
    target->SetPosition({10, 1.5f, 0});  // straight to the right of the spine
    ik = enemy->AddComponent<AimIK>();
    ik->solver.transform = spine;
    ik->solver.target = target;
  }
  /// Yaw of the spine's forward, degrees (0 = +z, 90 = +x).
  float Yaw() const {
    Vector3 f = spine->forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }
  GameObject* enemy = nullptr;
  Transform* spine = nullptr;
  Transform* target = nullptr;
  AimIK* ik = nullptr;
};

TEST_F(AimIKTest, TurnsByTheWeightFromRestEveryFrame) {
  const struct {
    float weight;
    float yaw;
  } cases[] = {{0, 0}, {0.5f, 45}, {1, 90}, {2, 90}, {-1, 0}};
  for (auto c : cases) {
    ik->solver.IKPositionWeight = c.weight;
    Frames(3);  // the same pose every frame: aiming does not add up
    EXPECT_NEAR(Yaw(), c.yaw, 0.01f) << "weight " << c.weight;
    EXPECT_FLOAT_EQ(ik->solver.appliedWeight, Mathf::Clamp01(c.weight));
  }
  EXPECT_EQ(ik->solver.IKPosition, Vector3(10, 1.5f, 0));
}

TEST_F(AimIKTest, FollowsTheTargetAndTheAxis) {
  ik->solver.IKPositionWeight = 1;
  target->SetPosition({0, 1.5f, -10});
  Frames(1);
  EXPECT_NEAR(std::fabs(Yaw()), 180, 0.01f);
  ik->solver.axis = {1, 0, 0};  // the spine's right should point at the target
  target->SetPosition({0, 1.5f, 10});
  Frames(1);
  EXPECT_NEAR((spine->rotation() * Vector3::right() - Vector3::forward()).magnitude(), 0, 1e-4f);
  ik->solver.target = nullptr;
  Frames(1);
  EXPECT_NEAR(Yaw(), 0, 0.01f) << "no target: rest";
  EXPECT_EQ(ik->solver.appliedWeight, 0);
}

TEST_F(AimIKTest, ControllerWeightDrivesTheSolverAndDisablingRestoresRest) {
  auto* controller = enemy->AddComponent<AimController>();
  EXPECT_EQ(controller->ik.get(), ik) << "found on the same object";
  controller->weight = 0.5f;
  Frames(1);
  EXPECT_FLOAT_EQ(ik->solver.GetIKPositionWeight(), 0.5f);
  EXPECT_NEAR(Yaw(), 45, 0.01f);

  Transform* other = GameObject::Create("Decoy")->transform();
  other->SetPosition({-10, 1.5f, 0});
  controller->target = other;
  controller->weight = 1;
  Frames(1);
  EXPECT_EQ(ik->solver.target.get(), other);
  EXPECT_NEAR(Yaw(), -90, 0.01f);

  // A dying enemy switches both off: the spine goes back to rest and stays there.
  controller->SetEnabled(false);
  ik->SetEnabled(false);
  EXPECT_NEAR(Yaw(), 0, 0.01f);
  Frames(2);
  EXPECT_NEAR(Yaw(), 0, 0.01f);
}

TEST_F(AimIKTest, SolverFieldsFromAScene) {
  WriteContent("scenes/Aim.json", R"({"objects": [
    {"id": "p", "name": "Player", "position": [0, 0, 10]},
    {"name": "Enemy", "components": [
       {"type": "AimIK", "fields": {"solver": {"transform": {"ref": "s"}, "target": {"ref": "p"}, "IKPositionWeight": 0.25}}},
       {"type": "AimController", "fields": {"weight": 1}}],
     "children": [{"id": "s", "name": "Spine", "rotation": [0, 90, 0]}]}]})");
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Aim"));
  auto* solver = GameObject::Find("Enemy")->GetComponent<AimIK>();
  EXPECT_FLOAT_EQ(solver->solver.IKPositionWeight, 0.25f);
  Frames(1);
  // The rest pose faces +x; the controller's full weight turns it to the player at +z.
  Transform* s = GameObject::Find("Enemy/Spine")->transform();
  EXPECT_NEAR((s->forward() - Vector3::forward()).magnitude(), 0, 1e-4f);
}

}  // namespace
}  // namespace redoubt::testing
