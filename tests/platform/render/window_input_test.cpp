// The window's mouse and keys as the phone's input: the mouse is finger 0 (bottom-up), Ctrl adds a
// mirrored finger for pinches, keys drive named buttons and axes.

#include "platform/engine/io/input.h"
#include "platform/render/window_input.h"
#include "render_fixture.h"

namespace redoubt::testing {
namespace {

// Events given to the window input are read back through the engine's Input after a frame has been
// stepped, so every test puts Frames between an event and its checks.
class WindowInputTest : public EngineTest {
 protected:
  // This window has the same size as the screen, so positions are only turned over in y and not
  // scaled.
  render::WindowInput input_{1280, 720};
};

// Window y counts down and touch y counts up: 20 from the top becomes 720 − 20 = 700, and 60
// becomes 660.
TEST_F(WindowInputTest, TheLeftButtonIsAFingerWithTheScreensYUp) {
  input_.MouseDown({100, 20}, false);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 700}));

  input_.MouseMove({150, 60});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{150, 660}));

  input_.MouseUp({150, 60});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The lifted finger is still listed for one frame with the phase Ended, and is gone only in the
  // next.
  Frames(1);
  EXPECT_EQ(Input::touchCount(), 0);
}

// The window is half the screen's size, so both axes double: x is 320 × 2 = 640 and y is (360 −
// 90) × 2 = 540.
TEST_F(WindowInputTest, ASmallerWindowIsScaledToTheScreen) {
  render::WindowInput half(640, 360);
  half.MouseDown({320, 90}, false);
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{640, 540}));
}

// The second finger is the first one mirrored through the middle of the screen, (640, 360), so x
// 540 gives 1280 − 540 = 740.
TEST_F(WindowInputTest, CtrlAddsAMirroredSecondFingerForPinches) {
  input_.MouseDown({540, 360}, true);  // 100 px left of the middle
  Frames(1);
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{740, 360}));
  // A move carries no Ctrl flag; the pinch chosen at the press lasts until the release. The second
  // finger goes to 1280 − 440 = 840, and the gap grows from 200 to 400.
  input_.MouseMove({440, 360});  // spread: both fingers move apart
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{440, 360}));
  EXPECT_EQ(Input::GetTouch(1).position, (Vector2{840, 360}));
  input_.MouseUp({440, 360});
  // One frame shows both fingers as Ended, the second drops them.
  Frames(2);
  EXPECT_EQ(Input::touchCount(), 0);
}

// The steps build on each other, as keys stay held until their own release, so their order
// matters. After S is let go, for example, vertical is 1 because UpArrow is still down.
TEST_F(WindowInputTest, KeysDriveTheNamedAxesAndButtons) {
  struct Step {
    KeyCode key;
    bool down;
    float horizontal, vertical;
    bool fire, run;
  } steps[] = {
      {KeyCode::W, true, 0, 1, false, false},
      {KeyCode::S, true, 0, 0, false, false},  // both ends held: they cancel out
      {KeyCode::W, false, 0, -1, false, false},
      {KeyCode::UpArrow, true, 0, 0, false, false},
      {KeyCode::S, false, 0, 1, false, false},
      {KeyCode::A, true, -1, 1, false, false},
      {KeyCode::LeftArrow, true, -1, 1, false, false},  // a second key of the same end adds nothing
      {KeyCode::Space, true, -1, 1, true, false},
      {KeyCode::LeftShift, true, -1, 1, true, true},
      {KeyCode::Space, false, -1, 1, false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(static_cast<int>(s.key));
    input_.Key(s.key, s.down);
    Frames(1);
    // Exact comparison holds because an axis reaches its full value within the one frame, with no
    // easing in.
    EXPECT_EQ(Input::GetAxis("Horizontal"), s.horizontal);
    EXPECT_EQ(Input::GetAxis("Vertical"), s.vertical);
    EXPECT_EQ(Input::GetButton("Fire"), s.fire);
    EXPECT_EQ(Input::GetButton("Run"), s.run);
    EXPECT_EQ(Input::GetKey(s.key), s.down) << "the key code itself too";
  }
}

// Two sources hold the one button, so letting go of the first must not release it while the second
// is down.
TEST_F(WindowInputTest, ZoomIsHeldWhileTheRightButtonOrZIs) {
  input_.RightButton(true);
  input_.Key(KeyCode::Z, true);
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Zoom"));
  input_.RightButton(false);
  Frames(1);
  EXPECT_TRUE(Input::GetButton("Zoom")) << "Z still holds it";
  input_.Key(KeyCode::Z, false);
  Frames(1);
  EXPECT_FALSE(Input::GetButton("Zoom"));
}

TEST_F(WindowInputTest, ReleaseAllLiftsFingersKeysAndButtons) {
  input_.MouseDown({10, 10}, true);
  input_.Key(KeyCode::D, true);
  input_.Key(KeyCode::Space, true);
  // This frame lets the engine see everything pressed first, so that ReleaseAll has something to
  // lift.
  Frames(1);
  input_.ReleaseAll();
  Frames(2);
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  EXPECT_FALSE(Input::GetButton("Fire"));
  EXPECT_FALSE(Input::GetKey(KeyCode::D));
  // A repeated release or a key never pressed does nothing.
  input_.ReleaseAll();
  input_.Key(KeyCode::R, false);
  Frames(1);
  // A button's release shows for the frame in which it happens, so a key-up without a press must
  // not look like one.
  EXPECT_FALSE(Input::GetButtonUp("Reload"));
}

}  // namespace
}  // namespace redoubt::testing
