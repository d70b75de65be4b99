// The test node classes, the stand-in character and the brain-building helpers.

#include "graph_fixture.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace redoubt::ai::testing {

// One list for the whole process, made on first use. It keeps its lines from test to test, so a
// test that compares it has to clear it first.
std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

namespace {
void Note(const char* what, int id) { Journal().push_back(std::string(what) + " " + std::to_string(id)); }
}  // namespace

void TResult::Enter(State&, int, ActionState&) { Note("enter", Tag.Int()); }
void TResult::Exit(State&, int, ActionState&) { Note("exit", Tag.Int()); }
// Result, CanHold and Time are dereferenced on each update, so a test may bind them to variables
// and change the answer while the graph runs. The count goes into the values passed in, not into
// this object, which belongs to the brain.
AIResult TResult::Update(State& state, int, ActionState& values) {
  Note("update", Tag.Int());
  ++values.Count;
  AIResult r(static_cast<AIResultType>(state.Dereference(Result).Int()));
  r.CanHold = state.Dereference(CanHold).Bool();
  r.Time = state.Dereference(Time).Float();
  // Passed on as it stands: if Out is a reference, it is still one in the result.
  r.SetValues({Out});
  return r;
}

AIResult TFeed::Update(State& state, int, ActionState&) {
  state.Feed(Event, false);
  return AIResult::Hold(0);
}

AIResult THold::Update(State& state, int, ActionState&) { return AIResult::Hold(state.Dereference(Duration).Float()); }

// In front of TConst:: the name Value is still the type; inside the body it is the member.
Value TConst::Evaluate(int, State&) { return Value; }

// Operands may be literals or references; with a variable at 1 and a literal 2.5 the sum is 3.5.
// An empty list gives 0.
Value TSum::Evaluate(int, State& state) {
  float sum = 0;
  for (const ai::Value& v : Values) sum += state.Dereference(v).Float();
  return ai::Value(sum);
}
// Only the two-operand form is spelled out, which is what the text checks use, as in "Goal + 2".
std::string TSum::GetText(const Brain& brain) const {
  if (Values.size() == 2) return Values[0].GetText(&brain) + " + " + Values[1].GetText(&brain);
  return "TSum()";
}

Value TSave::Evaluate(int, State& state) {
  ai::Value v = state.Dereference(Value);
  // An operand that yields no known type leaves the stored value untouched, and only positive ids
  // are written, since 0 means no variable.
  if (v.Type != ValueType::Unknown && Variable.ID > 0) state.Values[Variable.ID] = v;
  return v;
}

void TCount::Begin(State&, int, ExtensionState&) { Note("begin", 0); }
void TCount::Update(State&, int, ExtensionState& values) {
  ++values.Count;
  Note("extend", values.Count);
}
void TCount::End(State&, int, ExtensionState&) { Note("end", 0); }

namespace {
// These constants are set up before main runs, so the classes can be found by name in the first
// test. The field strings are the names used in stored graphs, so renaming one changes which
// stored values it picks up.
const NodeClassRegistration kResult = RegisterNodeClass<TResult>("TResult")
                                          .Success("Done")
                                          .SuccessParameter("Out", ValueType::Float)
                                          .Failure("Failed")
                                          .AllowMove()
                                          .Field("Result", &TResult::Result)
                                          .Field("CanHold", &TResult::CanHold)
                                          .Field("Time", &TResult::Time)
                                          .Field("Out", &TResult::Out)
                                          .Field("Tag", &TResult::Tag);
const NodeClassRegistration kFeed = RegisterNodeClass<TFeed>("TFeed").Field("Event", &TFeed::Event);
const NodeClassRegistration kHold = RegisterNodeClass<THold>("THold").Field("Duration", &THold::Duration);
const NodeClassRegistration kConst = RegisterNodeClass<TConst>("TConst").Field("Value", &TConst::Value);
const NodeClassRegistration kSum =
    RegisterNodeClass<TSum>("TSum").Field("Values", &TSum::Values, FieldOptions().MinimumCount(2));
// Save() marks the class as one that RebuildSaveDatabase sorts into trigger and layer lists.
const NodeClassRegistration kSave =
    RegisterNodeClass<TSave>("TSave").Save().Field("Variable", &TSave::Variable).Field("Value", &TSave::Value);
const NodeClassRegistration kCount = RegisterNodeClass<TCount>("TCountExtension").Extension(ExtensionClass::Crouch);
}  // namespace

// Registration comes last, when the object already exists and has its place, because the registry
// can ask for both from then on.
FakeActor::FakeActor(const std::string& name, Vector3 position, int s) : side(s) {
  object = GameObject::Create(name);
  object->transform()->SetPosition(position);
  kit::ActorRegistry::Global().Register(this);
}
FakeActor::~FakeActor() { kit::ActorRegistry::Global().Unregister(this); }
// Gives the origin when there is no object; SetPosition below needs one.
Vector3 FakeActor::Position() const { return object ? object->transform()->position() : Vector3{}; }
void FakeActor::SetPosition(Vector3 p) { object->transform()->SetPosition(p); }

// Numbers are held as floats, so the enum is converted here and cast back in TResult::Update.
std::shared_ptr<TResult> Result(AIResultType type, bool canHold, int tag) {
  auto r = Make<TResult>("TResult");
  r->Tag = Value(static_cast<float>(tag));
  r->Result = Value(static_cast<float>(type));
  r->CanHold = Value(canHold);
  return r;
}

// Returns the trigger's id so that a call can create, connect and remember a trigger in one
// expression. The id must exist, as the look-up is not checked.
std::int32_t Connect(Brain& brain, TriggeredNode& owner, std::int32_t triggerId, std::int32_t target) {
  owner.AddTrigger(triggerId);
  brain.GetNodeTrigger(triggerId)->Target = target;
  return triggerId;
}
// The entry can be const because the change is made to the trigger in the brain.
void Start(Brain& brain, const EntryNode& entry, std::int32_t target) {
  brain.GetNodeTrigger(entry.Init)->Target = target;
}
// Unlike Connect it adds nothing to a list: a result trigger is already held by its action's own
// field.
void Aim(Brain& brain, std::int32_t triggerId, std::int32_t target) {
  brain.GetNodeTrigger(triggerId)->Target = target;
}

// The clock moves once, before any state updates, so all states in the list see the same time and
// frame. They update in list order, and an earlier one may affect a later one within the frame.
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
