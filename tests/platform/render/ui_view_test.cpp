// The UI pass: panels where the I/O layer puts them (its y counts up from the bottom), fills, text
// inside its rectangle, fades and drawing order.

#include <string>

#include "platform/engine/io/ui.h"
#include "platform/render/ui_in_pictures.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"
#include "render_fixture.h"

namespace redoubt::testing {
namespace {

// A 400 × 160 panel 40 px from the screen's upper-left corner (picture x 40 … 440, y 40 … 200): a
// title over its upper half (x 50 … 430, y 40 … 120) and a bar of 360 × 60 in its lower half
// (x 60 … 420, y 130 … 190), half filled from the left.
std::string PanelScene(const std::string& alignment = "MiddleCenter", const std::string& panelExtra = "",
                       const std::string& barFill = R"("fillMethod": "Horizontal", "fillAmount": 0.5)") {
  // The panel's anchor and pivot are both its upper-left corner and y counts up, so an
  // anchoredPosition of (40, -40) puts it 40 px right and 40 px down. Children with spread anchors
  // take their size from the parent plus sizeDelta: the title is 400 − 20 = 380 wide, the bar 400
  // − 40 = 360 by 80 − 20 = 60. panelExtra is spliced in straight after the Image component, so it
  // must be empty or begin with a comma; barFill is spliced in as bare fields, without braces.
  return R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
       {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [400, 160], "anchoredPosition": [40, -40]}},
       {"type": "Image", "fields": {"color": [0.1, 0.15, 0.3, 1]}})" +
         panelExtra + R"(],
     "children": [
       {"name": "Title", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [1, 1], "sizeDelta": [-20, 0], "anchoredPosition": [0, 0]}},
         {"type": "Text", "fields": {"text": "Wave 1 of 3", "fontSize": 28, "alignment": ")" +
         alignment + R"(", "color": [1, 1, 1, 1]}}]},
       {"name": "Bar", "components": [
         {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0.5], "sizeDelta": [-40, -20], "anchoredPosition": [0, 0]}},
         {"type": "Image", "fields": {"color": [0, 1, 0, 1], "type": "Filled", )" +
         barFill + R"(}}]}
     ]}
  ]}
]})";
}

// Pixels are packed as 0xAARRGGBB. 0.15 × 255 = 38.25 gives 0x26, and the halves in the other two
// channels may round either way because Near allows 2 per channel.
constexpr uint32_t kPanel = 0xFF1A264C;  // (0.1, 0.15, 0.3)
constexpr uint32_t kGreen = 0xFF00FF00;
constexpr uint32_t kWhite = 0xFFFFFFFF;

class UiView : public RenderTest {};

// The bar spans x 60 … 420, so half of it ends at 60 + 180 = 240; the probes at 238 and 242 hold
// that edge to within 2 px. The probes on the panel and the bar stay at y 160 or lower in the
// picture, clear of the title's ink, which ends at y 120.
TEST_F(UiView, PanelsAndFillsLieWhereTheirRectanglesAre) {
  LoadAndDraw(PanelScene());
  struct Case {
    const char* what;
    int x, y;
    uint32_t color;
  } cases[] = {
      {"panel, below the bar", 45, 195, kPanel},
      {"bar, filled half", 100, 160, kGreen},
      {"bar, empty half", 380, 160, kPanel},
      {"bar's fill edge, inside", 238, 160, kGreen},
      {"bar's fill edge, outside", 242, 160, kPanel},
      {"left of the panel", 30, 100, render::ViewColors::Background},
      {"below the panel (bottom-up y turned)", 100, 210, render::ViewColors::Background},
  };
  // No reset is needed between these cases, since they all read the one picture drawn above.
  for (const Case& c : cases) {
    const uint32_t p = renderer_.PixelAt(c.x, c.y);
    EXPECT_TRUE(Near(p, c.color)) << c.what << " at (" << c.x << ", " << c.y << "): " << Hex(p) << ", want " << Hex(c.color);
  }
}

