#pragma once
// A clean world per test, with its own content root and data folder under a temporary directory,
// and helpers to run the runner's commands and read the trace they wrote.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/play.h"
#include "app/scenario_run.h"
#include "platform/engine.h"

namespace redoubt::testing {

using Json = nlohmann::json;
using app::PlayOptions;
using app::RunOptions;

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    root_ = std::filesystem::temp_directory_path() /
            ("redoubt-app-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "content/scenes");
    std::filesystem::create_directories(root_ / "content/templates");
  }
  void TearDown() override {
    World::Reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::string Content() const { return (root_ / "content").string(); }
  std::string Data() const { return (root_ / "data").string(); }
  std::string TracePath() const { return (root_ / "trace.jsonl").string(); }
  /// The content folder of the source tree: the scenes the game ships.
  static std::string ShippedContent() { return REDOUBT_SHIPPED_CONTENT; }

  /// Writes a file under the test's root (folders created).
  std::string Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = root_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  std::string ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  /// The trace, one parsed record a line.
  std::vector<Json> Trace() const {
    std::vector<Json> records;
    std::ifstream in(TracePath());
    for (std::string line; std::getline(in, line);) {
      Json j = Json::parse(line, nullptr, false);
      EXPECT_FALSE(j.is_discarded()) << "not JSON: " << line;
      records.push_back(j);
    }
    return records;
  }
  /// Records of one kind, in order.
  std::vector<Json> Records(const std::string& kind) const {
    std::vector<Json> out;
    for (auto& r : Trace())
      if (r.value("kind", "") == kind) out.push_back(r);
    return out;
  }
  /// "load Splash", "unload Splash", ... from the trace's scene records.
  std::vector<std::string> SceneEvents() const {
    std::vector<std::string> out;
    for (auto& r : Records("scene")) out.push_back(r.value("event", "") + " " + r.value("name", ""));
    return out;
  }

  PlayOptions PlayIn(double seconds) const {
    PlayOptions o;
    o.runner.dataDir = Data();
    o.runner.contentDir = Content();
    o.runner.tracePath = TracePath();
    o.seconds = seconds;
    return o;
  }
  int Play(const PlayOptions& options) {
    out_.str("");
    err_.str("");
    return app::Play(options, out_, err_);
  }

  RunOptions RunIn() const {
    RunOptions o;
    o.dataDir = Data();
    o.contentDir = Content();
    o.tracePath = TracePath();
    return o;
  }
  /// Writes the scenario text to a file and runs it.
  int Run(const std::string& scenario, const RunOptions& options) {
    out_.str("");
    err_.str("");
    return app::RunScenarioFile(Write("scenario.json", scenario), options, out_, err_);
  }
  int Run(const std::string& scenario) { return Run(scenario, RunIn()); }

  std::filesystem::path root_;
  std::ostringstream out_;
  std::ostringstream err_;
  static inline int counter_ = 0;
};

}  // namespace redoubt::testing
