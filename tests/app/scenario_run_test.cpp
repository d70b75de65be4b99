// `redoubt run`: steps by name against a small scene, what lands in the trace, and how failures end
// the run.

#include <filesystem>

#include "app_fixture.h"
#include "probe_components.h"

namespace redoubt::testing {
namespace {

// Runs scenarios against a small content folder and checks what steps do to a live component,
// which records they leave and how the run ends. SetUp writes Arena, first in the build list, with
// a probe below Root whose count starts at 3 and an object Bare without components; Other serves
// the test that names its scene. Each test passes a scenario text to Run, then reads the trace by
// record kind along with the console text, the error text and the stored preferences.
class ScenarioRun : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Write("content/scenes/build.json", R"({"scenes": ["Arena", "Other"]})");
    Write("content/scenes/Arena.json", R"({"objects": [
        {"name": "Root", "children": [
          {"name": "Probe", "components": [{"type": "AppProbe", "fields": {"count": 3, "label": "a"}}]}]},
        {"name": "Bare"}]})");
    Write("content/scenes/Other.json", SceneWith("Elsewhere", R"([{"type": "AppProbe"}])"));
  }
};

TEST_F(ScenarioRun, ReadsCallsAndSetsLandInTheTraceAfterTheFrameThatReachesTheirTime) {
  int rc = Run(R"({"seconds": 2, "steps": [
      {"at": 0.5, "read": {"object": "Root/Probe", "component": "AppProbe", "field": "count"}},
      {"at": 1, "call": {"object": "Probe", "component": "AppProbe", "method": "Bump"}},
      {"at": 1, "call": {"object": "Probe", "component": "AppProbe", "method": "Add", "arg": 5}},
      {"at": 1, "call": {"object": "Probe", "component": "AppProbe", "method": "Count"}},
      {"at": 1.5, "set": {"object": "Probe", "component": "AppProbe", "field": "label", "value": "b"}},
      {"at": 1.5, "set": {"object": "Probe", "component": "AppProbe", "field": "offset", "value": [1, 2.5, 3]}},
      {"at": 2, "read": {"object": "Probe", "component": "AppProbe", "field": "label"}},
      {"at": 2, "read": {"object": "Probe", "component": "AppProbe", "field": "offset"}},
      {"at": 2, "read": {"object": "Probe", "component": "AppProbe", "field": "count"}}]})");
  EXPECT_EQ(rc, 0) << err_.str();
  EXPECT_EQ(err_.str(), "");

  auto reads = Records("read");
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[0]["value"], 3);
  // 30 frames of 1/60 s reach 0.5 s; the read runs after frame 30, not before it.
  EXPECT_EQ(reads[0]["frame"], 30);
  // The record repeats the name as the step wrote it. The path Root/Probe and the plain name Probe
  // reach the same object.
  EXPECT_EQ(reads[0]["object"], "Root/Probe");
  EXPECT_EQ(reads[0]["component"], "AppProbe");
  EXPECT_EQ(reads[0]["field"], "count");
  EXPECT_EQ(reads[0]["step"], 0);
  EXPECT_EQ(reads[1]["value"], "b");
  // The Vector3 is set from a list of three numbers and is read back in the same form.
  EXPECT_EQ(reads[2]["value"], Json::parse("[1, 2.5, 3]"));
  EXPECT_EQ(reads[3]["value"], 9);
  // 2 s at 60 frames a second are 120 frames, so a step at the very end still runs, after the last
  // frame.
  EXPECT_EQ(reads[3]["frame"], 120);

  auto calls = Records("call");
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0]["method"], "Bump");
  EXPECT_TRUE(calls[0]["arg"].is_null());
  EXPECT_EQ(calls[0]["ok"], true);
  EXPECT_EQ(calls[1]["arg"], 5);
  // Steps with the same time run in file order: count starts at 3, Bump makes it 4, Add with 5
  // makes it 9, and Count returns that 9.
  EXPECT_EQ(calls[2]["result"], 9);
  EXPECT_EQ(calls[0]["frame"], 60);

  auto sets = Records("set");
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0]["value"], "b");
  EXPECT_EQ(sets[0]["ok"], true);
  EXPECT_TRUE(Records("error").empty());

  EXPECT_NE(out_.str().find("[   0.50s] read   Root/Probe AppProbe.count = 3\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("call   Probe AppProbe.Count() -> 9\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("steps: 9 of 9 run, 0 failed"), std::string::npos) << out_.str();
}

