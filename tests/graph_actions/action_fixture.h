#pragma once
// A stand-in character that records what the actions ask of it and answers what a test sets, and a
// fixture that runs one action of the catalogue for it: made by class name with its defaults, its
// parameters set by name, entered and updated one frame at a time.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graph_ai/ai_actor.h"
#include "graph_ai/ai_cover.h"
#include "graph_ai/ai_search.h"
#include "graph_ai/brain.h"
#include "graph_ai/node_class.h"
#include "graph_ai/state.h"
#include "platform/engine.h"
#include "platform/engine/engine_fixture.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/character_movement.h"
#include "platform/kit/cover.h"
#include "platform/kit/gun.h"
#include "platform/kit/inventory.h"
#include "platform/kit/weapon.h"

namespace redoubt::ai::testing {

class ActorDouble final : public kit::KitActor, public AIActor {
 public:
  ActorDouble(const std::string& name, Vector3 position, int side = 1);
  ~ActorDouble();
  ActorDouble(const ActorDouble&) = delete;
  ActorDouble& operator=(const ActorDouble&) = delete;

  // What the actions asked for (counts and the last arguments).
  struct Calls {
    int moveTo = 0, movement = 0, look = 0, aim = 0, fire = 0, reload = 0, equip = 0, equipWeapon = 0, unequip = 0,
        roll = 0, takeCover = 0, leaveCover = 0, crouch = 0, melee = 0, block = 0, grenade = 0;
    Vector3 moveTarget, look_, aimAt, fireAt, grenadeAt;
    float moveSpeed = 0, rollAngle = 0;
    kit::CharacterMovement lastMovement;
    kit::WeaponDescription equipped;
    bool firedAtPoint = false;
  } calls;

  // What it answers.
  int side = 1;
  bool alive = true, reloading = false, rolling = false, throwing = false, equipped = false, unequipped = true,
       canMove = true;
  Vector3 forward{0, 0, 1};
  Vector3 bodyLook{0, 0, 1};  ///< relative to the position
  kit::Cover* cover = nullptr;
  kit::WeaponDescription weapon;
  kit::CharacterInventory* inventory = nullptr;
  GameObject* object = nullptr;

  void SetPosition(Vector3 p);

  Vector3 ActorPosition() const override { return Position(); }
  std::int32_t ActorSide() const override { return side; }
  bool IsActorAlive() const override { return alive; }
  GameObject* ActorObject() const override { return object; }

  GameObject* ActorGameObject() const override { return object; }
  Vector3 Position() const override;
  Vector3 Forward() const override { return forward; }
  Vector3 MoveDirection() const override { return forward; }
  Vector3 HeadDirection() const override { return forward; }
  bool IsAlive() const override { return alive; }
  bool IsAlerted() const override { return false; }
  kit::Cover* Cover() const override { return cover; }
  float HealthFraction() const override { return 1; }
  bool IsArmed() const override { return weapon.Gun.get() != nullptr; }
  const kit::WeaponDescription* Weapon() const override { return &weapon; }
  Vector3 RelativeTopPosition() const override { return {0, 1.8f, 0}; }
  Vector3 RelativeStandingTopPosition() const override { return {0, 1.8f, 0}; }
  float GetViewDistance(float viewDistance, bool) const override { return viewDistance; }
  Animator* GetAnimator() const override { return nullptr; }

