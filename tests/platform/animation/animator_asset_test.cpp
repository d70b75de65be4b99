// Controller assets: malformed documents are reported with the file and the place, and an animator
// whose controller cannot be loaded simply has none.

#include "animation_fixture.h"

namespace redoubt::testing {
namespace {

using AnimatorAssetTest = AnimationTest;

// A state behaviour with a single bool field, so the documents below have a real type to name and
// a field to fill rightly (true) or wrongly ("yes").
class Flag : public StateMachineBehaviour {
 public:
  bool on = false;
};
// Documents must use the string "AnimAssetFlag", not the class name.
const StateBehaviourRegistration<Flag> kFlag = Reflect<Flag>("AnimAssetFlag").Field("on", &Flag::on);

// A one-layer document with `states` and `transitions` spliced in.
std::string Doc(const std::string& states, const std::string& transitions = "[]",
                const std::string& parameters = R"([{"name": "Go", "type": "bool"}, {"name": "N", "type": "int"}])") {
  // The arguments are pasted in as raw JSON, so each must be a complete array. With the default
  // parameters, Go has index 0 and N index 1; the single layer makes error paths start at
  // layers[0].
  return R"({"parameters": )" + parameters + R"(, "layers": [{"name": "Base", "states": )" + states +
         R"(, "transitions": )" + transitions + "}]}";
}

// Each case breaks one thing in an otherwise valid document and expects a null controller plus an
// error that names the exact spot.
TEST_F(AnimatorAssetTest, MalformedDocumentsNameThePlace) {
  struct Case {
    const char* what;
    std::string text;
    const char* place;    // expected in the error text, after "bad.json: "
    const char* message;  // expected too
  };
  // Two valid states for the transition cases, so that the transition is the sole thing wrong with
  // them.
  const std::string ok = R"([{"name": "A"}, {"name": "B", "length": 2}])";
  // Indices in the places count from zero. In the wrong-kind case, state A and B's first event are
  // valid and B's second event has the time "soon", hence states[1].events[1]. The syntax case
  // gives a line instead of a path: its text has a newline before the value left out, hence
  // bad.json:2.
  const Case cases[] = {
      {"syntax", "{\"layers\": [\n  {\"name\": }\n]}", "bad.json:2:", "syntax error"},
      {"no layers", R"({"parameters": []})", "layers", "is missing"},
      {"no states", R"({"layers": [{"name": "Base", "states": []}]})", "layers[0].states", "needs at least one state"},
      {"unknown key", R"({"layers": [{"name": "Base", "state": [], "states": [{"name": "A"}]}]})", "layers[0].state",
       "unknown key"},
      {"event time of the wrong kind",
       Doc(R"([{"name": "A"}, {"name": "B", "events": [{"time": 0.1, "function": "F"}, {"time": "soon", "function": "G"}]}])"),
       "layers[0].states[1].events[1].time", "expects a number"},
      {"event past the state's end", Doc(R"([{"name": "A", "length": 0.5, "events": [{"time": 0.6, "function": "F"}]}])"),
       "layers[0].states[0].events[0].time", "must lie in [0, 0.5]"},
      {"event without function", Doc(R"([{"name": "A", "events": [{"normalizedTime": 0.5}]}])"),
       "layers[0].states[0].events[0].function", "is missing"},
      {"negative length", Doc(R"([{"name": "A", "length": -1}])"), "layers[0].states[0].length", "must lie in"},
      {"repeated state", Doc(R"([{"name": "A"}, {"name": "A"}])"), "layers[0].states[1].name", "repeats state"},
      {"transition to nowhere", Doc(ok, R"([{"from": "A", "to": "C", "conditions": [{"param": "Go", "mode": "if"}]}])"),
       "layers[0].transitions[0].to", "no state \"C\""},
      {"condition on an unknown parameter", Doc(ok, R"([{"from": "A", "to": "B", "conditions": [{"param": "Run", "mode": "if"}]}])"),
       "layers[0].transitions[0].conditions[0].param", "no parameter \"Run\""},
      {"mode that does not fit", Doc(ok, R"([{"from": "A", "to": "B", "conditions": [{"param": "Go", "mode": "greater", "value": 1}]}])"),
       "layers[0].transitions[0].conditions[0].mode", "does not apply"},
      {"unknown mode", Doc(ok, R"([{"from": "A", "to": "B", "conditions": [{"param": "N", "mode": "above", "value": 1}]}])"),
       "layers[0].transitions[0].conditions[0].mode", "expects if, ifNot"},
      {"comparison without value", Doc(ok, R"([{"from": "A", "to": "B", "conditions": [{"param": "N", "mode": "equals"}]}])"),
       "layers[0].transitions[0].conditions[0].value", "is missing"},
      {"transition that can never hold", Doc(ok, R"([{"from": "A", "to": "B"}])"), "layers[0].transitions[0]",
       "needs conditions or an exit time"},
      {"unknown behaviour", Doc(R"([{"name": "A", "behaviours": [{"type": "Nope"}]}])"),
       "layers[0].states[0].behaviours[0].type", "unknown state behaviour"},
      {"behaviour field of the wrong kind", Doc(R"([{"name": "A", "behaviours": [{"type": "AnimAssetFlag", "fields": {"on": "yes"}}]}])"),
       "layers[0].states[0].behaviours[0].fields.on", "expects"},
      {"parameter type", R"({"parameters": [{"name": "X", "type": "string"}], "layers": [{"name": "B", "states": [{"name": "A"}]}]})",
       "parameters[0].type", "expects bool, float, int or trigger"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    EXPECT_EQ(AnimatorControllers::Parse("bad", c.text, "bad.json", &errors), nullptr) << c.what;
    bool found = false;
    // Place and message must occur in the same error, but other errors may stand beside it, so a
    // parser that reports several per document still passes.
    for (auto& e : errors)
      found = found || (e.find(c.place) != std::string::npos && e.find(c.message) != std::string::npos);
    EXPECT_TRUE(found) << c.what << ": got " << (errors.empty() ? std::string("no error") : errors.front());
  }
}

// The positive counterpart: names, defaults, ordering and totals as they stand after a successful
// parse.
TEST_F(AnimatorAssetTest, AWellFormedDocumentReadsWhole) {
  std::vector<std::string> errors;
  auto c = AnimatorControllers::Parse(
      "good",
      Doc(R"([{"name": "A", "loop": true, "speed": 2, "events": [{"time": 0.8, "function": "Late"}, {"normalizedTime": 0.1, "function": "Early", "arg": "x"}],
              "behaviours": [{"type": "AnimAssetFlag", "fields": {"on": true}}]}, {"name": "B", "length": 2}])",
          R"([{"from": "Any", "to": "B", "conditions": [{"param": "N", "mode": "greater", "value": 3}], "duration": 0.2},
              {"from": "A", "to": "B", "hasExitTime": true, "exitTime": 0.9}])"),
      "good.json", &errors);
  // Stops the test here on failure, since the lines below dereference the controller.
  ASSERT_NE(c, nullptr) << (errors.empty() ? "" : errors.front());
  const AnimatorLayerDef& layer = c->layers[0];
  ASSERT_EQ(layer.states.size(), 2u);
  // Late (time 0.8) is written before Early (normalizedTime 0.1), so Early comes first only if the
  // parser sorts. The stored 0.1 also shows that the state's speed of 2 does not scale event
  // times.
  EXPECT_EQ(layer.states[0].events[0].function, "Early") << "events are kept in time order";
  EXPECT_FLOAT_EQ(layer.states[0].events[0].time, 0.1f);
  EXPECT_EQ(*layer.states[0].events[0].argument.as<std::string>(), "x");
  // The transition from "Any" belongs to the layer and the one from A to that state, so the two
  // written in one array end up in separate lists of one each.
  EXPECT_EQ(layer.anyStateTransitions.size(), 1u);
  EXPECT_EQ(layer.states[0].transitions.size(), 1u);
  // The result is the position in the parameter array, where N is second; an unknown name gives
  // -1.
  EXPECT_EQ(c->FindParameter("N"), 1);
  EXPECT_EQ(c->FindParameter("M"), -1);
  // Both totals belong to the controller, not to a layer; with one layer they equal its two states
  // and A's two events.
  EXPECT_EQ(c->stateCount, 2);
  EXPECT_EQ(c->eventCount, 2);
}

