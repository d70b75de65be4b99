// The test node classes, the stand-in character and the brain-building helpers.

#include "graph_fixture.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace redoubt::ai::testing {

// The function-local static is built on first use, so the journal exists whenever a test class
// writes to it. All test classes share it, and lines stay until a test removes them.
std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

namespace {
void Note(const char* what, int id) { Journal().push_back(std::string(what) + " " + std::to_string(id)); }
}  // namespace

// Tag is read directly, without Dereference, so it must be a constant for the journal to show its
// number.
void TResult::Enter(State&, int, ActionState&) { Note("enter", Tag.Int()); }
void TResult::Exit(State&, int, ActionState&) { Note("exit", Tag.Int()); }
AIResult TResult::Update(State& state, int, ActionState& values) {
  Note("update", Tag.Int());
  ++values.Count;
  // The result kind travels as a number: the Result helper stores the enum as a Float, and it is
  // cast back here. Result, CanHold and Time are dereferenced on each update, so they may also
  // refer to variables or expressions.
  AIResult r(static_cast<AIResultType>(state.Dereference(Result).Int()));
  r.CanHold = state.Dereference(CanHold).Bool();
  r.Time = state.Dereference(Time).Float();
  // Out is passed on as it is stored, without being dereferenced here. It fills the one success
  // parameter declared in the registration.
  r.SetValues({Out});
  return r;
}

AIResult TFeed::Update(State& state, int, ActionState&) {
  // The event arrives while this state is in the middle of its own update, which lets tests cover
  // feeding from inside an action.
  state.Feed(Event, false);
  return AIResult::Hold(0);
}

AIResult THold::Update(State& state, int, ActionState&) { return AIResult::Hold(state.Dereference(Duration).Float()); }

const Value& TConst::Evaluate(int, State&) { return Value; }

const Value& TSum::Evaluate(int id, State& state) {
  float sum = 0;
  for (const ai::Value& v : Values) sum += state.Dereference(v).Float();
  // Evaluate returns a reference, so the sum goes into the slot the state keeps for this id, not
  // into a local that would die on return. Operands 2 and 1 leave 3 there.
  ai::Value& out = state.ResultSlot(id);
  out = ai::Value(sum);
  return out;
}
std::string TSum::GetText(const Brain& brain) const {
  // Two operands read as "a + b"; any other count gives the fixed text.
  if (Values.size() == 2) return Values[0].GetText(&brain) + " + " + Values[1].GetText(&brain);
  return "TSum()";
}

const Value& TSave::Evaluate(int, State& state) {
  // The ai:: prefix is needed because the member named Value hides the type inside this class.
  const ai::Value& v = state.Dereference(Value);
  // An Unknown value does not overwrite the variable, and an id of 0 or less means there is none
  // to write. The value is returned in either case.
  if (v.Type != ValueType::Unknown && Variable.ID > 0) state.SetValue(Variable.ID, v);
  return v;
}

void TCount::Begin(State&, int, ExtensionState&) { Note("begin", 0); }
void TCount::Update(State&, int, ExtensionState& values) {
  // The count is kept in the extension's state, not in the shared behaviour object, and the
  // journal shows it after the increment.
  ++values.Count;
  Note("extend", values.Count);
}
void TCount::End(State&, int, ExtensionState&) { Note("end", 0); }