// Only the alignment changes between cases, so the title's rectangle stays x 50 … 430, y 40 … 120,
// and its middle stays at (240, 80).
TEST_F(UiView, TextInkStaysInsideItsRectangleAsAligned) {
  struct Case {
    const char* alignment;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
  } cases[] = {{"UpperLeft", 0, 0}, {"MiddleCenter", 1, 1}, {"LowerRight", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    // Each case loads the same scene name again, so it starts from an empty world; a title left
    // from the case before would widen the ink box.
    World::Reset();
    LoadAndDraw(PanelScene(c.alignment));
    // The whole screen is searched, not just the title's rectangle, so ink that strays outside is
    // caught. A tolerance of 60 takes channels from 195 up, which keeps the brighter edge pixels
    // of the glyphs and leaves out the panel, the green bar and the background.
    const Box ink = InkBox(kWhite, 60, 0, 0, 1280, 720);
    // An empty box would make the position checks below meaningless, so this one stops the test.
    ASSERT_GT(ink.w(), 60) << "the title is drawn";
    EXPECT_GT(ink.h(), 12);
    // Inside the title's rectangle, and so inside the panel.
    EXPECT_GE(ink.x0, 50);
    EXPECT_LE(ink.x1, 430);
    EXPECT_GE(ink.y0, 40);
    EXPECT_LE(ink.y1, 120);
    const int cx = (ink.x0 + ink.x1) / 2, cy = (ink.y0 + ink.y1) / 2;
    // Columns are judged by the ink's edge: a left-aligned title starts within 6 px of 50, a
    // right-aligned one ends within 6 px of 430.
    if (c.column == 0) {
      EXPECT_LT(ink.x0, 56);
    }
    if (c.column == 1) {
      EXPECT_NEAR(cx, 240, 4);
    }
    if (c.column == 2) {
      EXPECT_GT(ink.x1, 424);
    }
    // Rows are judged by the ink's middle, because glyphs need not fill the height of their line.
    // The limits 66 and 94 lie 14 px either side of the rectangle's middle at 80.
    if (c.row == 0) {
      EXPECT_LT(cy, 66);
    }
    if (c.row == 1) {
      EXPECT_NEAR(cy, 80, 6);
    }
    if (c.row == 2) {
      EXPECT_GT(cy, 94);
    }
  }
}

// The bar's middle is (240, 160), so each probe sits in a quarter of its own. A half fill must
// cover exactly two of them, and fillOrigin 1 starts it from the opposite side: right instead of
// left, top instead of bottom.
TEST_F(UiView, FillsFollowTheirMethodAndOrigin) {
  // Probes in the bar (x 60 … 420, y 130 … 190): upper-left, upper-right, lower-left, lower-right.
  const int probes[4][2] = {{80, 140}, {400, 140}, {80, 180}, {400, 180}};
  // The flags in filled follow the order of the probes. Measured clockwise from straight down, the
  // lower-left probe lies at about 83° (160 across, 20 down) and the upper-left one at about 97°,
  // so a quarter turn of 90° ends between them.
  struct Case {
    const char* fill;
    bool filled[4];
  } cases[] = {
      {R"("fillMethod": "Horizontal", "fillOrigin": 1, "fillAmount": 0.5)", {false, true, false, true}},
      {R"("fillMethod": "Vertical", "fillAmount": 0.5)", {false, false, true, true}},
      {R"("fillMethod": "Vertical", "fillOrigin": 1, "fillAmount": 0.5)", {true, true, false, false}},
      // From the bottom, clockwise a quarter: the lower-left quarter.
      {R"("fillMethod": "Radial360", "fillAmount": 0.25)", {false, false, true, false}},
      {R"("fillMethod": "Radial360", "fillAmount": 0.25, "fillClockwise": false)", {false, false, false, true}},
      {R"("fillMethod": "Radial360", "fillAmount": 1)", {true, true, true, true}},
      {R"("fillMethod": "Horizontal", "fillAmount": 0)", {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    World::Reset();
    LoadAndDraw(PanelScene("MiddleCenter", "", c.fill));
    for (int i = 0; i < 4; ++i) {
      const uint32_t p = renderer_.PixelAt(probes[i][0], probes[i][1]);
      // The unfilled part of the bar draws nothing, so the panel's own colour is expected there
      // rather than a darker green.
      EXPECT_TRUE(Near(p, c.filled[i] ? kGreen : kPanel)) << "probe " << i << ": " << Hex(p);
    }
  }
}

// The CanvasGroup sits on the panel itself, so its alpha must fade the panel's own image as well
// as the title below it. At 0.5 the blend is (26 + 27) / 2 ≈ 26, (38 + 30) / 2 = 34 and (76 + 34)
// / 2 = 55, which is 0x1A2237.
TEST_F(UiView, GroupsFadeWhatIsBelowThem) {
  struct Case {
    float alpha;
    uint32_t panel;
  } cases[] = {
      {1, kPanel},
      {0, render::ViewColors::Background},
      // Half-way between the panel (26, 38, 76) and the background (27, 30, 34).
      {0.5f, 0xFF1A2237},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    World::Reset();
    // The extra component begins with the comma that parts it from the Image before it.
    // std::to_string writes 0.5 as 0.500000, which is still a valid JSON number.
    LoadAndDraw(PanelScene("MiddleCenter", R"(, {"type": "CanvasGroup", "fields": {"alpha": )" + std::to_string(c.alpha) + "}}"));
    EXPECT_TRUE(Near(renderer_.PixelAt(45, 195), c.panel, 3)) << Hex(renderer_.PixelAt(45, 195));
    const Box ink = InkBox(kWhite, 60, 0, 0, 1280, 720);
    // At half opacity white over the faded panel comes to about (141, 145, 155), below the 195
    // that the ink search accepts, so even the half-faded title counts as no ink.
    EXPECT_EQ(ink.w() > 0, c.alpha == 1) << "white text only at full opacity";
  }
}

TEST_F(UiView, InactiveObjectsAndDisabledGraphicsAreNotDrawn) {
  WriteContent("scenes/Fixture.json", PanelScene());
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Fixture"));
  GameObject::Find("Title")->SetActive(false);
  GameObject::Find("Bar")->GetComponent<Image>()->SetEnabled(false);
  Frames(1);
  renderer_.Draw();
  EXPECT_EQ(InkBox(kWhite, 60, 0, 0, 1280, 720).w(), 0);
  EXPECT_TRUE(Near(renderer_.PixelAt(100, 160), kPanel)) << Hex(renderer_.PixelAt(100, 160));

  // UI that follows the world through the game's camera is left out, with all under it.
  render::UiInPictures::LeaveOut(GameObject::Find("Panel"));
  renderer_.Draw();
  EXPECT_TRUE(Near(renderer_.PixelAt(100, 160), render::ViewColors::Background)) << Hex(renderer_.PixelAt(100, 160));
}

// The canvas with the higher order comes first in the document, so drawing in plain scene order
// would put blue over red and fail.
TEST_F(UiView, HigherSortingOrderDrawsOnTopWhateverTheSceneOrder) {
  WriteContent("scenes/Fixture.json", R"({"objects": [
    {"name": "Top", "components": [{"type": "Canvas", "fields": {"sortingOrder": 5}}], "children": [
      {"name": "Red", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 100], "anchoredPosition": [0, 0]}},
                                     {"type": "Image", "fields": {"color": [1, 0, 0, 1]}}]}]},
    {"name": "Bottom", "components": [{"type": "Canvas", "fields": {"sortingOrder": 1}}], "children": [
      {"name": "Blue", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [200, 200], "anchoredPosition": [0, 0]}},
                                      {"type": "Image", "fields": {"color": [0, 0, 1, 1]}}]}]}
  ]})");
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Fixture"));
  Frames(1);
  renderer_.Draw();
  EXPECT_TRUE(Near(renderer_.PixelAt(640, 360), 0xFFFF0000)) << Hex(renderer_.PixelAt(640, 360));
  // Both squares are centred on (640, 360). 80 px to the right is outside red's half-width of 50
  // and inside blue's of 100, which shows that blue is drawn and merely covered in the middle.
  EXPECT_TRUE(Near(renderer_.PixelAt(640 + 80, 360), 0xFF0000FF)) << Hex(renderer_.PixelAt(720, 360));
}


