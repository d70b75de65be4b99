// Scenario files: what a good one holds, and where a malformed one is reported.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/scenario.h"

namespace redoubt::app {
namespace {

// Feeds JSON text to ParseScenario and checks either the Scenario it fills or the error text it
// leaves. Two tests take accepted texts, one body runs over every row of kMalformed, and the last
// test goes through LoadScenario to cover a file that cannot be opened. Each test begins with a
// fresh Scenario and error, so a value the text does not give can only be a default. The bool
// result decides which of the two outputs is looked at.
TEST(ScenarioParse, ReadsEveryPartAndKeepsDefaults) {
  const char* text = R"({
    "scene": "Arena",
    "prefs": {"ints": {"coins": 7}, "floats": {"volume": 0.5}, "strings": {"name": "Ana"}},
    "seconds": 4,
    "steps": [
      {"at": 0.5, "call": {"object": "Root/Probe", "component": "AppProbe", "method": "Bump"}},
      {"at": 1, "call": {"object": "Probe", "component": "AppProbe", "method": "Add", "arg": 5}},
      {"at": 1, "read": {"object": "Probe", "component": "AppProbe", "field": "count"}},
      {"at": 4, "set": {"object": "Probe", "component": "AppProbe", "field": "offset", "value": [1, 2, 3]}}
    ]})";
  Scenario s;
  std::string error;
  ASSERT_TRUE(ParseScenario(text, "a.json", s, error)) << error;
  EXPECT_EQ(s.scene, "Arena");
  EXPECT_EQ(s.seconds, 4);
  // The text gives neither fps nor seed, so this line and the next pin the defaults, 60 and 1.
  EXPECT_EQ(s.fps, 60);
  EXPECT_EQ(s.seed, 1u);
  // Asserted rather than expected, because the next line indexes the list and must not run on an
  // empty one.
  ASSERT_EQ(s.prefInts.size(), 1u);
  EXPECT_EQ(s.prefInts[0], (std::pair<std::string, int>{"coins", 7}));
  // 0.5 has an exact binary form, so plain equality needs no tolerance here.
  EXPECT_EQ(s.prefFloats[0].second, 0.5f);
  EXPECT_EQ(s.prefStrings[0].second, "Ana");
  ASSERT_EQ(s.steps.size(), 4u);
  EXPECT_EQ(s.steps[0].kind, StepKind::Call);
  EXPECT_EQ(s.steps[0].object, "Root/Probe");
  // A call without "arg" has hasValue false and a null value; the next step, with "arg" 5, has
  // both set.
  EXPECT_FALSE(s.steps[0].hasValue);
  EXPECT_TRUE(s.steps[0].value.isNull());
  EXPECT_TRUE(s.steps[1].hasValue);
  EXPECT_EQ(s.steps[1].value, Variant(5));
  EXPECT_EQ(s.steps[2].kind, StepKind::Read);
  // The "field" key of a read ends up in member.
  EXPECT_EQ(s.steps[2].member, "count");
  EXPECT_EQ(s.steps[3].kind, StepKind::Set);
  // The bounds on times are inclusive: a step at 4 is accepted in a run of 4 seconds, and the two
  // steps that share time 1 are in order. Only an earlier time or one past the end is refused, as
  // the table below shows.
  EXPECT_EQ(s.steps[3].at, 4);
  // The array stays a list of numbers in the parsed step, although the field it names,
  // AppProbe::offset, is a Vector3.
  EXPECT_EQ(s.steps[3].value, Variant(VariantList{1, 2, 3}));
}

// An absent "scene" gives an empty string, while the table below refuses a scene written as "". So
// an empty scene in a parsed Scenario can only mean that none was named.
TEST(ScenarioParse, NoSceneMeansTheBuildListAndSetNullIsAValue) {
  Scenario s;
  std::string error;
  ASSERT_TRUE(ParseScenario(R"({"seconds": 0, "fps": 30, "seed": 9, "steps": [
      {"at": 0, "set": {"object": "a", "component": "B", "field": "c", "value": null}}]})",
                            "a.json", s, error))
      << error;
  EXPECT_EQ(s.scene, "");
  EXPECT_EQ(s.fps, 30);
  EXPECT_EQ(s.seed, 9u);
  // hasValue is what separates an explicit null from no value at all; a set without "value" is an
  // error.
  EXPECT_TRUE(s.steps[0].hasValue);
}

// Syntax faults are placed by line and column, both counted from 1: the 14 characters of the first
// row end too early, so the fault is at 1:15. Faults of content are placed by their path of keys,
// with steps counted from 0, as in steps[3].call.method for the fourth step.
struct Malformed {
  const char* text;
  const char* error;  // the whole error text begins with this
  // GoogleTest finds this by argument-dependent lookup and shows the expected error for a failing
  // row, not the bytes of the struct.
  friend void PrintTo(const Malformed& m, std::ostream* os) { *os << m.error; }
};

