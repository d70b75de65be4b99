// The event actions: events and custom triggers for the character itself, for given characters
// and for the characters in an area. All are immediate and done in the update they run.

#include "graph_ai/actions/Event/event_sending.h"
#include "graph_ai/brain.h"
#include "graph_ai/expressions/expression_support.h"

namespace redoubt::ai::actions {
namespace {

// The action hands itself to SendInArea as the area and to MakeEvent as the payload, so those
// settings live in the two base structs. Failure does not mean nobody was reached: SendInArea also
// returns false when it stops at a character without a controller after feeding earlier ones.
struct SendEventInArea : BaseAction, AreaParameters, EventPayload {
  AIEvent Event = AIEvent::Investigate;
  AIResult Update(State& state, int, ActionState&) override {
    return SendInArea(state, *this, MakeEvent(state, Event, *this)) ? AIResult::Finish() : AIResult::Failure();
  }
  // The event type is fixed on the node, so the brain is not consulted; the set-off actions with a
  // custom trigger look theirs up in it.
  AIEvent GetEvent(const Brain&) const override { return Event; }
};

// A set-off whose trigger the brain does not have sends nothing: an empty name would match any
// receiver's unnamed custom trigger.
bool HasTrigger(const State& state, std::int32_t id) { return state.brain() && state.brain()->GetTrigger(id); }

struct SetOffInArea : BaseAction, AreaParameters, EventPayload {
  TriggerReference Trigger;
  AIResult Update(State& state, int, ActionState&) override {
    // Checked before the payload is read or the area queried, so an unknown id fails with no event
    // sent.
    if (!HasTrigger(state, Trigger.ID)) return AIResult::Failure();
    // The id belongs to the sender's brain, so receivers are addressed by the trigger's name.
    return SendInArea(state, *this, MakeNamedTrigger(state, Trigger.ID, *this)) ? AIResult::Finish()
                                                                                 : AIResult::Failure();
  }
  const ai::Trigger* GetTrigger(const Brain& brain) const override { return brain.GetTrigger(Trigger.ID); }
};

struct GenerateEvent : BaseAction, EventPayload {
  AIEvent Event = AIEvent::Investigate;
  AIResult Update(State& state, int, ActionState&) override {
    // Goes straight to the character's own state, with no receiver lookup that could fail, so this
    // action needs no failure result.
    state.Feed(MakeEvent(state, Event, *this), false);
    return AIResult::Finish();
  }
  AIEvent GetEvent(const Brain&) const override { return Event; }
};

struct SendEventTo : BaseAction, EventPayload {
  Value Target = Value(static_cast<GameObject*>(nullptr));
  AIEvent Event = AIEvent::Investigate;
  AIResult Update(State& state, int, ActionState&) override {
    // Built once before delivery, so every target of an array gets the same payload values, read
    // for the sender.
    const EventDesc desc = MakeEvent(state, Event, *this);
    return DeliverToTargets(state, Target, desc) ? AIResult::Finish() : AIResult::Failure();
  }
  AIEvent GetEvent(const Brain&) const override { return Event; }
};

struct SetOff : BaseAction, EventPayload {
  TriggerReference Trigger;
  AIResult Update(State& state, int, ActionState&) override {
    // Finishes even without the trigger, unlike SetOffInArea and SetOffFor: this class registers
    // no failure result.
    if (!HasTrigger(state, Trigger.ID)) return AIResult::Finish();
    EventDesc desc = MakeEvent(state, AIEvent::Trigger, *this);
    // The event stays in the character's own interpreter, so the trigger is identified by id;
    // MakeNamedTrigger fills in the name instead.
    desc.ID = Trigger.ID;
    state.Feed(desc, false);
    return AIResult::Finish();
  }
  const ai::Trigger* GetTrigger(const Brain& brain) const override { return brain.GetTrigger(Trigger.ID); }
};

struct SetOffFor : BaseAction, EventPayload {
  // With the default null object DeliverTo finds no receiver, so an unset target makes the action
  // fail.
  Value Target = Value(static_cast<GameObject*>(nullptr));
  TriggerReference Trigger;
  AIResult Update(State& state, int, ActionState&) override {
    if (!HasTrigger(state, Trigger.ID)) return AIResult::Failure();
    const EventDesc desc = MakeNamedTrigger(state, Trigger.ID, *this);
    return DeliverToTargets(state, Target, desc) ? AIResult::Finish() : AIResult::Failure();
  }
  const ai::Trigger* GetTrigger(const Brain& brain) const override { return brain.GetTrigger(Trigger.ID); }
};

// One body serves both events: E is fixed at compile time, and each instantiation is a separate
// node class with its own registration. There is no EventPayload here; the position is the only
// value sent.
template <AIEvent E>
struct SetOffPosition : BaseAction {
  Value Position = Value(Vector3{});
  AIResult Update(State& state, int, ActionState&) override {
    // GetPosition resolves the parameter first, so the event carries a plain position and not a
    // reference to be resolved later.
    state.Feed(E, Value(state.GetPosition(Position)), false);
    return AIResult::Finish();
  }
  AIEvent GetEvent(const Brain&) const override { return E; }
};
using SetOffInvestigate = SetOffPosition<AIEvent::Investigate>;
using SetOffSearch = SetOffPosition<AIEvent::Search>;

FieldOptions TargetKinds() { return FieldOptions().Accept(ValueType::Object, true); }

// The helpers nest from the inside out, so the fields are declared as area, then Event, then
// payload. The class is spelled out for both because neither can deduce T from the builder
// argument. MakeEventSender looks its slot up by the string "Event", so that name must stay in
// step with it.
const NodeClassRegistration kSendEventInArea = PayloadFields<SendEventInArea>(
    AreaFields<SendEventInArea>(
        RegisterNodeClass<SendEventInArea>("SendEventInArea")
            .Description("Sends Event to the AI characters of Team within Radius of Center, in query order; fails at one without an AI controller or when nobody received it.")
            .Success("Done")
            .Failure("None")
            .Immediate())
        .Field("Event", &SendEventInArea::Event));
// MakeSetOff and GivePayloadKinds find the reference by the field name "Trigger" and the payload
// by "Value0" to "Value3"; under another name for the trigger field MakeSetOff would return null.
const NodeClassRegistration kSetOffInArea = PayloadFields<SetOffInArea>(
    AreaFields<SetOffInArea>(
        RegisterNodeClass<SetOffInArea>("SetOffInArea")
            .Description("Sets off the custom trigger of Trigger's name in the AI characters of Team within Radius of Center.")
            .Success("Done")
            .Failure("None")
            .Immediate())
        .Field("Trigger", &SetOffInArea::Trigger));
const NodeClassRegistration kGenerateEvent = PayloadFields<GenerateEvent>(
    RegisterNodeClass<GenerateEvent>("GenerateEvent")
        .Description("Gives the character's own interpreter Event.")
        .Success("Done")
        .Immediate()
        .Field("Event", &GenerateEvent::Event));
const NodeClassRegistration kSendEventTo = PayloadFields<SendEventTo>(
    RegisterNodeClass<SendEventTo>("SendEventTo")
        .Description("Sends Event to the target character, or to every character of a target array, that has an AI controller.")
        .Success("Done")
        .Failure("Unable")
        .Immediate()
        .Field("Target", &SendEventTo::Target, TargetKinds())
        .Field("Event", &SendEventTo::Event));
const NodeClassRegistration kSetOff = PayloadFields<SetOff>(
    RegisterNodeClass<SetOff>("SetOff")
        .Description("Sets off the custom trigger Trigger in the character's own interpreter.")
        .Success("Done")
        .Immediate()
        .Field("Trigger", &SetOff::Trigger));
const NodeClassRegistration kSetOffFor = PayloadFields<SetOffFor>(
    RegisterNodeClass<SetOffFor>("SetOffFor")
        .Description("Sets off the custom trigger of Trigger's name in the target character(s) with an AI controller.")
        .Success("Done")
        .Failure("Unable")
        .Immediate()
        .Field("Target", &SetOffFor::Target, TargetKinds())
        .Field("Trigger", &SetOffFor::Trigger));
const NodeClassRegistration kSetOffInvestigate =
    RegisterNodeClass<SetOffInvestigate>("SetOffInvestigate")
        .Folder("Set Off")
        .Description("Gives the character's own interpreter an Investigate event at Position.")
        .Success("Done")
        .Immediate()
        .Field("Position", &SetOffInvestigate::Position, expressions::PositionLike());
const NodeClassRegistration kSetOffSearch =
    RegisterNodeClass<SetOffSearch>("SetOffSearch")
        .Folder("Set Off")
        .Description("Gives the character's own interpreter a Search event at Position.")
        .Success("Done")
        .Immediate()
        .Field("Position", &SetOffSearch::Position, expressions::PositionLike());

}  // namespace
}  // namespace redoubt::ai::actions
