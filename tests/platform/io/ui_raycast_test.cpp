// UI ray casts: every ray-cast target under a point, top-most first, and what is left out.

#include <functional>
#include <string>
#include <vector>

#include "io_fixture.h"

namespace redoubt::testing {
namespace {

// Asks the UI for everything under a screen point and turns the answer into one line of names,
// which the tests compare with the expected stacking. The fixture builds the same small tree for
// each test, and a test or a table row changes it before casting again. No frame runs between a
// change and the cast, so the cast has to see the current state of the objects. Names are joined
// by spaces in hit order, and an empty result reads "-", so that a miss is visible in a failure
// message.
std::string Hits(Vector2 at) {
  std::vector<RaycastResult> hits;
  UI::RaycastAll(at, hits);
  std::string s;
  for (auto& h : hits) s += (s.empty() ? "" : " ") + h.gameObject->name();
  return s.empty() ? "-" : s;
}

// A canvas with a full-screen backdrop, a panel on it holding a button with a label, and a popup
// after the panel, all covering the centre of the screen.
class Raycast : public IoTest {
 protected:
  // Around the centre (640, 360) the panel spans x 440 to 840 and the button 540 to 740, while the
  // popup spans 740 to 1140. The centre therefore misses the popup, and x = 800 hits popup and
  // panel but not the button.
  void SetUp() override {
    IoTest::SetUp();
    canvas = MakeCanvas();
    backdrop = MakeImage("Backdrop", canvas, {}, {1280, 720});
    panel = MakeImage("Panel", canvas, {}, {400, 300});
    button = MakeImage("Button", panel->gameObject(), {}, {200, 80});
    label = MakeRect("Label", button->gameObject(), {}, {180, 60})->AddComponent<Text>();
    popup = MakeImage("Popup", canvas, {300, 0}, {400, 300});  // covers the panel's right part
  }

 public:  // the table below changes them
  GameObject* canvas = nullptr;
  Image *backdrop = nullptr, *panel = nullptr, *button = nullptr, *popup = nullptr;
  Text* label = nullptr;
};

// Children come before their parents and later siblings before earlier ones, the reverse of the
// drawing order. The last point lies left of the backdrop's edge at x = 0.
TEST_F(Raycast, FindsEveryTargetTopMostFirst) {
  EXPECT_EQ(Hits({640, 360}), "Label Button Panel Backdrop") << "deeper children draw on top of their parents";
  EXPECT_EQ(Hits({800, 360}), "Popup Panel Backdrop") << "a later sibling draws on top of an earlier one";
  EXPECT_EQ(Hits({20, 20}), "Backdrop");
  EXPECT_EQ(Hits({-5, 20}), "-") << "nothing off the screen";
}

// The sorting orders are 5, 0 for the fixture's canvas and -1, created in the sequence 0, 5, -1.
// Order outranks depth in the tree: Sky comes even after the backdrop of the canvas above it.
TEST_F(Raycast, AHigherCanvasIsOnTopWhateverItsOrderOfCreation) {
  GameObject* front = MakeCanvas("Front", 5);
  MakeImage("Dialog", front, {}, {100, 100});
  GameObject* back = MakeCanvas("Back", -1);
  MakeImage("Sky", back, {}, {100, 100});
  EXPECT_EQ(Hits({640, 360}), "Dialog Label Button Panel Backdrop Sky");
}

// Neither a clear colour nor a group alpha of 0 removes a hit, so a transparent image can serve as
// a touch area or a blocker.
TEST_F(Raycast, InvisibleImagesStillCatchTouches) {
  popup->color = Color::clear();
  popup->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
  EXPECT_EQ(Hits({800, 360}), "Popup Panel Backdrop");
}

// The change runs inside the test on a freshly built tree, so rows do not affect each other.
struct SkipCase {
  const char* what;
  std::function<void(Raycast&)> change;
  const char* centre;  // hits at the screen's centre afterwards
};

class RaycastSkips : public Raycast, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(RaycastSkips, LeaveOutWhatCannotBeTouched) {
  GetParam().change(*this);
  EXPECT_EQ(Hits({640, 360}), GetParam().centre);
}

// Disabling a graphic drops that graphic alone and leaves its label, while deactivating its object
// drops the whole subtree.
const SkipCase kSkips[] = {
    {"a graphic that is no ray-cast target", [](Raycast& t) { t.label->raycastTarget = false; }, "Button Panel Backdrop"},
    {"a disabled graphic", [](Raycast& t) { t.button->SetEnabled(false); }, "Label Panel Backdrop"},
    {"an inactive object hides its children too", [](Raycast& t) { t.button->gameObject()->SetActive(false); },
     "Panel Backdrop"},
    {"a group that does not block ray casts",
     [](Raycast& t) { t.panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "Backdrop"},
    {"a group below it that ignores its parents",
     [](Raycast& t) {
       // This group alone would remove panel, button and label. The one on the button cuts the
       // chain above it, so button and label answer to their own group, which blocks by default.
       t.panel->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
       t.button->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
     },
     "Label Button Backdrop"},
    {"a disabled group does not count",
     [](Raycast& t) {
       auto* g = t.panel->gameObject()->AddComponent<CanvasGroup>();
       g->blocksRaycasts = false;
       // A disabled group is passed over, so its false flag has no effect and the panel's subtree
       // is hit again.
       g->SetEnabled(false);
     },
     "Label Button Panel Backdrop"},
    {"a world-space canvas takes no input",
     [](Raycast& t) { t.canvas->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace; }, "-"},
    {"a disabled canvas takes no input", [](Raycast& t) { t.canvas->GetComponent<Canvas>()->SetEnabled(false); }, "-"},
};

INSTANTIATE_TEST_SUITE_P(Ui, RaycastSkips, ::testing::ValuesIn(kSkips));

}  // namespace
}  // namespace redoubt::testing