// Every way a step can miss its target; the run goes on after each and fails at the end.
TEST_F(ScenarioRun, UnknownNamesAreErrorRecordsAndTheRunExitsNonZero) {
  struct Case {
    // The inside of a step record, without its time and braces, which the loop below adds.
    const char* step;
    const char* error;  // fragment of the error text
  };
  const Case cases[] = {
      {R"("call": {"object": "Nobody", "component": "AppProbe", "method": "Bump"})", "unknown object \"Nobody\""},
      {R"("read": {"object": "Root/Nobody", "component": "AppProbe", "field": "count"})", "unknown object \"Root/Nobody\""},
      {R"("call": {"object": "Probe", "component": "NoSuchType", "method": "Bump"})", "unknown component type \"NoSuchType\""},
      {R"("read": {"object": "Bare", "component": "AppProbe", "field": "count"})", "object \"Bare\" has no AppProbe component"},
      {R"("call": {"object": "Probe", "component": "AppProbe", "method": "Jump"})", "unknown method \"Jump\""},
      {R"("read": {"object": "Probe", "component": "AppProbe", "field": "colour"})", "unknown field \"colour\""},
      {R"("set": {"object": "Probe", "component": "AppProbe", "field": "colour", "value": 1})", "unknown field \"colour\""},
      {R"("call": {"object": "Probe", "component": "AppProbe", "method": "Add", "arg": "x"})", "argument"},
      {R"("set": {"object": "Probe", "component": "AppProbe", "field": "count", "value": "many"})", "count"},
  };
  std::string steps;
  // Joins the cases into one scenario with a comma before each but the first, so case i becomes
  // steps[i] and its error can be looked up by the same index.
  for (auto& c : cases) steps += std::string(steps.empty() ? "" : ",") + R"({"at": 0.5, )" + c.step + "}";
  // The tenth step, index 9, is valid and comes half a second later, to show that the run goes on
  // after nine failures.
  steps += R"(, {"at": 1, "read": {"object": "Probe", "component": "AppProbe", "field": "count"}})";
  int rc = Run(R"({"seconds": 1, "steps": [)" + steps + "]}");
  EXPECT_EQ(rc, app::kRunFailed);

  auto errors = Records("error");
  ASSERT_EQ(errors.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].step);
    // One error for each bad step, in step order, so the error list and the case table line up.
    EXPECT_EQ(errors[i]["step"], i);
    std::string text = errors[i]["text"];
    EXPECT_EQ(text.rfind("steps[" + std::to_string(i) + "] ", 0), 0u) << text;
    EXPECT_NE(text.find(cases[i].error), std::string::npos) << text;
    // The same text must reach the error stream word for word, not only the trace.
    EXPECT_NE(err_.str().find(text), std::string::npos) << err_.str();
  }
  // The failed call and the failed sets wrote their own records too, marked as not done.
  for (auto& kind : {"call", "set"}) {
    for (auto& r : Records(kind)) {
      if (r["step"] != 9) {
        EXPECT_EQ(r["ok"], false) << r;
      }
    }
  }
  // Nothing failed changed the probe, and the last step still ran.
  auto reads = Records("read");
  ASSERT_EQ(reads.size(), 1u);
  // Still the 3 from the scene file: the texts given to Add and to count were refused, not turned
  // into some number.
  EXPECT_EQ(reads[0]["value"], 3);
  // A failed step counts as run too, hence 10 of 10 with 9 failed.
  EXPECT_NE(out_.str().find("steps: 10 of 10 run, 9 failed"), std::string::npos) << out_.str();
}

TEST_F(ScenarioRun, AMalformedFileExitsTwoBeforeRunningAnything) {
  int rc = Run(R"({"seconds": 1, "steps": [{"at": 0, "call": {"object": "Probe", "component": "AppProbe"}}]})");
  EXPECT_EQ(rc, app::kRunMalformed);
  EXPECT_NE(err_.str().find("scenario.json: steps[0].call.method: missing"), std::string::npos) << err_.str();
  // The whole file is checked before the run touches the disk, so neither the trace nor the data
  // folder exists afterwards.
  EXPECT_FALSE(std::filesystem::exists(TracePath()));
  EXPECT_FALSE(std::filesystem::exists(Data()));

  EXPECT_EQ(Run("{\"seconds\": 1,\n  oops}"), app::kRunMalformed);
  EXPECT_NE(err_.str().find("scenario.json:2:3: "), std::string::npos) << err_.str();
}

TEST_F(ScenarioRun, PrefsAreSetBeforeTheSceneWakesAndFlushedAtTheEnd) {
  int rc = Run(R"({"seconds": 0.1, "prefs": {"ints": {"coins": 7}, "strings": {"name": "Ana"}},
      "steps": [{"at": 0, "read": {"object": "Probe", "component": "AppProbe", "field": "coinsAtAwake"}}]})");
  EXPECT_EQ(rc, 0) << err_.str();
  auto reads = Records("read");
  ASSERT_EQ(reads.size(), 1u);
  // The probe copies coins in Awake and would hold -1 if the preference were missing, so 7 shows
  // that the prefs block was applied before the scene woke.
  EXPECT_EQ(reads[0]["value"], 7);
  auto flushes = Records("prefs");
  // Applying the prefs block causes no flush of its own; the single record is the one at the end.
  ASSERT_EQ(flushes.size(), 1u);
  EXPECT_EQ(flushes[0]["event"], "flush");
  Json stored = Json::parse(ReadFile(Data() + "/prefs.json"));
  EXPECT_EQ(stored["ints"]["coins"], 7);
  EXPECT_EQ(stored["strings"]["name"], "Ana");
}

