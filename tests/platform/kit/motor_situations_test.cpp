// What the motor does in situations of play: jumping under a ceiling, parrying a melee strike,
// walking through grass, light and darkness, and leaning out of a tall cover to aim.

#include <gtest/gtest.h>

#include "motor_test_scene.h"
#include "platform/engine/animation/animator.h"
#include "platform/kit/body_part_health.h"
#include "platform/kit/character_health.h"
#include "platform/kit/hit_zone_height.h"
#include "platform/kit/melee.h"
#include "platform/kit/zones.h"

namespace redoubt::kit {
namespace {

using testing::MotorScene;

// Records the zone messages the motor sends, in order: "OnEnterGrass Grass", "OnLeaveGrass Grass"...
class ZoneMessages : public Component {
 public:
  std::vector<std::string> log;
  // A null zone is logged as "?", so a message sent without its zone shows up as a mismatch in the
  // log instead of a crash.
  void Record(const char* what, Zone* zone) { log.push_back(std::string(what) + " " + (zone ? zone->name() : "?")); }
  void OnEnterGrass(Zone* z) { Record("OnEnterGrass", z); }
  void OnLeaveGrass(Zone* z) { Record("OnLeaveGrass", z); }
  void OnEnterLight(Zone* z) { Record("OnEnterLight", z); }
  void OnLeaveLight(Zone* z) { Record("OnLeaveLight", z); }
  void OnEnterDarkness(Zone* z) { Record("OnEnterDarkness", z); }
  void OnLeaveDarkness(Zone* z) { Record("OnLeaveDarkness", z); }
};

// Each handler is bound here under a string name, while the logged text comes from the literals
// inside the handlers; a renamed message has to change in both places.
const TypeRegistration<ZoneMessages> kZoneMessagesType = Reflect<ZoneMessages>("test.ZoneMessages")
                                                             .Method("OnEnterGrass", &ZoneMessages::OnEnterGrass)
                                                             .Method("OnLeaveGrass", &ZoneMessages::OnLeaveGrass)
                                                             .Method("OnEnterLight", &ZoneMessages::OnEnterLight)
                                                             .Method("OnLeaveLight", &ZoneMessages::OnLeaveLight)
                                                             .Method("OnEnterDarkness", &ZoneMessages::OnEnterDarkness)
                                                             .Method("OnLeaveDarkness", &ZoneMessages::OnLeaveDarkness);

class MotorSituations : public MotorScene {
 protected:
  // Within this fixture the name Zone means this function template and hides the class Zone that
  // ZoneMessages takes. The box is centred on the object, so a center z of 5 with a size z of 2
  // covers z from 4 to 6.
  template <class T>
  T* Zone(const char* name, Vector3 center, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->RefreshShape();
    return go->AddComponent<T>();
  }
  // Equips `motor` with a melee part of its own and lets the draw finish.
  BaseMelee* ArmWithMelee(CharacterMotor* motor) {
    GameObject* go = GameObject::Create("Knife");
    auto* melee = go->AddComponent<BaseMelee>();
    motor->Weapon.RightMelee = Ref<BaseMelee>(melee);
    motor->InputEquip();
    Run(motor, 0.6f);
    return melee;
  }
  // Returns the greatest height of the feet during one jump, as a world y and not as a rise, so it
  // equals the rise only when the jump starts from a floor at 0. It steps the motor itself in
  // order to sample the height after every frame.
  static float Highest(CharacterMotor* m, float seconds) {
    float top = m->transform()->position().y;
    int frames = static_cast<int>(seconds / kDt);
    for (int i = 0; i < frames; ++i) {
      // The jump is ordered in the first frame alone, so the samples cover a single jump even when
      // the character lands before the time is up.
      if (i == 0) m->InputJump();
      m->Step(kDt);
      // Step is called directly here, so the moved transforms are handed to physics before the
      // next frame.
      Physics::SyncTransforms();
      top = std::max(top, m->transform()->position().y);
    }
    return top;
  }
};

TEST_F(MotorSituations, AJumpStopsUnderACeilingAndFallsBackToTheFloor) {
  CharacterMotor* open = Character({-10, 0, 0}, 0, "Open");
  CharacterMotor* roofed = Character({10, 0, 0}, 0, "Roofed");
  Box("Ceiling", {10, 2.2f, 0}, {3, 0.2f, 3});  // underside at 2.1 m: 0.3 m over a 1.8 m head
  Run(open, 0.1f);
  Run(roofed, 0.1f);
  const float openTop = Highest(open, 1.5f);
  const float roofedTop = Highest(roofed, 1.5f);
  // This is the control: an open jump clears 0.8 m, well over the 0.3 m of headroom, so a lower
  // roofed jump must be the ceiling's doing.
  EXPECT_GT(openTop, 0.8f) << "a free jump rises JumpSpeed^2 / 2g";
  // The sampled height is that of the feet, so the body height is added to get the head. With 1.8
  // m the feet may rise to 0.3 m, and the next check wants more than 0.2 m.
  EXPECT_LE(roofedTop + roofed->Height, 2.1f + 1e-3f) << "the head never enters the ceiling";
  EXPECT_GT(roofedTop, 0.2f) << "it rises up to it";
  EXPECT_NEAR(roofed->transform()->position().y, 0.0f, 1e-3f) << "and falls back to the floor";
  EXPECT_FALSE(roofed->IsJumping());
}

TEST_F(MotorSituations, ABlockFacingTheStrikeParriesItAndABlockTurnedAwayDoesNot) {
  struct Case {
    const char* name;
    float defenderYaw;  // the attacker stands at -Z of the defender
    bool blocking;
    bool parried;
  };
  const Case cases[] = {
      {"blocking toward the strike", 180.0f, true, true},
      {"blocking, turned away", 0.0f, true, false},
      {"not blocking", 180.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty world, so the floor has to be built again; its top is at -0.5
    // + 0.5 = 0. Pointers from the previous case must not be used after this.
    World::Reset();
    Box("Floor", {0, -0.5f, 0}, {200, 1, 200});
    CharacterMotor* attacker = Character({0, 0, 0}, 0, "Attacker");
    CharacterMotor* defender = Character({0, 0, 1.0f}, c.defenderYaw, "Defender");
    auto* health = defender->gameObject()->AddComponent<CharacterHealth>();
    defender->gameObject()->AddComponent<BodyPartHealth>();
    BaseMelee* knife = ArmWithMelee(attacker);
    // The defender is armed in all three cases, so they differ only in facing and in the block
    // order.
    ArmWithMelee(defender);
    Run(defender, 0.1f, [&] {
      if (c.blocking) defender->InputBlock();
    });
    // Makes sure the defender who is turned away really is blocking, so that its missing parry can
    // be put down to direction.
    ASSERT_EQ(defender->IsBlocking(), c.blocking);
    const float before = health->Health;
    ASSERT_TRUE(knife->Strike({0, 1.2f, 0}, {0, 1.2f, 1.0f})) << "something is struck either way";
    EXPECT_EQ(knife->WasBlocked, c.parried);
    // Comparing two booleans checks both ways at once: a parried strike must cost no health, and
    // an unparried one must cost some.
    EXPECT_EQ(health->Health < before, !c.parried);
  }
}

TEST_F(MotorSituations, WalkingThroughZonesTellsTheCharacterOnceOnEntryAndOnceOnLeaving) {
  Zone<GrassZone>("Grass", {0, 1, 5}, {4, 2, 2});
  Zone<DarkZone>("Dark", {0, 1, 9}, {4, 2, 2});
  // This zone fills the same box as the grass, so the character is inside two zones at once and
  // the grass must still be reported once.
  Zone<SearchZone>("Search", {0, 1, 5}, {4, 2, 2});  // search zones send nothing
  CharacterMotor* m = Character({0, 0, 0});
  auto* messages = m->gameObject()->AddComponent<ZoneMessages>();
  // Running covers about 3 m/s * 4 s = 12 m, past the dark zone's far side at z = 10. The 2 m gap
  // between the grass and the dark zone puts leaving the one before entering the other.
  Run(m, 4.0f, [&] { m->InputMovement({Vector3(0, 0, 1), kRunMagnitude}); });
  EXPECT_GT(m->transform()->position().z, 11.0f);
  // Comparing the whole log fixes order and count together, so a message repeated on each frame
  // fails as well.
  EXPECT_EQ(messages->log, (std::vector<std::string>{"OnEnterGrass Grass", "OnLeaveGrass Grass", "OnEnterDarkness Dark",
                                                      "OnLeaveDarkness Dark"}));

  // A zone that goes away while the character is inside counts as left.
  GameObject* lit = GameObject::Create("Light");
  lit->transform()->SetPosition(m->transform()->position());
  lit->AddComponent<BoxCollider>()->size = {2, 2, 2};
  lit->AddComponent<LightZone>();
  messages->log.clear();
  // The motor has to run while the zone is active to notice the entry, and again after it is
  // switched off to notice the leaving.
  Run(m, 0.1f);
  lit->SetActive(false);
  Run(m, 0.1f);
  EXPECT_EQ(messages->log, (std::vector<std::string>{"OnEnterLight Light", "OnLeaveLight Light"}));
}

TEST_F(MotorSituations, AimingPastTheEndOfATallCoverLeansOutAndStepsBackAfter) {
  Cover* tall = MakeCover({0, 0, 3}, 4, 2, 0.5f);
  CharacterMotor* m = Character({1.7f, 0, 2.3f});
  m->InputImmediateCoverSearch();
  m->InputTakeCover();
  Run(m, 0.5f);
  ASSERT_EQ(m->CurrentCover(), tall);
  // The cover is 4 m wide and centred on x = 0, so its right end is at 0 + 4 / 2; the character
  // starts 0.3 m short of it.
  const float end = 2.0f;

  // The enemy stands beyond the cover and to its right: aiming leans out past the right end.
  Run(m, 1.0f, [&] {
    m->SetAimTarget({6, 1.5f, 12});
    m->InputAim();
  });
  EXPECT_EQ(m->PeekSide(), 1);
  EXPECT_NEAR(m->transform()->position().x, end + m->PeekDistance, 0.05f);
  EXPECT_TRUE(m->IsInCover()) << "leaning out does not leave the cover";

  // The aim ends: back behind the end.
  Run(m, 1.0f);
  EXPECT_EQ(m->PeekSide(), 0);
  // The character comes to rest at the end of the cover, not at x = 1.7 where it started.
  EXPECT_NEAR(m->transform()->position().x, end, 0.05f);

  // Far from the end, aiming does not lean out.
  m->SetPosition({-0.5f, 0, 2.4f});
  // The aim target is the same as before, so the 2.5 m to the right end is what makes the
  // difference.
  Run(m, 0.5f, [&] {
    m->SetAimTarget({6, 1.5f, 12});
    m->InputAim();
  });
  EXPECT_EQ(m->PeekSide(), 0);
  EXPECT_NEAR(m->transform()->position().x, -0.5f, 0.05f);
}

}  // namespace
}  // namespace redoubt::kit

namespace redoubt::kit {
namespace {

TEST_F(MotorSituations, ACustomActionEndsWhenItsAnimatorStateIsLeft) {
  std::vector<std::string> errors;
  // Wave lasts 0.5 s and an exit time of 1 means its full length, with no blend after it. The
  // first 10 frames below must therefore stay under 0.5 s and all 50 must go past it; a change to
  // the length or the frame step affects both counts.
  auto controller = AnimatorControllers::Parse("custom", R"({"layers": [{"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Idle", "length": 1, "loop": true},
      {"name": "Wave", "length": 0.5, "behaviours": [{"type": "CustomAnimation"}]}],
      "transitions": [{"from": "Wave", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0}]}]})",
                                               "custom.json", &errors);
  // The error list is tested first because front() on an empty vector is undefined.
  ASSERT_TRUE(controller) << (errors.empty() ? "" : errors.front());
  GameObject* go = GameObject::Create("Waver");
  go->SetLayer(LayerIndex::Character);
  go->AddComponent<redoubt::Animator>()->SetRuntimeAnimatorController(RuntimeAnimatorController(controller));
  CharacterMotor* m = go->AddComponent<CharacterMotor>();
  Frames(1);
  go->SendMessage("OnCustomAction", Variant(std::string("Wave")));
  // No frame has run since the message, so the action must begin within the SendMessage call
  // itself.
  EXPECT_TRUE(m->IsPerformingCustomAction());
  Frames(10);
  EXPECT_TRUE(m->IsPerformingCustomAction()) << "while the state plays";
  Frames(40);
  EXPECT_FALSE(m->IsPerformingCustomAction()) << "the state was left: the behaviour ended the action";
}

}  // namespace
}  // namespace redoubt::kit

namespace redoubt::kit {
namespace {

TEST_F(MotorSituations, AHeadZoneGoesDownWithACrouchingBody) {
  CharacterMotor* m = Character({0, 0, 0});
  GameObject* head = GameObject::Create("Head");
  head->transform()->SetParent(m->transform(), false);
  // Local y counts up from the body's origin at the feet. Both expected heights below are worked
  // out from the motor's height and Offset, not from this starting value.
  head->transform()->SetLocalPosition({0, 1.94f, 0});
  auto* follow = m->gameObject()->AddComponent<HitZoneHeight>();
  follow->Zone = Ref<Transform>(head->transform());
  Run(m, 0.1f, [&] { m->InputCrouch(); });
  EXPECT_NEAR(head->transform()->localPosition().y, m->CrouchHeight + follow->Offset, 1e-4f);
  // Crouching is not ordered during this run, so the body stands up again and the zone has to
  // follow it.
  Run(m, 0.1f);
  EXPECT_NEAR(head->transform()->localPosition().y, m->Height + follow->Offset, 1e-4f) << "and up when it stands";
}

}  // namespace
}  // namespace redoubt::kit
