// The extensions: what each asks of the actor per update, the burst rhythm, and the permission of
// an action for each extension class.

#include <gtest/gtest.h>

#include "vocab_fixture.h"

namespace redoubt::ai {
namespace {

using testing::VocabTest;

class Extensions : public VocabTest {
 protected:
  // Makes the extension and starts it afresh, with the state set up again and `values_` cleared.
  // `made_` owns a single extension, so a reference returned by an earlier call is dead once this
  // is called again.
  BaseExtension& Extension(const char* cls, std::initializer_list<testing::FieldValue> fields = {}) {
    made_ = NodeClasses::Create(cls);
    EXPECT_NE(made_, nullptr) << cls;
    auto* e = dynamic_cast<BaseExtension*>(made_.get());
    SetFields(*e, fields);
    state_.Setup(&brain_, self_.get());
    values_ = {};
    return *e;
  }
  void Tick(BaseExtension& e, float dt = kDt) {
    // Update takes no time step, so the step goes through the engine clock, which the phase timers
    // of an extension such as BurstFire depend on.
    Time::clock().deltaTime = dt;
    e.Update(state_, 0, values_);
  }
  std::unique_ptr<NodeBehaviour> made_;
  // What an extension remembers between updates lives here and not in the extension, which is how
  // a test can place it in a chosen phase.
  ExtensionState values_;
};

TEST_F(Extensions, EachGivesTheActorItsInputEveryUpdate) {
  const Value there(Vector3(0, 0, 4));
  Tick(Extension("MoveToExtension", {{"Position", there}, {"Speed", Value::Enum(ValueType::Speed, 2)}}));
  EXPECT_EQ(self_->calls.moveTo, 1);
  EXPECT_EQ(self_->calls.moveSpeed, 2.0f);
  Tick(Extension("MoveFromExtension", {{"Position", there}}));
  EXPECT_EQ(self_->calls.lastMovement.Direction, Vector3(0, 0, -1));
  Tick(Extension("MoveTowardsExtension", {{"Position", there}}));
  EXPECT_EQ(self_->calls.lastMovement.Direction, Vector3(0, 0, 1));
  EXPECT_EQ(self_->calls.lastMovement.Magnitude, 0.5f);
  Tick(Extension("MoveExtension", {{"Direction", Value::Enum(ValueType::RelativeDirection, 2)}}));
  EXPECT_EQ(self_->calls.lastMovement.Direction, Vector3(1, 0, 0));
  // Turning hands the actor a point 100 along the direction, so a target at z = 4 becomes z = 100,
  // or z = -100 when turning away. Aiming passes the target point itself.
  Tick(Extension("TurnTowardsExtension", {{"Position", there}}));
  EXPECT_EQ(self_->calls.look_, Vector3(0, 0, 100));
  Tick(Extension("TurnFromExtension", {{"Position", there}}));
  EXPECT_EQ(self_->calls.look_, Vector3(0, 0, -100));
  Tick(Extension("AimExtension", {{"Target", there}}));
  EXPECT_EQ(self_->calls.aimAt, Vector3(0, 0, 4));
  Tick(Extension("CrouchExtension"));
  EXPECT_EQ(self_->calls.crouch, 1);
}

TEST_F(Extensions, MaintainDistanceDoesNothingAtTheBandsEdges) {
  // The defaults are a band from 1 to 2.5 and a charge distance of 6. At 0.5 the actor backs off
  // with a plain movement, at 4 it follows at Run (1.0), at 7 it charges at Sprint (2.0), and at 1
  // and 2.5 exactly it does nothing.
  struct Case {
    float distance;
    int moveTo, movement;
    float speed;
  } cases[] = {{1.0f, 0, 0, 0}, {2.5f, 0, 0, 0}, {0.5f, 0, 1, 0}, {4.0f, 1, 0, 1.0f}, {7.0f, 1, 0, 2.0f}};
  for (const Case& c : cases) {
    self_->calls = {};
    Tick(Extension("MaintainDistanceExtension", {{"Position", Value(Vector3(0, 0, c.distance))}}));
    EXPECT_EQ(self_->calls.moveTo, c.moveTo) << c.distance;
    EXPECT_EQ(self_->calls.movement, c.movement) << c.distance;
    // `speed` has a meaning only in rows that expect a moveTo; elsewhere its 0 is filler.
    if (c.moveTo) {
      EXPECT_EQ(self_->calls.moveSpeed, c.speed) << c.distance;
    }
  }
}

TEST_F(Extensions, FireAndMeleeEquipFirstAndNeedTheirPart) {
  BaseExtension& fire = Extension("FireExtension", {{"Target", Value(Vector3(1, 0, 0))}});
  Tick(fire);
  EXPECT_EQ(self_->calls.fire + self_->calls.equip, 0);  // no gun: nothing
  kit::Gun* gun = GameObject::Create("Gun")->AddComponent<kit::Gun>();
  self_->weapon.Gun = gun;
  // The same extension is ticked three times and only the actor changes in between. An update that
  // asks to equip does not fire as well; the shot waits for an update that finds the weapon
  // equipped.
  Tick(fire);
  EXPECT_EQ(self_->calls.equip, 1);
  EXPECT_EQ(self_->calls.fire, 0);
  self_->equipped = true;
  Tick(fire);
  EXPECT_EQ(self_->calls.fire, 1);
  EXPECT_EQ(self_->calls.fireAt, Vector3(1, 0, 0));
  Tick(Extension("HitExtension"));
  Tick(Extension("BlockExtension"));
  EXPECT_EQ(self_->calls.melee + self_->calls.block, 0);  // no melee part
}

TEST_F(Extensions, BurstFirePausesFiresForItsDurationAndEndsABurstWhenEmpty) {
  kit::Gun* gun = GameObject::Create("Gun")->AddComponent<kit::Gun>();
  // Plenty of rounds, so that only the duration can end the burst in the loop below.
  gun->LoadedBulletCount = 1000;
  self_->weapon.Gun = gun;
  self_->equipped = true;
  BaseExtension& burst = Extension("BurstFireExtension");
  const float dt = 0.0625f;  // exact in binary: the phase ends fall on known updates
  int firstShot = -1, pauseAgain = -1;
  // Forty updates make 2.5 s, enough for the first pause, the burst and the start of the next
  // pause. Only the first change in each direction is recorded.
  for (int frame = 0; frame < 40; ++frame) {
    const int before = self_->calls.fire;
    Tick(burst, dt);
    const bool fired = self_->calls.fire > before;
    if (fired && firstShot < 0) firstShot = frame;
    if (!fired && firstShot >= 0 && pauseAgain < 0) pauseAgain = frame;
  }
  // 0.25 s of pause (the fifth update's clock exceeds it), then shots until the clock exceeds 1 s,
  // the last in the update that ends the burst.
  EXPECT_EQ(firstShot, 5);
  // Updates 5 to 21 fire, seventeen in all: sixteen bring the clock to exactly 1 s, which does not
  // exceed the duration, and the seventeenth brings it to 1.0625.
  EXPECT_EQ(pauseAgain, 22);
  // An empty magazine ends the burst at once; the pause then asks to reload.
  values_ = {};
  // Count tells the phase: 1 is the first burst and 2 the pause after it. Setting it skips the
  // opening pause.
  values_.Count = 1;
  gun->LoadedBulletCount = 0;
  self_->calls = {};
  Tick(burst, dt);
  EXPECT_EQ(values_.Count, 2);
  Tick(burst, dt);
  EXPECT_EQ(self_->calls.reload, 1);
}

TEST_F(Extensions, ActionsPermitExtensionsByClass) {
  // Wait and Hold last over several updates and accept extensions; the other actions here refuse
  // the classes they are asked for.
  struct Case {
    const char* action;
    ExtensionClass cls;
    bool permitted;
  } cases[] = {
      {"Wait", ExtensionClass::Move, true},     {"Wait", ExtensionClass::AimAndFire, true},
      {"Hold", ExtensionClass::Crouch, true},   {"Log", ExtensionClass::Move, false},
      {"If", ExtensionClass::Aim, false},       {"SetTarget", ExtensionClass::Fire, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NodeClasses::Find(c.action)->Permits(c.cls), c.permitted) << c.action << " " << ExtensionClassName(c.cls);
  EXPECT_EQ(NodeClasses::Find("BurstFireExtension")->extensionName, "BurstFire");
}

}  // namespace
}  // namespace redoubt::ai
