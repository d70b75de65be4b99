// The scripted advance: walking a path stops short of each spot and tells the advance on arrival;
// smooth camera limits follow the smoothstep.

#include <gtest/gtest.h>

#include "player/player_auto_move.h"
#include "player_scene.h"

namespace redoubt {
namespace {

// Runs PlayerAutoMove against the full player scene. One test lets it hand a path to the touch
// input, which walks the motor from entry to entry until moveToTarget clears and the arrival event
// fires. The other steps its camera limit routine in large fixed frames and compares the camera
// with a computed curve.
class AdvanceTest : public testing::PlayerScene {
 protected:
  Transform* Spot(Vector3 at) {
    GameObject* go = GameObject::Create("Spot");
    go->transform()->SetPosition(at);
    return go->transform();
  }
};

TEST_F(AdvanceTest, APathOfThreeSpotsWalksEntriesOneAndTwoAndReportsTheArrival) {
  camera->Horizontal = 90;  // the body faces +Z while the camera looks along +X
  PlayerAutoMove* advance = GameObject::Create("Advance")->AddComponent<PlayerAutoMove>();
  advance->thirdpersoninput = input;
  advance->pathWaypoints = {Spot({-5, 0, -5}), Spot({0, 0, 4}), Spot({3, 0, 4})};
  int arrivals = 0;
  advance->OnReachLocation.AddListener([&] { ++arrivals; });
  Frames(2);
  advance->MoveToLocation();
  EXPECT_EQ(input->currentIndex, 1) << "entry 0 is where the player stands";

  float closest = 1e9f;
  int framesToFirst = 0;
  // Stepping one frame at a time catches the closest approach before the walk turns to entry 2.
  // The cap of 600 frames, 10 s, makes a stuck walk fail at the assertion below instead of looping
  // forever.
  for (; framesToFirst < 600 && input->currentIndex == 1; ++framesToFirst) {
    Frames(1);
    Vector3 d = Vector3{0, 0, 4} - motor->transform()->position();
    d.y = 0;
    closest = std::min(closest, d.magnitude());
  }
  ASSERT_EQ(input->currentIndex, 2) << "reached entry 1";
  EXPECT_LE(closest, 0.2f + 0.06f);
  EXPECT_GT(closest, 0.1f) << "stops short of the spot";
  for (int i = 0; i < 600 && input->moveToTarget; ++i) Frames(1);
  EXPECT_FALSE(input->moveToTarget);
  EXPECT_EQ(arrivals, 1);
  EXPECT_FALSE(controller->Movement.IsMoving());
  Vector3 end = Vector3{3, 0, 4} - motor->transform()->position();
  end.y = 0;
  EXPECT_LE(end.magnitude(), 0.3f);
  EXPECT_GT(motor->transform()->position().x, 2.0f) << "never walked to entry 0";
}

TEST_F(AdvanceTest, SmoothLimitsFollowTheSmoothstep) {
  PlayerAutoMove* advance = GameObject::Create("Advance")->AddComponent<PlayerAutoMove>();
  advance->thirdPersonCamera = camera;
  camera->Horizontal = camera->HorizontalCross = 0;
  camera->MinHorizontal = -100;
  // Horizontal goes from 0 to 64 and MinHorizontal from -100 to -36. Both span 64, so one factor
  // serves all three checks.
  advance->Horizontal = 64;
  advance->MinHorizontal = -36;
  int limitEvents = 0;
  advance->OnSetLimitsEvent.AddListener([&] { ++limitEvents; });
  Frames(2, 0.125f);
  advance->SetCameraLimitsSmooth();
  // Smoothstep is 3x² - 2x³ over 0.5 s. At 0.125 s x is 0.25, giving 0.1875 - 0.03125 = 0.15625,
  // so Horizontal is 10 and MinHorizontal -90.
  const float expected[] = {0.15625f, 0.5f, 0.84375f, 1.0f};  // at 0.125, 0.25, 0.375, 0.5 s
  for (float f : expected) {
    Frames(1, 0.125f);
    EXPECT_NEAR(camera->Horizontal, 64 * f, 1e-3f);
    EXPECT_NEAR(camera->HorizontalCross, 64 * f, 1e-3f);
    EXPECT_NEAR(camera->MinHorizontal, -100 + 64 * f, 1e-3f);
  }
  EXPECT_EQ(limitEvents, 1);
  EXPECT_FALSE(advance->cameraLimitRoutine.IsRunning());
}

}  // namespace
}  // namespace redoubt
