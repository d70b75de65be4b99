// The touch camera: the track pad's one-frame-late look delta, drags turning the crosshair or the
// free-look angles within the limits, the aim-assist easing, and the free camera's one-sided zoom.

#include <cmath>
#include <gtest/gtest.h>

#include "player/touch_camera_controller.h"
#include "player_scene.h"

namespace redoubt {
namespace {

class CameraTest : public testing::PlayerScene {};

TEST_F(CameraTest, ADragReachesTheInputOneFrameLateAndLastsOneFrame) {
  CameraTrackpad* pad = AddTrackpad();
  InputFeed::TouchDown(0, {600, 300});
  Frames(1);
  ASSERT_TRUE(pad->_dragging);
  InputFeed::TouchMove(0, {650, 300});
  Frames(1);
  EXPECT_EQ(pad->LookDelta(), (Vector2{0.5f, 0.0f})) << "handed over at the end of the drag's frame";
  Frames(1);
  EXPECT_EQ(pad->LookDelta(), (Vector2{0.0f, 0.0f})) << "the finger rests";
  InputFeed::TouchUp(0, {650, 300});
  Frames(1);
  EXPECT_FALSE(pad->_dragging);
}

TEST_F(CameraTest, DragsTurnTheCrosshairWhenLockedAndTheViewWhenNotWithinTheLimits) {
  AddTrackpad();
  input->RotateWhenUnlocked = true;
  camera->MinHorizontal = -30, camera->MaxHorizontal = 30;
  camera->MinVertical = -10, camera->MaxVertical = 10;
  struct Case {
    bool locked;
    float dx;            // pixels per frame, 5 frames
    float horizontal;    // expected turned angle (cross pair when locked, free look otherwise)
  };
  // The finger on the pad also aims, so the zoomed factor 1 − 40/60 applies: 20 px → 0.2 look ×
  // 2 °/unit × 1/3 a frame; 1000 px → clamped at 30°.
  const Case cases[] = {{true, 20, 2.0f / 3.0f}, {false, 20, 2.0f / 3.0f}, {true, 1000, 30.0f}, {false, -1000, -30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "locked " << c.locked << " dx " << c.dx);
    camera->IsTransformLocked = c.locked;
    camera->Horizontal = camera->HorizontalCross = 0;
    camera->Vertical = camera->VerticalCross = 0;
    InputFeed::TouchDown(0, {100, 300});
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
      InputFeed::TouchMove(0, {100 + c.dx * i, 300 + 1000.0f * i});
      Frames(1);
    }
    Frames(1);  // the last frame's motion reaches the input one frame late
    InputFeed::TouchUp(0, {100 + c.dx * 5, 5300});
    Frames(2);
    const float turned = c.locked ? camera->HorizontalCross : camera->Horizontal;
    const float still = c.locked ? camera->Horizontal : camera->HorizontalCross;
    const float pitch = c.locked ? camera->VerticalCross : camera->Vertical;
    EXPECT_NEAR(turned, c.horizontal, 1e-3f);
    if (c.locked && std::abs(c.horizontal) > 20.0f) {
      // Far enough toward the edge of the picture, a locked orbit turns with the crosshair.
      EXPECT_GT(still, 0.0f) << "the orbit follows a crosshair near the edge";
      EXPECT_LT(still, turned) << "but the crosshair stays off the centre";
    } else {
      EXPECT_FLOAT_EQ(still, 0.0f) << "the other pair stays";
    }
    EXPECT_FLOAT_EQ(pitch, -10.0f) << "dragging up looks up, to the limit";
  }
}

TEST_F(CameraTest, WithoutLookInputTheCrosshairEasesOntoTheAimAssistTarget) {
  input->RotateWhenUnlocked = true;
  camera->IsTransformLocked = true;
  camera->Horizontal = camera->HorizontalCross = 0;
  camera->Vertical = camera->VerticalCross = 0;
  kit::CharacterMotor* enemy = Character({3, 0, 20}, 180, "Enemy");
  camera->RegisterEnemy(enemy->gameObject(), enemy->transform());
  Frames(2);
  ASSERT_EQ(camera->AimAssistTarget(), enemy->gameObject());
  const Vector3 d = (camera->AimAssistPosition() - (camera->MotorPosition() + camera->CurrentPivot())).normalized();
  const float yaw = std::atan2(d.x, d.z) * Mathf::Rad2Deg;
  const float before = camera->HorizontalCross;
  const float k = Mathf::Clamp01(Time::deltaTime() * camera->AimAssistSpeed);
  Frames(1);
  EXPECT_NEAR(camera->HorizontalCross, Mathf::LerpAngle(before, yaw, k), 0.05f) << "one step of the easing";
  Frames(120);
  EXPECT_NEAR(camera->HorizontalCross, yaw, 0.1f);

  // Walking a path, the assistance lets go.
  input->moveToTarget = true;
  EXPECT_FALSE(input->NoInput());
}

class FreeCameraTest : public redoubt::testing::EngineTest {};

TEST_F(FreeCameraTest, TheZoomLimitsAreOneSided) {
  GameObject* camObject = GameObject::Create("Cam");
  auto* free = camObject->AddComponent<TouchCameraController>();
  free->cam = camObject->transform();
  free->moveCameraInsteadOfObject = true;
  free->scaleSpeedByZoom = false;
  camObject->transform()->LookAt({0, 0, 1});
  struct Case {
    float distance, amount;
    bool moves;
  };
  // Beyond maxZoom (150) it may come closer; nearer than minZoom (10) it may go back.
  const Case cases[] = {{200, 1, true}, {200, -1, false}, {5, -1, true}, {5, 1, false}, {50, 1, true}, {50, -1, true}};
  for (const Case& c : cases) {
    camObject->transform()->SetPosition({0, 0, -c.distance});
    free->Zoom(c.amount);
    const float moved = camObject->transform()->position().z + c.distance;
    EXPECT_NEAR(moved, c.moves ? c.amount : 0.0f, 1e-4f) << "distance " << c.distance << " amount " << c.amount;
  }
  // Speeds double at twice the reference distance.
  free->scaleSpeedByZoom = true;
  camObject->transform()->SetPosition({0, 0, -100});
  EXPECT_FLOAT_EQ(free->GetZoomSpeedScale(), 2.0f);
}

}  // namespace
}  // namespace redoubt
