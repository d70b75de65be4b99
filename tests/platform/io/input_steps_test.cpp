// Scenario input steps: what each kind feeds, the errors of bad arguments, and the two shipped
// scenarios (a UI press, a drag across a scroll view) driven step by step as the runner drives them,
// checked in the trace.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io_fixture.h"
#include "platform/engine/detail/json_variant.h"

namespace redoubt::testing {
namespace {

// Feeds scenario steps written as JSON through ApplyInputStep and checks the input state, the
// trace and the error texts that follow. V turns the JSON into the Variant record a step takes. A
// step only queues input, so Frame has to run before the touches, buttons and axes can be read.
// Bad steps come from a table and must leave both queue and trace empty. ShippedScenario then
// plays whole scenario files against the shipped content and collects the values they read.
Variant V(const char* json) { return detail::JsonToVariant(nlohmann::ordered_json::parse(json)); }

void Frame() { World::Frame(1.0f / 60.0f); }

using InputStepsTest = IoTest;

// All five steps are queued before one frame, so the reads after it see them together. The mouse
// step carries a position, a button and a scroll at once.
TEST_F(InputStepsTest, EachKindFeedsItsInputAndIsTraced) {
  std::string error;
  ASSERT_TRUE(ApplyInputStep("touch", V(R"({"phase": "down", "finger": 2, "at": [100, 50]})"), &error)) << error;
  ASSERT_TRUE(ApplyInputStep("button", V(R"({"name": "Fire", "down": true})"), &error)) << error;
  ASSERT_TRUE(ApplyInputStep("axis", V(R"({"name": "Horizontal", "value": -0.5})"), &error)) << error;
  ASSERT_TRUE(ApplyInputStep("key", V(R"({"code": "Space", "down": true})"), &error)) << error;
  ASSERT_TRUE(ApplyInputStep("mouse", V(R"({"at": [5, 6], "button": 1, "down": true, "scroll": [0, 1]})"), &error))
      << error;
  Frame();
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 50));
  EXPECT_TRUE(Input::GetButtonDown("Fire"));
  EXPECT_EQ(Input::GetAxis("Horizontal"), -0.5f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 1));
  EXPECT_TRUE(Traced("input", R"("step":"touch","phase":"down","finger":2,"at":[100,50])"));

  ASSERT_TRUE(ApplyInputStep("touch", V(R"({"phase": "up", "finger": 2, "at": [120, 50]})"), &error)) << error;
  // Queued after the lift, so the finger reads Ended. A finger still down when the application
  // goes to the background reads Canceled instead.
  ASSERT_TRUE(ApplyInputStep("app", V(R"({"state": "background"})"), &error)) << error;
  Frame();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_FALSE(Application::isFocused());
}

// Each frame adds one entry of phase and x position, or "-" when no finger is left, so the whole
// course of the drag is compared at once. 60 px over three frames makes 20 px a frame: 100, 120,
// 140, 160.
TEST_F(InputStepsTest, ADragMovesAFingerFromFrameToFrame) {
  std::string error;
  ASSERT_TRUE(ApplyInputStep("drag", V(R"({"finger": 1, "from": [100, 100], "to": [160, 100], "seconds": 0.05})"), &error))
      << error;
  std::vector<std::string> seen;
  for (int i = 0; i < 6; ++i) {
    Frame();
    // Also read in the last frame, when no finger is left; the entry is then "-" and the touch
    // goes unused.
    const Touch& t = Input::GetTouch(0);
    // Indexed by the phase's number, so the order must match TouchPhase.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    seen.push_back(Input::touchCount() ? std::string(names[static_cast<int>(t.phase)]) + "@" + FormatFloat(t.position.x)
                                       : "-");
  }
  // 0.05 s is three frames of motion; the lift follows in the frame after the arrival.
  EXPECT_EQ(seen, (std::vector<std::string>{"Began@100", "Moved@120", "Moved@140", "Moved@160", "Ended@160", "-"}));
}

struct BadStep {
  const char* kind;
  // JSON text, parsed by V when the case runs.
  const char* args;
  // Only the start of the message, so an entry may leave out its end.
  const char* error;
};

