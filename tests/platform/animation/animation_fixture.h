#pragma once
// An engine per test with the game's animator controllers and materials copied into its content
// folder, and a probe component that records the animation events and state callbacks it receives.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/engine_fixture.h"

namespace redoubt::testing {

/// Receives animation events by name and records them as "Name" or "Name:arg".
class EventProbe : public Component {
 public:
  std::vector<std::string> calls;
  void Shoot() { calls.push_back("Shoot"); }
  void Footstep(const std::string& side) { calls.push_back("Footstep:" + side); }
  void MagazineOut() { calls.push_back("MagazineOut"); }
  void ReloadDone() { calls.push_back("ReloadDone"); }
  void OnDeathEnd() { calls.push_back("OnDeathEnd"); }
  void ChestOPen() { calls.push_back("ChestOPen"); }
  void Tick() { calls.push_back("Tick"); }
  void Count(int n) { calls.push_back("Count:" + std::to_string(n)); }
  int Occurrences(const std::string& call) const {
    int n = 0;
    for (auto& c : calls) n += c == call;
    return n;
  }
};

class AnimationTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    namespace fs = std::filesystem;
    const char* source = std::getenv("REDOUBT_SOURCE_DIR");
    const fs::path repo = fs::path(source ? source : ".") / "content";
    fs::create_directories(root_ / "content/animators");
    for (auto& e : fs::directory_iterator(repo / "animators"))
      fs::copy_file(e.path(), root_ / "content/animators" / e.path().filename());
    fs::copy_file(repo / "materials.json", root_ / "content/materials.json");
  }

  /// An active object with an animator playing content/animators/NAME.json and an event probe.
  Animator* MakeAnimator(const std::string& controller, const std::string& objectName = "Soldier") {
    GameObject* go = GameObject::Create(objectName);
    probe = go->AddComponent<EventProbe>();
    Animator* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(RuntimeAnimatorController::Load(controller));
    return a;
  }

  static std::string State(const Animator* a, int layer = 0) {
    return std::string(a->GetCurrentAnimatorStateInfo(layer).name);
  }

  EventProbe* probe = nullptr;
};

}  // namespace redoubt::testing
