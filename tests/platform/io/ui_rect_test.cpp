// Screen rectangles: from anchors, pivot, size and anchored position through the parent chain up to
// a canvas on the 1280 x 720 screen, and how the Transform and the rectangle stay in line.

#include <functional>

#include "io_fixture.h"

namespace redoubt::testing {
namespace {

// One row of the table below. The rectangle is built by a function because the table exists before
// any test has a world or a canvas; the test calls it once the canvas is there. The expected
// rectangle is in screen pixels, with x and y at its lower-left corner and y growing upwards.
struct RectCase {
  const char* what;
  std::function<RectTransform*(GameObject* canvas)> build;
  Rect expected;
};

// Puts a new rectangle under the parent and sets all five layout values, so no row depends on a
// default. The size is that of the anchor box plus the size delta; with both anchors on one point
// the box is empty and the delta is the size itself. The anchored position is the offset of the
// pivot from its place in the anchor box.
RectTransform* Child(GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                     Vector2 anchored) {
  auto* rt = GameObject::Create("r", parent->transform())->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(anchored);
  return rt;
}

// Worked rows: the centred one has its middle at (640, 360), less half its size gives (590, 310).
// The upper-right one has its pivot at (1270, 710), less 100 x 50 gives (1170, 660). The one with
// a margin is 1280 - 40 by 720 - 20, which leaves 20 and 10 on each side. The one stretched across
// has its centre at 360 - 300 = 60 and its lower edge at 60 - 40 = 20.
const RectCase kRects[] = {
    {"defaults: centred 100 x 100", [](GameObject* c) { return Child(c, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 100}, {}); },
     {590, 310, 100, 100}},
    {"lower-left corner, pivot there",
     [](GameObject* c) { return Child(c, {0, 0}, {0, 0}, {0, 0}, {50, 40}, {10, 20}); }, {10, 20, 50, 40}},
    {"upper-right corner, pivot there",
     [](GameObject* c) { return Child(c, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}); }, {1170, 660, 100, 50}},
    {"stretched both ways with a margin",
     [](GameObject* c) { return Child(c, {0, 0}, {1, 1}, {.5f, .5f}, {-40, -20}, {}); }, {20, 10, 1240, 700}},
    {"stretched across, placed below the centre",
     [](GameObject* c) { return Child(c, {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 80}, {0, -300}); }, {0, 20, 1280, 80}},
    {"inside a left-half panel, at its lower-right corner",
     [](GameObject* c) {
       // The panel covers x from 0 to 640 over the full height, so its lower-right corner is (640,
       // 0). The child's pivot lands at (620, 20), and being 100 wide it starts at x = 520.
       GameObject* panel = Child(c, {0, 0}, {.5f, 1}, {.5f, .5f}, {0, 0}, {})->gameObject();
       return Child(panel, {1, 0}, {1, 0}, {1, 0}, {100, 100}, {-20, 20});
     },
     {520, 20, 100, 100}},
    {"inside a panel scaled twice",
     [](GameObject* c) {
       GameObject* panel = Child(c, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 100}, {})->gameObject();
       // The panel's scale acts on both the offset and the size of the child: the offset of 10
       // becomes 20, which puts the centre at (660, 360), and 50 x 50 becomes 100 x 100, which
       // puts the corner at (610, 310).
       panel->transform()->SetLocalScale({2, 2, 1});
       return Child(panel, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {50, 50}, {10, 0});
     },
     {610, 310, 100, 100}},
};

class ScreenRects : public IoTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(ScreenRects, ComeFromTheParentChainUpToTheCanvas) {
  GameObject* canvas = MakeCanvas();
  RectTransform* rt = GetParam().build(canvas);
  // Read without running a frame first: the rectangle has to be right as soon as its parents and
  // values are set.
  Rect r = rt->screenRect();
  Rect e = GetParam().expected;
  EXPECT_NEAR(r.x, e.x, 1e-3);
  EXPECT_NEAR(r.y, e.y, 1e-3);
  EXPECT_NEAR(r.width, e.width, 1e-3);
  EXPECT_NEAR(r.height, e.height, 1e-3);
  EXPECT_TRUE(rt->ContainsScreenPoint(e.center()));
  // One pixel left of the edge, to catch a hit test that uses a larger area than the rectangle
  // reported.
  EXPECT_FALSE(rt->ContainsScreenPoint({e.x - 1, e.y}));
}

