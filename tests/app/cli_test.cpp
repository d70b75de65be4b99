// The command line: help lists every option, usage errors exit 2, and options reach the run.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app_fixture.h"

namespace redoubt::testing {
namespace {

// Runs the command line in-process and checks its exit code, its two output streams and the files
// a run leaves behind. Main is the helper that the tests go through: it adds the program name,
// empties both streams and calls app::Main, so the streams hold the latest call only. Exit code 0
// is success or help, 1 is a run that failed and 2 is a usage error or a scenario that cannot be
// read. Tests that start a real run first write a tiny content folder with a single scene.
class Cli : public AppTest {
 protected:
  int Main(std::vector<std::string> args) {
    // args is taken by value, so the pointers collected from it below stay valid until app::Main
    // returns.
    args.insert(args.begin(), "redoubt");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    out_.str("");
    err_.str("");
    return app::Main(static_cast<int>(argv.size()), argv.data(), out_, err_);
  }
};

TEST_F(Cli, HelpListsEveryOption) {
  const std::vector<std::string> play = {"--data", "--content", "--seed", "--seconds", "--fps", "--trace", "--verbose"};
  const std::vector<std::string> run = {"SCENARIO.json", "--data", "--content", "--trace", "--verbose"};
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> options;
  };
  // The top-level help must cover both commands, so its list is the two joined; options named
  // twice are merely looked up twice.
  std::vector<std::string> all = play;
  all.insert(all.end(), run.begin(), run.end());
  const Case cases[] = {{{"--help"}, all}, {{"play", "--help"}, play}, {{"run", "--help"}, run}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back());
    EXPECT_EQ(Main(c.args), 0);
    for (auto& option : c.options) EXPECT_NE(out_.str().find(option), std::string::npos) << option << "\n" << out_.str();
  }
  // Reads the output of the last case in the table, which has to remain run's help for this check
  // to mean anything.
  EXPECT_EQ(out_.str().find("--seconds"), std::string::npos) << "run has no --seconds of its own";
}

TEST_F(Cli, UsageErrorsExitTwo) {
  // Covers a missing command, an unknown one, an unknown option, values out of range or not
  // numeric, and a missing scenario.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"fly"},
      {"play", "--bogus"},
      {"play", "--fps", "0"},
      {"play", "--fps", "many"},
      {"play", "--seconds", "-1"},
      {"play", "--seed", "-1"},
      {"run"},
      // NaN compares false with any limit, and 1e39 is an infinite float: number options refuse them.
      {"play", "--seconds", "nan"},
      {"play", "--seconds", "inf"},
      {"play", "--autopilot-skill", "nan"},
      {"play", "--autopilot-skill", "-nan"},
      {"play", "--scale", "nan"},
      {"play", "--scale", "1e39"},
      {"run", "x.json", "--scale", "inf"},
      {"render", "Desert_1", "--out", "p.png", "--at", "nan"},
  };
  for (auto& args : cases) {
    std::string line;
    for (auto& a : args) line += a + " ";
    SCOPED_TRACE(args.empty() ? "(none)" : line);
    EXPECT_EQ(Main(args), 2);
    // Only asks that something is said; the wording is checked in the next test.
    EXPECT_NE(err_.str(), "");
  }
}

TEST_F(Cli, UsageErrorsSayWhatIsWrongAsAPersonWritesIt) {
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"fly"}, "unknown command \"fly\"; the commands are play, run, render, level and brain"},
      {{"play", "--levels", "-1"}, "--levels: must be 0 or more, got -1"},
      {{"play", "--levels", "99999999999999999999999999999"},
       "--levels: must be 0 or more, at most 2147483647, got 99999999999999999999... (29 characters)"},
      {{"play", "--seconds", "nan"}, "--seconds: must be 0 or more, got nan"},
      {{"play", "--fps", "0"}, "--fps: must be 1 to 1000, got 0"},
      {{"play", "--fps", "many"}, "--fps: must be a number, 1 to 1000, got many"},
      {{"play", "--autopilot-skill", "1.5"}, "--autopilot-skill: must be 0 to 1, got 1.5"},
      {{"play", "--autopilot", "--no-autopilot"}, "excludes"},
      {{"play", "--mute"}, "requires --window"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(Main(c.args), 2);
    // A substring search, so the message may have other text around it.
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
  }
}

