// The target and perception actions: setting, placing and dropping the target, telling friends
// about it, and the field of view and view distance for the rest of the frame.

#include "graph_ai/expressions/expression_support.h"
#include "graph_ai/node_class.h"
#include "graph_ai/state.h"
#include "platform/engine/game_object.h"

namespace redoubt::ai::actions {
namespace {

using expressions::PositionLike;

// The object is passed on without a null check on purpose: an empty Object is the way to drop the
// target, so there is no failure exit.
struct SetTarget : BaseAction {
  Value Object = Value(static_cast<GameObject*>(nullptr));
  AIResult Update(State& state, int, ActionState&) override {
    state.SetTarget(state.Dereference(Object).GetObject());
    return AIResult::Finish();
  }
};

// Object and position go to the state in one call, so the target is not first set with some other
// last known position.
struct SetTargetAt : BaseAction {
  Value Object = Value(static_cast<GameObject*>(nullptr));
  Value Position = Value(Vector3{});
  AIResult Update(State& state, int, ActionState&) override {
    // As in SetTarget, a null object is not filtered out here but handed to the state as it is.
    GameObject* o = state.Dereference(Object).GetObject();
    state.SetTargetAt(o, state.GetPosition(Position));
    return AIResult::Finish();
  }
};

// Only the remembered position changes; the state's Target is neither read nor replaced, so this
// also runs when there is no target.
struct SetTargetPosition : BaseAction {
  Value Position = Value(Vector3{});
  AIResult Update(State& state, int, ActionState&) override {
    // Straight into the last known position: no event, no visibility update.
    state.TargetPosition = state.GetPosition(Position);
    return AIResult::Finish();
  }
};

struct UnsetTarget : BaseAction {
  AIResult Update(State& state, int, ActionState&) override {
    state.UnsetTarget();
    return AIResult::Finish();
  }
};

// Unlike the other actions of the file, this one answers with Success or Failure instead of
// Finish, so a graph can branch on whether the news reached somebody.
struct SpreadTargetToFriends : BaseAction {
  Value Distance{20.0f};
  Value Team = Value::Enum(ValueType::Team, 1);
  AIResult Update(State& state, int, ActionState&) override {
    // Neither result holds: a success or failure leading nowhere updates the node again.
    if (!state.Target) return AIResult::Failure();
    // The state does the telling and reports back as a bool. False shares the failure exit with
    // the missing target above, so a graph cannot tell the two cases apart.
    return state.SpreadTargetToFriends(state.Dereference(Distance).Float()) ? AIResult::Success()
                                                                            : AIResult::Failure();
  }
};

// The flag picks which of two state fields is written. The conditional yields the field itself and
// not a copy of its value, so the assignment lands in the state; this needs both fields to have
// the same type.
template <bool FieldOfView>
struct SetPerception : BaseAction {
  // Both actions share this default, so an untouched field means 90 degrees for SetFieldOfView and
  // 90 metres for SetViewDistance.
  ai::Value Value{90.0f};
  AIResult Update(State& state, int, ActionState&) override {
    (FieldOfView ? state.FieldOfView : state.ViewDistance) = state.Dereference(Value).Float();
    // The written value counts for the rest of the frame only, so a lasting change needs the
    // action to run again in each frame.
    return AIResult::Finish();
  }
};
using SetFieldOfView = SetPerception<true>;
using SetViewDistance = SetPerception<false>;

const NodeClassRegistration kSetTarget =
    RegisterNodeClass<SetTarget>("SetTarget")
        .Folder("Target")
        .Description("Makes Object the target (none drops the target).")
        .Success("Done")
        .Immediate()
        .Field("Object", &SetTarget::Object, FieldOptions().Accept(ValueType::Object));
// Both fields are read on each update, so either may be bound to a variable that changes between
// runs.
const NodeClassRegistration kSetTargetAt =
    RegisterNodeClass<SetTargetAt>("SetTargetAt")
        .Folder("Target")
        .Description("Makes Object the target, last known at Position.")
        .Success("Done")
        .Immediate()
        .Field("Object", &SetTargetAt::Object, FieldOptions().Accept(ValueType::Object))
        .Field("Position", &SetTargetAt::Position, PositionLike());
// Choose this over SetTargetAt when nothing should react to the change: it writes the field
// directly where the other goes through a method of the state.
const NodeClassRegistration kSetTargetPosition =
    RegisterNodeClass<SetTargetPosition>("SetTargetPosition")
        .Folder("Target")
        .Description("Moves the target's last known position to Position, without an event.")
        .Success("Done")
        .Immediate()
        .Field("Position", &SetTargetPosition::Position, PositionLike());
const NodeClassRegistration kUnsetTarget = RegisterNodeClass<UnsetTarget>("UnsetTarget")
                                               .Folder("Target")
                                               .Description("Drops the target.")
                                               .Success("Done")
                                               .Immediate();
// The only registration in this file with a failure exit; its label names both cases that lead
// there.
const NodeClassRegistration kSpreadTargetToFriends =
    RegisterNodeClass<SpreadTargetToFriends>("SpreadTargetToFriends")
        .Folder("Target")
        .Description("Tells the friends of the last friend scan within Distance about the target.")
        .Success("Success")
        .Failure("Nobody/no target")
        .Immediate()
        .Field("Distance", &SpreadTargetToFriends::Distance, FieldOptions().Accept(ValueType::Float))
        .Field("Team", &SpreadTargetToFriends::Team, FieldOptions().Accept(ValueType::Team));
// The two perception actions differ in their registrations only by name and unit; the code behind
// them is the one template above.
const NodeClassRegistration kSetFieldOfView =
    RegisterNodeClass<SetFieldOfView>("SetFieldOfView")
        .Folder("Property")
        .Description("The field of view, degrees, for the rest of the frame.")
        .Success("Done")
        .Immediate()
        .Field("Value", &SetFieldOfView::Value, FieldOptions().Accept(ValueType::Float));
const NodeClassRegistration kSetViewDistance =
    RegisterNodeClass<SetViewDistance>("SetViewDistance")
        .Folder("Property")
        .Description("The view distance, metres, for the rest of the frame.")
        .Success("Done")
        .Immediate()
        .Field("Value", &SetViewDistance::Value, FieldOptions().Accept(ValueType::Float));

}  // namespace
}  // namespace redoubt::ai::actions