// The arguments around the fault are otherwise in order, so the expected text belongs to that
// fault. A finger left out counts as finger 0, which is why the "move" row complains of finger 0.
// A point must lie on the default 1280x720 screen, so x = 2000 is refused.
const BadStep kBadSteps[] = {
    {"jump", "{}", "unknown step kind \"jump\""},
    {"touch", "[1, 2]", "expects a record of arguments, got list"},
    {"touch", R"({"phase": "down", "at": [1, 1], "pressure": 1})", "pressure: unknown argument"},
    {"touch", R"({"phase": "down"})", "at: missing"},
    {"touch", R"({"phase": "hover", "at": [1, 1]})", "phase: expects down, move, up or cancel, got \"hover\""},
    {"touch", R"({"phase": "down", "finger": -1, "at": [1, 1]})", "finger: expects a finger number of 0 or more, got -1"},
    {"touch", R"({"phase": "move", "at": [1, 1]})", "finger: finger 0 is not down"},
    {"touch", R"({"phase": "down", "at": [2000, 10]})", "at: (2000, 10) lies outside the 1280x720 screen"},
    {"touch", R"({"phase": "down", "at": "here"})", "at: expects a 2-vector"},
    {"drag", R"({"from": [0, 0], "to": [10, 10], "seconds": -1})", "seconds: expects 0 to 3600 seconds, got -1"},
    {"drag", R"({"from": [0, 0]})", "to: missing"},
    {"button", R"({"name": "Fire"})", "down: missing"},
    {"button", R"({"name": "", "down": true})", "name: expects a non-empty text"},
    {"axis", R"({"name": "Horizontal", "value": "left"})", "value: expects a number"},
    {"key", R"({"code": "Spacebar", "down": true})", "code: unknown key code \"Spacebar\""},
    {"mouse", "{}", "expects \"at\", \"down\" or \"scroll\""},
    {"mouse", R"({"button": 5, "down": true})", "button: expects 0 (left), 1 (right) or 2 (middle), got 5"},
    {"press", R"({"object": "Nowhere"})", "object: no active object \"Nowhere\""},
    {"app", R"({"state": "asleep"})", "state: expects background or foreground, got \"asleep\""},
};

class BadInputSteps : public IoTest, public ::testing::WithParamInterface<BadStep> {};

// A step has to check its arguments before it feeds anything. If it queued input first and failed
// afterwards, the pending count or the input trace would show it.
TEST_P(BadInputSteps, AreRefusedNamingTheArgumentAndFeedNothing) {
  std::string error;
  EXPECT_FALSE(ApplyInputStep(GetParam().kind, V(GetParam().args), &error));
  EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << error;
  EXPECT_EQ(InputFeed::pendingCount(), 0);
  EXPECT_TRUE(Records("input").empty());
}

INSTANTIATE_TEST_SUITE_P(Steps, BadInputSteps, ::testing::ValuesIn(kBadSteps));

