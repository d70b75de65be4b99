/*
 * Drives the engine's punch tween on a Vector3 and checks how it swings, how it ends and when it
 * gives up. The getter and setter close over the scale field, so a test sets scale first, starts a
 * punch, steps frames and reads scale back. One test ends punches of varied length and frame time,
 * one samples a punch finely to count swings, and one cuts the link half-way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tween_fixture.h"

namespace redoubt {
namespace {

using testing::TweenFixture;

class Punch : public TweenFixture {
 protected:
  TweenHandle PunchScale(Vector3 strength, float duration, int vibrato, float elasticity) {
    return engine.Punch([this] { return scale; }, [this](Vector3 v) { scale = v; }, strength, duration, vibrato,
                        elasticity);
  }
  Vector3 scale{1, 1, 1};
};

struct PunchCase {
  Vector3 start;
  Vector3 strength;
  float duration;
  int vibrato;
  float elasticity;
  float dt;
};

TEST_F(Punch, ReturnsExactlyToTheStart) {
  const PunchCase cases[] = {
      {{1, 1, 1}, {0.2f, 0.2f, 0.2f}, 0.5f, 5, 0.5f, 1.0f / 60.0f},  // the reward label punch
      {{1.3f, 0.7f, 2.1f}, {0.5f, -0.25f, 1}, 0.37f, 10, 1.0f, 1.0f / 30.0f},
      {{0.1f, 0.1f, 0.1f}, {3, 3, 3}, 1.0f, 1, 0.0f, 0.3f},
      {{-4, 0, 9}, {0, 1, 0}, 0.05f, 50, 1.0f, 1.0f / 60.0f},  // shorter than a few frames
  };
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
    scale = c.start;
    bool moved = false;
    TweenHandle h = PunchScale(c.strength, c.duration, c.vibrato, c.elasticity).OnUpdate([&] {
      moved = moved || !(scale == c.start);
    });
    // The cap of 1000 frames stops a punch that fails to end from hanging the run; the IsActive
    // check below then reports it.
    for (int i = 0; i < 1000 && h.IsActive(); ++i) Step(c.dt);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(moved);
    // Compared exactly, so the last write has to be the start value itself and not the start plus
    // a tiny remainder of the swing.
    EXPECT_EQ(scale, c.start);
  }
}

TEST_F(Punch, SwingsAndElasticity) {
  // Sampled finely: count the swings and how far they go past the start.
  struct Case {
    int vibrato;
    float elasticity;
    int swingsPast;  // half-waves on the far side of the start
    float deepest;   // lowest offset factor reached
  };
  // Elasticity scales the far side alone: at vibrato 5 the deepest point goes from -0.8 at 1.0 to
  // -0.4 at 0.5 and to nothing at 0, while vibrato 1 does not cross the start even at full
  // elasticity.
  const Case cases[] = {{5, 1.0f, 2, -0.8f}, {5, 0.5f, 2, -0.4f}, {5, 0.0f, 0, 0.0f}, {1, 1.0f, 0, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
    scale = {1, 1, 1};
    PunchScale({1, 1, 1}, 1.0f, c.vibrato, c.elasticity);
    float highest = 0.0f, lowest = 0.0f;
    int past = 0;
    bool below = false;
    for (int i = 0; i < 1000; ++i) {
      Step(0.001f);
      float offset = scale.x - 1.0f;
      highest = std::fmax(highest, offset);
      lowest = std::fmin(lowest, offset);
      // Counts crossings, not samples: a swing adds one when it first dips below the band. The
      // 1e-4 margin keeps rounding noise around the start from counting as a swing.
      if (offset < -1e-4f && !below) ++past;
      below = offset < -1e-4f;
    }
    EXPECT_NEAR(highest, 1.0f, 1e-4f);  // the first swing is the full strength
    EXPECT_EQ(past, c.swingsPast);
    EXPECT_NEAR(lowest, c.deepest, 1e-3f);
  }
}

TEST_F(Punch, StopsWhenItsTargetIsGone) {
  bool alive = true;
  int writes = 0;
  TweenHandle h = engine.Punch([this] { return scale; }, [&](Vector3 v) { scale = v, ++writes; }, {1, 1, 1}, 1.0f)
                      .SetLink([&] { return alive; });
  Step(0.1f);
  alive = false;
  Step(0.1f);
  // The one write comes from the step taken while the link was still true.
  EXPECT_EQ(writes, 1);
  EXPECT_FALSE(h.IsActive());
}

}  // namespace
}  // namespace redoubt
