#pragma once
// A clean engine per test, with its own content folder and data folder under a temporary directory.
// An error line the test did not look for fails it: a test that expects one captures the log
// (LogCapture) while it happens.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine.h"

namespace redoubt::testing {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    root_ = std::filesystem::temp_directory_path() /
            ("redoubt-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "content/scenes");
    std::filesystem::create_directories(root_ / "content/templates");
    std::filesystem::create_directories(root_ / "data");
    // An empty build list: a test that needs scenes in it writes its own.
    std::ofstream(root_ / "content/scenes/build.json") << R"({"scenes": []})";
    Content::SetRoot((root_ / "content").string());
    Application::SetPersistentDataPath((root_ / "data").string());
    PlayerPrefs::Load((root_ / "data").string());
  }
  void TearDown() override {
    World::Reset();
    for (const std::string& line : watch_.UnexpectedErrors()) ADD_FAILURE() << "an error line no check looked for: " << line;
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  /// Writes a file under the test's content folder.
  void WriteContent(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / "content" / relative, std::ios::binary) << text;
  }
  std::string DataPath() const { return (root_ / "data").string(); }

  /// Copies the shipped scenes whose names start with `prefix` into the test's content folder.
  void CopyShippedScenes(const std::string& prefix) {
    const char* source = std::getenv("REDOUBT_SOURCE_DIR");
    const std::filesystem::path scenes = std::filesystem::path(source ? source : ".") / "content/scenes";
    for (auto& e : std::filesystem::directory_iterator(scenes))
      if (e.path().filename().string().starts_with(prefix))
        std::filesystem::copy_file(e.path(), root_ / "content/scenes" / e.path().filename());
  }

  /// Runs n frames of `dt` real seconds.
  static void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) World::Frame(dt);
  }

  std::filesystem::path root_;
  LogCapture watch_{LogCapture::Mode::Watch};
  static inline int counter_ = 0;
};

}  // namespace redoubt::testing