// One fault each; the error names the file and the place of the fault in it.
const Malformed kMalformed[] = {
    {"{\"seconds\": 1,", "bad.json:1:15: "},
    {"{\n  \"seconds\": 1\n  \"steps\": []\n}", "bad.json:3:"},
    {"[]", "bad.json: expects a scenario record"},
    {"{}", "bad.json: seconds: missing"},
    {R"({"seconds": -1})", "bad.json: seconds: expects seconds >= 0"},
    {R"({"seconds": "5"})", "bad.json: seconds: expects seconds as a number, got string"},
    {R"({"seconds": 1, "step": []})", "bad.json: step: unknown key"},
    {R"({"seconds": 1, "scene": ""})", "bad.json: scene: expects a text that is not empty"},
    {R"({"seconds": 1, "fps": 0})", "bad.json: fps: expects 1 to 1000"},
    {R"({"seconds": 1, "fps": 30.5})", "bad.json: fps: expects an integer, got number"},
    {R"({"seconds": 1, "seed": -1})", "bad.json: seed: expects an integer >= 0"},
    {R"({"seconds": 1, "prefs": {"ints": {"coins": 1.5}}})", "bad.json: prefs.ints.coins: expects an integer"},
    {R"({"seconds": 1, "prefs": {"ints": {"coins": 3000000000}}})", "bad.json: prefs.ints.coins: is out of the integer range"},
    {R"({"seconds": 1, "prefs": {"floats": {"volume": 1e300}}})", "bad.json: prefs.floats.volume: is out of the range"},
    {R"({"seconds": 1, "prefs": {"strings": {"name": 3}}})", "bad.json: prefs.strings.name: expects a text"},
    {R"({"seconds": 1, "prefs": {"bools": {}}})", "bad.json: prefs.bools: unknown key"},
    {R"({"seconds": 1, "steps": {}})", "bad.json: steps: expects a list of steps"},
    {R"({"seconds": 1, "steps": [3]})", "bad.json: steps[0]: expects a step record"},
    {R"({"seconds": 1, "steps": [{"call": {"object": "a", "component": "B", "method": "C"}}]})",
     "bad.json: steps[0].at: missing"},
    {R"({"seconds": 1, "steps": [{"at": 0}]})", "bad.json: steps[0]: expects exactly one of"},
    {R"({"seconds": 1, "steps": [{"at": 0, "call": {"object": "a", "component": "B", "method": "C"},
                                           "read": {"object": "a", "component": "B", "field": "c"}}]})",
     "bad.json: steps[0]: expects exactly one of"},
    {R"({"seconds": 9, "steps": [{"at": 2, "read": {"object": "a", "component": "B", "field": "c"}},
                                 {"at": 1, "read": {"object": "a", "component": "B", "field": "c"}}]})",
     "bad.json: steps[1].at: 1 is earlier than the step before it (2)"},
    {R"({"seconds": 5, "steps": [{"at": 7, "read": {"object": "a", "component": "B", "field": "c"}}]})",
     "bad.json: steps[0].at: 7 is after the end of the run (seconds: 5)"},
    {R"({"seconds": 5, "steps": [{"at": 1, "read": {"object": "a", "component": "B", "field": "c"}},
                                 {"at": 1, "read": {"object": "a", "component": "B", "field": "c"}},
                                 {"at": 1, "read": {"object": "a", "component": "B", "field": "c"}},
                                 {"at": 1, "call": {"object": "a", "component": "B"}}]})",
     "bad.json: steps[3].call.method: missing"},
    {R"({"seconds": 5, "steps": [{"at": 1, "call": {"object": "a", "component": "B", "method": 4}}]})",
     "bad.json: steps[0].call.method: expects a text, got number"},
    {R"({"seconds": 5, "steps": [{"at": 1, "call": {"object": "", "component": "B", "method": "C"}}]})",
     "bad.json: steps[0].call.object: expects a text that is not empty"},
    {R"({"seconds": 5, "steps": [{"at": 1, "read": {"object": "a", "component": "B", "field": "c", "value": 1}}]})",
     "bad.json: steps[0].read.value: unknown key"},
    {R"({"seconds": 5, "steps": [{"at": 1, "set": {"object": "a", "component": "B", "field": "c"}}]})",
     "bad.json: steps[0].set.value: missing"},
    {R"({"seconds": 5, "steps": [{"at": 1, "set": "count = 3"}]})", "bad.json: steps[0].set: expects a record, got string"},
};

class ScenarioMalformed : public ::testing::TestWithParam<Malformed> {};

// "bad.json" is only a label for the messages; the text comes from the row and no such file is
// needed.
TEST_P(ScenarioMalformed, IsAnErrorNamingTheFileAndThePlace) {
  Scenario s;
  std::string error;
  EXPECT_FALSE(ParseScenario(GetParam().text, "bad.json", s, error));
  // rfind from position 0 can match only at the very start, so this is a prefix test. It lets a
  // row leave the tail open: "bad.json:3:" fixes the line but not the column.
  EXPECT_EQ(error.rfind(GetParam().error, 0), 0u) << "error: " << error;
}

// Every row becomes a test of its own, numbered by its index, so a row put in the middle shifts
// the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Cases, ScenarioMalformed, ::testing::ValuesIn(kMalformed));

TEST(ScenarioParse, AnUnreadableFileIsNamed) {
  Scenario s;
  std::string error;
  EXPECT_FALSE(LoadScenario("/nonexistent/x.json", s, error));
  // The match stops at the parenthesis, leaving the reason that follows it free to vary.
  EXPECT_EQ(error.rfind("/nonexistent/x.json: cannot be read (", 0), 0u) << error;
}

}  // namespace
}  // namespace redoubt::app
