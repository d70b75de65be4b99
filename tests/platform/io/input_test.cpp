// Input over frames: touch phases, fingers held across frames, two-state inputs that are down and up
// only in their own frame, axes, the mouse, and what World::Reset clears.

#include <functional>
#include <string>
#include <vector>

#include "io_fixture.h"

namespace redoubt::testing {
namespace {

// Queues touches, buttons, keys, axes and mouse events through InputFeed, steps a frame and checks
// what Input then reports. Queued events wait for the start of the next frame, so each test feeds
// first, calls Frame and reads afterwards. Phases turns the current touches into one line of text,
// which lets a test compare fingers, order and phases together. Buttons, keys and mouse buttons
// share one parameterized test, because all three are expected to go through the same states.
void Frame() { World::Frame(1.0f / 60.0f); }

// One "id:phase" for each touch in list order, as in "0:Ended 5:Moved", or "-" when there is none.
std::string Phases() {
  std::string s;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    // Indexed by the phase's number, so the order must match TouchPhase.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    s += (s.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)];
  }
  return s.empty() ? "-" : s;
}

using InputTest = IoTest;

TEST_F(InputTest, TouchPhasesFollowTheFingerFrameByFrame) {
  struct Step {
    std::function<void()> feed;  // queued before the frame
    const char* phases;
    Vector2 position, delta;
  };
  // Each row is one frame, and the rows build on one another. The delta runs from the position at
  // the end of the last frame to the one at the end of this: (100, 200) to (110, 195) gives (10,
  // -5). A lift can move the finger too, here by 2 px from 110 to 112.
  const Step steps[] = {
      {[] { InputFeed::TouchDown(3, {100, 200}); }, "3:Began", {100, 200}, {0, 0}},
      {[] { InputFeed::TouchMove(3, {110, 195}); }, "3:Moved", {110, 195}, {10, -5}},
      {[] {}, "3:Stationary", {110, 195}, {0, 0}},
      // A move back to the same place between two frames is no move.
      {[] {
         InputFeed::TouchMove(3, {300, 300});
         InputFeed::TouchMove(3, {110, 195});
       },
       "3:Stationary", {110, 195}, {0, 0}},
      {[] { InputFeed::TouchUp(3, {112, 195}); }, "3:Ended", {112, 195}, {2, 0}},
      {[] {}, "-", {}, {}},
  };
  int frame = 0;
  for (auto& s : steps) {
    s.feed();
    Frame();
    SCOPED_TRACE("frame " + std::to_string(++frame));
    EXPECT_EQ(Phases(), s.phases);
    // The last row has no finger, so its empty position and delta are not compared.
    if (Input::touchCount() == 1) {
      EXPECT_EQ(Input::GetTouch(0).position, s.position);
      EXPECT_EQ(Input::GetTouch(0).deltaPosition, s.delta);
    }
  }
}

TEST_F(InputTest, FingersHeldAcrossFramesKeepTheirOrderAndIds) {
  InputFeed::TouchDown(0, {10, 10});
  Frame();
  // Touches are listed in the order the fingers came down.
  InputFeed::TouchDown(5, {500, 500});
  Frame();
  EXPECT_EQ(Phases(), "0:Stationary 5:Began");
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(Phases(), "0:Stationary 5:Stationary");
  InputFeed::TouchUp(0, {10, 10});
  InputFeed::TouchMove(5, {520, 500});
  Frame();
  EXPECT_EQ(Phases(), "0:Ended 5:Moved");
  Frame();
  EXPECT_EQ(Phases(), "5:Stationary");
  // With finger 0 gone, finger 5 moves up from index 1 to index 0. The id stays with a finger
  // while it is down, the index does not, so code that follows a finger across frames must go by
  // the id.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 5);
  EXPECT_EQ(Input::GetTouch(1).fingerId, -1) << "outside the range: no finger";
}

TEST_F(InputTest, AFingerChangesOnceAFrameSoQuickTapsAreNotLost) {
  // Down and up between two frames: Began, then Ended the frame after.
  InputFeed::TouchDown(1, {50, 50});
  // Both events are queued, but the lift waits a frame. Applied together they would leave no frame
  // in which the touch could be seen.
  InputFeed::TouchUp(1, {50, 50});
  Frame();
  EXPECT_EQ(Phases(), "1:Began");
  Frame();
  EXPECT_EQ(Phases(), "1:Ended");
  // Up and down again between two frames: the new touch begins the frame after the lift.
  InputFeed::TouchDown(1, {60, 60});
  Frame();
  InputFeed::TouchUp(1, {60, 60});
  // Same id as the finger being lifted. The new touch stays queued while the old one reads Ended,
  // then begins at its own position, (70, 70).
  InputFeed::TouchDown(1, {70, 70});
  Frame();
  EXPECT_EQ(Phases(), "1:Ended");
  Frame();
  EXPECT_EQ(Phases(), "1:Began");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(70, 70));
  // A cancel reads Canceled once, like a lift.
  InputFeed::TouchCancel(1);
  Frame();
  EXPECT_EQ(Phases(), "1:Canceled");
  Frame();
  EXPECT_EQ(Phases(), "-");
}

