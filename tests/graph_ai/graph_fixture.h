#pragma once
// Shared pieces of the graph tests and benchmarks: a handful of minimal node classes registered
// for tests only, a stand-in character (kit actor and graph actor at once), and a helper that
// builds small brains.
//
// Test node classes (names start with "T" so that they never meet the real catalogue):
//   TResult   action: answers the result kind in `Result` (an AIResultType number), with
//             `CanHold`, `Time` and one result value `Out`; success "Done" with "Out" (Float),
//             failure "Failed". Journals "enter T", "update T", "exit T" with T its `Tag`.
//   THold     action without result names: holds for `Duration` seconds each update.
//   TFeed     action: feeds its own interpreter the event `Event` on every update.
//   TConst    expression: returns `Value` (a reference is followed by the interpreter).
//   TSum      expression: the sum of its operand list `Values` (Float readings).
//   TSave     save expression: writes `Value` into `Variable`.
//   TCount    extension: counts begins, updates and ends in the journal.

#include <memory>
#include <string>
#include <vector>

#include "graph_ai/ai_actor.h"
#include "graph_ai/brain.h"
#include "graph_ai/node_class.h"
#include "graph_ai/state.h"
#include "platform/engine.h"
#include "platform/kit/actor_registry.h"
#include "platform/kit/gun.h"
#include "platform/kit/weapon.h"

namespace redoubt::ai::testing {

/// What the test classes did, in order: "enter 3", "update 3", "exit 3", "begin 7"...
std::vector<std::string>& Journal();

struct TResult : BaseAction {
  Value Result{static_cast<float>(AIResultType::Success)};
  Value CanHold{false};
  Value Time{0.0f};
  Value Out{1.0f};
  Value Tag{0.0f};  ///< the number the journal shows
  void Enter(State& state, int layer, ActionState& values) override;
  void Exit(State& state, int layer, ActionState& values) override;
  AIResult Update(State& state, int layer, ActionState& values) override;
};

/// Feeds its own interpreter `Event` (not heard) on every update, then runs on.
struct TFeed : BaseAction {
  AIEvent Event = AIEvent::Search;
  AIResult Update(State& state, int layer, ActionState& values) override;
};

struct THold : BaseAction {
  Value Duration{10.0f};
  AIResult Update(State& state, int layer, ActionState& values) override;
};

struct TConst : BaseExpression {
  ai::Value Value{0.0f};
  const ai::Value& Evaluate(int id, State& state) override;
  ValueType GetReturnType(const Brain& brain) const override { return brain.GetValueType(Value); }
};

struct TSum : BaseExpression {
  std::vector<ai::Value> Values{ai::Value(0.0f), ai::Value(0.0f)};
  const ai::Value& Evaluate(int id, State& state) override;
  std::string GetText(const Brain& brain) const override;
  ValueType GetReturnType(const Brain&) const override { return ValueType::Float; }
};

struct TSave : BaseExpression {
  VariableReference Variable;
  ai::Value Value{0.0f};
  const ai::Value& Evaluate(int id, State& state) override;
};

struct TCount : BaseExtension {
  void Begin(State& state, int layer, ExtensionState& values) override;
  void Update(State& state, int layer, ExtensionState& values) override;
  void End(State& state, int layer, ExtensionState& values) override;
};

/// A character for the interpreter: an object with a transform, a side and an alive flag,
/// registered with the kit's actor registry while it lives.
class FakeActor final : public kit::KitActor, public AIActor {
 public:
  FakeActor(const std::string& name, Vector3 position, int side);
  ~FakeActor();
  FakeActor(const FakeActor&) = delete;
  FakeActor& operator=(const FakeActor&) = delete;

  // KitActor (and AIActor's side)
  Vector3 ActorPosition() const override { return Position(); }
  std::int32_t ActorSide() const override { return side; }
  bool IsActorAlive() const override { return alive; }
  GameObject* ActorObject() const override { return object; }
  // AIActor
  GameObject* ActorGameObject() const override { return object; }
  Vector3 Position() const override;
  Vector3 Forward() const override { return forward; }
  Vector3 MoveDirection() const override { return forward; }
  Vector3 HeadDirection() const override { return forward; }
  bool IsAlive() const override { return alive; }
  bool IsAlerted() const override { return false; }
  kit::Cover* Cover() const override { return cover; }
  float HealthFraction() const override { return health; }
  bool IsArmed() const override { return weapon.Gun.get() != nullptr; }
  const kit::WeaponDescription* Weapon() const override { return &weapon; }
  Vector3 RelativeTopPosition() const override { return {0, 1.8f, 0}; }
  Vector3 RelativeStandingTopPosition() const override { return {0, 2.0f, 0}; }
  float GetViewDistance(float viewDistance, bool) const override { return viewDistance; }
  Animator* GetAnimator() const override { return nullptr; }

  void SetPosition(Vector3 p);

  GameObject* object = nullptr;
  int side = 0;
  bool alive = true;
  float health = 1;
  Vector3 forward{0, 0, 1};
  kit::Cover* cover = nullptr;
  kit::WeaponDescription weapon;
};

/// Makes a behaviour object of a registered class, with its descriptor.
template <class T>
std::shared_ptr<T> Make(const char* className) {
  auto object = NodeClasses::Create(className);
  return std::shared_ptr<T>(static_cast<T*>(object.release()));
}

/// A result action answering `type` (with `canHold`), journalled as `tag`.
std::shared_ptr<TResult> Result(AIResultType type, bool canHold = false, int tag = 0);

/// Adds a node trigger of `type` to `owner`'s list (or sets it as its target) and aims it.
std::int32_t Connect(Brain& brain, TriggeredNode& owner, std::int32_t triggerId, std::int32_t target);
/// Aims the Init trigger of a layer (or super action) entry at `target`.
void Start(Brain& brain, const EntryNode& entry, std::int32_t target);
/// Aims a result trigger at `target`.
void Aim(Brain& brain, std::int32_t triggerId, std::int32_t target);

/// Runs one frame of `dt` seconds for the states (time advances, then each state updates).
void Step(std::initializer_list<State*> states, float dt = 1.0f / 60.0f);

}  // namespace redoubt::ai::testing
