// The order of the lifecycle hooks, as a table of small scripts and the hook calls they must produce.

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace redoubt::testing {
namespace {

// The shared log that the order tests compare. Every Probe appends its hooks here as they run, a
// test script drives objects and frames, and Joined turns the result into one string. It outlives
// a single test, so each test that reads it clears it first.
std::vector<std::string> gCalls;

// Records every hook as "name.Hook".
class Probe : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  // The per-frame hooks stay silent unless asked for, so most expected strings list just the hooks
  // that mark a change of state.
  void FixedUpdate() override { if (logSteps) Note("FixedUpdate"); }
  void Update() override { if (logSteps) Note("Update"); }
  void LateUpdate() override { if (logSteps) Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool logSteps = false;

 private:
  void Note(const char* hook) { gCalls.push_back(name() + "." + hook); }
};

// Puts a space between entries but none at the front, so an empty log gives an empty string; some
// cases expect exactly that.
std::string Joined() {
  std::string s;
  for (auto& c : gCalls) s += (s.empty() ? "" : " ") + c;
  return s;
}

// One row of the table: a script to run and the hooks it must produce, in order. The first field
// is the text printed when the row fails.
struct Case {
  const char* what;
  std::function<void()> script;
  const char* expected;
};

// Combines the clean engine of the fixture with a Case parameter, so each row runs as a test of
// its own in a fresh world.
class LifecycleOrder : public EngineTest, public ::testing::WithParamInterface<Case> {};

GameObject* Make(const char* name, bool active = true, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  // The active flag must be set before the probe is added. On an active object AddComponent wakes
  // the probe at once, and an inactive one would then have logged hooks already.
  go->SetActive(active);
  go->AddComponent<Probe>();
  return go;
}

void Frame() { World::Frame(1.0f / 60.0f); }

const Case kCases[] = {
    {"created active: Awake and OnEnable at once, Start before the first frame's steps",
     [] {
       Make("a");
       Frame();
     },
     "a.Awake a.OnEnable a.Start"},
    {"created inactive: nothing until activated",
     [] {
       // The first frame passes with the object asleep and must add nothing, so all three hooks
       // belong to the activation and the frame after it.
       GameObject* go = Make("a", false);
       Frame();
       go->SetActive(true);
       Frame();
     },
     "a.Awake a.OnEnable a.Start"},
    {"a disabled component wakes with its object but is only enabled later",
     [] {
       GameObject* go = GameObject::Create("a");
       // The object is switched off while the probe is added, which leaves time to disable the
       // probe before it wakes. Activation then runs Awake alone, and OnEnable waits for the
       // SetEnabled(true) below.
       go->SetActive(false);
       go->AddComponent<Probe>()->SetEnabled(false);
       go->SetActive(true);
       Frame();
       go->GetComponent<Probe>()->SetEnabled(true);
       Frame();
     },
     "a.Awake a.OnEnable a.Start"},
    {"deactivation disables, reactivation enables without a second Awake or Start",
     [] {
       GameObject* go = Make("a");
       Frame();
       go->SetActive(false);
       // Both switches happen between two frames, and both are still reported; they do not cancel
       // out.
       go->SetActive(true);
       Frame();
     },
     "a.Awake a.OnEnable a.Start a.OnDisable a.OnEnable"},
    {"a parent wakes before its child, and its child is already active in its Awake",
     [] {
       GameObject* p = GameObject::Create("p");
       p->SetActive(false);
       p->AddComponent<Probe>();
       // The child's own flag is on, but it cannot wake under an inactive parent. That is why its
       // hooks appear only when the parent is activated, after the parent's.
       Make("c", true, p->transform());
       p->SetActive(true);
     },
     "p.Awake p.OnEnable c.Awake c.OnEnable"},
    {"deactivating a parent disables the whole subtree, parent first",
     [] {
       GameObject* p = Make("p");
       Make("c", true, p->transform());
       // Drops the hooks from setting up the pair, so the expected string holds just what the
       // deactivation causes.
       gCalls.clear();
       p->SetActive(false);
     },
     "p.OnDisable c.OnDisable"},
    {"an inactive child stays asleep when its parent is activated",
     [] {
       GameObject* p = GameObject::Create("p");
       p->SetActive(false);
       Make("c", false, p->transform());
       p->SetActive(true);
     },
     ""},
    {"destroy waits for the end of the frame, then OnDisable and OnDestroy",
     [] {
       GameObject* go = Make("a");
       Frame();
       Object::Destroy(go);
       // A marker in the log: it comes before OnDisable, which proves that Destroy returned
       // without running any hook.
       gCalls.push_back("asked");
       Frame();
     },
     "a.Awake a.OnEnable a.Start asked a.OnDisable a.OnDestroy"},
    {"destroying a parent: OnDisable for all, then OnDestroy for all",
     [] {
       GameObject* p = Make("p");
       Make("c", true, p->transform());
       Frame();
       gCalls.clear();
       Object::Destroy(p);
       // The hooks run in two passes over the subtree, so the child is already disabled when the
       // parent's OnDestroy runs.
       Frame();
     },
     "p.OnDisable c.OnDisable p.OnDestroy c.OnDestroy"},
    {"an object that never woke gets no OnDestroy",
     [] {
       Object::Destroy(Make("a", false));
       Frame();
     },
     ""},
    {"a component destroyed alone leaves its object running",
     [] {
       GameObject* go = Make("a");
       // Destruction is requested before the first frame, and the probe still gets its Start in
       // that frame because removal waits for the frame's end.
       Object::Destroy(go->GetComponent<Probe>());
       Frame();
       EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
       EXPECT_NE(go->transform(), nullptr);
     },
     "a.Awake a.OnEnable a.Start a.OnDisable a.OnDestroy"},
};

TEST_P(LifecycleOrder, HooksRunInOrder) {
  gCalls.clear();
  // The checks inside a script run here, within the test body, so they fail the row they belong
  // to.
  GetParam().script();
  EXPECT_EQ(Joined(), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, LifecycleOrder, ::testing::ValuesIn(kCases));

using Lifecycle = EngineTest;

// Start must come before even the fixed step of the first frame. A disabled component gets no
// further step hooks, which is why the second frame logs OnDisable alone.
TEST_F(Lifecycle, FrameStepsRunInLoopOrderOnlyAfterStart) {
  gCalls.clear();
  GameObject* go = Make("a");
  go->GetComponent<Probe>()->logSteps = true;
  // 0.02 s frames: exactly one fixed step each.
  World::Frame(0.02f);
  EXPECT_EQ(Joined(), "a.Awake a.OnEnable a.Start a.FixedUpdate a.Update a.LateUpdate");
  gCalls.clear();
  go->GetComponent<Probe>()->SetEnabled(false);
  World::Frame(0.02f);
  EXPECT_EQ(Joined(), "a.OnDisable");
}

TEST_F(Lifecycle, ObjectInstantiatedDuringAFrameStartsInTheNext) {
  struct Spawner : Component {
    Ref<GameObject> spawned;
    void Update() override {
      // Spawns once: the empty reference reads as false, and the filled one stops later frames
      // from adding more.
      if (!spawned) spawned = Make("b");
    }
  };
  gCalls.clear();
  GameObject::Create("spawner")->AddComponent<Spawner>();
  World::Frame(0.02f);
  // The new object wakes inside the spawner's Update, but this frame's round of Start calls is
  // already over, so its Start falls into the next frame.
  EXPECT_EQ(Joined(), "b.Awake b.OnEnable");
  World::Frame(0.02f);
  EXPECT_EQ(Joined(), "b.Awake b.OnEnable b.Start");
}

// Counts the fixed steps over stretches of one real second. At 0.02 s a step, full speed gives 50,
// half speed 25 more, and scale 0 none.
TEST_F(Lifecycle, FixedStepsFollowScaledTimeAndStopAtScaleZero) {
  struct Counter : Component {
    int steps = 0;
    void FixedUpdate() override { ++steps; }
  };
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  Frames(60);  // one second at 60 fps, 0.02 s steps
  EXPECT_EQ(c->steps, 50);
  Time::SetTimeScale(0.5f);
  Frames(60);
  EXPECT_EQ(c->steps, 75);
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_EQ(c->steps, 75);
  // The session keeps real-time steps in slow motion by scaling the step with the time scale.
  Time::SetTimeScale(0.5f);
  Time::SetFixedDeltaTime(0.5f * 0.02f);
  Frames(60);
  // Half a second of scaled time in steps of 0.01 s gives 50 more, the full-speed rate again. One
  // step of slack allows for time left over when the step size changed.
  EXPECT_NEAR(c->steps, 125, 1);
}

// References check that their target is still alive, so they turn empty by themselves once the
// object is gone, for the object and its components alike.
TEST_F(Lifecycle, ReferencesToDestroyedObjectsReadAsNone) {
  GameObject* go = Make("a");
  Ref<GameObject> obj(go);
  Ref<Probe> probe(go->GetComponent<Probe>());
  Ref<Transform> t(go->transform());
  Object::Destroy(go);
  EXPECT_TRUE(obj && probe && t) << "destroy waits for the end of the frame";
  Frames(1);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(t);
  EXPECT_EQ(obj.get(), nullptr);
  // A new object in the same slot does not revive the old reference.
  GameObject* other = GameObject::Create("b");
  EXPECT_FALSE(obj);
  // Guards against a false pass: a reference to the new object works, so the old one is empty
  // because its target died.
  EXPECT_NE(Ref<GameObject>(other).get(), nullptr);
}

TEST_F(Lifecycle, DestroyTwiceAndDestroyNoneAreHarmless) {
  GameObject* go = Make("a");
  Object::Destroy(go);
  Object::Destroy(go);
  Object::Destroy(nullptr);
  Frames(2);
  // Nothing may be left over after repeated and null requests; the object goes once, and the table
  // ends empty.
  EXPECT_EQ(ObjectTable::LiveCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledTime) {
  Ref<GameObject> go(Make("a"));
  Object::Destroy(go.get(), 0.5f);
  // 29 frames are 0.483 s, just short of the delay; two more make 0.517 s, just past it.
  Frames(29);
  EXPECT_TRUE(go);
  Frames(2);
  EXPECT_FALSE(go);
}

TEST_F(Lifecycle, SetParentRefusesCyclesAndKeepsWorldPose) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b", a->transform());
  a->transform()->SetPosition({1, 0, 0});
  b->transform()->SetLocalPosition({0, 0, 2});
  LogCapture log;
  // b is a child of a, so this would close a loop. The call returns false and leaves the hierarchy
  // as it was.
  EXPECT_FALSE(a->transform()->SetParent(b->transform()));
  EXPECT_TRUE(log.Contains("descendant", LogLevel::Error));
  GameObject* c = GameObject::Create("c");
  c->transform()->SetPosition({5, 0, 0});
  // The new parent is both moved and turned, so keeping b at its world position of (1, 0, 2) means
  // working out a new local position through the rotation as well.
  c->transform()->SetEulerAngles({0, 90, 0});
  Vector3 before = b->transform()->position();
  b->transform()->SetParent(c->transform(), true);
  Vector3 after = b->transform()->position();
  EXPECT_NEAR(Vector3::Distance(before, after), 0, 1e-4f);
  EXPECT_EQ(b->transform()->parent(), c->transform());
  EXPECT_EQ(a->transform()->childCount(), 0);
}

// A global lookup accepts a bare name or a path from the root and skips inactive objects, so code
// that must reach a hidden child has to go through its parent's transform.
TEST_F(Lifecycle, FindByNameAndPathSeesOnlyActiveObjects) {
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root->transform());
  EXPECT_EQ(GameObject::Find("Child"), child);
  EXPECT_EQ(GameObject::Find("Root/Child"), child);
  child->SetActive(false);
  EXPECT_EQ(GameObject::Find("Child"), nullptr);
  EXPECT_EQ(root->transform()->Find("Child"), child->transform()) << "transform lookups see inactive children";
}

}  // namespace
}  // namespace redoubt::testing