// Covers two failures: a file that can be read but has a bad field, and a file that does not
// exist.
TEST_F(AnimatorAssetTest, AnUnloadableControllerLeavesTheAnimatorWithoutOneAndIsReportedOnce) {
  WriteContent("animators/broken.json", R"({"layers": [{"name": "Base", "states": [{"name": "A", "length": "long"}]}]})");
  // Must exist before the animators are made, because loading, and so the logging, happens inside
  // MakeAnimator.
  LogCapture log;
  Animator* a = MakeAnimator("broken");
  Animator* b = MakeAnimator("missing");
  // A second request for the same broken asset; the count of 1 below holds only if the failure is
  // remembered rather than parsed and logged again.
  MakeAnimator("broken");
  EXPECT_FALSE(a->hasController());
  EXPECT_FALSE(b->hasController());
  int broken = 0;
  for (auto& l : log.lines()) broken += l.text.find("broken.json: layers[0].states[0].length") != std::string::npos;
  EXPECT_EQ(broken, 1);
  EXPECT_TRUE(log.Contains("missing.json: cannot be read", LogLevel::Error));
  // Frames and parameter writes must be harmless without a controller, and the current state then
  // has an empty name.
  Frames(3);
  a->SetBool("Walk", true);
  EXPECT_EQ(State(a), "");
}

// "soldier" is one of the game's own controllers, copied into the test's content folder by the
// fixture.
TEST_F(AnimatorAssetTest, AssetsAreSharedAndForgottenOnReset) {
  auto first = AnimatorControllers::Load("soldier");
  EXPECT_EQ(AnimatorControllers::Load("soldier"), first);
  // After the reset the same name must give a different object, so one test's assets do not carry
  // over into the next.
  World::Reset();
  EXPECT_NE(AnimatorControllers::Load("soldier"), first);
  LogCapture log;
  // The fixture puts materials.json one folder above animators, so this path would lead to an
  // existing file. The null result therefore comes from refusing the name, as the logged text
  // confirms, and not from a missing file.
  EXPECT_EQ(AnimatorControllers::Load("../materials"), nullptr);
  EXPECT_TRUE(log.Contains("\"../materials\": not a plain asset name", LogLevel::Error));
}

}  // namespace
}  // namespace redoubt::testing
