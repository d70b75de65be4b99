// Arming: which weapon each arming action chooses (the current one, an inventory weapon, or none),
// and that it is done once the character reports it equipped.

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "platform/kit/gun.h"
#include "platform/kit/melee.h"

namespace redoubt::ai {
namespace {

using kit::WeaponType;
using testing::ActionTest;
using testing::IsRunning;

// The three arming classes share one shape, with both a "Success" and a "Failure" result. Disarm
// has a single "Done" in its place, in line with the tests below, where only arming is expected to
// fail.
TEST(WeaponDeclarations, ArmingAndDisarming) {
  for (const testing::Declaration& d : std::vector<testing::Declaration>{
           {"ArmAnyGun", "Weapon", "Success", "Failure", "MAC"},
           {"ArmGun", "Weapon", "Success", "Failure", "MAC"},
           {"ArmMelee", "Weapon", "Success", "Failure", "MAC"},
           {"Disarm", "Weapon", "Done", "", "MAC"},
       })
    testing::ExpectDeclared(d);
}

class WeaponActions : public ActionTest {
 protected:
  // Each call creates a new object, so two descriptions of one kind hold different gun components.
  // A rifle in hand and a rifle in the inventory are thus two guns, which lets a test tell which
  // one was chosen.
  kit::WeaponDescription GunOf(WeaponType type) {
    kit::WeaponDescription w;
    kit::Gun* gun = GameObject::Create("Gun")->AddComponent<kit::Gun>();
    gun->Type = type;
    w.Gun = gun;
    return w;
  }
  kit::WeaponDescription MeleeOf(WeaponType type) {
    kit::WeaponDescription w;
    kit::BaseMelee* melee = GameObject::Create("Blade")->AddComponent<kit::BaseMelee>();
    melee->Kind = type;
    w.RightMelee = melee;
    return w;
  }
  // The order of the list is kept, so a position in it is also the index in inventory_->Weapons
  // that a test compares against.
  void Carry(std::vector<kit::WeaponDescription> weapons) {
    inventory_ = GameObject::Create("Inventory")->AddComponent<kit::CharacterInventory>();
    inventory_->Weapons = std::move(weapons);
    self_->inventory = inventory_;
  }
  kit::CharacterInventory* inventory_ = nullptr;
};

// "current" equips the weapon in hand, a number the inventory weapon of that index, -1 fails.
TEST_F(WeaponActions, EachArmingActionChoosesItsWeapon) {
  struct Case {
    const char* name;
    const char* action;
    WeaponType want;
    // Goes into the GivenTypeOnly field. With a sniper wanted, a rifle in hand and a pistol
    // carried, true makes the action fail and false lets it take the pistol.
    bool givenOnly;
    std::vector<int> current;  // empty: nothing in hand; {kind} a gun, {10 + kind} a melee part
    std::vector<int> inventory;
    int expected;  // -2 current, -1 fails, else the inventory index equipped
  };
  // One number describes a weapon: below kBlade it is a gun kind, from kBlade up a melee kind
  // shifted by 10. This works only while every gun kind used here has a value below 10.
  const int kCurrent = -2, kFails = -1, kBlade = 10;
  const int rifle = static_cast<int>(WeaponType::Rifle), pistol = static_cast<int>(WeaponType::Pistol),
            sniper = static_cast<int>(WeaponType::Sniper), machete = static_cast<int>(WeaponType::Machete),
            fist = static_cast<int>(WeaponType::Fist);
  // The rows also fix the order of preference. ArmAnyGun passes over the fist in slot 0 and takes
  // the sniper in slot 1, although want says Rifle. ArmGun without a matching kind takes a carried
  // gun first and falls back on the one in hand only when nothing is carried.
  for (const Case& c : std::vector<Case>{
           {"any gun: the current one", "ArmAnyGun", WeaponType::Rifle, false, {pistol}, {rifle}, kCurrent},
           {"any gun: the first carried", "ArmAnyGun", WeaponType::Rifle, false, {}, {kBlade + fist, sniper, rifle}, 1},
           {"any gun: none", "ArmAnyGun", WeaponType::Rifle, false, {kBlade + fist}, {kBlade + machete}, kFails},
           {"gun of the kind in hand", "ArmGun", WeaponType::Rifle, false, {rifle}, {rifle}, kCurrent},
           {"gun of the kind carried", "ArmGun", WeaponType::Sniper, true, {rifle}, {pistol, sniper}, 1},
           {"given kind only: none", "ArmGun", WeaponType::Sniper, true, {rifle}, {pistol}, kFails},
           {"any gun carried before the one in hand", "ArmGun", WeaponType::Sniper, false, {rifle}, {pistol}, 0},
           {"the one in hand at last", "ArmGun", WeaponType::Sniper, false, {rifle}, {}, kCurrent},
           {"melee of the kind carried",
            "ArmMelee",
            WeaponType::Machete,
            true,
            {rifle},
            {kBlade + fist, kBlade + machete},
            1},
           {"melee given kind only: none", "ArmMelee", WeaponType::Machete, true, {kBlade + fist}, {}, kFails},
           {"any melee part", "ArmMelee", WeaponType::Machete, false, {rifle}, {pistol, kBlade + fist}, 1},
       }) {
    SCOPED_TRACE(c.name);
    // All rows run in one fixture, so the counters must start from zero for the exact counts below
    // to hold.
    self_->calls = {};
    self_->weapon = {};
    if (!c.current.empty())
      self_->weapon = c.current[0] >= kBlade ? MeleeOf(static_cast<WeaponType>(c.current[0] - kBlade))
                                             : GunOf(static_cast<WeaponType>(c.current[0]));
    std::vector<kit::WeaponDescription> carried;
    for (int k : c.inventory)
      carried.push_back(k >= kBlade ? MeleeOf(static_cast<WeaponType>(k - kBlade)) : GunOf(static_cast<WeaponType>(k)));
    Carry(carried);
    Make(c.action);
    // ArmAnyGun, ArmGun and ArmMelee share this loop, so the choice is set only on a class that
    // declares a Weapon field.
    if (action_->Class()->FindField("Weapon")) {
      Set("Weapon", Value::Enum(ValueType::Weapon, static_cast<int>(c.want)));
      Set("GivenTypeOnly", Value(c.givenOnly));
    }
    // One update is enough: the choice is made and the request sent, or the failure given, on the
    // first one.
    const AIResult r = Update();
    if (c.expected == kFails) {
      EXPECT_EQ(r.Type, AIResultType::Failure);
      // Neither counter goes down, so a sum of zero means that neither kind of request was made.
      EXPECT_EQ(self_->calls.equip + self_->calls.equipWeapon, 0) << "equips nothing";
    } else if (c.expected == kCurrent) {
      EXPECT_TRUE(IsRunning(r));
      EXPECT_EQ(self_->calls.equip, 1);
      EXPECT_EQ(self_->calls.equipWeapon, 0);
    } else {
      EXPECT_TRUE(IsRunning(r));
      EXPECT_EQ(self_->calls.equipWeapon, 1);
      EXPECT_TRUE(kit::IsSame(self_->calls.equipped, inventory_->Weapons[c.expected]));
    }
  }
}

TEST_F(WeaponActions, ArmingIsDoneOnceEquippedAndDisarmingOnceUnarmed) {
  self_->weapon = GunOf(WeaponType::Rifle);
  Make("ArmGun");
  // The test sets the flag by hand in place of a real weapon change, so the action has to wait for
  // the character's report and not for its own request.
  self_->equipped = false;
  EXPECT_TRUE(IsRunning(Update()));
  self_->equipped = true;
  EXPECT_EQ(Update().Type, AIResultType::Finish);

  Make("Disarm");
  self_->unequipped = false;
  EXPECT_TRUE(IsRunning(Update()));
  self_->unequipped = true;
  EXPECT_EQ(Update().Type, AIResultType::Finish);
  // Disarm asks on both updates, the one that finishes included.
  EXPECT_EQ(self_->calls.unequip, 2);
}

}  // namespace
}  // namespace redoubt::ai