// The parse-only entry keeps one parser for every call and writes each help once: whatever came
// before, it must answer as a fresh Main does, help and usage errors word for word.
TEST_F(Cli, TheParseOnlyEntryAnswersAsMainDoesWhateverCameBefore) {
  // The order matters, as each line can leave something in the shared parser for the next. If
  // --window from the second line were remembered, "play --mute" two lines later would be accepted
  // instead of refused.
  const std::vector<std::vector<std::string>> lines = {
      {"--help"},
      {"play", "--data", "a-data-folder-with-a-long-name", "--seed", "5", "--window", "--mute"},
      {"play", "--help"},
      {"play", "--mute"},
      {"brain", "check", "a.json", "b.json"},
      {"brain", "draw", "--help"},
      {"brain", "--help"},
      {"brain"},
      {"run", "x.json", "--record", "frames-of-a-scenario-run", "--record-every", "3"},
      {"run", "--help"},
      {"run"},
      {"level", "check", "Desert_1", "--help"},
      {"level", "--help"},
      {"render", "Desert_1", "--out", "p.png", "--at", "nan"},
      {"play", "--autopilot", "--no-autopilot"},
  };
  struct Answer {
    int code;
    std::string out, err;
  };
  // Uses streams of its own, because Main clears and refills out_ and err_ and the two answers are
  // compared afterwards.
  const auto parse = [](const std::vector<std::string>& line) {
    std::vector<const char*> argv{"redoubt"};
    for (auto& a : line) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return Answer{code, out.str(), err.str()};
  };
  std::vector<size_t> order(lines.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The list runs forwards and then backwards, the step of the loop reversing it after the first
  // pass. Any two neighbouring lines are thus parsed in both orders, so a leftover is caught
  // whichever of them causes it.
  for (int pass = 0; pass < 2; ++pass, std::reverse(order.begin(), order.end())) {
    for (size_t i : order) {
      std::string text;
      for (auto& a : lines[i]) text += a + " ";
      SCOPED_TRACE("pass " + std::to_string(pass) + ": " + text);
      const Answer parsed = parse(lines[i]);
      // Code 0 without output means the line was accepted, and Main would go on to start the game
      // or do the command's work. Help also returns 0 but prints text, so it is still compared.
      if (parsed.code == 0 && parsed.out.empty()) continue;  // a command Main would run
      EXPECT_EQ(parsed.code, Main(lines[i]));
      EXPECT_EQ(parsed.out, out_.str());
      EXPECT_EQ(parsed.err, err_.str());
    }
  }
}

TEST_F(Cli, OptionsReachThePlay) {
  // The smallest content that can be played: a build list with one scene, and that scene without
  // objects.
  Write("content/scenes/build.json", R"({"scenes": ["Only"]})");
  Write("content/scenes/Only.json", R"({"objects": []})");
  EXPECT_EQ(Main({"play", "--seconds", "1", "--fps", "30", "--seed", "4", "--data", Data(), "--content", Content(),
                  "--trace", TracePath()}),
            0)
      << err_.str();
  // One second at 30 frames a second gives 30 frames, so both options must have arrived; another
  // value for either changes the line.
  EXPECT_NE(out_.str().find("summary: 30 frames, 1.00 s simulated"), std::string::npos) << out_.str();
  // The last trace record carries the same frame number, which shows that the trace went to the
  // path given and covers the run to its end.
  EXPECT_EQ(Trace().back()["frame"], 30);
  EXPECT_TRUE(std::filesystem::exists(Data() + "/prefs.json"));
}

// A flag may be given a value, read as true or false; a number past the 64-bit range is read by its
// sign. A negated flag used to throw past the parse on one (the command-line fuzz target's finding).
TEST_F(Cli, FlagsGivenHugeNumbersAreReadByTheirSign) {
  Write("content/scenes/build.json", R"({"scenes": ["Only"]})");
  Write("content/scenes/Only.json", R"({"objects": []})");
  // A huge positive value reads as true and a huge negative one as false. Both are tried on a
  // negated flag, next to a plain "false" and a flag that is not negated.
  const char* flags[] = {"--no-autopilot=99999999999999999999999", "--no-autopilot=-99999999999999999999999",
                         "--no-autopilot=false", "--strict=99999999999999999999999"};
  for (const char* flag : flags) {
    SCOPED_TRACE(flag);
    const char* argv[] = {"redoubt", "play", flag};
    std::ostringstream out, err;
    // Parsing alone comes first, so a fault in reading the flag shows apart from one in the short
    // run after it.
    EXPECT_EQ(app::ParseCommandLine(3, argv, out, err), 0) << err.str();
    // Expects 0 for --strict as well, since the empty scene loads without errors.
    EXPECT_EQ(Main({"play", flag, "--seconds", "0.2", "--data", Data(), "--content", Content()}), 0) << err_.str();
    EXPECT_EQ(err_.str().find("internal error"), std::string::npos) << err_.str();
  }
}

// A scene that fails to load: `run` exits 1, and `play` too with --strict (without it, 0 as
// before: the game went on). A folder given as the scenario is a clear error, not an abort.
TEST_F(Cli, ContentThatFailsToLoadFailsRunAndStrictPlay) {
  Write("content/scenes/build.json", R"({"scenes": ["Only"]})");
  // The scene file is valid JSON but names a component type that does not exist, so the failure
  // comes while the scene loads and not while the file is parsed.
  Write("content/scenes/Only.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})");
  std::string good = Write("good.json", R"({"seconds": 0.5})");
  EXPECT_EQ(Main({"run", good, "--content", Content(), "--data", Data()}), 1) << out_.str() << err_.str();
  EXPECT_NE(err_.str().find("engine error"), std::string::npos) << err_.str();
  // Same content and length as the strict run below, so --strict alone makes the difference
  // between 0 and 1.
  EXPECT_EQ(Main({"play", "--seconds", "0.5", "--no-autopilot", "--data", Data(), "--content", Content()}), 0);
  EXPECT_EQ(Main({"play", "--strict", "--seconds", "0.5", "--no-autopilot", "--data", Data(), "--content", Content()}), 1)
      << out_.str() << err_.str();
  std::filesystem::create_directories(root_ / "a-folder");
  // Gives 2 and not 1: the scenario could not be read, so no run took place that could fail.
  EXPECT_EQ(Main({"run", (root_ / "a-folder").string(), "--content", Content()}), 2);
  EXPECT_NE(err_.str().find("a-folder: cannot be read"), std::string::npos) << err_.str();
}

TEST_F(Cli, RunPassesTheScenarioAndItsExitCode) {
  Write("content/scenes/build.json", R"({"scenes": ["Only"]})");
  Write("content/scenes/Only.json", R"({"objects": []})");
  std::string good = Write("good.json", R"({"seconds": 0.5})");
  // Well formed, but its step reads from an object that the empty scene does not have, so it fails
  // while running and gives 1.
  std::string bad = Write("bad.json", R"({"seconds": 0.5, "steps": [{"at": 0, "read": {"object": "x", "component": "y", "field": "z"}}]})");
  // Cut off after the colon, so it cannot be parsed and gives 2.
  std::string broken = Write("broken.json", R"({"seconds": )");
  EXPECT_EQ(Main({"run", good, "--content", Content(), "--trace", TracePath()}), 0) << err_.str();
  // One record, for the only scene loaded. The later runs are given no trace path.
  EXPECT_EQ(Records("scene").size(), 1u);
  EXPECT_EQ(Main({"run", bad, "--content", Content()}), 1) << err_.str();
  EXPECT_EQ(Main({"run", broken, "--content", Content()}), 2) << err_.str();
  EXPECT_NE(err_.str().find("broken.json:1:"), std::string::npos) << err_.str();
}

}  // namespace
}  // namespace redoubt::testing
