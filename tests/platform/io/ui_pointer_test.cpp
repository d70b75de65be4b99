// Pointer routing through the event system: down, drags and up go to the handler under the finger,
// drags stay with the object that began them, clicks need the lift over the same handler, and a
// button pressed this way invokes its click event.

#include <string>
#include <vector>

#include "io_fixture.h"

namespace redoubt::testing {
namespace {

// Drives the event system with fed touches and mouse input and compares the exact list of events
// that reach the pads. A test queues input through InputFeed and then runs a frame, in which the
// event system routes it. The Probe components append what they receive to the shared list below,
// so the order of its entries is the order of delivery. Buttons carry no probe and are judged by a
// click counter or their pressed state instead. Some tests also look for the matching trace line,
// which names the object by its path and the pointer by its id.
std::vector<std::string> gEvents;

// Records every pointer event it gets as "name.Event@x,y".
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
 public:
  // Probe takes presses as well as drags, so an event that climbs from a hit child stops at the
  // pad unless something nearer handles it.
  void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(PointerEventData& e) override { Note("Drag", e); }
  void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }

 private:
  // The position is the event's own, in screen pixels, so a test can tell which input sample
  // produced each call.
  void Note(const char* what, const PointerEventData& e) {
    gEvents.push_back(name() + "." + what + "@" + FormatFloat(e.position.x) + "," + FormatFloat(e.position.y));
  }
};

void Frame() { World::Frame(1.0f / 60.0f); }

class PointerRouting : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    // The list is global and outlives the fixture, so entries of an earlier test would break the
    // exact comparisons.
    gEvents.clear();
    MakeEventSystem();
    canvas = MakeCanvas();
    // Two pads side by side; the left one carries an icon without handlers of its own.
    left = MakeImage("Left", canvas, {-300, 0}, {400, 400})->gameObject();
    left->AddComponent<Probe>();
    // The icon is a ray-cast target on the left pad's centre, so a touch there hits it first and
    // the search for a handler has to climb to Left.
    MakeImage("Icon", left, {}, {100, 100});
    right = MakeImage("Right", canvas, {300, 0}, {400, 400})->gameObject();
    right->AddComponent<Probe>();
  }
  // Left covers x 140 to 540 and Right 740 to 1140, both y 160 to 560, with a gap of 200 px
  // between them.
  GameObject *canvas = nullptr, *left = nullptr, *right = nullptr;
};

// On the lift the order is up, click, end of drag. The click still comes after a drag because the
// same pad is the press handler, the drag handler and the object under the finger.
TEST_F(PointerRouting, DownDragAndUpGoToTheHandlerUnderTheFinger) {
  InputFeed::TouchDown(0, {340, 360});  // on the icon: its parent handles it
  Frame();
  InputFeed::TouchMove(0, {345, 360});  // within the drag threshold
  Frame();
  // Now 20 px from the press, which is past the threshold: the begin and the first drag arrive in
  // the same frame, both with the current position.
  InputFeed::TouchMove(0, {360, 360});
  Frame();
  InputFeed::TouchMove(0, {380, 360});
  Frame();
  InputFeed::TouchUp(0, {380, 360});
  Frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Left.Down@340,360", "Left.BeginDrag@360,360", "Left.Drag@360,360",
                                               "Left.Drag@380,360", "Left.Up@380,360", "Left.Click@380,360",
                                               "Left.EndDrag@380,360"}));
}

// Left keeps receiving drags while the finger is over nothing and then over Right. Right hears
// nothing at all, as it was neither pressed nor began a drag.
TEST_F(PointerRouting, ADragStaysWithTheObjectThatBeganIt) {
  InputFeed::TouchDown(0, {340, 360});
  Frame();
  InputFeed::TouchMove(0, {700, 360});  // in the gap
  Frame();
  InputFeed::TouchMove(0, {940, 360});  // over the right pad
  Frame();
  InputFeed::TouchUp(0, {940, 360});
  Frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Left.Down@340,360", "Left.BeginDrag@700,360", "Left.Drag@700,360",
                                               "Left.Drag@940,360", "Left.Up@940,360", "Left.EndDrag@940,360"}))
      << "no click: the finger lifted over another handler";
  // The trace names the dragged object, not the one under the finger, which is Right by the time
  // the drag ends.
  EXPECT_TRUE(Traced("ui", R"("event":"beginDrag","object":"Canvas/Left","pointer":0)"));
  EXPECT_TRUE(Traced("ui", R"("event":"endDrag","object":"Canvas/Left","pointer":0)"));
}

