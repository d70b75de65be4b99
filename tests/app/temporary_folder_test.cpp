// The temporary data folders of `run` and `render`: removed at the end, and those a killed process
// left behind removed by the next one.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/temporary_folder.h"

namespace redoubt::testing {
namespace {

TEST(TemporaryFolders, StaleFoldersOfDeadProcessesGoAndTheOthersStay) {
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("redoubt-stale-test-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  // A process that has ended: its id is free (until reused, when its folder merely stays).
  pid_t dead = ::fork();
  if (dead == 0) ::_exit(0);
  ::waitpid(dead, nullptr, 0);
  const std::string deadFolder = "redoubt-run-" + std::to_string(dead) + "-abc123";
  const std::string liveFolder = "redoubt-run-" + std::to_string(::getpid()) + "-abc123";
  for (const std::string& name : {deadFolder, liveFolder, std::string("redoubt-run-XyZ123"),
                                  "redoubt-render-" + std::to_string(dead) + "-abc123", std::string("unrelated")}) {
    std::filesystem::create_directories(base / name / "inside");
    std::ofstream(base / name / "inside" / "prefs.json") << "{}";
  }
  EXPECT_EQ(app::TemporaryFolder::RemoveStale(base.string(), "run"), 1);
  EXPECT_FALSE(std::filesystem::exists(base / deadFolder));
  EXPECT_TRUE(std::filesystem::exists(base / liveFolder)) << "its process runs";
  EXPECT_TRUE(std::filesystem::exists(base / "redoubt-run-XyZ123")) << "no process id: not ours to judge";
  EXPECT_TRUE(std::filesystem::exists(base / ("redoubt-render-" + std::to_string(dead) + "-abc123")))
      << "another kind's folders are its own business";
  EXPECT_TRUE(std::filesystem::exists(base / "unrelated"));
  std::filesystem::remove_all(base);
}

TEST(TemporaryFolders, AFolderIsNamedForItsProcessAndGoesWithIt) {
  std::string path;
  {
    app::TemporaryFolder folder("run");
    std::string error;
    ASSERT_TRUE(folder.Create(error)) << error;
    path = folder.path();
    EXPECT_NE(path.find("redoubt-run-" + std::to_string(::getpid()) + "-"), std::string::npos) << path;
    EXPECT_TRUE(std::filesystem::is_directory(path));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace redoubt::testing
