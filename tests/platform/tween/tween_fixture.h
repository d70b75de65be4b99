#pragma once
// A private tween engine per test, stepped like the game loop does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween.h"

namespace redoubt::testing {

class TweenFixture : public ::testing::Test {
 protected:
  /// One frame: `scaled` seconds of game time, `real` seconds of real time (same when omitted).
  void Step(float scaled, float real = -1.0f) { engine.Update(scaled, real < 0.0f ? scaled : real); }
  /// `frames` frames of `dt` seconds each.
  void Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
  }

  TweenHandle FloatTween(float end, float duration) {
    return engine.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }

  TweenEngine engine;
  float value = 0.0f;
  std::vector<std::string> events;  // callback journal, in firing order
};

}  // namespace redoubt::testing
