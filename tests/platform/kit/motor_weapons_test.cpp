// The motor's hands and life: the equip state sequence and its timing, reloads, firing with bloom
// and the friendly-fire test, grenades from the hand to the throw, custom actions, death and return.

#include <gtest/gtest.h>

#include <array>

#include "motor_test_scene.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/grenade.h"
#include "platform/kit/grenade_path.h"

namespace redoubt::kit {
namespace {

using testing::MotorScene;

// InputEquip and InputUnequip change the state at once, while the time of a draw or holster passes
// only in Step. Each phase is therefore checked on its last unfinished frame and again one frame
// later. Run rounds to the nearest whole frame, so 29 * kDt gives exactly 29 steps.
TEST_F(MotorScene, EquipStatesFollowEachOtherInTime) {
  CharacterMotor* m = Character({0, 0, 0});
  m->EquipDuration = 0.5f;
  m->UnequipDuration = 0.25f;
  Gun* rifle = MakeGun("Rifle");
  Gun* pistol = MakeGun("Pistol");
  m->Weapon.Gun = rifle;
  m->InputEquip();
  EXPECT_EQ(m->GetEquipState(), EquipState::equipping);
  EXPECT_TRUE(m->IsChangingWeapon());
  EXPECT_EQ(rifle->Owner.get(), m->gameObject()) << "the gun knows its wielder as it is drawn";

  // Frame by frame: 0.5 s of 60 Hz frames is 30 steps.
  Run(m, 29 * kDt);
  EXPECT_EQ(m->GetEquipState(), EquipState::equipping);
  EXPECT_EQ(m->ActiveWeapon().Gun.get(), nullptr) << "nothing is active while drawing";
  Run(m, kDt);
  EXPECT_EQ(m->GetEquipState(), EquipState::equipped);
  EXPECT_EQ(m->ActiveWeapon().Gun.get(), rifle);
  EXPECT_FALSE(m->IsChangingWeapon());

  // The same weapon again changes nothing.
  m->InputEquip();
  EXPECT_EQ(m->GetEquipState(), EquipState::equipped);

  // Another weapon: holster (0.25 s), then draw (0.5 s).
  m->Weapon.Gun = pistol;
  m->InputEquip();
  // The holster takes 0.25 * 60 = 15 steps: after 14 the rifle is still in hand, and the 15th
  // starts drawing the pistol with no unequipped frame between. The draw then takes its own 30
  // steps, 29 and 1. EquippedWeapon names the weapon in hand during these changes too, while
  // ActiveWeapon is null during a draw.
  struct Step {
    int frames;
    EquipState state;
    Gun* inHands;
  } steps[] = {{14, EquipState::unequipping, rifle},
               {1, EquipState::equipping, pistol},
               {29, EquipState::equipping, pistol},
               {1, EquipState::equipped, pistol}};
  for (const Step& s : steps) {
    Run(m, s.frames * kDt);
    EXPECT_EQ(m->GetEquipState(), s.state) << "after " << s.frames << " more frames";
    EXPECT_EQ(m->EquippedWeapon().Gun.get(), s.inHands);
  }

  m->InputUnequip();
  EXPECT_EQ(m->GetEquipState(), EquipState::unequipping);
  Run(m, 15 * kDt);
  EXPECT_EQ(m->GetEquipState(), EquipState::unequipped);
  EXPECT_TRUE(m->EquippedWeapon().IsEmpty());

  // An empty description equips nothing.
  m->Weapon = {};
  m->InputEquip();
  EXPECT_EQ(m->GetEquipState(), EquipState::unequipped);
}

TEST_F(MotorScene, ReloadRunsForTheGunsDurationAndAWeaponChangeCancelsIt) {
  CharacterMotor* m = Character({0, 0, 0});
  // With no draw time, one Step is enough to reach equipped.
  m->EquipDuration = 0.0f;
  Gun* gun = MakeGun();
  gun->MagazineSize = 10;
  gun->LoadedBulletCount = 2;
  gun->TotalBulletCount = 30;
  gun->ReloadDuration = 1.5f;
  m->Weapon.Gun = gun;
  m->InputEquip();
  Run(m, kDt);
  ASSERT_EQ(m->GetEquipState(), EquipState::equipped);

  // Run steps only the motor, but a reload's time passes in the gun, so this test steps both. The
  // gun goes first, so the motor's step sees a reload that has just ended in the same frame.
  auto frame = [&] {
    gun->Step(kDt);
    m->Step(kDt);
  };
  m->InputReload();
  frame();
  EXPECT_TRUE(m->IsReloading());
  // With the frame above this makes 89 frames, just short of the 1.5 s reload. The count stays at
  // 2 until the end, because the bullets arrive together and not one by one.
  for (int i = 0; i < 88; ++i) frame();  // 1.483 s in
  EXPECT_TRUE(m->IsReloading());
  EXPECT_EQ(gun->LoadedBulletCount, 2);
  for (int i = 0; i < 3; ++i) frame();  // 1.5 s of gun steps since the start, and a frame's rounding
  EXPECT_FALSE(m->IsReloading());
  EXPECT_EQ(gun->LoadedBulletCount, 10);

  // Full magazine: a reload request does nothing.
  m->InputReload();
  frame();
  EXPECT_FALSE(m->IsReloading());

  // A holster in the middle of a reload cancels it.
  gun->LoadedBulletCount = 1;
  m->InputReload();
  frame();
  ASSERT_TRUE(m->IsReloading());
  // No step runs between this call and the check, so the motor has to stop the gun's reload inside
  // InputUnequip and not on a later frame.
  m->InputUnequip();
  EXPECT_FALSE(gun->IsReloading());
}

TEST_F(MotorScene, FiringTakesBulletsAddsBloomAndSparesFriendsInLine) {
  CharacterMotor* m = Character({0, 0, 0});
  m->EquipDuration = 0.0f;
  Gun* gun = MakeGun();
  gun->Error = 0.0f;
  gun->FireRate = 10.0f;
  // The gun is placed by hand at the height of the aim target, so the line of fire runs level
  // along +Z at 1.4 m. It crosses the 1.8 m capsule that is later put at z = 5.
  gun->transform()->SetPosition({0, 1.4f, 0.4f});
  m->Weapon.Gun = gun;
  m->InputEquip();
  Run(m, kDt);
  int loaded = gun->LoadedBulletCount;

  m->SetAimTarget({0, 1.4f, 20});
  m->InputFire();
  m->Step(kDt);
  EXPECT_EQ(gun->LoadedBulletCount, loaded - 1);
  // Exact equality means that the step which fires adds one BloomPerShot and takes no decay from
  // it.
  EXPECT_FLOAT_EQ(m->Bloom(), m->BloomPerShot);
  EXPECT_TRUE(m->IsAiming()) << "firing aims";
  Run(m, 1.0f);
  EXPECT_FLOAT_EQ(m->Bloom(), 0.0f) << "bloom decays";

  // A friend (side 1) stands in the firing line: the conditional fire holds; an enemy does not.
  struct Standing final : KitActor {
    GameObject* object = nullptr;
    int side = 0;
    Vector3 ActorPosition() const override { return object->transform()->position(); }
    std::int32_t ActorSide() const override { return side; }
    bool IsActorAlive() const override { return true; }
    GameObject* ActorObject() const override { return object; }
  } other;
  other.object = Character({0, 0, 5}, 180, "Other")->gameObject();
  other.side = 1;
  // The registry is global and keeps a pointer to this local, so it must be unregistered before
  // the test returns. The checks in between are EXPECTs for that reason: a failed ASSERT would
  // return early and leave the pointer behind.
  ActorRegistry::Global().Register(&other);
  // Character does not sync the physics scene as Box does, so the new capsule is synced here,
  // before the line of fire is tested.
  Physics::SyncTransforms();
  loaded = gun->LoadedBulletCount;
  // The argument is the side to spare. The other actor is on side 1, so passing 1 holds the fire
  // for the whole half second, and passing 0 below lets the same gun shoot through the same line.
  // The gun is stepped as well, so that its own timing moves on.
  Run(m, 0.5f, [&] {
    gun->Step(kDt);
    m->InputFireAvoidFriendly(1);
  });
  EXPECT_EQ(gun->LoadedBulletCount, loaded) << "held for a friend in line";
  Run(m, 0.5f, [&] {
    gun->Step(kDt);
    m->InputFireAvoidFriendly(0);
  });
  EXPECT_LT(gun->LoadedBulletCount, loaded) << "fires at another side";
  ActorRegistry::Global().Unregister(&other);
}

TEST_F(MotorScene, AGrenadeLeavesTheHandAfterTheDelayAndFliesThePredictedPath) {
  CharacterMotor* m = Character({0, 0, 0});
  GameObject* original = GameObject::Create("GrenadeTemplate");
  original->AddComponent<Grenade>()->Duration = 5.0f;
  original->SetActive(false);
  m->Grenade = original;
  m->ThrowDelay = 0.4f;
  m->ThrowDuration = 0.9f;

  m->InputTakeGrenade();
  m->Step(kDt);
  EXPECT_TRUE(m->HasGrenadeInHand());
  m->InputCancelGrenade();
  m->Step(kDt);
  EXPECT_FALSE(m->HasGrenadeInHand()) << "put back";

  Vector3 target{0, 0, 8};
  m->InputThrowGrenade(target);
  // The 0.4 s delay is 24 frames. After 23 the grenade is still in the hand, and the single frame
  // after the refused cancel releases it.
  Run(m, 23 * kDt);
  EXPECT_TRUE(m->IsThrowing());
  EXPECT_TRUE(m->HasGrenadeInHand());
  EXPECT_EQ(m->LastThrownGrenade(), nullptr);
  m->InputCancelGrenade();  // too late: the throw goes on
  Run(m, kDt);
  GameObject* thrown = m->LastThrownGrenade();
  ASSERT_NE(thrown, nullptr) << "released 0.4 s after the throw";
  EXPECT_FALSE(m->HasGrenadeInHand());
  auto* g = thrown->GetComponent<Grenade>();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->IsActivated());
  EXPECT_EQ(g->Thrower(), m->gameObject());

