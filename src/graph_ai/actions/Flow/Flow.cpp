// The flow actions: branches on a truth value or a draw, waits and holds (hosts for extensions),
// the actor's custom actions and the debug log.

#include <limits>

#include "graph_ai/node_class.h"
#include "graph_ai/state.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"

namespace redoubt::ai::actions {
namespace {

// Each node here answers an Update with a branch, a hold or a finish. If and ChanceIf decide
// afresh on every call; NextFrame, Wait, CustomAction and Log keep their progress in `HasStarted`
// of the ActionState passed in, not in the node, and count on it being false at the first Update
// of an entry. The registrations at the end tie the structs' fields to named settings and declare
// the outcomes and what the character may do meanwhile.
struct If : BaseAction {
  // The type is qualified because the member itself is called `Value`; C++ does not let an
  // unqualified name change its meaning inside a class.
  ai::Value Value{true};
  AIResult Update(State& state, int, ActionState&) override {
    return state.Dereference(Value).Bool() ? AIResult::SuccessOrHold() : AIResult::Failure();
  }
};

struct ChanceIf : BaseAction {
  Value Fraction{0.5f};
  AIResult Update(State& state, int, ActionState&) override {
    // The tiny addend below matters only for a draw at or next to 0: 0 >= 0 would succeed, 0 >=
    // denorm_min does not. For an ordinary draw such as 0.5 it is lost in rounding, so a fraction
    // of 0.5 still succeeds on it.
    const float fraction = state.Dereference(Fraction).Float();
    // At least r plus the smallest positive float: 0 never succeeds, 1 always does.
    return fraction >= Random::value() + std::numeric_limits<float>::denorm_min() ? AIResult::SuccessOrHold()
                                                                                  : AIResult::Failure();
  }
};

struct NextFrame : BaseAction {
  AIResult Update(State&, int, ActionState& values) override {
    if (values.HasStarted) return AIResult::Finish();
    // Marks the entering frame as spent, so the next Update finishes instead of holding again.
    values.HasStarted = true;
    return AIResult::Hold(0);
  }
};

struct Wait : BaseAction {
  Value Duration{1.0f};
  AIResult Update(State& state, int, ActionState& values) override {
    // No clock is checked here: the second Update ends the wait, which relies on the hold having
    // kept that Update back until its time ran out.
    if (values.HasStarted) return AIResult::Finish();
    values.HasStarted = true;
    // Duration is read just once per wait, so a value that changes later does not stretch or
    // shorten a wait already begun.
    return AIResult::Hold(state.Dereference(Duration).Float());
  }
};

// Every Update asks for another hold, so the 10 is no time limit: the node has no finishing result
// of its own.
struct Hold : BaseAction {
  AIResult Update(State&, int, ActionState&) override { return AIResult::Hold(10); }
};

struct CustomAction : BaseAction {
  Value Name{std::string()};
  AIResult Update(State& state, int, ActionState& values) override {
    AIActor* actor = state.actor();
    if (!actor) return AIResult::Finish();  // nobody to perform it
    // Here `HasStarted` means that the action was seen running, not merely requested. The input is
    // repeated on each Update until then; testing for the end right after the request would finish
    // the node before the action had begun. At the earliest, Update 1 requests, Update 2 sees it
    // running and Update 3 can finish.
    if (!values.HasStarted) {
      if (actor->IsPerformingCustomAction()) values.HasStarted = true;
      else actor->InputCustomAction(state.Dereference(Name).Text);
      return AIResult::Hold(0);
    }
    return actor->IsPerformingCustomAction() ? AIResult::Hold(0) : AIResult::Finish();
  }
};

struct Log : BaseAction {
  ai::Value Value{std::string()};
  AIResult Update(State& state, int, ActionState& values) override {
    if (!values.HasStarted) {
      // Set before writing, so a further Update in the same entry finishes without a second log
      // line.
      values.HasStarted = true;
      Debug::Log(state.Dereference(Value).GetText(state.brain()));
    }
    return AIResult::Finish();
  }
};

// Nothing else in this file uses these constants: initializing them is what registers the node
// classes.
const NodeClassRegistration kIf = RegisterNodeClass<If>("If")
                                      .Description("Succeeds when Value reads true, else fails.")
                                      .Success("True")
                                      .Failure("False")
                                      .Immediate()
                                      .Field("Value", &If::Value, FieldOptions().Accept(ValueType::Boolean));
const NodeClassRegistration kChanceIf =
    RegisterNodeClass<ChanceIf>("ChanceIf")
        .Description("Succeeds with the probability Fraction, else fails.")
        .Success("Yes")
        .Failure("No")
        .Immediate()
        .Field("Fraction", &ChanceIf::Fraction, FieldOptions().Accept(ValueType::Float));
const NodeClassRegistration kNextFrame = RegisterNodeClass<NextFrame>("NextFrame")
                                             .Description("Done in the frame after the one it is entered in.")
                                             .Success("Done")
                                             .Immediate();
const NodeClassRegistration kWait = RegisterNodeClass<Wait>("Wait")
                                        .Description("Holds for Duration seconds (its extensions run meanwhile), then is done.")
                                        .Success("Done")
                                        .AllowMove()
                                        .AllowAimAndFire()
                                        .AllowCrouch()
                                        .Field("Duration", &Wait::Duration, FieldOptions().Accept(ValueType::Float));
// No success or failure is declared, in keeping with an Update that only holds.
const NodeClassRegistration kHold = RegisterNodeClass<Hold>("Hold")
                                        .Description("Holds until a trigger moves the layer away: a host for extensions.")
                                        .AllowMove()
                                        .AllowAimAndFire()
                                        .AllowCrouch();
const NodeClassRegistration kCustomAction =
    RegisterNodeClass<CustomAction>("CustomAction")
        .Description("Has the actor perform the custom action Name; done when it ends.")
        .Success("Done")
        .Field("Name", &CustomAction::Name, FieldOptions().Accept(ValueType::Text));
// Any kind of value is accepted because Update writes its text form rather than reading one fixed
// type.
const NodeClassRegistration kLog = RegisterNodeClass<Log>("Log")
                                       .Description("Writes the text of Value to the debug log, once per entry.")
                                       .Success("Done")
                                       .Immediate()
                                       .Field("Value", &Log::Value, FieldOptions().AcceptAny());

}  // namespace
}  // namespace redoubt::ai::actions