INSTANTIATE_TEST_SUITE_P(Ui, ScreenRects, ::testing::ValuesIn(kRects));

using RectTransformTest = IoTest;

// The badge hangs by its upper-right corner on that of the panel, so its x is the panel's width
// less its own: 200 - 20 = 180, then 400 - 20 = 380. Its anchored position stays zero, since that
// is measured from the anchor and not from the screen.
TEST_F(RectTransformTest, ChildrenMoveWithTheirParentsSize) {
  GameObject* canvas = MakeCanvas();
  RectTransform* panel = Child(canvas, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {});
  RectTransform* badge = Child(panel->gameObject(), {1, 1}, {1, 1}, {1, 1}, {20, 20}, {});
  EXPECT_EQ(badge->screenRect(), (Rect{180, 80, 20, 20}));
  panel->SetSizeDelta({400, 100});
  EXPECT_EQ(badge->screenRect(), (Rect{380, 80, 20, 20})) << "the badge stays in the panel's corner";
  EXPECT_EQ(badge->anchoredPosition(), Vector2(0, 0));
}

TEST_F(RectTransformTest, AMovedTransformGivesTheAnchoredPosition) {
  GameObject* canvas = MakeCanvas();
  RectTransform* bar = Child(canvas, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 10}, {});
  // Writing the Transform must carry back into the rectangle. The anchor is the screen's centre
  // (640, 360), so the point (100, 200) gives 100 - 640 = -540 and 200 - 360 = -160.
  bar->transform()->SetPosition({100, 200, 0});  // a health bar placed at a screen point
  EXPECT_EQ(bar->anchoredPosition(), Vector2(-540, -160));
  EXPECT_EQ(bar->screenRect().center(), Vector2(100, 200));
  // A frame that placed the rectangle from its old anchored position of zero would throw the bar
  // back to the centre.
  World::Frame(1.0f / 60.0f);
  EXPECT_EQ(bar->transform()->position(), Vector3(100, 200, 0)) << "the frame keeps it there";
}


TEST_F(RectTransformTest, ARectangleScaledToNothingCoversNoPoint) {
  GameObject* canvas = MakeCanvas();
  RectTransform* button = Child(canvas, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {200, 80}, {});
  // Taken before the scaling, because this is the one point a rectangle shrunk to nothing still
  // coincides with. A test that counts the edges as inside would find it there.
  const Vector2 centre = button->screenRect().center();
  button->transform()->SetLocalScale(Vector3::zero());  // a button before its pop-in
  EXPECT_FALSE(button->ContainsScreenPoint(centre));
  button->transform()->SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_TRUE(button->ContainsScreenPoint(centre)) << "half grown, its middle is there";
}
TEST_F(RectTransformTest, TheCanvasCoversTheScreenOfTheDeviceFacts) {
  DeviceFacts phone;
  phone.screenWidth = 720;
  phone.screenHeight = 1600;
  // Set before the canvas is made; the fields left alone keep the defaults, and the fixture's
  // TearDown resets the facts for the next test.
  SetDeviceFacts(phone);
  GameObject* canvas = MakeCanvas();
  // Anchors over the whole parent and a size delta of zero copy the parent's rectangle, so this
  // checks that the new screen size reaches the children too.
  RectTransform* full = Child(canvas, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {});
  World::Frame(1.0f / 60.0f);
  EXPECT_EQ(canvas->GetComponent<RectTransform>()->screenRect(), (Rect{0, 0, 720, 1600}));
  EXPECT_EQ(full->screenRect(), (Rect{0, 0, 720, 1600}));
  EXPECT_EQ(canvas->GetComponent<Canvas>()->pixelRect(), (Rect{0, 0, 720, 1600}));
}