namespace {
// Registration runs during static initialisation, so Make can find the class by name once tests
// start. AllowCrouch is what lets this action carry TCountExtension.
const NodeClassRegistration kResult =
    RegisterNodeClass<TResult>("TResult")
        .Folder("Tests")
        .Description("Answers the result kind in Result.")
        .Success("Done")
        .SuccessParameter("Out", ValueType::Float)
        .Failure("Failed")
        .AllowMove()
        .AllowCrouch()
        .Field("Result", &TResult::Result, FieldOptions().Accept(ValueType::Float).Range(0, 6))
        .Field("CanHold", &TResult::CanHold, FieldOptions().Accept(ValueType::Boolean))
        .Field("Time", &TResult::Time, FieldOptions().Accept(ValueType::Float))
        .Field("Out", &TResult::Out, FieldOptions().AcceptAny())
        .Field("Tag", &TResult::Tag, FieldOptions().Accept(ValueType::Float));
const NodeClassRegistration kFeed = RegisterNodeClass<TFeed>("TFeed").Folder("Tests").Field("Event", &TFeed::Event);
const NodeClassRegistration kHold = RegisterNodeClass<THold>("THold").Folder("Tests").Field(
    "Duration", &THold::Duration, FieldOptions().Accept(ValueType::Float));
const NodeClassRegistration kConst =
    RegisterNodeClass<TConst>("TConst").Folder("Tests").Field("Value", &TConst::Value, FieldOptions().AcceptAny());
// MinimumCount applies to the length of the list, while Accept applies to each operand in it.
const NodeClassRegistration kSum = RegisterNodeClass<TSum>("TSum").Folder("Tests").Field(
    "Values", &TSum::Values, FieldOptions().Accept(ValueType::Float).MinimumCount(2));
const NodeClassRegistration kSave = RegisterNodeClass<TSave>("TSave")
                                        .Folder("Tests")
                                        .Save()
                                        .Field("Variable", &TSave::Variable)
                                        .Field("Value", &TSave::Value, FieldOptions().AcceptAny());
const NodeClassRegistration kCount =
    RegisterNodeClass<TCount>("TCountExtension").Folder("Tests").Extension(ExtensionClass::Crouch);
}  // namespace

FakeActor::FakeActor(const std::string& name, Vector3 position, int s) : side(s) {
  // The object is created and placed before Register, so the registry does not receive an actor
  // without a position.
  object = GameObject::Create(name);
  object->transform()->SetPosition(position);
  kit::ActorRegistry::Global().Register(this);
}
// The registry was given this pointer, so it has to be withdrawn before the actor is gone.
FakeActor::~FakeActor() { kit::ActorRegistry::Global().Unregister(this); }
Vector3 FakeActor::Position() const { return object ? object->transform()->position() : Vector3{}; }
void FakeActor::SetPosition(Vector3 p) { object->transform()->SetPosition(p); }

// Time and Out keep their defaults, 0 and 1. Callers may change the returned object further.
std::shared_ptr<TResult> Result(AIResultType type, bool canHold, int tag) {
  auto r = Make<TResult>("TResult");
  r->Tag = Value(static_cast<float>(tag));
  r->Result = Value(static_cast<float>(type));
  r->CanHold = Value(canHold);
  return r;
}

// The trigger must already exist in the brain. Its id is returned so that creating and connecting
// it can be one expression.
std::int32_t Connect(Brain& brain, TriggeredNode& owner, std::int32_t triggerId, std::int32_t target) {
  owner.AddTrigger(triggerId);
  brain.GetNodeTrigger(triggerId)->Target = target;
  return triggerId;
}
void Start(Brain& brain, const EntryNode& entry, std::int32_t target) {
  brain.GetNodeTrigger(entry.Init)->Target = target;
}
// Unlike Connect, this adds nothing to an owner's list, so it suits a trigger that its node
// already holds.
void Aim(Brain& brain, std::int32_t triggerId, std::int32_t target) {
  brain.GetNodeTrigger(triggerId)->Target = target;
}

// The clock moves once per call, before any state updates, so all states see the same new time and
// frame. With dt 0.5 and two states, time grows by 0.5, not 1.
void Step(std::initializer_list<State*> states, float dt) {
  Clock& c = Time::clock();
  c.deltaTime = dt;
  c.unscaledDeltaTime = dt;
  c.time += dt;
  c.unscaledTime += dt;
  ++c.frameCount;
  for (State* s : states) s->Update();
}

}  // namespace redoubt::ai::testing
