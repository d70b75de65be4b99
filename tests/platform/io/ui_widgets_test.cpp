// Values the usual engines clamp (fill, alpha, volume), sliders, and scroll views under a finger.

#include <cmath>
#include <limits>

#include "io_fixture.h"

namespace redoubt::testing {
namespace {

// Checks the numeric behaviour of widgets: which values they refuse to hold, how opacity combines,
// and how a finger turns into a slider value or a scroll offset. Direct assignments are read back
// at once, while touches take effect in the frame run after them. The scroll tests share one view
// whose content starts at its left end, and they measure the content's anchored x, which falls as
// the view moves right.
void Frame() { World::Frame(1.0f / 60.0f); }

struct ClampCase {
  float given;
  float kept;
};
// NaN needs its own row: it fails all ordered comparisons, so a plain pair of limit checks would
// let it through. It has to end up as 0.
const ClampCase kClamps[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.5f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                             {std::numeric_limits<float>::infinity(), 1.0f}};

using WidgetTest = IoTest;

// The properties look like plain fields but clamp when written. WriteField, which sets a field by
// name, must give the same result and refuse a value that is no number.
TEST_F(WidgetTest, FillAlphaAndVolumeAreClampedInCodeAndInScenes) {
  GameObject* go = GameObject::Create("w");
  auto* image = go->AddComponent<Image>();
  auto* group = go->AddComponent<CanvasGroup>();
  auto* source = go->AddComponent<AudioSource>();
  for (auto& c : kClamps) {
    SCOPED_TRACE(c.given);
    image->fillAmount = c.given;
    group->alpha = c.given;
    source->volume = c.given;
    EXPECT_EQ(image->fillAmount, c.kept);
    EXPECT_EQ(group->alpha, c.kept);
    EXPECT_EQ(source->volume, c.kept);
  }
  image->fillAmount = 0.9f;
  // 0.9 + 0.5 = 1.4 is cut to 1.
  image->fillAmount += 0.5f;
  EXPECT_EQ(image->fillAmount, 1.0f) << "compound assignments clamp too";

  std::string error;
  ASSERT_TRUE(WriteField(image, "fillAmount", 2.5, &error)) << error;
  EXPECT_EQ(image->fillAmount, 1.0f);
  ASSERT_TRUE(WriteField(group, "alpha", -3, &error)) << error;
  EXPECT_EQ(group->alpha, 0.0f);
  EXPECT_FALSE(WriteField(group, "alpha", "half", &error));
}

// The image's colour alpha multiplies with the groups above it: 0.5 x 0.5 = 0.25. A group on the
// image that ignores its parents drops the canvas's half, leaving 1 x 0.5.
TEST_F(WidgetTest, OpacityGroupsMultiplyDownTheTree) {
  GameObject* canvas = MakeCanvas();
  canvas->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* img = MakeImage("Img", canvas, {}, {10, 10});
  img->color.a = 0.5f;
  EXPECT_FLOAT_EQ(img->effectiveAlpha(), 0.25f);
  img->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(img->effectiveAlpha(), 0.5f);
}

TEST_F(WidgetTest, ASliderKeepsItsValueInRangeAndReportsChanges) {
  GameObject* canvas = MakeCanvas();
  MakeEventSystem();
  GameObject* go = MakeImage("Slider", canvas, {}, {200, 20})->gameObject();
  // The fill has no size of its own, so its extent comes from the anchors that the slider moves.
  auto* fill = MakeRect("Fill", go, {}, {0, 0});
  auto* slider = go->AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->fillRect = fill->GetComponent<RectTransform>();
  std::vector<float> changes;
  slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

  // The first call stores 10 and reports it, the second clamps to the same 10 and stays silent,
  // and the third reports 0.
  slider->SetValue(12);
  slider->SetValue(12);
  slider->SetValue(-1);
  EXPECT_EQ(changes, (std::vector<float>{10, 0})) << "clamped, and an unchanged value is no change";
  slider->wholeNumbers = true;
  // 2.6 rounds to 3, and 3 of a range of 10 puts the fill's right anchor at 0.3.
  slider->SetValue(2.6f);
  EXPECT_EQ(slider->value(), 3);
  EXPECT_FLOAT_EQ(fill->GetComponent<RectTransform>()->anchorMax().x, 0.3f) << "the fill follows";

  // A finger pressing at three quarters of the slider's length and dragging to its end.
  InputFeed::TouchDown(0, {690, 360});
  // The slider spans x 540 to 740, so 690 is 150 / 200 = 0.75 of the range. The press alone sets
  // the value, before any drag.
  Frame();
  EXPECT_EQ(slider->value(), 8) << "7.5 rounded to even";
  // This is 5 px past the slider's end: the drag stays with the slider, and the value stops at the
  // maximum.
  InputFeed::TouchMove(0, {745, 360});
  Frame();
  InputFeed::TouchUp(0, {745, 360});
  Frame();
  EXPECT_EQ(slider->value(), 10);
}

// A horizontal scroll view 400 px wide over content 1200 px wide, starting at its left end.
class ScrollTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    MakeEventSystem();
    GameObject* canvas = MakeCanvas();
    Image* view = MakeImage("View", canvas, {}, {400, 200});
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    auto* content = GameObject::Create("Content", view->transform())->AddComponent<RectTransform>();
    // Anchors and pivot sit on the view's left edge, so x = 0 shows the left end and x = 400 -
    // 1200 = -800 the right end. The height follows the view.
    content->SetAnchorMin({0, 0});
    content->SetAnchorMax({0, 1});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({1200, 0});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    scroll->vertical = false;
  }
  float X() const { return scroll->content->anchoredPosition().x; }
  // The finger starts at x = 800, inside the view's 440 to 840, and moves in equal steps, one per
  // frame. It may leave the view or even the screen, since the drag stays with the scroll view.
  void DragLeft(float pixels, int frames) {
    InputFeed::TouchDown(0, {800, 360});
    Frame();
    for (int i = 1; i <= frames; ++i) {
      InputFeed::TouchMove(0, {800 - pixels * static_cast<float>(i) / static_cast<float>(frames), 360});
      Frame();
    }
    InputFeed::TouchUp(0, {800 - pixels, 360});
    Frame();
  }
  ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, TheContentFollowsTheFingerAndGlidesOnAfterwards) {
  scroll->inertia = true;
  DragLeft(200, 10);
  // The drag begins past the threshold, at the second of ten 20 px steps: the content moved 180 px
  // with the finger, then a frame on by itself.
  float released = X();
  EXPECT_LT(released, -180);
  EXPECT_GT(released, -240);
  // The normalized position runs from 0 at the left end to 1 at the right, over the 800 px that
  // content and view differ by.
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), -released / 800.0f, 1e-4);
  // Five seconds of frames, enough for the glide to die out. The checks after it are exact, so the
  // velocity has to reach zero and not merely become small.
  for (int i = 0; i < 300; ++i) Frame();
  float rested = X();
  EXPECT_LT(rested, released) << "inertia carried it on";
  Frame();
  EXPECT_EQ(X(), rested) << "and it came to rest";
  EXPECT_EQ(scroll->velocity, Vector2(0, 0));
}

// The finger travels farther than the 800 px there are to scroll, so the content has to stop
// exactly at its end.
TEST_F(ScrollTest, AClampedViewStopsAtTheContentsEnd) {
  scroll->movementType = MovementType::Clamped;
  scroll->inertia = false;
  DragLeft(1000, 10);
  EXPECT_FLOAT_EQ(X(), -800);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 1);
}

// The movement type is left at its default, which is the elastic one. Inertia is off, so the
// return after the lift is the spring's work alone.
TEST_F(ScrollTest, AnElasticViewSpringsBackInside) {
  scroll->inertia = false;
  InputFeed::TouchDown(0, {600, 360});
  Frame();
  InputFeed::TouchMove(0, {620, 360});  // the drag begins
  Frame();
  InputFeed::TouchMove(0, {720, 360});  // and pulls the left end 100 px inwards
  Frame();
  float pulled = X();
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 100) << "a rubber band: less than the finger moved";
  InputFeed::TouchUp(0, {720, 360});
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_NEAR(X(), 0, 0.5);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  // Half of the scrollable 800 px, to the left.
  EXPECT_FLOAT_EQ(X(), -400);
}

}  // namespace
}  // namespace redoubt::testing
