// The third-person controller: held inputs and one-frame requests reach the motor once per
// explicit update, and the switch that makes it wait for that call.

#include <gtest/gtest.h>

#include "motor_test_scene.h"
#include "platform/kit/third_person_controller.h"

namespace redoubt::kit {
namespace {

using testing::MotorScene;

TEST_F(MotorScene, ControllerHandsItsRequestsToTheMotorOncePerUpdate) {
  CharacterMotor* m = Character({0, 0, 0});
  auto* c = m->gameObject()->AddComponent<ThirdPersonController>();
  c->WaitForUpdateCall = true;
  m->EquipDuration = 0.0f;
  Gun* gun = MakeGun();

  // Held movement, zoom and targets apply every update; nothing without one.
  c->Movement = {Vector3{0, 0, 1}, kRunMagnitude};
  c->ZoomInput = true;
  c->AimTarget = {0, 1.5f, 10};
  c->BodyTarget = {0, 0, 10};
  Run(m, 0.5f);
  EXPECT_NEAR(m->transform()->position().z, 0.0f, 1e-4f) << "waits for the update call";
  Run(m, 0.5f, [&] { c->ManualUpdate(); });
  EXPECT_NEAR(m->transform()->position().z, 1.5f, 0.06f);
  EXPECT_TRUE(m->IsZooming());
  EXPECT_TRUE(c->IsZooming());
  EXPECT_FALSE(c->IsScoping());
  c->ScopeInput = true;
  EXPECT_TRUE(c->IsScoping());
  c->ZoomInput = c->ScopeInput = false;
  c->Movement = {};

  // One-frame requests act in the next update only.
  c->InputEquip(WeaponDescription{gun, {}, {}, {}});
  c->InputCrouch();
  c->ManualUpdate();
  m->Step(kDt);
  EXPECT_EQ(m->Weapon.Gun.get(), gun);
  EXPECT_EQ(m->GetEquipState(), EquipState::equipped);
  EXPECT_TRUE(m->IsCrouching());
  c->ManualUpdate();
  m->Step(kDt);
  EXPECT_FALSE(m->IsCrouching()) << "the crouch request lasted one update";

  c->InputRoll(90.0f);
  c->ManualUpdate();
  m->Step(kDt);
  EXPECT_TRUE(m->IsRolling());

  // Without the switch the controller runs from its own Update.
  c->WaitForUpdateCall = false;
  c->Movement = {Vector3{1, 0, 0}, kWalkMagnitude};
  c->Update();
  EXPECT_NEAR(m->Movement().Magnitude, kWalkMagnitude, 1e-6f);

  // Unequip replaces a pending equip of the same frame.
  c->InputEquip(WeaponDescription{gun, {}, {}, {}});
  c->InputUnequip();
  c->ManualUpdate();
  EXPECT_EQ(m->GetEquipState(), EquipState::unequipping);
}

TEST_F(MotorScene, ControllerThrowsTheGrenadeInHandAtTheAimTarget) {
  CharacterMotor* m = Character({0, 0, 0});
  auto* c = m->gameObject()->AddComponent<ThirdPersonController>();
  c->WaitForUpdateCall = true;
  c->AimTarget = {0, 0, 8};
  c->InputThrowGrenade();
  c->ManualUpdate();
  m->Step(kDt);
  EXPECT_FALSE(m->IsThrowing()) << "no grenade in hand, no throw";
  c->InputTakeGrenade();
  c->ManualUpdate();
  m->Step(kDt);
  c->InputThrowGrenade();
  c->ManualUpdate();
  m->Step(kDt);
  EXPECT_TRUE(m->IsThrowing());
}

}  // namespace
}  // namespace redoubt::kit