TEST_F(ScenarioRun, WithoutADataFolderTheRunUsesAFreshOneAndRemovesIt) {
  // Puts 50 coins in the usual data folder, so that a run which wrongly used it would give itself
  // away.
  Write("data/prefs.json", R"({"ints": {"coins": 50}})");
  RunOptions options = RunIn();
  options.dataDir.clear();
  int rc = Run(R"({"seconds": 0.1, "steps": [{"at": 0.1, "read": {"object": "Probe", "component": "AppProbe", "field": "coinsAtAwake"}}]})",
               options);
  EXPECT_EQ(rc, 0) << err_.str();
  auto reads = Records("read");
  ASSERT_EQ(reads.size(), 1u);
  // -1 is what the probe stores when coins is missing, so the run began with an empty store and
  // did not see the 50.
  EXPECT_EQ(reads[0]["value"], -1);
  auto flushes = Records("prefs");
  ASSERT_EQ(flushes.size(), 1u);
  std::string file = flushes[0]["file"];
  EXPECT_NE(file, Data() + "/prefs.json");
  // The flush record tells the test where the fresh folder was. It was written to during the run,
  // and its folder must be gone once Run returns.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(file).parent_path())) << file;
}

TEST_F(ScenarioRun, StepsAfterTheGameQuitAreReportedAsNotRun) {
  int rc = Run(R"({"seconds": 3, "steps": [
      {"at": 1, "call": {"object": "Probe", "component": "AppProbe", "method": "Quit"}},
      {"at": 2, "read": {"object": "Probe", "component": "AppProbe", "field": "count"}}]})");
  // A step that was never reached counts as a failure, although the Quit call itself succeeded.
  // Only step 1 gets an error record.
  EXPECT_EQ(rc, app::kRunFailed);
  auto errors = Records("error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["step"], 1);
  EXPECT_NE(std::string(errors[0]["text"]).find("not run: the game quit at 1.00 s"), std::string::npos) << errors[0];
  EXPECT_TRUE(Records("read").empty());
}

TEST_F(ScenarioRun, ANamedSceneReplacesTheBuildListsFirst) {
  int rc = Run(R"({"scene": "Other", "seconds": 0.5, "steps": [
      {"at": 0.5, "call": {"object": "Elsewhere", "component": "AppProbe", "method": "Bump"}}]})");
  EXPECT_EQ(rc, 0) << err_.str();
  // Other is the only scene event, so Arena was not loaded first and then replaced.
  EXPECT_EQ(SceneEvents(), (std::vector<std::string>{"load Other"}));

  // The scenario is well formed, so a scene that cannot be loaded is a failed run and not a
  // malformed file.
  EXPECT_EQ(Run(R"({"scene": "Missing", "seconds": 1})"), app::kRunFailed);
  EXPECT_NE(err_.str().find("the first scene \"Missing\" could not be loaded"), std::string::npos) << err_.str();
  EXPECT_NE(out_.str().find("Missing"), std::string::npos) << "the engine's reason is in the log: " << out_.str();
}

TEST_F(ScenarioRun, AStepAtZeroOfAZeroSecondRunGetsItsFrame) {
  int rc = Run(R"({"seconds": 0, "steps": [{"at": 0, "read": {"object": "Probe", "component": "AppProbe", "field": "count"}}]})");
  EXPECT_EQ(rc, 0) << err_.str();
  auto reads = Records("read");
  ASSERT_EQ(reads.size(), 1u);
  // Steps run after a frame, so even a run of zero seconds needs one frame for its step at 0 to
  // follow.
  EXPECT_EQ(reads[0]["frame"], 1);
}

TEST_F(ScenarioRun, ASetThenAStoredFlushIsWhatTheNextPlayFinds) {
  int rc = Run(R"({"seconds": 1, "steps": [
      {"at": 0.5, "set": {"object": "Probe", "component": "AppProbe", "field": "count", "value": 41}},
      {"at": 0.5, "call": {"object": "Probe", "component": "AppProbe", "method": "StoreCount"}}]})");
  ASSERT_EQ(rc, 0) << err_.str();
  // The store flushed in the middle of the run, as the game's own saves do.
  auto flushes = Records("prefs");
  // The first flush comes from Save in StoreCount at 0.5 s, which is frame 30, and the second from
  // the end of the run. The set stands before the call in the file, so 41 is what gets stored.
  ASSERT_EQ(flushes.size(), 2u);
  EXPECT_EQ(flushes[0]["frame"], 30);

  World::Reset();
  // Drops what this process may still hold from the run above; otherwise the 41 below could be a
  // leftover in memory instead of a value read from the file.
  PlayerPrefs::DeleteAll();
  ASSERT_EQ(Play(PlayIn(0.5)), 0) << err_.str();
  // The new probe starts with count 3 and nothing in this play stores it, so 41 can only be the
  // value from the earlier run.
  EXPECT_EQ(PlayerPrefs::GetInt("count"), 41);
}

}  // namespace
}  // namespace redoubt::testing
