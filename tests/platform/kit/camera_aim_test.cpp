// The third-person camera: placement behind the shoulder, the point under the crosshair, aim
// assistance over registered enemies, and the projection to the screen.

#include <gtest/gtest.h>

#include <cmath>

#include "motor_test_scene.h"
#include "platform/kit/third_person_camera.h"

namespace redoubt::kit {
namespace {

class CameraScene : public testing::MotorScene {
 protected:
  void SetUp() override {
    MotorScene::SetUp();
    player = Character({0, 0, 0});
    GameObject* go = GameObject::Create("Camera");
    go->SetTag("MainCamera");
    camera = go->AddComponent<ThirdPersonCamera>();
    camera->Target = player;
    camera->Start();
    camera->UpdatePosition();
    Physics::SyncTransforms();
  }

  /// An enemy character at `feet` with its aim point 1.5 m up.
  GameObject* Enemy(Vector3 feet, const char* name) {
    CharacterMotor* e = Character(feet, 180, name);
    GameObject* aim = GameObject::Create(std::string(name) + " aim", e->transform());
    aim->transform()->SetLocalPosition({0, 1.5f, 0});
    camera->RegisterEnemy(e->gameObject(), aim->transform());
    return e->gameObject();
  }

  CharacterMotor* player = nullptr;
  ThirdPersonCamera* camera = nullptr;
};

TEST_F(CameraScene, SitsBehindTheShoulderAndComesInFrontOfAWall) {
  camera->Vertical = 0.0f;
  camera->UpdatePosition();
  Vector3 p = camera->transform()->position();
  EXPECT_NEAR(p.x, 0.6f, 1e-3f);
  EXPECT_NEAR(p.y, 1.6f, 1e-3f);
  EXPECT_NEAR(p.z, -3.0f, 1e-3f);
  camera->UpdatePosition();
  EXPECT_EQ(camera->transform()->position(), p) << "placing twice places once";

  Box("Behind", {0, 1, -2}, {10, 4, 0.2f});
  camera->UpdatePosition();
  EXPECT_GT(camera->transform()->position().z, -1.9f) << "pulled in front of the wall";
}

TEST_F(CameraScene, TheAimTargetIsWhatTheCrosshairRayMeets) {
  camera->Vertical = 0.0f;
  camera->UpdatePosition();
  // Nothing ahead: the far point along the view.
  Vector3 far = camera->CalculateAimTarget(false);
  EXPECT_NEAR(far.z - camera->AimOrigin().z, camera->MaxAimDistance, 1e-2f);

  // A wall ahead, and the player's own capsule never counts.
  Box("Ahead", {0, 1, 10}, {20, 4, 0.2f});
  Vector3 hit = camera->CalculateAimTarget(false);
  EXPECT_NEAR(hit.z, 9.9f, 1e-3f);

  // Locked: the crosshair angles steer the ray, the orbit stays.
  camera->IsTransformLocked = true;
  camera->HorizontalCross = 20.0f;
  camera->VerticalCross = 0.0f;
  Vector3 turned = camera->CalculateAimTarget(false);
  // From the shoulder: a ray from the camera itself would pass beside what the crosshair is on.
  Vector3 from = camera->AimOrigin();
  EXPECT_NEAR(std::atan2(turned.x - from.x, turned.z - from.z) * Mathf::Rad2Deg, 20.0f, 0.1f);

  // Recoil kicks the ray up with the motor's bloom; without bloom both agree.
  EXPECT_EQ(camera->CalculateAimTarget(true), turned);
}

TEST_F(CameraScene, AimAssistPicksTheVisibleEnemyNearestTheCrosshair) {
  camera->Vertical = 0.0f;
  camera->UpdatePosition();
  Vector3 eye = camera->transform()->position();
  // Aim points at 1.5 m; the crosshair runs level at 1.6 m along z from x = 0.6.
  GameObject* near = Enemy({0.6f + 20.0f * std::tan(3.0f * Mathf::Deg2Rad), 0, eye.z + 20}, "Near");
  GameObject* farther = Enemy({0.6f - 20.0f * std::tan(6.0f * Mathf::Deg2Rad), 0, eye.z + 20}, "Farther");
  Enemy({0.6f + 20.0f * std::tan(15.0f * Mathf::Deg2Rad), 0, eye.z + 20}, "Outside");
  GameObject* hidden = Enemy({0.6f + 10.0f * std::tan(1.0f * Mathf::Deg2Rad), 0, eye.z + 10}, "Hidden");
  Box("Shield", {0.7f, 1, eye.z + 8}, {0.3f, 3, 0.2f});  // hides only the one behind it
  Physics::SyncTransforms();

  EXPECT_EQ(camera->UpdateAimAssist(), near) << "the hidden one is nearer the crosshair but behind geometry";
  EXPECT_NEAR(camera->AimAssistPosition().y, 1.5f, 1e-3f);
  EXPECT_NEAR(camera->AimAssistPosition().x, near->transform()->position().x, 1e-3f);

  camera->UnregisterEnemy(near);
  EXPECT_EQ(camera->AimAssistTarget(), nullptr) << "dropped at once";
  EXPECT_EQ(camera->UpdateAimAssist(), farther);

  // Destroyed enemies leave the registry; none left within the angle picks nothing.
  Object::DestroyImmediate(farther);
  EXPECT_EQ(camera->UpdateAimAssist(), nullptr);
  EXPECT_EQ(camera->Assist().Count(), 2);
  (void)hidden;
}

// Equal angles go to the enemy registered last: the order survives moves of an aim point and
// enemies leaving, and one that comes back queues behind the others.
TEST_F(CameraScene, AimAssistTiesGoToTheEnemyRegisteredLast) {
  camera->Vertical = 0.0f;
  camera->UpdatePosition();
  const Vector3 ahead{0.6f, 0, camera->transform()->position().z + 20};
  GameObject* a = Enemy(ahead, "A");
  GameObject* b = Enemy(ahead, "B");
  GameObject* c = Enemy(ahead, "C");
  Physics::SyncTransforms();
  EXPECT_EQ(camera->UpdateAimAssist(), c);
  camera->RegisterEnemy(a, a->transform()->GetChild(0));  // registered again: keeps its place
  EXPECT_EQ(camera->UpdateAimAssist(), c);
  EXPECT_EQ(camera->Assist().Count(), 3);
  camera->UnregisterEnemy(b);
  camera->UnregisterEnemy(c);
  EXPECT_FALSE(camera->Assist().IsRegistered(c));
  EXPECT_EQ(camera->Assist().Count(), 1);
  EXPECT_EQ(camera->UpdateAimAssist(), a);
  camera->RegisterEnemy(c, c->transform()->GetChild(0));
  camera->RegisterEnemy(b, b->transform()->GetChild(0));
  EXPECT_EQ(camera->UpdateAimAssist(), b);
  camera->UnregisterEnemy(b);
  EXPECT_EQ(camera->UpdateAimAssist(), c);
  EXPECT_EQ(camera->Assist().Count(), 2);
}

TEST_F(CameraScene, ProjectsWorldPointsToTheScreen) {
  camera->Vertical = 0.0f;
  camera->FieldOfView = 60.0f;
  camera->UpdatePosition();
  Vector3 eye = camera->transform()->position();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  Vector3 centre = camera->WorldToScreenPoint(eye + Vector3{0, 0, 10});
  EXPECT_NEAR(centre.x, w * 0.5f, 1e-2f);
  EXPECT_NEAR(centre.y, h * 0.5f, 1e-2f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  // The top edge of a 60-degree view.
  Vector3 top = camera->WorldToScreenPoint(eye + Vector3{0, 10.0f * std::tan(30.0f * Mathf::Deg2Rad), 10});
  EXPECT_NEAR(top.y, h, 0.05f);
  EXPECT_LT(camera->WorldToScreenPoint(eye - Vector3{0, 0, 5}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraScene, FollowingMarksTheMotorAndEasesTheViewWithItsState) {
  EXPECT_FALSE(player->IsFiringFromCamera());
  camera->Ease(kDt);
  EXPECT_TRUE(player->IsFiringFromCamera());

  // Unarmed: no reticle. Armed and ready: it fades in; while zooming the view narrows.
  EXPECT_LT(camera->CrosshairAlpha(), 1.0f);
  player->EquipDuration = 0.0f;
  player->Weapon.Gun = MakeGun();
  player->InputEquip();
  player->Step(kDt);
  for (int i = 0; i < 60; ++i) {
    player->InputZoom();
    player->Step(kDt);
    camera->Ease(kDt);
  }
  EXPECT_FLOAT_EQ(camera->CrosshairAlpha(), 1.0f);
  EXPECT_NEAR(camera->FieldOfView, camera->ZoomFieldOfView, 0.1f);

  camera->Shake(2.0f);
  camera->Ease(0.1f);
  EXPECT_NEAR(camera->ShakeOffset(), 2.0f - camera->ShakeDecay * 0.1f, 1e-4f);
  EXPECT_EQ(ThirdPersonCamera::Current(), camera);
}

}  // namespace
}  // namespace redoubt::kit
