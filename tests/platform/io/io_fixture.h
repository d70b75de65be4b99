#pragma once
// A clean engine per test (engine_fixture.h) with default device facts, the trace collected, and
// small builders for UI trees on a 1280 x 720 screen.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/engine_fixture.h"

namespace redoubt::testing {

class IoTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetDeviceFacts();
    Trace::SetObserver(&IoTest::Collect, this);
  }
  void TearDown() override {
    Trace::SetObserver(nullptr, nullptr);
    ResetDeviceFacts();
    EngineTest::TearDown();
  }

  /// Trace lines of one kind ("ui", "input", "audio").
  std::vector<std::string> Records(std::string_view kind) const {
    std::vector<std::string> out;
    const std::string tag = "\"kind\":\"" + std::string(kind) + "\"";
    for (auto& line : trace_)
      if (line.find(tag) != std::string::npos) out.push_back(line);
    return out;
  }
  /// True when some trace line of `kind` contains `fragment`.
  bool Traced(std::string_view kind, std::string_view fragment) const {
    for (auto& line : Records(kind))
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }

  static GameObject* MakeEventSystem() {
    GameObject* go = GameObject::Create("EventSystem");
    go->AddComponent<EventSystem>();
    return go;
  }

  static GameObject* MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    return go;
  }

  /// A rectangle under `parent` with centred anchors and pivot: its centre lies `offset` from the
  /// parent's centre.
  static GameObject* MakeRect(const char* name, GameObject* parent, Vector2 offset, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(offset);
    return go;
  }

  /// The same carrying an image (a ray-cast target).
  static Image* MakeImage(const char* name, GameObject* parent, Vector2 offset, Vector2 size) {
    return MakeRect(name, parent, offset, size)->AddComponent<Image>();
  }

  std::vector<std::string> trace_;

 private:
  static void Collect(std::string_view line, void* self) { static_cast<IoTest*>(self)->trace_.emplace_back(line); }
};

}  // namespace redoubt::testing