TEST_F(InputTest, QueuedEventsTakeEffectAtTheStartOfTheNextFrame) {
  struct Reader : Component {
    // Packs both readings into one number: the count of touches, plus 10 while the button is held.
    // One finger and "Fire" together give 11.
    void Update() override { seen.push_back(Input::touchCount() + (Input::GetButton("Fire") ? 10 : 0)); }
    std::vector<int> seen;
  };
  auto* reader = GameObject::Create("reader")->AddComponent<Reader>();
  // A frame before anything is fed, which accounts for the 0 at the front of what the reader saw.
  Frame();
  InputFeed::TouchDown(0, {1, 1});
  InputFeed::ButtonDown("Fire");
  EXPECT_EQ(Input::touchCount(), 0) << "nothing changes between frames";
  EXPECT_FALSE(Input::GetButton("Fire"));
  // Fingers still in the queue count as in use, although touchCount is 0. Otherwise two touches
  // fed before the same frame could be handed the same free id.
  EXPECT_TRUE(InputFeed::IsFingerInUse(0));
  EXPECT_EQ(InputFeed::FreeFingerId(), 1);
  Frame();
  EXPECT_EQ(reader->seen, (std::vector<int>{0, 11})) << "Update of the next frame sees both";
}

// Buttons, keys and mouse buttons: one table, since they follow the same rule.
struct SwitchCase {
  const char* what;
  // true presses, false releases.
  std::function<void(bool)> feed;
  // Held in this frame, went down in it, went up in it.
  std::function<bool()> held, down, up;
};

class TwoStateInputs : public IoTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TwoStateInputs, AreDownAndUpOnlyInTheFrameTheyHappen) {
  const SwitchCase& c = GetParam();
  // Three places, H for held, D for down and U for up, with "-" where one is false: "HD-" is the
  // frame of the press.
  auto state = [&] {
    return std::string(c.held() ? "H" : "-") + (c.down() ? "D" : "-") + (c.up() ? "U" : "-");
  };
  std::vector<std::string> seen;
  c.feed(true);
  Frame();
  seen.push_back(state());
  Frame();
  seen.push_back(state());
  c.feed(false);
  Frame();
  seen.push_back(state());
  Frame();
  seen.push_back(state());
  // Press and release together: down in one frame, up in the next.
  c.feed(true);
  c.feed(false);
  Frame();
  seen.push_back(state());
  Frame();
  seen.push_back(state());
  // A second press while held changes nothing.
  c.feed(true);
  Frame();
  c.feed(true);
  Frame();
  // Only the frame after the second press is recorded. It reads "H--", where a fresh press would
  // have given "HD-".
  seen.push_back(state());
  EXPECT_EQ(seen, (std::vector<std::string>{"HD-", "H--", "--U", "---", "HD-", "--U", "H--"}));
}