  void InputMoveTo(Vector3 target, float speed) override;
  void InputMovement(const kit::CharacterMovement& movement) override;
  void InputLook(Vector3 position) override;
  void InputAim(Vector3 position) override;
  void InputAim() override { ++calls.aim; }
  void InputFireAvoidFriendly(Vector3 position) override;
  void InputFireAvoidFriendly() override { ++calls.fire; }
  void InputMelee() override { ++calls.melee; }
  void InputBlock() override { ++calls.block; }
  void InputCrouch() override { ++calls.crouch; }
  void InputRoll(float angle) override;
  void InputReload() override { ++calls.reload; }
  void InputUnequip() override { ++calls.unequip; }
  void InputEquip() override { ++calls.equip; }
  void InputEquip(const kit::WeaponDescription& w) override;
  void InputThrowGrenade(Vector3 target) override;
  void InputTakeCover() override { ++calls.takeCover; }
  void InputLeaveCover() override { ++calls.leaveCover; }
  bool IsEquipped() const override { return equipped; }
  bool IsUnequipped() const override { return unequipped; }
  bool IsThrowing() const override { return throwing; }
  bool IsRolling() const override { return rolling; }
  bool IsReloading() const override { return reloading; }
  Vector3 BodyLookTarget() const override { return Position() + bodyLook; }
  AISearch* GetSearchState(bool) override { return search; }
  AISearch* search = nullptr;
  bool CanMoveTo(Vector3) const override { return canMove; }
  bool CanMoveToAvoiding(Vector3, Vector3, float) const override { return canMove; }
  const kit::CharacterInventory* Inventory() const override { return inventory; }
};

/// Runs one action for one character, frame by frame.
class ActionTest : public redoubt::testing::EngineTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override;
  void TearDown() override;

  /// Makes the action of class `name` (with its defaults) the current node of a one-layer brain.
  BaseAction& Make(const char* name);
  /// Sets the action's parameter `field`.
  void Set(const char* field, const Value& value);
  /// The action's parameter `field` as it stands.
  const Value& Get(const char* field);
  /// Enters the node (a fresh `ActionState`).
  void Enter();
  /// One frame of `dt` seconds: the clock advances, then the action updates.
  AIResult Update(float dt = kDt);
  /// A floor of 40 x 40 m around the origin, for a navigation mesh.
  void Floor();
  /// A cover of the default size (2 x 1 x 0.5 m) with its bottom centre at `base`, facing `yaw`
  /// degrees (0: +z, its users on the -z side), with its collider on the cover layer.
  kit::Cover* CoverAt(const char* name, Vector3 base, float yaw = 0.0f);
  /// Builds the navigation mesh of what stands now.
  void Build();
  /// Updates until the result is not running, at most `frames` frames; the last result.
  AIResult RunUntilDone(int frames, float dt = kDt);

  Brain brain_;
  State state_;
  std::unique_ptr<ActorDouble> self_;
  BaseAction* action_ = nullptr;
  std::int32_t node_ = 0;
  ActionState values_;
};

bool IsRunning(const AIResult& r);

}  // namespace redoubt::ai::testing

namespace redoubt::ai::testing {

/// How the catalogue declares one class: what graph assets and the editor rely on.
struct Declaration {
  const char* name;
  const char* folder;
  const char* success;      ///< "" for none
  const char* failure;      ///< "" for none
  const char* permissions;  ///< letters of the extensions it permits: "M", "A", "F", "C" (crouch)
  bool immediate = false;
  std::vector<const char*> successParameters = {};
};

/// Checks the registered class against its row.
void ExpectDeclared(const Declaration& d);

}  // namespace redoubt::ai::testing

namespace redoubt::ai::testing {
inline Value SpeedValueForTest(int speed) { return Value::Enum(ValueType::Speed, speed); }
}  // namespace redoubt::ai::testing

namespace redoubt::ai::testing {

/// A cover evaluation that stands at each cover's nearest point (0.3 m from its ends, 0.4 m out)
/// and refuses or invalidates the covers a test names, so that only the graph's own rules are
/// under test.
class StandInEvaluation final : public AICoverEvaluation {
 public:
  std::set<const kit::Cover*> refused, invalid;
  bool Consider(const kit::Cover& cover, Vector3& position, Vector3 observer, float, float,
                const AIActor*) const override {
    if (refused.count(&cover)) return false;
    position = cover.ClosestPointTo(observer, 0.3f, 0.4f);
    return true;
  }
  bool IsValidCoverAgainst(const kit::Cover& cover, Vector3, Vector3) const override { return !invalid.count(&cover); }
  bool IsValidCoverFrom(const kit::Cover& cover, Vector3, Vector3) const override { return !invalid.count(&cover); }
  bool IsCoverPositionFree(const kit::Cover&, Vector3, float, const AIActor*) const override { return true; }
};

}  // namespace redoubt::ai::testing
