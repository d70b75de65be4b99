// The recording stand-in character and the one-action fixture.

#include "action_fixture.h"

#include <gtest/gtest.h>

#include "platform/engine/navigation/nav_mesh_agent.h"
#include "platform/engine/physics/physics_components.h"
#include "platform/kit/layers.h"

namespace redoubt::ai::testing {

// The object is created before the registration, since ActorObject() and Position() answer from
// it. From here on, code that goes through the global registry can find this character.
ActorDouble::ActorDouble(const std::string& name, Vector3 position, int s) : side(s) {
  object = GameObject::Create(name);
  object->transform()->SetPosition(position);
  kit::ActorRegistry::Global().Register(this);
}
// Undoes the registration only; the game object is left to the scene. The registry holds the bare
// address, which is why the class cannot be copied.
ActorDouble::~ActorDouble() { kit::ActorRegistry::Global().Unregister(this); }
Vector3 ActorDouble::Position() const { return object ? object->transform()->position() : Vector3{}; }
void ActorDouble::SetPosition(Vector3 p) { object->transform()->SetPosition(p); }

// Like the other Input methods, this only records the request: the character stays where it is
// until a test calls SetPosition.
void ActorDouble::InputMoveTo(Vector3 target, float speed) {
  ++calls.moveTo;
  calls.moveTarget = target;
  calls.moveSpeed = speed;
}
void ActorDouble::InputMovement(const kit::CharacterMovement& movement) {
  ++calls.movement;
  calls.lastMovement = movement;
}
void ActorDouble::InputLook(Vector3 position) {
  ++calls.look;
  calls.look_ = position;
}
void ActorDouble::InputAim(Vector3 position) {
  ++calls.aim;
  calls.aimAt = position;
}
// The overload without a point adds to the same `fire` count but leaves `firedAtPoint` alone, so
// the flag tells whether a point was ever given.
void ActorDouble::InputFireAvoidFriendly(Vector3 position) {
  ++calls.fire;
  calls.fireAt = position;
  calls.firedAtPoint = true;
}
void ActorDouble::InputRoll(float angle) {
  ++calls.roll;
  calls.rollAngle = angle;
}
void ActorDouble::InputEquip(const kit::WeaponDescription& w) {
  ++calls.equipWeapon;
  calls.equipped = w;
}
void ActorDouble::InputThrowGrenade(Vector3 target) {
  ++calls.grenade;
  calls.grenadeAt = target;
}

void ActionTest::SetUp() {
  EngineTest::SetUp();
  brain_.SetVisibleTargetIfNone = false;
  brain_.AddLayer("Main");
  self_ = std::make_unique<ActorDouble>("Self", Vector3{}, 1);
}

// The character goes first, while the engine is still up; as a plain member it would otherwise
// outlive the base fixture's teardown.
void ActionTest::TearDown() {
  self_.reset();
  EngineTest::TearDown();
}

// Can be called several times in a test: each call adds another node to layer 0 and makes it the
// current one, and Set, Get, Enter and Update then work on that action alone. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value.
BaseAction& ActionTest::Make(const char* name) {
  std::unique_ptr<NodeBehaviour> made = NodeClasses::Create(name);
  EXPECT_NE(made, nullptr) << name << " is not registered";
  auto* action = dynamic_cast<BaseAction*>(made.get());
  EXPECT_NE(action, nullptr) << name << " is no action";
  // Ownership passes to the shared pointer made on the next line; without the release the action
  // would be deleted twice.
  made.release();
  node_ = brain_.AddAction(0, 0, std::shared_ptr<BaseAction>(action));
  action_ = action;
  state_.Setup(&brain_, self_.get());
  // The layer is put on the node by hand, so no entry node or transition is needed to reach it.
  state_.Layers[0].CurrentNode = node_;
  state_.Layers[0].IsEntry = false;
  // Cleared here too, so that a test may go straight to Update without calling Enter.
  values_ = {};
  return *action;
}

// Writes into the action itself, so it must follow Make. A misspelt name fails the test, but
// ASSERT leaves only this function and the test body goes on.
void ActionTest::Set(const char* field, const Value& value) {
  const NodeField* f = action_->Class()->FindField(field);
  ASSERT_NE(f, nullptr) << action_->ClassName() << " has no field " << field;
  *FieldAddress<Value>(*action_, *f) = value;
}

// The reference points into the action, so it shows later changes as well; an unknown name gives a
// shared empty value.
const Value& ActionTest::Get(const char* field) {
  static const Value none;
  const NodeField* f = action_->Class()->FindField(field);
  EXPECT_NE(f, nullptr) << action_->ClassName() << " has no field " << field;
  return f ? *FieldAddress<Value>(*action_, *f) : none;
}

void ActionTest::Enter() {
  values_ = {};
  action_->Enter(state_, 0, values_);
}

// Advances the clock by hand and runs no engine frame: only the action is updated, not physics or
// components. Eight calls with 0.125 move the time on by exactly 1 s.
AIResult ActionTest::Update(float dt) {
  Clock& c = Time::clock();
  c.deltaTime = dt;
  c.unscaledDeltaTime = dt;
  c.time += dt;
  c.unscaledTime += dt;
  ++c.frameCount;
  return action_->Update(state_, 0, values_);
}

void ActionTest::Floor() {
  GameObject* floor = GameObject::Create("Floor");
  // The box is 0.2 m thick, so a centre at -0.1 puts its top at y = 0.
  floor->transform()->SetPosition({0, -0.1f, 0});
  floor->AddComponent<BoxCollider>()->size = {40, 0.2f, 40};
  floor->GetComponent<BoxCollider>()->RefreshShape();
}

kit::Cover* ActionTest::CoverAt(const char* name, Vector3 base, float yaw) {
  GameObject* go = GameObject::Create(name);
  go->SetLayer(kit::LayerIndex::Cover);
  go->transform()->SetPosition(base);
  go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
  kit::Cover* cover = go->AddComponent<kit::Cover>();
  auto* box = go->AddComponent<BoxCollider>();
  box->size = cover->Size;
  box->center = cover->Center;
  box->RefreshShape();
  return cover;
}

// Call it after the last Floor, CoverAt or move: transforms are synced to physics first, so that
// colliders count where they now stand.
void ActionTest::Build() {
  Physics::SyncTransforms();
  ASSERT_TRUE(SceneNavMesh::Rebuild().ok());
}

// When the frames run out the result returned is still a running one, so callers have to check it.
AIResult ActionTest::RunUntilDone(int frames, float dt) {
  AIResult r;
  for (int i = 0; i < frames; ++i) {
    r = Update(dt);
    if (!IsRunning(r)) break;
  }
  return r;
}

// A hold with a time of its own, or one that cannot be held, does not count as running.
bool IsRunning(const AIResult& r) { return r.Type == AIResultType::Hold && r.Time == 0 && r.CanHold; }

}  // namespace redoubt::ai::testing

namespace redoubt::ai::testing {

void ExpectDeclared(const Declaration& d) {
  SCOPED_TRACE(d.name);
  const NodeClass* c = NodeClasses::Find(d.name);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->kind, NodeKind::Action);
  EXPECT_EQ(c->folder, d.folder);
  EXPECT_EQ(c->successName, d.success);
  EXPECT_EQ(c->failureName, d.failure);
  // Letters left out are checked as well: "MC" requires that aiming and firing are not permitted.
  const std::string p = d.permissions;
  EXPECT_EQ(c->AllowMove(), p.find('M') != std::string::npos);
  EXPECT_EQ(c->AllowAim(), p.find('A') != std::string::npos);
  EXPECT_EQ(c->AllowFire(), p.find('F') != std::string::npos);
  EXPECT_EQ(c->AllowCrouch(), p.find('C') != std::string::npos);
  EXPECT_EQ(c->immediate, d.immediate);
  // The sizes must match before the loop indexes both lists.
  ASSERT_EQ(c->successParameters.size(), d.successParameters.size());
  for (size_t i = 0; i < d.successParameters.size(); ++i)
    EXPECT_EQ(c->successParameters[i].Name, d.successParameters[i]);
}

}  // namespace redoubt::ai::testing