// Each pointer id has its own press state: lifting finger 1 completes a click on Right while
// finger 0 is still held on Left.
TEST_F(PointerRouting, TwoFingersAreRoutedEachToItsOwnPad) {
  InputFeed::TouchDown(0, {340, 360});
  InputFeed::TouchDown(1, {940, 360});
  Frame();
  InputFeed::TouchUp(1, {940, 360});
  Frame();
  InputFeed::TouchUp(0, {340, 360});
  Frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Left.Down@340,360", "Right.Down@940,360", "Right.Up@940,360",
                                               "Right.Click@940,360", "Left.Up@340,360", "Left.Click@340,360"}));
}

// Presses and drags look for their handlers separately. The button takes the press, so Right gets
// no down, but it handles no drags, so those climb to the probe on Right.
TEST_F(PointerRouting, ADragTakenByAnAncestorCancelsTheClickOfTheButtonBelow) {
  // A button inside a drag area, as in a scroll view.
  auto* item = MakeImage("Item", right, {}, {100, 100})->gameObject()->AddComponent<Button>();
  int clicks = 0;
  item->onClick.AddListener([&] { ++clicks; });
  InputFeed::TouchDown(0, {940, 360});
  Frame();
  EXPECT_TRUE(item->isPressed());
  // A move of 2 px stays below the drag threshold, so the press survives and the lift clicks.
  InputFeed::TouchUp(0, {942, 360});
  Frame();
  EXPECT_EQ(clicks, 1) << "a small slip is still a tap";
  EXPECT_TRUE(gEvents.empty()) << "the button took the press";

  InputFeed::TouchDown(0, {940, 360});
  Frame();
  // At 30 px Right begins a drag. As it is not the object that took the press, the button is
  // released at once and the later lift gives neither a click nor an up.
  InputFeed::TouchMove(0, {970, 360});
  Frame();
  EXPECT_FALSE(item->isPressed()) << "the drag released the button";
  InputFeed::TouchUp(0, {970, 360});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Right.BeginDrag@970,360", "Right.Drag@970,360", "Right.EndDrag@970,360"}));
}

TEST_F(PointerRouting, NothingIsRoutedWithoutAnEventSystem) {
  // Removed at once rather than at the end of a frame, so no event system is left when the touch
  // is processed.
  Object::DestroyImmediate(GameObject::Find("EventSystem"));
  InputFeed::TouchDown(0, {340, 360});
  Frame();
  InputFeed::TouchUp(0, {340, 360});
  Frame();
  EXPECT_TRUE(gEvents.empty());
}

TEST_F(PointerRouting, TheMouseIsPointerMinusOne) {
  // The position is fed before the button, so the press lands on the right pad.
  InputFeed::MouseMove({940, 360});
  InputFeed::MouseButton(0, true);
  Frame();
  InputFeed::MouseButton(0, false);
  Frame();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Right.Down@940,360", "Right.Up@940,360", "Right.Click@940,360"}));
  EXPECT_TRUE(Traced("ui", R"("event":"click","object":"Canvas/Right","pointer":-1)"));
}

// The button sits at (640, 110), that is 360 - 250 in y. Two of the four presses must count: the
// first, and the last after both refusals are lifted.
TEST_F(PointerRouting, AButtonPressedThroughTheEventSystemInvokesItsClick) {
  auto* button = MakeImage("Play", canvas, {0, -250}, {200, 80})->gameObject()->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // Down and up are queued together before any frame runs, so a tap shorter than a frame must
  // still give a full click.
  auto press = [&] {
    InputFeed::TouchDown(4, {640, 110});
    InputFeed::TouchUp(4, {640, 110});
    Frame();
    Frame();
  };
  press();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Traced("ui", R"("event":"click","object":"Canvas/Play","pointer":4)"));
  button->interactable = false;
  press();
  EXPECT_EQ(clicks, 1) << "not interactable";
  // The button's own flag is set back first, so that only the group on the canvas can refuse the
  // next press.
  button->interactable = true;
  canvas->AddComponent<CanvasGroup>()->interactable = false;
  press();
  EXPECT_EQ(clicks, 1) << "its group refuses interaction";
  canvas->GetComponent<CanvasGroup>()->interactable = true;
  press();
  EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace redoubt::testing