// Some checks carry a second condition along: button names tell capitals apart, a key also shows
// in anyKey and anyKeyDown, and mouse button 1 can be read as the key Mouse1 too.
INSTANTIATE_TEST_SUITE_P(
    Input, TwoStateInputs,
    ::testing::Values(
        SwitchCase{"button",
                   [](bool d) { d ? InputFeed::ButtonDown("Jump") : InputFeed::ButtonUp("Jump"); },
                   [] { return Input::GetButton("Jump") && !Input::GetButton("jump"); },
                   [] { return Input::GetButtonDown("Jump"); }, [] { return Input::GetButtonUp("Jump"); }},
        SwitchCase{"key", [](bool d) { d ? InputFeed::KeyDown(KeyCode::Alpha1) : InputFeed::KeyUp(KeyCode::Alpha1); },
                   [] { return Input::GetKey(KeyCode::Alpha1) && Input::anyKey(); },
                   [] { return Input::GetKeyDown(KeyCode::Alpha1) && Input::anyKeyDown(); },
                   [] { return Input::GetKeyUp(KeyCode::Alpha1); }},
        SwitchCase{"mouse button", [](bool d) { InputFeed::MouseButton(1, d); },
                   [] { return Input::GetMouseButton(1) && Input::GetKey(KeyCode::Mouse1); },
                   [] { return Input::GetMouseButtonDown(1); }, [] { return Input::GetMouseButtonUp(1); }}),
    [](const auto& info) {
      // GoogleTest allows no spaces in a test name, so "mouse button" becomes "mouse_button".
      std::string n = info.param.what;
      for (auto& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST_F(InputTest, AxesKeepTheirValueAndTheWheelReadsOneFrame) {
  InputFeed::SetAxis("Horizontal", -1);
  InputFeed::MouseScroll({0, 2});
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0);
  // The wheel axis is a tenth of the scroll, so 2 reads as 0.2. That has no exact float, hence the
  // tolerant comparison.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 2));
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1) << "an axis holds until set again";
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0) << "the wheel moved in one frame only";
  // After a real mouse event a mouse counts as present; the next test feeds touches alone and
  // finds none.
  EXPECT_TRUE(Input::mousePresent());
}

TEST_F(InputTest, TheMouseFollowsTheFirstTouchUnlessSwitchedOff) {
  // Finger 2 and not 0, since the first touch drives the mouse whatever its id. It also presses
  // mouse button 0.
  InputFeed::TouchDown(2, {300, 400});
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  InputFeed::TouchUp(2, {310, 400});
  Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector3(310, 400, 0)) << "the pointer stays where the finger lifted";
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::mousePresent()) << "a phone has no mouse";

  // With this off, the new touch at (20, 20) neither presses the button nor moves the pointer,
  // which stays at (310, 400) from the earlier lift.
  Input::SetSimulateMouseWithTouches(false);
  InputFeed::TouchDown(2, {20, 20});
  Frame();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), Vector3(310, 400, 0));
}

TEST_F(InputTest, ResetClearsEverything) {
  InputFeed::TouchDown(0, {1, 1});
  InputFeed::ButtonDown("Fire");
  InputFeed::SetAxis("Vertical", 1);
  InputFeed::KeyDown(KeyCode::Space);
  Frame();
  // The frame before has already applied the other events, so this covers the queue itself. If
  // Reset left it alone, the frame after would begin a touch for finger 1.
  InputFeed::TouchDown(1, {2, 2});  // still queued
  Input::SetSimulateMouseWithTouches(false);
  World::Reset();
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetButton("Fire"));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_EQ(InputFeed::pendingCount(), 0);
  EXPECT_TRUE(Input::simulateMouseWithTouches());
}

TEST_F(InputTest, KeyCodesAreKnownByName) {
  // Starts as None, so a lookup that returned true without setting k would fail the comparison.
  KeyCode k = KeyCode::None;
  EXPECT_TRUE(KeyCodeFromName("Space", k));
  EXPECT_EQ(k, KeyCode::Space);
  EXPECT_TRUE(KeyCodeFromName("Alpha0", k));
  EXPECT_EQ(static_cast<int>(k), 48);
  // Names must match exactly, capitals included.
  EXPECT_FALSE(KeyCodeFromName("space", k));
}

}  // namespace
}  // namespace redoubt::testing