TEST_F(RectTransformTest, ScenesPlaceRectanglesAndCopiesKeepThem) {
  const char* scene = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Panel", "components": [
         {"type": "RectTransform", "fields": {"anchoredPosition": [0, 0], "anchorMin": [0, 0], "anchorMax": [0.5, 1],
                                              "sizeDelta": [0, 0]}}],
       "children": [
         {"name": "Button", "position": [999, 999, 5], "components": [
            {"type": "RectTransform", "fields": {"anchoredPosition": [0, -100], "sizeDelta": [240, 80]}},
            {"type": "Image"}]}]}]}]})";
  ASSERT_TRUE(SceneManager::LoadSceneFromText(scene, "content/scenes/Rects.json"));
  World::Frame(1.0f / 60.0f);
  GameObject* button = GameObject::Find("Canvas/Panel/Button");
  ASSERT_NE(button, nullptr);
  // The panel fills the left half, so its centre is (320, 360). The button, 100 below that, has
  // its centre at (320, 260), less half of 240 x 80 gives (200, 220). The 999s in its position
  // lose against the anchored position; only z is taken from there.
  EXPECT_EQ(button->GetComponent<RectTransform>()->screenRect(), (Rect{200, 220, 240, 80}));
  EXPECT_EQ(button->transform()->localPosition().z, 5) << "depth stays as authored";

  GameObject* copy = Instantiate(GameObject::Find("Canvas/Panel"), GameObject::Find("Canvas")->transform());
  // The button is looked up from the copy, since the path "Canvas/Panel/Button" now fits two
  // objects. No frame runs in between, so the copy must have its layout at once.
  EXPECT_EQ(copy->transform()->Find("Button")->gameObject()->GetComponent<RectTransform>()->screenRect(),
            (Rect{200, 220, 240, 80}));
}

// A scene rectangle given no anchored position: along the axes its anchors stretch it fills its
// anchor box (the bar over the left 70 % of the screen, a tenth to three tenths up); along a
// point-anchored axis it stays where its Transform put it (the badge's x).
TEST_F(RectTransformTest, ScenesStretchRectanglesWithoutAnAnchoredPosition) {
  const char* scene = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Bar", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0.1], "anchorMax": [0.7, 0.3], "sizeDelta": [0, 0]}},
         {"type": "Image"}]},
      {"name": "Badge", "position": [-300, 0, 0], "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 1], "sizeDelta": [40, -20]}}]}]}]})";
  ASSERT_TRUE(SceneManager::LoadSceneFromText(scene, "content/scenes/Stretch.json"));
  World::Frame(1.0f / 60.0f);
  // Compares with a tolerance, as 0.1, 0.3 and 0.7 have no exact float value and the products come
  // out slightly off.
  const auto near = [](Rect r, Rect e) {
    EXPECT_NEAR(r.x, e.x, 1e-3f);
    EXPECT_NEAR(r.y, e.y, 1e-3f);
    EXPECT_NEAR(r.width, e.width, 1e-3f);
    EXPECT_NEAR(r.height, e.height, 1e-3f);
  };
  // The bar runs to 0.7 x 1280 = 896 and from 0.1 x 720 = 72 over 0.2 x 720 = 144. The badge has
  // its centre at 640 - 300 = 340 and so starts at 320; upwards it is stretched to 720 - 20 = 700,
  // which leaves 10 at either end.
  near(GameObject::Find("Canvas/Bar")->GetComponent<RectTransform>()->screenRect(), Rect{0, 72, 896, 144});
  near(GameObject::Find("Canvas/Badge")->GetComponent<RectTransform>()->screenRect(), Rect{320, 10, 40, 700});
}

}  // namespace
}  // namespace redoubt::testing