// One white text in a box of `w` × `h` pixels at the middle of the screen (picture x 640 ± w/2,
// y 360 ± h/2), on nothing.
std::string TextScene(const std::string& text, int fontSize, int w, int h) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Label", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) + R"(]}},
      {"type": "Text", "fields": {"text": ")" + text + R"(", "fontSize": )" + std::to_string(fontSize) +
         R"(, "alignment": "MiddleCenter", "color": [1, 1, 1, 1]}}]}]}]})";
}

// A text keeps to the box its rectangle gives it: at its size when it fits; shrunk when a word is
// too wide; broken inside a word, and clipped, when even half its size cannot hold it.
TEST_F(UiView, TextFitsItsBoxByShrinkingBreakingAndClipping) {
  struct Case {
    const char* what;
    const char* text;
    int fontSize, w, h;
    int leastInkHeight;  // how tall the ink stays at least: no needless shrinking
  } cases[] = {
      {"fits as it is", "Wave 1", 30, 300, 60, 18},
      {"a word too wide shrinks", "RELOADING", 30, 110, 60, 9},
      {"several lines of words", "one two three four five", 20, 120, 110, 40},
      {"a long word breaks inside itself", "Antidisestablishmentarianism", 24, 120, 100, 20},
      {"more than the box holds is clipped", "one two three four five six seven eight nine ten", 30, 100, 40, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World::Reset();
    LoadAndDraw(TextScene(c.text, c.fontSize, c.w, c.h));
    const int x0 = 640 - c.w / 2, y0 = 360 - c.h / 2;
    const Box inside = InkBox(kWhite, 120, x0, y0, x0 + c.w, y0 + c.h);
    const Box all = InkBox(kWhite, 120, 0, 0, 1280, 720);
    ASSERT_GT(inside.w(), 0) << "drawn";
    EXPECT_EQ(all.x0, inside.x0);
    EXPECT_EQ(all.x1, inside.x1);
    EXPECT_EQ(all.y0, inside.y0);
    EXPECT_EQ(all.y1, inside.y1) << "no ink outside the box";
    EXPECT_GE(inside.h(), c.leastInkHeight);
  }
}

// The world view's captions keep clear of the UI: past a panel in their corner they move down the
// picture's edge; under a full-screen panel (the win screen) they are not drawn at all.
TEST_F(UiView, CaptionsKeepClearOfTheUi) {
  render::PixelBox drawn;
  const int id = render::WorldDrawers::Add(
      [&drawn](render::WorldPainter& p) {
        const render::CaptionLine lines[] = {{"Desert_1 · wave 1 of 2", Color{1, 1, 1, 1}}};
        drawn = p.Caption(render::Corner::TopLeft, lines);
      },
      render::DrawOrder::Captions);
  LoadAndDraw(PanelScene());  // the panel covers x 40 … 440, y 40 … 200
  EXPECT_GT(drawn.width, 0);
  EXPECT_GE(drawn.y, 200) << "below the panel, at y " << drawn.y;
  EXPECT_LT(drawn.x, 40);

  World::Reset();
  LoadAndDraw(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Win", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image", "fields": {"color": [0, 0, 0, 0.9]}}]}]}]})");
  render::WorldDrawers::Remove(id);
  EXPECT_EQ(drawn.width, 0) << "under the win screen";
}

