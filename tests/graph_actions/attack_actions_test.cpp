// Firing, bursts, reloads, grenades and melee: when each fires, reloads, ends or fails.

#include <gtest/gtest.h>

#include "action_fixture.h"
#include "platform/kit/gun.h"
#include "platform/kit/melee.h"

namespace redoubt::ai {
namespace {

using testing::ActionTest;
using testing::IsRunning;

// Each row gives name, folder, success name, failure name and permissions. The columns left out
// are checked at their defaults: not immediate and no success parameters.
TEST(AttackDeclarations, AttackAndMelee) {
  for (const testing::Declaration& d : std::vector<testing::Declaration>{
           {"Fire", "Attack", "", "Can't", "MC"},
           {"BurstFire", "Attack", "Done", "Can't", "MC"},
           {"Reload", "Attack", "Done", "Can't", "MC"},
           {"ThrowGrenade", "Attack", "Attack", "", "MC"},
           {"Hit", "Melee", "", "Can't", "MAC"},
           {"Block", "Melee", "", "Can't", "MAC"},
       })
    testing::ExpectDeclared(d);
}

class AttackActions : public ActionTest {
 protected:
  void SetUp() override {
    ActionTest::SetUp();
    gun_ = GameObject::Create("Gun")->AddComponent<kit::Gun>();
    gun_->MagazineSize = 30;
    gun_->LoadedBulletCount = 30;
    gun_->TotalBulletCount = 120;
    self_->weapon.Gun = gun_;
  }
  kit::Gun* gun_ = nullptr;
};

// Phases of BurstFire with Wait 0.25 and Duration 1, at 0.125 s a frame: a pause takes 3 updates
// (the clock must exceed 0.25), a burst 9 (it must exceed 1).
TEST_F(AttackActions, BurstFireAlternatesPausesAndBurstsAndCountsPairs) {
  struct Case {
    float count;
    int pairs;
  };
  // One pair more than Count is run: 0 gives 1 pair, or 12 updates with 9 shots, and 3 gives 4
  // pairs, or 48 updates with 36 shots.
  for (const Case& c : std::vector<Case>{{0, 1}, {3, 4}}) {
    SCOPED_TRACE(c.count);
    // The same character serves both cases, so its counts must start again from zero.
    self_->calls = {};
    Make("BurstFire");
    Set("Count", Value(c.count));
    Set("Target", Value(Vector3{0, 1, 9}));
    int updates = 0;
    AIResult r;
    do {
      // 0.125 is exact in binary, so sums do not drift: eight updates make exactly 1 s, which does
      // not exceed the duration, and the ninth does.
      r = Update(0.125f);
      // The cap lies well above the 48 updates expected; a burst that never finishes fails the
      // checks below instead of hanging the test.
      ++updates;
    } while (IsRunning(r) && updates < 200);
    EXPECT_EQ(r.Type, AIResultType::Finish);
    EXPECT_EQ(updates, c.pairs * (3 + 9));
    EXPECT_EQ(self_->calls.fire, c.pairs * 9) << "every update of a burst fires, the last one included";
    // Aiming goes on through the pauses too, unlike firing.
    EXPECT_EQ(self_->calls.aim, updates);
    EXPECT_EQ(self_->calls.aimAt, (Vector3{0, 1, 9}));
  }
}

TEST_F(AttackActions, BurstFireDoesNotFireInTheUpdateThatEndsAPause) {
  Make("BurstFire");
  // The clock reads 0.125, 0.25 and 0.375: the third update ends the pause, and the first shot
  // comes with the fourth.
  for (int i = 0; i < 3; ++i) Update(0.125f);
  EXPECT_EQ(self_->calls.fire, 0);
  Update(0.125f);
  EXPECT_EQ(self_->calls.fire, 1);
}

TEST_F(AttackActions, AnEmptyMagazineEndsTheBurstAndIsReloadedInThePause) {
  Make("BurstFire");
  for (int i = 0; i < 3; ++i) Update(0.125f);  // the first pause
  Update(0.125f);
  EXPECT_EQ(self_->calls.fire, 1);
  // Emptied in mid-burst, after one of its nine updates, so that only the magazine can end it.
  gun_->LoadedBulletCount = 0;
  EXPECT_TRUE(IsRunning(Update(0.125f)));  // the burst ends at once
  EXPECT_EQ(self_->calls.fire, 1);
  EXPECT_EQ(self_->calls.reload, 0);
  Update(0.125f);  // the pause asks for a reload
  EXPECT_EQ(self_->calls.reload, 1);
  self_->reloading = true;
  // Ten updates are 1.25 s, far beyond the 0.25 s of a normal pause, and no second reload is asked
  // for.
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(IsRunning(Update(0.125f)));
  EXPECT_EQ(self_->calls.fire, 1) << "the pause lasts while reloading";
  EXPECT_EQ(self_->calls.reload, 1);
  self_->reloading = false;
  gun_->LoadedBulletCount = 30;
  // The first update ends the pause without a shot, the second opens the next burst.
  Update(0.125f);
  Update(0.125f);
  EXPECT_EQ(self_->calls.fire, 2);
}

// An empty magazine alone is no failure: with 30 bullets in total the action asks for one reload
// and holds. It fails without a gun, with no bullets at all, or when Fire has AutoReload off and
// nothing loaded.
TEST_F(AttackActions, FireAndBurstFireFailWhenThereIsNothingToFire) {
  struct Case {
    const char* action;
    bool gun;
    int loaded, total;
    bool autoReload;
    bool fails;
    int reloads;
  };
  for (const Case& c : std::vector<Case>{
           {"Fire", false, 0, 0, true, true, 0},
           {"Fire", true, 5, 5, true, false, 0},
           {"Fire", true, 0, 30, true, false, 1},
           {"Fire", true, 0, 30, false, true, 0},
           {"Fire", true, 0, 0, true, true, 0},
           {"BurstFire", false, 0, 0, true, true, 0},
           {"BurstFire", true, 0, 0, true, true, 0},
           {"BurstFire", true, 0, 30, true, false, 1},
       }) {
    SCOPED_TRACE(std::string(c.action) + " loaded " + std::to_string(c.loaded) + " of " + std::to_string(c.total));
    self_->calls = {};
    self_->weapon.Gun = c.gun ? gun_ : nullptr;
    gun_->LoadedBulletCount = c.loaded;
    gun_->TotalBulletCount = c.total;
    Make(c.action);
    // Compared as a string, since two `const char*` would compare addresses. The column applies to
    // the Fire rows only.
    if (c.action == std::string("Fire")) Set("AutoReload", Value(c.autoReload));
    const AIResult r = Update();
    EXPECT_EQ(r.Type, c.fails ? AIResultType::Failure : AIResultType::Hold);
    EXPECT_EQ(self_->calls.reload, c.reloads);
  }
}

TEST_F(AttackActions, FireShootsAtTheTargetUnlessReloading) {
  Make("Fire");
  Set("Target", Value(Vector3{2, 1, 5}));
  Update();
  EXPECT_EQ(self_->calls.fire, 1);
  EXPECT_EQ(self_->calls.fireAt, (Vector3{2, 1, 5}));
  // Empty and reloading at once: the action neither fires nor fails, it waits.
  self_->reloading = true;
  gun_->LoadedBulletCount = 0;
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.fire, 1);
}

// Three cases, each with a newly made action: a loaded gun, a reload that works, and one that
// never starts.
TEST_F(AttackActions, ReloadWaitsForTheMotorAndJudgesTheMagazine) {
  Make("Reload");
  EXPECT_EQ(Update().Type, AIResultType::Success) << "a loaded gun needs no reload";
  EXPECT_EQ(self_->calls.reload, 0);

  gun_->LoadedBulletCount = 0;
  Make("Reload");
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(self_->calls.reload, 1);
  self_->reloading = true;
  EXPECT_TRUE(IsRunning(Update()));
  // The end of the motor's reload is not enough by itself: the result follows from the bullets now
  // in the magazine.
  self_->reloading = false;
  gun_->LoadedBulletCount = 30;
  EXPECT_EQ(Update().Type, AIResultType::Success);

  gun_->LoadedBulletCount = 0;
  gun_->TotalBulletCount = 0;
  Make("Reload");
  // `reloading` stays false here. The first update asks for the reload, and the second finds
  // neither a reload under way nor a bullet loaded.
  EXPECT_TRUE(IsRunning(Update()));
  EXPECT_EQ(Update().Type, AIResultType::Failure) << "the motor never started: nothing to load";
}

TEST_F(AttackActions, ThrowGrenadeThrowsOnceAndSucceedsAfterTheThrow) {
  Make("ThrowGrenade");
  Set("Target", Value(Vector3{0, 0, 12}));
  EXPECT_TRUE(IsRunning(Update(0.1f)));
  EXPECT_TRUE(IsRunning(Update(0.1f))) << "the throw has not started yet";
  // Success needs the flag to rise and fall again; before it rises, a false flag means the throw
  // is still to come.
  self_->throwing = true;
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(IsRunning(Update(0.1f)));
  self_->throwing = false;
  EXPECT_EQ(Update(0.1f).Type, AIResultType::Success);
  EXPECT_EQ(self_->calls.grenade, 1);
  EXPECT_EQ(self_->calls.grenadeAt, (Vector3{0, 0, 12}));

  // A throw that never starts (nothing to throw) does not hold the graph for ever.
  Make("ThrowGrenade");
  AIResult r = Update(0.25f);
  int updates = 1;
  while (IsRunning(r) && updates < 100) r = Update(0.25f), ++updates;
  EXPECT_EQ(r.Type, AIResultType::Success);
  // The seventh update brings the time to 1.75 s; at 1.5 s, after the sixth, the action was still
  // holding.
  EXPECT_EQ(updates, 7);
}

// The same action fails without a melee part and runs once one is there, without being made again,
// so the weapon is looked at on each update. A part in the left hand is enough, and no gun is
// needed.
TEST_F(AttackActions, MeleeNeedsAMeleePart) {
  for (const char* action : {"Hit", "Block"}) {
    self_->weapon = {};
    Make(action);
    EXPECT_EQ(Update().Type, AIResultType::Failure) << action;
    self_->weapon.LeftMelee = GameObject::Create("Fist")->AddComponent<kit::BaseMelee>();
    EXPECT_TRUE(IsRunning(Update())) << action;
  }
  // One call each over two updates: the failed one asked for nothing.
  EXPECT_EQ(self_->calls.melee, 1);
  EXPECT_EQ(self_->calls.block, 1);
}

}  // namespace
}  // namespace redoubt::ai
