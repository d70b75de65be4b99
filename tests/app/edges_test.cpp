// The edges of a run: a data folder already in use, a scene the game asks for that the build lacks,
// and a run that ends on an unclaimed win screen.

#include <unistd.h>

#include "app/data_lock.h"
#include "app/runner.h"
#include "platform/engine/io/ui.h"
#include "app_fixture.h"

namespace redoubt::testing {
namespace {

class Edges : public AppTest {
 protected:
  Json Prefs() const { return Json::parse(ReadFile(Data() + "/prefs.json")); }
};

TEST_F(Edges, ASecondRunOnADataFolderInUseIsRefusedNamingTheFolderAndTheProcess) {
  Write("content/scenes/build.json", R"({"scenes": ["Only"]})");
  Write("content/scenes/Only.json", R"({"objects": []})");
  std::filesystem::create_directories(Data());
  {
    app::DataFolderLock other;  // another run holding the folder (flock is per open file: in-process works)
    std::string error;
    ASSERT_TRUE(other.Acquire(Data(), &error)) << error;
    EXPECT_EQ(Play(PlayIn(0.5)), 1);
    EXPECT_NE(err_.str().find("the data folder " + Data() + " is in use by another run of redoubt (process " +
                              std::to_string(getpid()) + ")"),
              std::string::npos)
        << err_.str();
    EXPECT_FALSE(std::filesystem::exists(Data() + "/prefs.json")) << "the refused run saved nothing";
  }
  // Released: the next run goes, and leaves the folder free behind it.
  EXPECT_EQ(Play(PlayIn(0.5)), 0) << err_.str();
  EXPECT_EQ(Play(PlayIn(0.5)), 0) << err_.str();
}

TEST_F(Edges, AMissingSceneEndsAHeadlessRunWithExitOneAndSaysWhichScene) {
  Write("content/scenes/build.json", R"({"scenes": ["Start"]})");
  Write("content/scenes/Start.json", R"({"objects": [{"name": "Loader", "components": [
    {"type": "LoadSceneManager", "fields": {"delay": 0.5, "sceneName": "Desert_9"}}]}]})");
  PlayOptions o = PlayIn(60);
  o.autopilot = false;
  EXPECT_EQ(Play(o), 1);
  EXPECT_NE(err_.str().find("the game asked for the scene \"Desert_9\", which this build does not have"),
            std::string::npos)
      << err_.str();
  EXPECT_NE(out_.str().find(R"(, stopped: the scene "Desert_9" is missing)"), std::string::npos) << out_.str();
  EXPECT_LT(Trace().back()["frame"].get<int>(), 60) << "ended at once, not after the time";
  EXPECT_TRUE(std::filesystem::exists(Data() + "/prefs.json")) << "still the normal end";
}

TEST_F(Edges, AMissingSceneIsShownOverTheGameWhenTheRunIsSeen) {
  Write("content/scenes/build.json", R"({"scenes": ["Start"]})");
  Write("content/scenes/Start.json", R"({"objects": [{"name": "Loader", "components": [
    {"type": "LoadSceneManager", "fields": {"delay": 0.2, "sceneName": "Desert_9"}}]}]})");
  app::RunnerSettings settings;
  settings.dataDir = Data();
  settings.contentDir = Content();
  settings.view.recordDir = (root_ / "frames").string();
  app::Runner runner(out_, err_);
  ASSERT_TRUE(runner.Open(settings)) << err_.str();
  ASSERT_TRUE(runner.LoadFirstScene(""));
  for (int i = 0; i < 30 && runner.missingScene().empty(); ++i) runner.Frame();
  EXPECT_EQ(runner.missingScene(), "Desert_9");
  GameObject* message = GameObject::Find("MissingSceneNotice/Message");
  ASSERT_NE(message, nullptr);
  EXPECT_NE(message->GetComponent<Text>()->text.find("\"Desert_9\" is missing"), std::string::npos);
  runner.Finish();
}

TEST_F(Edges, ARunEndingOnAnUnclaimedWinScreenKeepsTheLevelsCash) {
  RunOptions o = RunIn();
  o.contentDir = ShippedContent();
  // Completed at 1 s; the run ends on the win screen before anyone claims.
  ASSERT_EQ(Run(R"({"scene": "Desert_1", "seconds": 4, "steps": [
    {"at": 1, "call": {"object": "GameManager", "component": "GameManager", "method": "LevelComplete"}}]})",
                o),
            0)
      << err_.str() << out_.str();
  const Json ints = Prefs()["ints"];
  EXPECT_EQ(ints.value("Location0_region_0_level_0", 0), 1);
  // At least the win cash, claimed as the application quit.
  EXPECT_GE(ints.value("Cash", 0), 300) << ints.dump();
}

}  // namespace
}  // namespace redoubt::testing
