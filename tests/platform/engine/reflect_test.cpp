// Reflection: fields with defaults, nested records and lists, enums, references, methods by name,
// messages and scene events.

#include <algorithm>

#include "engine_fixture.h"

namespace redoubt::testing {
namespace {

// Registers small component and record types with the reflection layer, then drives them by name
// through ReadField, WriteField, CallMethod, SendMessage and SceneEvent, and checks the C++
// objects afterwards. The registrations are namespace-scope constants that run in the order
// written, and some tests depend on that order. Tests share the type registry but create their own
// objects. The last part checks listeners that change an Event while it is raised, and float
// formatting, neither of which needs a registered type.
enum class Mood { Calm, Alert, Combat };
// Reads give the name, while writes take either the name or the number. The enumerators count from
// 0, so writing 1 means Alert and 7 matches nothing.
const ReflectEnum<Mood> kMood("Mood", {{"Calm", Mood::Calm}, {"Alert", Mood::Alert}, {"Combat", Mood::Combat}});

struct Wave {
  int count = 3;
  float releaseWait = 1.5f;
  std::vector<std::string> names;
};
const TypeRegistration<Wave> kWave =
    Reflect<Wave>("Soldier::Wave").Field("count", &Wave::count).Field("releaseWait", &Wave::releaseWait).Field("names", &Wave::names);

// Travels as the argument of a message: SendMessage is given the C++ value and OnHit receives it
// as a const reference.
struct HitRecord {
  int damage = 0;
  bool head = false;
};
const TypeRegistration<HitRecord> kHit = Reflect<HitRecord>("HitRecord").Field("damage", &HitRecord::damage).Field("head", &HitRecord::head);

// Holds one field of each kind the tests write or invoke, and methods that each take a different
// kind of argument. Every method that changes something leaves its effect in a public field, so a
// call by name can be checked from outside.
class Soldier : public Component {
 public:
  int health = 100;
  float speed = 2.5f;
  bool IsTesting = false;
  std::string callsign = "alpha";
  Vector3 spawn{1, 2, 3};
  Mood mood = Mood::Calm;
  std::vector<Wave> waves;
  Ref<GameObject> target;
  // Needs a Soldier behind it: writing the id of an object that carries none is refused, although
  // the same id is accepted by target.
  Ref<Soldier> buddy;
  SceneEvent onDie;
  // Left out of the registration, so it is reached from C++ only and records which calls arrived,
  // in order.
  std::vector<std::string> log;

