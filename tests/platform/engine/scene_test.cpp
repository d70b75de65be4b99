// Scene documents: loading single, additive and asynchronous, survivors, and loader errors.

#include "engine_fixture.h"

namespace redoubt::testing {
namespace {

// Writes small JSON scenes into the test content, loads them through SceneManager and checks the
// objects, events and error texts that result. The documents use Marker, whose Awake appends to
// this shared list, and the fixture clears the list before each test. LoadSceneImmediate and
// LoadSceneFromText have their result when they return, whereas LoadScene and the asynchronous
// calls need frames to pass before a test may look. The error tests compare message texts, so a
// change of wording or path format in the loader shows up here.
std::vector<std::string> gWoke;

// Offers the loader one field of each kind the documents use: a number, a text, and references to
// a component, a transform and an object.
class Marker : public Component {
 public:
  int value = 0;
  Ref<Marker> peer;
  // The document gives the id of an object here, and the loader stores that object's Transform.
  Ref<Transform> anchor;
  // Filled from a {"template": name} value instead of a {"ref": id} one.
  Ref<GameObject> prefab;
  std::string label;
  void Awake() override {
    // A peer's fields are already set when Awake runs: the whole document is read first.
    gWoke.push_back(name() + (peer ? "->" + peer->name() : ""));
  }
};
const TypeRegistration<Marker> kMarker = Reflect<Marker>("Marker")
                                             .Field("value", &Marker::value)
                                             .Field("peer", &Marker::peer)
                                             .Field("anchor", &Marker::anchor)
                                             .Field("prefab", &Marker::prefab)
                                             .Field("label", &Marker::label);

// The two markers refer to each other, so m1 names an id that appears only later in the text. Kid
// is inactive while m2 is merely disabled, which separates the two states when Awake is checked.
const char* kSceneA = R"({"name": "A", "objects": [
  {"id": "one", "name": "One", "tag": "Player", "layer": 10, "position": [1, 2, 3],
   "components": [{"type": "Marker", "id": "m1", "fields": {"value": 7, "peer": {"ref": "m2"}, "anchor": {"ref": "two"}}}],
   "children": [{"name": "Kid", "active": false, "components": [{"type": "Marker"}]}]},
  {"id": "two", "name": "Two", "components": [{"type": "Marker", "id": "m2", "enabled": false, "fields": {"peer": {"ref": "m1"}}}]}
]})";

class Scenes : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gWoke.clear();
    // The order sets the build index: A is 0 and B is 1. Extra is not listed, yet it can still be
    // loaded by name.
    WriteContent("scenes/build.json", R"({"scenes": ["A", "B"]})");
    WriteContent("scenes/A.json", kSceneA);
    WriteContent("scenes/B.json", R"({"objects": [{"name": "Bee", "components": [{"type": "Marker", "fields": {"label": "b"}}]}]})");
    WriteContent("scenes/Extra.json", R"({"objects": [{"name": "Add"}]})");
  }
};

TEST_F(Scenes, ADocumentBuildsObjectsFieldsAndReferences) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("A"));
  Scene* a = SceneManager::GetActiveScene();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name(), "A");
  EXPECT_EQ(a->buildIndex(), 0);
  GameObject* one = GameObject::Find("One");
  GameObject* two = GameObject::Find("Two");
  // Asserted because the lines below dereference both pointers.
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->tag(), "Player");
  EXPECT_EQ(one->layer(), 10);
  EXPECT_EQ(one->transform()->position(), Vector3(1, 2, 3));
  auto* m1 = one->GetComponent<Marker>();
  auto* m2 = two->GetComponent<Marker>();
  EXPECT_EQ(m1->value, 7);
  EXPECT_EQ(m1->peer.get(), m2);
  EXPECT_EQ(m2->peer.get(), m1);
  EXPECT_EQ(m1->anchor.get(), two->transform()) << "an object reference becomes the field's component";
  EXPECT_FALSE(m2->enabled());
  EXPECT_EQ(GameObject::Find("One/Kid"), nullptr) << "inactive";
  // Transform::Find does reach an inactive child, which GameObject::Find passed over just above.
  EXPECT_EQ(one->transform()->Find("Kid")->gameObject()->activeSelf(), false);
  // Two wakes although its marker is disabled; only Kid, whose object is inactive, is missing.
  // Objects wake in document order.
  EXPECT_EQ(gWoke, (std::vector<std::string>{"One->Two", "Two->One"})) << "inactive objects do not wake";
}