TEST_F(InputStepsTest, APressNeedsSomethingAFingerCanReach) {
  GameObject* canvas = MakeCanvas();
  GameObject::Create("Plain", canvas->transform());
  MakeImage("Hidden", canvas, {}, {10, 10})->gameObject()->SetActive(false);
  // 2000 px right of the canvas centre at (640, 360), which gives the (2640, 360) in the error
  // below.
  MakeImage("Far", canvas, {2000, 0}, {10, 10});
  MakeImage("Ok", canvas, {}, {10, 10});
  // These run before the event system is made, so even the reachable "Ok" is refused. The other
  // two fail on the object itself, and their errors come ahead of the missing event system.
  struct Case {
    const char* args;
    const char* error;
  } cases[] = {
      {R"({"object": "Canvas/Plain"})", "object: \"Canvas/Plain\" has no RectTransform"},
      {R"({"object": "Canvas/Hidden"})", "object: no active object \"Canvas/Hidden\""},
      {R"({"object": "Canvas/Ok"})", "no active EventSystem"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ApplyInputStep("press", V(c.args), &error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
  MakeEventSystem();
  std::string error;
  EXPECT_FALSE(ApplyInputStep("press", V(R"({"object": "Canvas/Far"})"), &error));
  EXPECT_EQ(error, "object: the centre of \"Canvas/Far\" (2640, 360) lies off the screen");
  EXPECT_TRUE(ApplyInputStep("press", V(R"({"object": "Canvas/Ok"})"), &error)) << error;
}

// Runs a scenario file of content/scenarios/ on the shipped content the way the runner does: a
// frame, then the steps that are due. Input steps go through ApplyInputStep; "call" and "read" are
// carried out here and their values kept.
class ShippedScenario : public IoTest {
 protected:
  // Returns void because the ASSERT macros need it, so results go into values. A failed assertion
  // leaves only this function; the tests therefore check the size of values before they index it.
  void Run(const std::string& name) {
    const std::string source = REDOUBT_SOURCE_DIR;
    Content::SetRoot(source + "/content");
    World::Reset();
    std::ifstream in(source + "/content/scenarios/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    Variant doc = detail::JsonToVariant(nlohmann::ordered_json::parse(text.str()));
    ASSERT_TRUE(SceneManager::LoadSceneImmediate(doc.find("scene")->toStringView()));
    const double seconds = doc.find("seconds")->toDouble();
    const double dt = 1.0 / 60.0;
    // A reference into doc, which must stay alive and unchanged for the whole loop.
    const VariantList& steps = *doc.find("steps")->as<VariantList>();
    size_t next = 0;
    // Runs for the scenario's seconds, and longer if steps are still waiting, so a step set after
    // the end is carried out too. Time is frame * dt and not a running sum, which would gather
    // rounding error; the 1e-6 lets a step at 0.5 fall due in frame 30 even if the product comes
    // out a hair low.
    for (int frame = 1; frame * dt < seconds + 1e-6 || next < steps.size(); ++frame) {
      // The frame comes before its steps, so input fed now is seen by the game in the next frame.
      World::Frame(static_cast<float>(dt));
      // Stops at the first step that is not yet due, so the file must list its steps in order of
      // time. Several steps may fall due in one frame.
      while (next < steps.size() && steps[next].find("at")->toDouble() <= frame * dt + 1e-6) {
        // A step is a record holding "at" beside one or more kinds, carried out in the order they
        // stand.
        for (auto& [kind, args] : *steps[next].as<VariantRecord>()) {
          if (kind == "at") continue;
          SCOPED_TRACE("step " + std::to_string(next) + " " + kind);
          if (IsInputStepKind(kind)) {
            std::string error;
            EXPECT_TRUE(ApplyInputStep(kind, args, &error)) << error;
            continue;
          }
          // Whatever is neither an input step nor "call" is treated as a field read, so a further
          // kind would need a branch of its own here.
          GameObject* go = GameObject::Find(args.find("object")->toStringView());
          ASSERT_NE(go, nullptr);
          Component* c = go->GetComponent(args.find("component")->toStringView());
          ASSERT_NE(c, nullptr);
          Variant value;
          std::string error;
          if (kind == "call")
            EXPECT_TRUE(CallMethod(c, args.find("method")->toStringView(), {}, &value, &error)) << error;
          else
            value = ReadField(c, args.find("field")->toStringView(), &error);
          EXPECT_TRUE(error.empty()) << error;
          // Calls and reads both add an entry, in the order they run, so a test's index into
          // values depends on the steps of its scenario.
          values.push_back(value);
        }
        ++next;
      }
    }
  }
  std::vector<Variant> values;
};

TEST_F(ShippedScenario, APressOnThePlayButtonClicksItThroughTheEventSystem) {
  Run("ui_press.json");
  EXPECT_TRUE(Traced("input", R"("step":"press","object":"Canvas/Panel/PlayButton")"));
  // The trace names what the press hit as well as what it aimed at. Were another image on top, the
  // step would still be traced with the button but the hit would differ.
  EXPECT_TRUE(Traced("input", R"("hit":"Canvas/Panel/PlayButton")")) << "nothing covers the button";
  EXPECT_TRUE(Traced("ui", R"("event":"down","object":"Canvas/Panel/PlayButton")"));
  EXPECT_TRUE(Traced("ui", R"("event":"click","object":"Canvas/Panel/PlayButton")"));
  EXPECT_TRUE(Traced("audio", R"("event":"play","object":"Canvas/Panel/PlayButton","clip":"ui_click")"))
      << "the button's click event plays its sound";
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], Variant(true)) << "still playing when the scenario asks";
}

TEST_F(ShippedScenario, ADragAcrossTheScrollViewMovesItsContent) {
  Run("drag.json");
  EXPECT_TRUE(Traced("input", R"("step":"drag")"));
  EXPECT_TRUE(Traced("ui", R"("event":"beginDrag","object":"Canvas/ScrollView")"));
  EXPECT_TRUE(Traced("ui", R"("event":"endDrag","object":"Canvas/ScrollView")"));
  EXPECT_FALSE(Traced("ui", R"("event":"click")")) << "the item the finger started on lost its click to the drag";
  ASSERT_EQ(values.size(), 1u);
  const Vector2* moved = values[0].as<Vector2>();
  // as gives null when the value is of another type, so this must hold before x is read.
  ASSERT_NE(moved, nullptr);
  EXPECT_LT(moved->x, -300) << "the content followed the finger 300 px left, then glided on";
  EXPECT_GE(moved->x, -1120) << "within its ends";
}

}  // namespace
}  // namespace redoubt::testing
