// `redoubt play`: the shipped first scenes, stored state across runs, time, quitting, the log, the
// seed and start-up failures.

#include <filesystem>
#include <functional>

#include "app_fixture.h"
#include "probe_components.h"

namespace redoubt::testing {
namespace {

// Plays whole runs and judges them from outside: the exit code, the console text, the trace
// records and the preferences left in the data folder.
class PlayTest : public AppTest {
 protected:
  /// A one-scene build list whose scene holds the given components on one object.
  void OneScene(const std::string& components) {
    // A run starts from the first scene in the build list, so this one entry decides what `Play`
    // opens.
    Write("content/scenes/build.json", R"({"scenes": ["Only"]})");
    Write("content/scenes/Only.json", SceneWith("Thing", components));
  }
};

TEST_F(PlayTest, TheShippedSplashStartsAFreshInstallInTheTutorialLevelAfterThreeSeconds) {
  PlayOptions options = PlayIn(5);
  // Only the content is swapped for the shipped one; data and trace stay in the test's own
  // folders.
  options.runner.contentDir = ShippedContent();
  ASSERT_EQ(Play(options), 0) << err_.str();

  // Fresh data: the tutorial flag is 0, so the splash goes straight to the stored level's scene
  // (level index 0 of the desert) instead of the menu.
  EXPECT_EQ(SceneEvents(), (std::vector<std::string>{"load Splash", "unload Splash", "load Desert_1"}));
  auto scenes = Records("scene");
  ASSERT_EQ(scenes.size(), 3u);
  // Loaded before the first frame runs, hence frame 0.
  EXPECT_EQ(scenes[0]["frame"], 0);
  // The splash schedules its load in its first frame: 3 s after frame 1.
  EXPECT_EQ(scenes[2]["frame"], 181);
  EXPECT_EQ(scenes[2]["mode"], "single");
  EXPECT_NE(out_.str().find("[   0.00s] scene  Splash (single)\n"), std::string::npos) << out_.str();
  // 181 frames at 60 a second are 3.0167 s, printed as 3.02.
  EXPECT_NE(out_.str().find("[   3.02s] scene  Desert_1 (single)\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("summary: 300 frames, 5.00 s simulated, 5.00 s game time\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("scenes loaded: Splash, Desert_1\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("warnings: 0, errors: 0\n"), std::string::npos) << out_.str();
  // The store is flushed when the level's health kit stores its first free uses (its first frame
  // in Desert_1), and at the end.
  auto flushes = Records("prefs");
  ASSERT_EQ(flushes.size(), 2u);
  // One frame after the scene load at 181. A new flush anywhere in the start-up changes these
  // counts.
  EXPECT_EQ(flushes[0]["frame"], 182);
  EXPECT_EQ(flushes[1]["frame"], 300);
}

TEST_F(PlayTest, TheShippedSplashTakesAPlayerPastTheTutorialToTheMainMenu) {
  RunOptions preset = RunIn();
  preset.contentDir = ShippedContent();
  // A run of 0 seconds serves to store the preferences in the data folder, which the play below
  // then opens.
  ASSERT_EQ(Run(R"({"scene": "Splash", "seconds": 0, "prefs": {"ints": {"Tutorial": 1, "CurrentLevelIndex": 2}}})", preset), 0)
      << err_.str();

  PlayOptions options = PlayIn(5);
  options.runner.contentDir = ShippedContent();
  ASSERT_EQ(Play(options), 0) << err_.str();
  EXPECT_EQ(SceneEvents(), (std::vector<std::string>{"load Splash", "unload Splash", "load Main Menu Night"}));
  EXPECT_NE(out_.str().find("[   3.02s] scene  Main Menu Night (single)\n"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("warnings: 0, errors: 0\n"), std::string::npos) << out_.str();
}

TEST_F(PlayTest, ASecondRunWithTheSameDataContinuesFromTheStoredState) {
  OneScene(R"([{"type": "AppLaunchCounter"}])");
  RunOptions preset = RunIn();
  ASSERT_EQ(Run(R"({"seconds": 0, "prefs": {"ints": {"coins": 9}}})", preset), 0) << err_.str();

  // The counter goes from 1 to 2 only if the second launch reads what the first one saved. The
  // coins, which no component here touches, must survive both saves.
  for (int launch = 1; launch <= 2; ++launch) {
    ASSERT_EQ(Play(PlayIn(0.5)), 0) << err_.str();
    Json stored = Json::parse(ReadFile(Data() + "/prefs.json"));
    EXPECT_EQ(stored["ints"]["launches"], launch);
    EXPECT_EQ(stored["ints"]["coins"], 9);
  }
}

TEST_F(PlayTest, TheEndTellsComponentsTheAppQuitsDestroysThemAndThenSaves) {
  OneScene(R"([{"type": "AppFarewell"}])");
  ASSERT_EQ(Play(PlayIn(0.5)), 0) << err_.str();
  Json stored = Json::parse(ReadFile(Data() + "/prefs.json"));
  // Both values are in the file after the run, so the final save comes after the quit notice and
  // the destruction; saving earlier would lose them.
  EXPECT_EQ(stored["ints"]["quitSeen"], 1);
  EXPECT_EQ(stored["strings"]["farewell"], "bye");
  // The last records keep the run's clock, and the farewell is logged before the final flush.
  auto trace = Trace();
  // Guards the index below: with fewer than two records the unsigned subtraction would wrap
  // around.
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[trace.size() - 2]["text"], "farewell");
  EXPECT_EQ(trace.back()["kind"], "prefs");
  // Half a second at 60 frames a second is frame 30.
  EXPECT_EQ(trace.back()["frame"], 30);
}

TEST_F(PlayTest, SecondsAreRealTimeSoAPausedGameStillEnds) {
  OneScene(R"([{"type": "AppPauser"}])");
  PlayOptions options = PlayIn(2);
  // 2 s at 30 frames a second give the 60 frames below. Were the length measured in game time,
  // which stands at 0 here, the run would not end.
  options.runner.fps = 30;
  ASSERT_EQ(Play(options), 0) << err_.str();
  EXPECT_NE(out_.str().find("summary: 60 frames, 2.00 s simulated, 0.00 s game time\n"), std::string::npos) << out_.str();
  auto last = Trace().back();
  // `t` is game time and `rt` real time; the latter is compared with a tolerance because it is a
  // fraction built up over frames.
  EXPECT_EQ(last["t"], 0);
  EXPECT_NEAR(last["rt"].get<double>(), 2.0, 1e-4);
}

TEST_F(PlayTest, TheGamesQuitEndsTheRunEarlyAndStillSaves) {
  OneScene(R"([{"type": "AppQuitter", "fields": {"atFrame": 10}}, {"type": "AppLaunchCounter"}])");
  // Asks for 600 s, so stopping at frame 10 can only come from the quit: 10 / 60 is 0.17 s.
  ASSERT_EQ(Play(PlayIn(600)), 0) << err_.str();
  EXPECT_NE(out_.str().find("summary: 10 frames, 0.17 s simulated, 0.17 s game time, ended by the game's quit\n"),
            std::string::npos)
      << out_.str();
  EXPECT_EQ(Json::parse(ReadFile(Data() + "/prefs.json"))["ints"]["launches"], 1);
}

TEST_F(PlayTest, InfoLinesShowOnlyWhenVerboseWarningsAlways) {
  // The unknown component gives an error line but does not stop the run, which still exits 0.
  OneScene(R"([{"type": "AppChatter"}, {"type": "NoSuchComponent"}])");
  for (bool verbose : {false, true}) {
    SCOPED_TRACE(verbose);
    PlayOptions options = PlayIn(0.5);
    options.runner.verbose = verbose;
    ASSERT_EQ(Play(options), 0) << err_.str();
    // Compares presence with the flag itself, so one line covers both hidden and shown.
    EXPECT_EQ(out_.str().find("chatter starts") != std::string::npos, verbose) << out_.str();
    EXPECT_NE(out_.str().find("] error  "), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("NoSuchComponent"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("errors: 1\n"), std::string::npos) << out_.str();
    // Whatever the console shows, the trace has every line.
    bool traced = false;
    for (auto& r : Records("log")) traced = traced || r["text"] == "chatter starts";
    EXPECT_TRUE(traced);
  }
}

TEST_F(PlayTest, AnUnreadablePreferenceFileIsAWarningOnTheConsoleAndInTheTrace) {
  OneScene("[]");
  Write("data/prefs.json", "{ not json");
  // Broken preferences do not stop the game from starting.
  ASSERT_EQ(Play(PlayIn(0.1)), 0) << err_.str();
  EXPECT_NE(out_.str().find("] warn   preferences " + Data() + "/prefs.json could not be read"), std::string::npos)
      << out_.str();
  auto logs = Records("log");
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs[0]["level"], "warning");
  // The unreadable file is kept under a new name, so the player's data is not simply overwritten.
  EXPECT_TRUE(std::filesystem::exists(Data() + "/prefs.json.corrupt-1"));
}

TEST_F(PlayTest, TheSameSeedRepeatsTheRunToTheByte) {
  OneScene(R"([{"type": "AppChatter"}])");
  auto traceWithSeed = [&](uint64_t seed) {
    PlayOptions options = PlayIn(3);
    options.runner.seed = seed;
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which does not compile in a
    // lambda that returns a string.
    EXPECT_EQ(Play(options), 0) << err_.str();
    return ReadFile(TracePath());
  };
  std::string first = traceWithSeed(7);
  // Proves that random draws reach the trace; without them equal traces would say nothing about
  // the seed.
  EXPECT_NE(first.find("draw "), std::string::npos);
  EXPECT_EQ(traceWithSeed(7), first);
  EXPECT_NE(traceWithSeed(8), first);
}

TEST_F(PlayTest, StartUpFailuresExitOneWithAReason) {
  Write("not-a-folder", "x");
  struct Case {
    const char* name;
    std::function<void(PlayOptions&)> change;
    const char* reason;
  };
  // Each change is applied after the valid set-up, either to the options or to the files on disk.
  const Case cases[] = {
      {"missing content folder", [&](PlayOptions& o) { o.runner.contentDir = (root_ / "nowhere").string(); },
       "is not a readable folder"},
      {"trace in a missing folder", [&](PlayOptions& o) { o.runner.tracePath = (root_ / "nowhere/t.jsonl").string(); },
       "cannot open trace file"},
      {"data folder is a file", [&](PlayOptions& o) { o.runner.dataDir = (root_ / "not-a-folder").string(); },
       "is not a folder"},
      {"empty build list", [&](PlayOptions&) { Write("content/scenes/build.json", R"({"scenes": []})"); },
       "names no scene to start from"},
      {"first scene missing", [&](PlayOptions&) { Write("content/scenes/build.json", R"({"scenes": ["Gone"]})"); },
       "the first scene \"Gone\" could not be loaded"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Restores a valid build list and scene each time, since the last two cases overwrite the list
    // and would spoil any case after them.
    OneScene("[]");
    PlayOptions options = PlayIn(1);
    c.change(options);
    EXPECT_EQ(Play(options), 1);
    EXPECT_NE(err_.str().find(c.reason), std::string::npos) << err_.str();
    // A start-up failure must not look like a finished run.
    EXPECT_EQ(out_.str().find("summary"), std::string::npos) << out_.str();
  }
}

}  // namespace
}  // namespace redoubt::testing