TEST_F(Scenes, SingleLoadReplacesAtTheEndOfTheFrameAndSurvivorsStay) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("A"));
  GameObject* keep = GameObject::Create("Keeper");
  DontDestroyOnLoad(keep);
  // A Ref turns false once its object is gone, which a raw pointer could not show after the load.
  Ref<GameObject> one(GameObject::Find("One"));
  SceneManager::LoadScene("B");
  EXPECT_TRUE(one) << "not before the end of the frame";
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  Frames(1);
  EXPECT_FALSE(one);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
  // The surviving object does not count as a scene of its own.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_NE(GameObject::Find("Bee"), nullptr);
  EXPECT_EQ(GameObject::Find("Keeper"), keep);
}

TEST_F(Scenes, AdditiveLoadKeepsTheActiveSceneAndUnloadRemovesIt) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("A"));
  SceneManager::LoadScene("Extra", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // An additive load does not take over as the active scene, and the objects of both scenes can be
  // found.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  EXPECT_NE(GameObject::Find("One"), nullptr);
  EXPECT_NE(GameObject::Find("Add"), nullptr);
  auto op = SceneManager::UnloadSceneAsync("Extra");
  Frames(1);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(GameObject::Find("Add"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(Scenes, AsyncLoadCompletesOnALaterFrameAndCanBeHeld) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("A"));
  auto op = SceneManager::LoadSceneAsync("B");
  // Set before any frame runs, so the load has no chance to activate first.
  op->allowSceneActivation = false;
  int completions = 0;
  op->completed.Add([&](AsyncOperation*) { ++completions; });
  Frames(1);
  EXPECT_FALSE(op->isDone());
  Frames(5);
  EXPECT_FALSE(op->isDone());
  // A held load stops at 0.9 however many frames pass; the rest is left for the activation.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone());
  // Counts calls, so a completion raised twice would fail here as well.
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");

  // Asked from inside a frame: done at the end of the next one, never in the frame that asked.
  struct Asker : Component {
    // Also serves as the guard in Update: once it is set, later frames do not request another
    // load.
    std::shared_ptr<AsyncOperation> op;
    void Update() override {
      if (!op) op = SceneManager::LoadSceneAsync(0, LoadSceneMode::Additive);
    }
  };
  auto* asker = GameObject::Create("asker")->AddComponent<Asker>();
  // Update makes its request during this frame, so the operation exists but must not be done yet.
  Frames(1);
  ASSERT_TRUE(asker->op);
  EXPECT_FALSE(asker->op->isDone());
  Frames(1);
  EXPECT_TRUE(asker->op->isDone());
}

TEST_F(Scenes, SceneLoadedEventAndBuildList) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  EXPECT_EQ(SceneManager::SceneNameAt(1), "B");
  // An index past the end of the build list gives an empty name.
  EXPECT_EQ(SceneManager::SceneNameAt(2), "");
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded().Add([&](Scene* s, LoadSceneMode) { loaded.push_back(s->name()); });
  // Loads by build index, and 1 is B, the name the listener must receive.
  SceneManager::LoadScene(1);
  Frames(1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"B"}));
}

// One faulty document with the message it must produce and whether a scene remains afterwards.
struct BadScene {
  const char* what;
  const char* text;
  const char* fragment;  // expected in the error, with the file name
  bool loads;            // structural errors still load what they can
};