  void Die() { log.push_back("Die"); }
  void TakeDamage(int amount) { health -= amount; }
  void SetSpeed(float s) { speed = s; }
  void Shout(const std::string& text) { log.push_back(text); }
  void MoveTo(Vector3 p) { spawn = p; }
  void Aim(GameObject* at) { target = at; }
  // A head hit counts double: damage 20 with head set takes health from 100 to 60.
  void OnHit(const HitRecord& hit) { health -= hit.head ? hit.damage * 2 : hit.damage; }
  void Toggle(bool b) { IsTesting = b; }
  int Health() const { return health; }
};
const TypeRegistration<Soldier> kSoldier = Reflect<Soldier>("Soldier")
                                               .Field("health", &Soldier::health)
                                               .Field("speed", &Soldier::speed)
                                               .Field("IsTesting", &Soldier::IsTesting)
                                               .Field("callsign", &Soldier::callsign)
                                               .Field("spawn", &Soldier::spawn)
                                               .Field("mood", &Soldier::mood)
                                               .Field("waves", &Soldier::waves)
                                               .Field("target", &Soldier::target)
                                               .Field("buddy", &Soldier::buddy)
                                               .Field("onDie", &Soldier::onDie)
                                               .Method("Die", &Soldier::Die)
                                               .Method("TakeDamage", &Soldier::TakeDamage)
                                               .Method("SetSpeed", &Soldier::SetSpeed)
                                               .Method("Shout", &Soldier::Shout)
                                               .Method("MoveTo", &Soldier::MoveTo)
                                               .Method("Aim", &Soldier::Aim)
                                               .Method("OnHit", &Soldier::OnHit)
                                               .Method("Toggle", &Soldier::Toggle)
                                               .Method("Health", &Soldier::Health);

class Medic : public Soldier {
 public:
  int kits = 2;
};
// Base links the two types, so Soldier's fields and methods do not have to be listed again for
// Medic.
const TypeRegistration<Medic> kMedic = Reflect<Medic>("Medic").Base<Soldier>().Field("kits", &Medic::kits);

// A derived type registered before its base (as happens across files): the base is found anyway.
class Sniper;
// The class has to be complete before Sniper can derive from it, so only the registrations below
// are in reverse order, not the definitions.
class Marksman : public Component {
 public:
  int range = 50;
};
class Sniper : public Marksman {
 public:
  int zoom = 4;
};
// Constants in one source file are initialised in the order they are defined, so this runs while
// Marksman is still unregistered. Swapping it with the next registration would lose the case under
// test.
const TypeRegistration<Sniper> kSniper = Reflect<Sniper>("Sniper").Base<Marksman>().Field("zoom", &Sniper::zoom);
const TypeRegistration<Marksman> kMarksman = Reflect<Marksman>("Marksman").Field("range", &Marksman::range);

// A second component type under a taken name: refused, the first keeps the name.
class SniperImpostor : public Component {
 public:
  int zoom = 9;
};
// Has to stay below kSniper, because the registration that runs first keeps the name.
const TypeRegistration<SniperImpostor> kImpostor = Reflect<SniperImpostor>("Sniper").Field("zoom", &SniperImpostor::zoom);

using Reflection = EngineTest;

TEST_F(Reflection, ASecondTypeUnderATakenNameIsRefusedAndTheFirstKeepsIt) {
  const TypeInfo* sniper = TypeRegistry::Find("Sniper");
  ASSERT_NE(sniper, nullptr);
  EXPECT_EQ(sniper->cpp, std::type_index(typeid(Sniper)));
  // Creation by name must agree with the lookup. The cast is a dynamic one because the actual type
  // of the component is what is being checked.
  auto* s = GameObject::Create("s")->AddComponent("Sniper");
  EXPECT_NE(dynamic_cast<Sniper*>(s), nullptr);
  const auto& clashes = TypeRegistry::Clashes();
  // Searches for a fragment in the whole list, so clashes recorded for other types do not disturb
  // the check.
  EXPECT_TRUE(std::any_of(clashes.begin(), clashes.end(),
                          [](const std::string& c) { return c.find("\"Sniper\" is taken") != std::string::npos; }));
}

TEST_F(Reflection, ABaseRegisteredAfterItsDerivedTypeIsStillItsBase) {
  auto* s = static_cast<Sniper*>(GameObject::Create("s")->AddComponent("Sniper"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(ReadField(s, "range"), Variant(50));
  // Asking for the base name returns the derived component itself.
  EXPECT_EQ(s->gameObject()->GetComponent("Marksman"), s);
}

TEST_F(Reflection, TypesByNameCreateComponentsWithTheirDefaults) {
  GameObject* go = GameObject::Create("s");
  auto* s = static_cast<Soldier*>(go->AddComponent("Soldier"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->health, 100);
  EXPECT_EQ(ReadField(s, "speed"), Variant(2.5f));
  EXPECT_EQ(ReadField(s, "mood"), Variant("Calm"));
  EXPECT_EQ(go->GetComponent("Soldier"), s);
  // Capturing starts just before the failing call, so the error found can only come from the
  // unknown type.
  LogCapture log;
  EXPECT_EQ(go->AddComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(log.Contains("NoSuchType", LogLevel::Error));
}

TEST_F(Reflection, InheritedFieldsAndMethodsAreFoundThroughTheBase) {
  auto* m = static_cast<Medic*>(GameObject::Create("m")->AddComponent("Medic"));
  EXPECT_EQ(ReadField(m, "kits"), Variant(2));
  EXPECT_EQ(ReadField(m, "health"), Variant(100));
  // The method is registered on Soldier alone; 100 less 30 leaves the 70 checked next.
  EXPECT_TRUE(CallMethod(m, "TakeDamage", 30));
  EXPECT_EQ(m->health, 70);
  EXPECT_EQ(m->gameObject()->GetComponent("Soldier"), m) << "a Medic is a Soldier";
}

// One write and its expected outcome. The fragment is compared only when the write is expected to
// fail, so accepted cases leave it empty.
struct WriteCase {
  const char* field;
  Variant value;
  bool ok;
  const char* errorFragment;
};

TEST_F(Reflection, WritingFieldsChecksTheValue) {
  auto* s = GameObject::Create("s")->AddComponent<Soldier>();
  GameObject* other = GameObject::Create("o");
  // The cases run in order on one Soldier, so the checks after the loop see the last accepted
  // write to each field. A whole number is taken for a float and 1 for a bool, but 4.5 is refused
  // for an int instead of being cut to 4.
  const WriteCase cases[] = {
      {"health", 42, true, ""},
      {"health", 4.5, false, "integer"},
      {"health", "ten", false, "integer"},
      {"speed", 3, true, ""},
      {"IsTesting", true, true, ""},
      {"IsTesting", 1, true, ""},
      {"IsTesting", "yes", false, "true or false"},
      {"spawn", VariantList{4, 5, 6}, true, ""},
      {"spawn", VariantList{4, 5}, false, "3 numbers"},
      {"mood", "Combat", true, ""},
      {"mood", "Sleepy", false, "Sleepy"},
      {"mood", 1, true, ""},
      {"mood", 7, false, "no Mood value 7"},
      {"health", 1e300, false, "range"},
      {"waves", VariantList{VariantRecord{{"count", 5}}}, true, ""},
      {"waves", VariantList{VariantRecord{{"cuont", 5}}}, false, "waves[0].cuont"},
      {"target", ObjectRefValue{other->id()}, true, ""},
      {"buddy", ObjectRefValue{other->id()}, false, "has no"},
      {"target", nullptr, true, ""},
      {"missing", 1, false, "unknown field"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so a message left by an earlier refusal cannot satisfy a later one.
    std::string error;
    EXPECT_EQ(WriteField(s, c.field, c.value, &error), c.ok) << c.field << " = " << VariantToJson(c.value);
    if (!c.ok) {
      EXPECT_NE(error.find(c.errorFragment), std::string::npos) << c.field << ": " << error;
    }
  }
  EXPECT_EQ(s->health, 42) << "a refused value leaves the field as it was";
  EXPECT_EQ(s->spawn, Vector3(4, 5, 6));
  // "Combat" was written first, then "Sleepy" was refused, then 1 gave Alert, and 7 changed
  // nothing.
  EXPECT_EQ(s->mood, Mood::Alert);
  // Still the list from the accepted write: the later record with the misspelt key was refused and
  // did not replace it. The size is asserted because the next lines index element 0.
  ASSERT_EQ(s->waves.size(), 1u);
  EXPECT_EQ(s->waves[0].count, 5);
  EXPECT_FLOAT_EQ(s->waves[0].releaseWait, 1.5f) << "a nested record keeps the defaults of the fields it does not set";
}

// A context is a step of a chain on the reader's stack; nothing may keep one past the step it came
// from, nor past the texts it names.
template <class C>
concept StepsFromATemporary = requires { C("f").Member("x"); } || requires { C("f").Index(0); };
// True if a temporary string could be handed to Member or to a constructor. Such a string dies at
// the end of the full expression, and a context still naming it would then refer to freed text.
template <class C>
concept NamesATemporaryText = requires(const C& c) { c.Member(std::string("x")); } ||
                              requires { C(std::string("f")); } || requires { C("f", std::string("p")); };
// The permitted use, kept as a counterpart: without it the negative checks below could pass merely
// because Member or Index no longer compiled at all.
template <class C>
concept StepsFromANamedContext = requires(const C& c, const std::string& name) {
  c.Member(name);
  c.Member("literal");
  c.Index(3);
};
// Without copy or move, a named context cannot be duplicated into a container or a member that
// outlives the step it came from.
static_assert(!std::is_copy_constructible_v<FieldContext> && !std::is_move_constructible_v<FieldContext>);
static_assert(!StepsFromATemporary<FieldContext> && !NamesATemporaryText<FieldContext>);
static_assert(StepsFromANamedContext<FieldContext>);

TEST_F(Reflection, FieldContextsWriteThePlaceOnlyForAnError) {
  // Declared ahead of the contexts, which are given its address.
  std::vector<std::string> errors;
  const FieldContext file("a.json", "", &errors);
  const FieldContext objects = file.Member("objects");
  const FieldContext first = objects.Index(0);
  // The step made here is a temporary, which is fine because Error is called on it within the same
  // expression.
  first.Member("speed").Error("too fast");
  file.Error("empty");
  file.Index(2).Error("at an index");
  // An empty key adds no segment and no dot, so the next step reads "x" and not ".x".
  const FieldContext unnamed = file.Member("");
  unnamed.Member("x").Error("after an empty key");
  // With an empty file name the message starts at the place, without a leading colon.
  const FieldContext argument({}, "argument", &errors);
  argument.Index(1).Error("no file");
  // Stands for a place remembered from elsewhere. Write appends to the text it is given, so a
  // chain can continue behind it, as in "objects[3].Enemy.speed".
  struct Kept final : FieldPlace {
    void Write(std::string& out) const override { out += "objects[3].Enemy"; }
  } kept;
  const FieldContext resumed("b.json", kept, &errors);
  resumed.Member("speed").Error("resumed");
  resumed.Error("at the kept place");
  // Errors are listed in the order they were raised, as file, place and message, and an empty
  // place is dropped together with its separator.
  EXPECT_EQ(errors, (std::vector<std::string>{"a.json: objects[0].speed: too fast", "a.json: empty",
                                              "a.json: [2]: at an index", "a.json: x: after an empty key",
                                              "argument[1]: no file", "b.json: objects[3].Enemy.speed: resumed",
                                              "b.json: objects[3].Enemy: at the kept place"}));
  EXPECT_EQ(first.Place(), "objects[0]");

  LogCapture log;
  // Given no list to collect into, a context sends its error to the log.
  const FieldContext noList("c.json");
  noList.Member("volume").Error("logged");
  EXPECT_TRUE(log.Contains("c.json: volume: logged", LogLevel::Error));
}

TEST_F(Reflection, MethodsByNameTakeEachArgumentKind) {
  GameObject* go = GameObject::Create("s");
  auto* s = go->AddComponent<Soldier>();
  GameObject* enemy = GameObject::Create("enemy");
  EXPECT_TRUE(CallMethod(s, "Die"));
  EXPECT_TRUE(CallMethod(s, "TakeDamage", 10));
  EXPECT_TRUE(CallMethod(s, "SetSpeed", 0.5));
  EXPECT_TRUE(CallMethod(s, "Shout", "contact"));
  EXPECT_TRUE(CallMethod(s, "MoveTo", Vector3(7, 8, 9)));
  EXPECT_TRUE(CallMethod(s, "Aim", ObjectRefValue{enemy->id()}));
  EXPECT_TRUE(CallMethod(s, "Toggle", true));
  Variant result;
  // The empty braces pass no argument, and the return value comes back through the last parameter:
  // 100 less the 10 taken above.
  EXPECT_TRUE(CallMethod(s, "Health", {}, &result));
  EXPECT_EQ(result, Variant(90));
  EXPECT_EQ(s->log, (std::vector<std::string>{"Die", "contact"}));
  EXPECT_FLOAT_EQ(s->speed, 0.5f);
  EXPECT_EQ(s->spawn, Vector3(7, 8, 9));
  EXPECT_EQ(s->target.get(), enemy);
  EXPECT_TRUE(s->IsTesting);

  std::string error;
  // A number is not turned into text for a string parameter; the call is refused and the reason is
  // returned in error.
  EXPECT_FALSE(CallMethod(s, "Shout", 3, nullptr, &error));
  EXPECT_NE(error.find("text"), std::string::npos) << error;
  EXPECT_FALSE(CallMethod(s, "Fly", {}, nullptr, &error));
  EXPECT_NE(error.find("unknown method"), std::string::npos);
}

TEST_F(Reflection, MessagesReachEveryReceiverAndCarryRecords) {
  GameObject* go = GameObject::Create("s");
  auto* a = go->AddComponent<Soldier>();
  // Medic registers no OnHit of its own, so it receives the message through its base. Both
  // components lose 40 from the same record.
  auto* b = go->AddComponent<Medic>();
  struct Bystander : Component {};
  go->AddComponent<Bystander>();  // no receiver: skipped
  go->SendMessage("OnHit", HitRecord{20, true});
  EXPECT_EQ(a->health, 60);
  EXPECT_EQ(b->health, 60);
  LogCapture log;
  go->SendMessage("NobodyListens");
  EXPECT_TRUE(log.lines().empty()) << "no receiver is no error";
}

TEST_F(Reflection, SceneEventsRunAuthoredCallsThenListeners) {
  GameObject* go = GameObject::Create("s");
  auto* s = go->AddComponent<Soldier>();
  GameObject* other = GameObject::Create("o");
  auto* o = other->AddComponent<Soldier>();
  // This entry targets the object and names the component type to look up on it. The next one
  // targets the component directly and leaves the type name empty.
  s->onDie.calls.push_back({Ref<Object>(other), "Soldier", "TakeDamage", 5});
  s->onDie.calls.push_back({Ref<Object>(o), "", "Shout", "down"});
  std::vector<std::string> order;
  ListenerId id = s->onDie.AddListener([&] { order.push_back("listener"); });
  s->onDie.Invoke();
  EXPECT_EQ(o->health, 95);
  EXPECT_EQ(o->log, (std::vector<std::string>{"down"}));
  EXPECT_EQ(order.size(), 1u);
  s->onDie.RemoveListener(id);
  // The frame that follows lets the destruction finish before the event is invoked again.
  Object::Destroy(other);
  Frames(1);
  s->onDie.Invoke();  // a destroyed target is skipped
  // Still 1 because the listener was removed before the second Invoke.
  EXPECT_EQ(order.size(), 1u);
}

TEST_F(Reflection, SceneEventsReachTheEngineSettersOfObjectsAndComponents) {
  GameObject* go = GameObject::Create("s");
  auto* s = go->AddComponent<Soldier>();
  GameObject* other = GameObject::Create("o");
  auto* o = other->AddComponent<Soldier>();
  GameObject* shown = GameObject::Create("panel");
  // Neither SetEnabled nor SetActive is among Soldier's registered methods, yet authored calls
  // reach them by name.
  s->onDie.calls.push_back({Ref<Object>(other), "Soldier", "SetEnabled", false});
  s->onDie.calls.push_back({Ref<Object>(shown), "", "SetActive", false});
  s->onDie.Invoke();
  EXPECT_FALSE(o->enabled());
  EXPECT_FALSE(shown->activeSelf());
  // Assigning replaces the two earlier entries. This time the component itself is the target, so
  // both ways of addressing it are covered.
  s->onDie.calls = {{Ref<Object>(o), "", "SetEnabled", true}, {Ref<Object>(shown), "", "SetActive", true}};
  s->onDie.Invoke();
  EXPECT_TRUE(o->enabled());
  EXPECT_TRUE(shown->activeSelf());
}

TEST_F(Reflection, CodeEventsTolerateChangesWhileRaised) {
  Event<int> e;
  std::vector<int> seen;
  // Declared before the first listener, which captures it by reference and reads the id assigned
  // further down.
  ListenerId second = 0;
  e.Add([&](int v) {
    seen.push_back(v);
    e.Remove(second);
    e.Add([&](int w) { seen.push_back(w * 100); });
  });
  second = e.Add([&](int v) { seen.push_back(-v); });
  // The first listener records 1 and removes the second before its turn, so -1 is missing. The
  // listener it adds waits for the next raise, so 100 is missing too.
  e.Raise(1);
  EXPECT_EQ(seen, (std::vector<int>{1}));
  seen.clear();
  e.Raise(2);
  // The first listener records 2, then the one added during the previous raise records 200. The
  // one added during this raise stays silent again.
  EXPECT_EQ(seen, (std::vector<int>{2, 200}));
  Event<> none;
  none.Raise();  // no listener: nothing happens
}

TEST_F(Reflection, FloatsPrintInTheirShortestForm) {
  EXPECT_EQ(FormatFloat(1.5f), "1.5");
  EXPECT_EQ(FormatFloat(2.0f), "2");
  EXPECT_EQ(FormatFloat(0.25f), "0.25");
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  // A float has to keep its own precision inside a Variant: widened to double and printed in full,
  // 0.1f would read 0.10000000149.
  EXPECT_EQ(VariantToJson(Variant(0.1f)), "0.1");
}

}  // namespace
}  // namespace redoubt::testing