  // Its velocity is the predicted path's launch velocity from the motor's throw origin.
  Vector3 origin = m->ThrowOrigin(0.0f);
  // The origin is read after the release, which works because the motor has stood still since the
  // throw. Run does not step the grenade, so its velocity is still the one it was launched with.
  Vector3 expected = GrenadeLaunchVelocity(origin, target, m->Grenades.MaxVelocity, m->Grenades.Gravity);
  EXPECT_NEAR(g->Velocity().y, expected.y, 1e-3f);
  EXPECT_NEAR(g->Velocity().z, expected.z, 1e-3f);
  std::array<Vector3, 128> path;
  EXPECT_GT(PredictGrenadePath(origin, target, m->Grenades.MaxVelocity, m->Grenades.Step, m->PotentialGrenade(), path), 1);
  // The release came at frame 24 and these 36 frames bring the throw to 60, or 1.0 s, past the 0.9
  // s ThrowDuration.
  Run(m, 0.6f);
  EXPECT_FALSE(m->IsThrowing());
}

TEST_F(MotorScene, DeathAndReturnTellTheObjectAndTheListenersInOrder) {
  CharacterMotor* m = Character({0, 0, 0});
  auto* own = Messages(m);
  GameObject* a = GameObject::Create("ListenerA");
  GameObject* b = GameObject::Create("ListenerB");
  auto* la = a->AddComponent<testing::MotorMessages>();
  auto* lb = b->AddComponent<testing::MotorMessages>();
  m->RegisterHealthListener(lb);
  m->RegisterHealthListener(la);
  m->RegisterHealthListener(lb);  // ignored
  m->RegisterHealthListener(own);  // on the motor's object: reached by the message, not twice

  // Only the first call sends anything, and it does so before returning, as no step runs before
  // the counts are read. The repeated registration of lb and the motor's own component must not
  // raise any count above 1.
  m->Die();
  m->Die();
  EXPECT_FALSE(m->IsAlive());
  EXPECT_EQ(own->Count("OnDead"), 1);
  EXPECT_EQ(la->Count("OnDead"), 1);
  EXPECT_EQ(lb->Count("OnDead"), 1);

  // A dead motor ignores its inputs.
  Run(m, 0.5f, [&] { m->InputMovement({Vector3{0, 0, 1}, 1.0f}); });
  EXPECT_NEAR(m->transform()->position().z, 0.0f, 1e-4f);

  m->Resurrect();
  EXPECT_TRUE(m->IsAlive());
  EXPECT_EQ(own->Count("OnResurrect"), 1);
  EXPECT_EQ(la->Count("OnResurrect"), 1);
  EXPECT_EQ(lb->Count("OnResurrect"), 1);
  Run(m, 0.5f, [&] { m->InputMovement({Vector3{0, 0, 1}, 1.0f}); });
  // More than 1 m in half a second shows that the motor walks again at full input, with nothing of
  // the dead state left to hold it.
  EXPECT_GT(m->transform()->position().z, 1.0f);
}

TEST_F(MotorScene, CustomActionsRunFromMessageToMessageAndStopTheBody) {
  CharacterMotor* m = Character({0, 0, 0});
  // The message alone starts the action, with its name as the argument, and the state is readable
  // before any step. The action has no duration here: it lasts until the finishing message,
  // however many frames pass.
  m->gameObject()->SendMessage("OnCustomAction", Variant("Wave"));
  EXPECT_TRUE(m->IsPerformingCustomAction());
  EXPECT_EQ(m->CustomAction(), "Wave");
  Run(m, 0.5f, [&] { m->InputMovement({Vector3{0, 0, 1}, 1.0f}); });
  EXPECT_NEAR(m->transform()->position().z, 0.0f, 1e-4f) << "the action holds the body";
  m->gameObject()->SendMessage("OnFinishCustomAction");
  EXPECT_FALSE(m->IsPerformingCustomAction());
}

}  // namespace
}  // namespace redoubt::kit
