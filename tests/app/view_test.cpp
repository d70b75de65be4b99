// What runs show: `--record` on play and run, `redoubt render`, and their failures.

#include <filesystem>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app_fixture.h"

namespace redoubt::testing {
namespace {

// Runs the command line in process through app::Main and judges it by exit code, captured output
// and the files it writes. SetUp lays down a content folder whose build list holds one scene,
// Yard, which the plays and the scenario here rely on, as they name no scene. Each call of Main
// clears both streams first, so checks on out_ and err_ concern the latest call only.
class ViewTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Write("content/scenes/build.json", R"({"scenes": ["Yard"]})");
    Write("content/scenes/Yard.json", R"({"objects": [
      {"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20]}}]},
      {"name": "Player", "tag": "Player", "layer": 10, "position": [0, 1, 0],
       "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}}]}]})");
  }
  // Takes the arguments by value so that it can put the program name in front, where argv[0]
  // belongs. The pointers in argv point into those strings, so args must not change once the loop
  // has run.
  int Main(std::vector<std::string> args) {
    args.insert(args.begin(), "redoubt");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    out_.str("");
    err_.str("");
    return app::Main(static_cast<int>(argv.size()), argv.data(), out_, err_);
  }
  // With the error code overload a missing folder gives an empty list instead of an exception. The
  // names are sorted because directory order is unspecified.
  std::vector<std::string> Files(const std::string& folder) const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(folder, ec)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Frames() const { return (root_ / "frames").string(); }
};

TEST_F(ViewTest, PlayAndRunRecordEveryNthFrame) {
  // Half a second at 60 frames a second is 30 frames; every 10th, counted from 1, gives 10, 20 and
  // 30.
  ASSERT_EQ(Main({"play", "--seconds", "0.5", "--data", Data(), "--content", Content(), "--record", Frames(),
                  "--record-every", "10"}),
            0)
      << err_.str();
  EXPECT_EQ(Files(Frames()), (std::vector<std::string>{"frame_000010.png", "frame_000020.png", "frame_000030.png"}));
  EXPECT_NE(out_.str().find("frames recorded: 3 in " + Frames()), std::string::npos) << out_.str();

  // The pictures of the first run must go, or they would be counted with those of the second.
  std::filesystem::remove_all(Frames());
  const std::string scenario = Write("s.json", R"({"seconds": 0.2})");
  ASSERT_EQ(Main({"run", scenario, "--content", Content(), "--record", Frames()}), 0) << err_.str();
  EXPECT_EQ(Files(Frames()).size(), 2u) << "frames 6 and 12 of 12, by default every 6th";
}

TEST_F(ViewTest, WithoutRecordNothingIsWritten) {
  ASSERT_EQ(Main({"play", "--seconds", "0.5", "--data", Data(), "--content", Content()}), 0) << err_.str();
  EXPECT_EQ(out_.str().find("frames recorded"), std::string::npos) << out_.str();
  EXPECT_FALSE(std::filesystem::exists(Frames()));
}

TEST_F(ViewTest, RenderWritesOnePictureAfterTheTime) {
  const std::string out = (root_ / "yard.png").string();
  // 0.25 s at 60 frames a second gives the 15 frames the summary must name.
  ASSERT_EQ(Main({"render", "Yard", "--at", "0.25", "--out", out, "--content", Content()}), 0) << err_.str();
  // The size only rules out an empty or stub file; the pixels are not checked.
  EXPECT_TRUE(std::filesystem::file_size(out) > 100);
  EXPECT_NE(out_.str().find("summary: 15 frames, 0.25 s simulated"), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("picture: " + out), std::string::npos) << out_.str();
  // The default data folder is a temporary one: nothing lands in the player's folder or here.
  EXPECT_FALSE(std::filesystem::exists(Data()));
}

TEST_F(ViewTest, FailuresAreReported) {
  // A plain file, so that --record is given a path that exists but is not a folder.
  Write("occupied", "x");
  struct Case {
    std::vector<std::string> args;
    int exit;
    const char* says;
  } cases[] = {
      {{"play", "--seconds", "0.1", "--data", Data(), "--content", Content(), "--record", (root_ / "occupied").string()},
       1, "not a folder"},
      {{"render", "Yard", "--out", (root_ / "no/such/folder/x.png").string(), "--content", Content()}, 1, "cannot write"},
      {{"render", "Nowhere", "--out", (root_ / "x.png").string(), "--content", Content()}, 1, "could not be loaded"},
      {{"render", "Yard", "--content", Content()}, 2, "--out"},
      {{"play", "--screenshot", "x.png"}, 2, "--window"},
      {{"play", "--record-every", "0"}, 2, "--record-every"},
      {{"render", "Yard", "--out", "x.png", "--at", "-1"}, 2, "--at"},
  };
  // Exit code 1 goes with a command that fails while being carried out, 2 with arguments that are
  // refused; for the latter the message must name the option concerned.
  for (const Case& c : cases) {
    // Reads the first three arguments, so a new case needs at least that many.
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args[2]);
    EXPECT_EQ(Main(c.args), c.exit);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
  }
}

}  // namespace
}  // namespace redoubt::testing
