#pragma once
// A small physical scene for the motor, controller and camera tests: a floor, walls, covers, kit
// characters with a capsule on the Character layer, and a component that records the messages the
// motor sends to its object.

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/engine_fixture.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/character_motor.h"
#include "platform/kit/cover.h"
#include "platform/kit/gun.h"
#include "platform/kit/layers.h"

namespace redoubt::kit::testing {

/// Records the motor's messages in order ("OnEnterCover", "OnLeaveCover", "OnDead", ...).
class MotorMessages : public Component {
 public:
  std::vector<std::string> log;
  Ref<Cover> lastCover;
  float standingHeight = 0.0f, currentHeight = 0.0f;
  void OnEnterCover(Cover* cover) {
    log.push_back("OnEnterCover");
    lastCover = cover;
  }
  void OnLeaveCover() { log.push_back("OnLeaveCover"); }
  void OnDead() { log.push_back("OnDead"); }
  void OnResurrect() { log.push_back("OnResurrect"); }
  void OnStandingHeight(float h) { standingHeight = h; }
  void OnCurrentHeight(float h) {
    currentHeight = h;
    log.push_back("OnCurrentHeight");
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (auto& m : log) n += m == name;
    return n;
  }
};

inline const TypeRegistration<MotorMessages> kMotorMessagesType =
    Reflect<MotorMessages>("MotorMessages")
        .Method("OnEnterCover", &MotorMessages::OnEnterCover)
        .Method("OnLeaveCover", &MotorMessages::OnLeaveCover)
        .Method("OnDead", &MotorMessages::OnDead)
        .Method("OnResurrect", &MotorMessages::OnResurrect)
        .Method("OnStandingHeight", &MotorMessages::OnStandingHeight)
        .Method("OnCurrentHeight", &MotorMessages::OnCurrentHeight);

class MotorScene : public redoubt::testing::EngineTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    EngineTest::SetUp();
    Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
  }

  /// A static box of `size` centred at `center` on the Geometry layer.
  GameObject* Box(const char* name, Vector3 center, Vector3 size, float yaw = 0.0f) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerIndex::Geometry);
    go->transform()->SetPosition(center);
    go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    go->AddComponent<BoxCollider>()->size = size;
    go->GetComponent<BoxCollider>()->RefreshShape();
    Physics::SyncTransforms();
    return go;
  }

  /// A cover `width` x `height` x `depth` with its bottom centre at `base`, facing `yaw` degrees
  /// (0: forward +Z, users on the -Z side).
  Cover* MakeCover(Vector3 base, float width, float height, float depth, float yaw = 0.0f) {
    GameObject* go = GameObject::Create("Cover");
    go->SetLayer(LayerIndex::Cover);
    go->transform()->SetPosition(base);
    go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    Cover* c = go->AddComponent<Cover>();
    c->Size = {width, height, depth};
    c->Center = {0, height * 0.5f, 0};
    return c;
  }

  /// A kit character standing at `feet`, facing `yaw`.
  CharacterMotor* Character(Vector3 feet, float yaw = 0.0f, const char* name = "Character") {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerIndex::Character);
    go->transform()->SetPosition(feet);
    go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    capsule->RefreshShape();
    auto* body = go->AddComponent<Rigidbody>();
    body->isKinematic = true;
    go->AddComponent<MotorMessages>();
    return go->AddComponent<CharacterMotor>();
  }

  /// A gun object (child of nothing) with a magazine.
  Gun* MakeGun(const char* name = "Gun") {
    GameObject* go = GameObject::Create(name);
    return go->AddComponent<Gun>();
  }

  /// Steps `motor` for `seconds` at 60 Hz, calling `inputs` before each step.
  template <class F>
  static void Run(CharacterMotor* motor, float seconds, F inputs) {
    int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) {
      inputs();
      motor->Step(kDt);
      Physics::SyncTransforms();
    }
  }
  static void Run(CharacterMotor* motor, float seconds) {
    Run(motor, seconds, [] {});
  }

  static MotorMessages* Messages(CharacterMotor* motor) { return motor->GetComponent<MotorMessages>(); }
};

}  // namespace redoubt::kit::testing