TEST_F(Scenes, LoaderErrorsNameTheFileAndThePlace) {
  const BadScene cases[] = {
      {"syntax", "{\"objects\": [\n  {\"name\": }\n]}", "Bad.json:2:", false},
      {"not a record", "[1, 2]", "expects a scene record", false},
      {"unknown component", R"({"objects": [{"name": "x", "components": [{"type": "Nope"}]}]})",
       "objects[0].components[0].type: unknown component type \"Nope\"", true},
      {"unknown field", R"({"objects": [{"components": [{"type": "Marker", "fields": {"valeu": 1}}]}]})",
       "objects[0].components[0].Marker.valeu: unknown field of Marker", true},
      {"wrong value", R"({"objects": [{"components": [{"type": "Marker", "fields": {"value": "x"}}]}]})",
       "Marker.value: expects an integer", true},
      {"dangling reference", R"({"objects": [{"components": [{"type": "Marker", "fields": {"peer": {"ref": "ghost"}}}]}]})",
       "no object or component with id \"ghost\"", true},
      {"bad layer", R"({"objects": [{"layer": 40}]})", "objects[0].layer: a layer is 0 to 31", true},
      {"unknown key", R"({"objects": [{"nmae": "x"}]})", "objects[0].nmae: unknown key of an object", true},
      {"missing template", R"({"objects": [{"components": [{"type": "Marker", "fields": {"prefab": {"template": "Gone"}}}]}]})",
       "no template \"Gone\"", true},
      // Fields are set in a second pass, once every object exists; their place is still the whole path.
      {"field deep in the tree",
       R"({"objects": [{"name": "a"}, {"children": [{"children": [{}, {}, {"components": [{"type": "Marker"},
           {"type": "Marker", "fields": {"value": "x"}}]}]}]}]})",
       "Bad.json: objects[1].children[0].children[2].components[1].Marker.value: expects an integer", true},
      {"reference deep in a field",
       R"({"objects": [{"children": [{"components": [{"type": "Marker", "fields": {"peer": {"ref": "ghost"}}}]}]}]})",
       "Bad.json: objects[0].children[0].components[0].Marker.peer: no object or component with id \"ghost\"", true},
  };
  for (const auto& c : cases) {
    // Removes the scene a previous case may have left, so the count below belongs to this case
    // alone.
    World::Reset();
    std::vector<std::string> errors;
    LogCapture log;
    bool ok = SceneManager::LoadSceneFromText(c.text, "content/scenes/Bad.json", LoadSceneMode::Single, &errors);
    // False even for documents that load in part, so the return value means "no errors" and not "a
    // scene exists".
    EXPECT_FALSE(ok) << c.what;
    ASSERT_FALSE(errors.empty()) << c.what;
    bool found = false;
    // Fragment and file name must occur in the same message; a match spread over two errors does
    // not count.
    for (auto& e : errors) found = found || (e.find(c.fragment) != std::string::npos && e.find("Bad.json") != std::string::npos);
    EXPECT_TRUE(found) << c.what << ": " << errors.front();
    EXPECT_TRUE(log.Contains("Bad.json", LogLevel::Error)) << c.what;
    // A syntax error leaves no scene, while a layer of 40 is reported and its scene still counts
    // as 1.
    EXPECT_EQ(SceneManager::sceneCount() == 1, c.loads) << c.what;
  }
}

TEST_F(Scenes, TemplateErrorsNameTheirPlaceFromTheTemplatesOwnObject) {
  std::vector<std::string> errors;
  LogCapture log;
  // Three faults at different depths show that reading goes on after an error. The number 1.5 is
  // refused for the integer field, not rounded.
  Templates::LoadFromText("Crate", R"({"name": "Crate", "layer": "top", "children": [{"components": [{"type": "Marker",
      "fields": {"value": 1.5, "label": 3}}]}]})", &errors);
  const std::string file = Content::Path("templates/Crate.json");
  // Paths start at the template's root object, so the first one is "layer" and not
  // "objects[0].layer" as in a scene.
  EXPECT_EQ(errors, (std::vector<std::string>{file + ": layer: expects an integer, got string",
                                              file + ": children[0].components[0].Marker.value: expects an integer, got 1.5",
                                              file + ": children[0].components[0].Marker.label: expects a text, got int"}));
  EXPECT_TRUE(log.Contains("Crate.json", LogLevel::Error));
}

TEST_F(Scenes, ABrokenOrMissingSceneLeavesTheLoadedOneAsItWas) {
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("A"));
  // The text ends inside the list, so it cannot be parsed.
  WriteContent("scenes/Broken.json", "{\"objects\": [");
  LogCapture log;
  SceneManager::LoadScene("Broken");
  Frames(1);
  EXPECT_TRUE(log.Contains("Broken.json", LogLevel::Error));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
  EXPECT_NE(GameObject::Find("One"), nullptr);
  // Both requests fall in the same frame, and neither replaces the loaded scene.
  SceneManager::LoadScene("Nowhere");
  SceneManager::LoadScene("../etc/passwd");
  Frames(1);
  EXPECT_TRUE(log.Contains("Nowhere", LogLevel::Error));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
}

}  // namespace
}  // namespace redoubt::testing
