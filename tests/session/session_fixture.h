#pragma once
// An engine per test with the session's test scenes (content/scenes/Test_Session_*.json) copied into
// its content folder, and helpers to run the loop in seconds.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/engine_fixture.h"

namespace redoubt::testing {

class SessionTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    CopyShippedScenes("Test_Session_");
    WriteContent("scenes/build.json",
                 R"({"scenes": ["Test_Session_Splash", "Test_Session_Menu", "Test_Session_Loading"]})");
  }

  /// A scene with one empty object, standing in for a level or menu scene.
  void WriteStubScene(const std::string& name) {
    WriteContent("scenes/" + name + ".json", R"({"objects": [{"name": ")" + name + R"(_root"}]})");
  }

  static std::string ActiveScene() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : std::string();
  }

  /// Runs frames of 1/60 s until `seconds` of real time have passed since the call.
  static void RunFor(float seconds) {
    const int n = static_cast<int>(seconds * 60.0f + 0.5f);
    Frames(n);
  }
};

}  // namespace redoubt::testing