// A button is drawn as a game button: rounded corners, standing on a darker base; pressed, its face
// sinks onto the base.
TEST_F(UiView, ButtonsAreRoundedAndSinkWhenPressed) {
  WriteContent("assets.json", R"({"sprites": ["button"]})");
  LoadAndDraw(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Button", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 100]}},
      {"type": "Image", "id": "face", "fields": {"sprite": "button", "color": [0.4, 0.8, 0.4, 1]}},
      {"type": "Button", "fields": {"targetGraphic": {"ref": "face"}}}]}]}]})");
  // The rectangle is x 540 … 740, y 310 … 410.
  EXPECT_TRUE(Near(renderer_.PixelAt(541, 311), render::ViewColors::Background, 6)) << "a round corner";
  const uint32_t upTop = renderer_.PixelAt(640, 313);
  EXPECT_GT(Green(upTop), 150) << "the face reaches the top: " << Hex(upTop);
  const uint32_t base = renderer_.PixelAt(640, 407);
  EXPECT_LT(Green(base), Green(renderer_.PixelAt(640, 360))) << "a darker base below the face";

  PointerEventData press;
  GameObject::Find("Button")->GetComponent<Button>()->OnPointerDown(press);
  renderer_.Draw();
  EXPECT_FALSE(Near(renderer_.PixelAt(640, 313), upTop, 20)) << "pressed, the face has left the top";
}

}  // namespace
}  // namespace redoubt::testing
