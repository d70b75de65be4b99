// Framing the fight: the followed object and the focus points fitted into the picture, the eased
// way from picture to picture, and what a picture of a far enemy shows.

#include <cmath>
#include <string>

#include "platform/render/view_focus.h"
#include "platform/render/view_framing.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"
#include "render_fixture.h"

namespace redoubt::testing {
namespace {

using render::FocusPoint;
using render::FramingSettings;
using render::ViewCamera;

// Where a ground point lands in a camera's picture.
Vector2 At(const ViewCamera& c, float x, float z) { return c.ToPixels(Vector3{x, 0, z}); }

// Inside the picture with `margin` pixels to spare on every side.
bool Inside(const ViewCamera& c, Vector2 p, float margin) {
  return p.x >= margin && p.x <= c.width - margin && p.y >= margin && p.y <= c.height - margin;
}

TEST(FrameFight, FitsTheFollowedObjectAndTheFightBetweenTheZooms) {
  const FramingSettings s;  // 24 … 8 px/m; 40 px at every edge, 60 more above and below
  struct Case {
    const char* what;
    std::vector<FocusPoint> focus;
    float ppm;      // expected zoom (0: anything between the two)
    bool allShown;  // every focus point inside the picture's room
  } cases[] = {
      {"nobody to fight: the player alone at the closest zoom", {}, 24, true},
      {"a near enemy fits at the closest zoom", {{{3, 0, 7}, 1}}, 24, true},
      // z −1.5 … 26 is 27.5 m for a room of 520 px: 18.9 px/m.
      {"a far enemy ahead zooms out", {{{4, 0, 25}, 1}}, 520.0f / 27.5f, true},
      {"far enemies on both sides", {{{-30, 0, 10}, 1}, {{30, 0, 12}, 1}}, 0, true},
      // 112 m from one to the other would need 4.6 px/m; the floor is 8.
      {"more than the farthest zoom holds", {{{0, 0, 55}, 1}, {{0, 0, -55}, 1}}, 8, false},
      {"beyond the reach of the fight: left out", {{{0, 0, 200}, 1}}, 24, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ViewCamera cam = render::FrameFight(s, 1280, 720, Vector3{0, 1, 0}, c.focus);
    if (c.ppm > 0) {
      EXPECT_NEAR(cam.pixelsPerMetre, c.ppm, 0.01f);
    }
    EXPECT_GE(cam.pixelsPerMetre, 8.0f);
    EXPECT_LE(cam.pixelsPerMetre, 24.0f);
    // The player is always in the room, with its own 1.5 m around it.
    const Vector2 player = At(cam, 0, 0);
    EXPECT_TRUE(Inside(cam, player, 40 + 1.5f * cam.pixelsPerMetre - 0.5f)) << player.x << ", " << player.y;
    for (const FocusPoint& f : c.focus)
      EXPECT_EQ(Inside(cam, At(cam, f.position.x, f.position.z), 40), c.allShown) << f.position.x << ", " << f.position.z;
  }
}

TEST(FrameFight, WhenTheFightDoesNotFitThePlayerStaysInViewAndThePictureLeansToTheFight) {
  FramingSettings s;
  s.reach = 200;
  const ViewCamera cam = render::FrameFight(s, 1280, 720, Vector3{0, 0, 0}, std::vector<FocusPoint>{{{0, 0, 100}, 1}});
  EXPECT_FLOAT_EQ(cam.pixelsPerMetre, 8);
  // The player sits at the lower edge of the room (720 − 100 px, less its own room), the picture
  // looks ahead toward the enemy.
  EXPECT_NEAR(At(cam, 0, 0).y, 720 - 100 - 1.5f * 8, 0.5f);
  EXPECT_GT(cam.centre.y, 20.0f);
}

TEST(FrameFight, WithoutAFollowedObjectItFramesTheFightElseLooksAtTheFallback) {
  const FramingSettings s;
  const ViewCamera fight = render::FrameFight(s, 1280, 720, std::nullopt, std::vector<FocusPoint>{{{10, 0, 0}, 1}, {{20, 0, 4}, 1}});
  EXPECT_NEAR(fight.centre.x, 15, 1e-4f);
  EXPECT_NEAR(fight.centre.y, 2, 1e-4f);
  const ViewCamera none = render::FrameFight(s, 1280, 720, std::nullopt, {}, Vector2{5, -3});
  EXPECT_EQ(none.centre, (Vector2{5, -3}));
  EXPECT_FLOAT_EQ(none.pixelsPerMetre, 24);
}

TEST(FrameFight, OddSettingsStillGiveAUsableCamera) {
  struct Case {
    const char* what;
    float closest, farthest;
    int width, height;
  } cases[] = {
      {"no closest zoom", 0, 8, 1280, 720},
      {"farthest above closest counts as closest", 12, 30, 1280, 720},
      {"NaN zooms", NAN, NAN, 1280, 720},
      {"a tiny picture", 24, 8, 40, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramingSettings s;
    s.closest = c.closest;
    s.farthest = c.farthest;
    const ViewCamera cam = render::FrameFight(s, c.width, c.height, Vector3{1, 0, 2}, std::vector<FocusPoint>{{{3, 0, 9}, 1}});
    EXPECT_TRUE(std::isfinite(cam.pixelsPerMetre) && cam.pixelsPerMetre > 0) << cam.pixelsPerMetre;
    EXPECT_TRUE(std::isfinite(cam.centre.x) && std::isfinite(cam.centre.y));
  }
}

// Eased framing: the first picture jumps; later ones close most of the way within a few tenths of
// a second, and never in one picture; a new followed object or a jump in time starts afresh.
TEST(ViewFraming, EasesTowardTheFramingAndJumpsWhenItShould) {
  const FramingSettings s;  // settles with a time constant of 0.25 s
  render::ViewFraming framing(s);
  ViewCamera cam;
  const std::vector<FocusPoint> none;
  const std::vector<FocusPoint> far = {{{0, 0, 40}, 1}};
  framing.Place(cam, Vector3{0, 0, 0}, 1, none, {}, 10.0);
  EXPECT_FLOAT_EQ(cam.pixelsPerMetre, 24);
  EXPECT_EQ(cam.centre, (Vector2{0, 0}));

  // An enemy comes out far ahead: pictures every 0.1 s zoom out by steps.
  const ViewCamera target = render::FrameFight(s, cam.width, cam.height, Vector3{0, 0, 0}, far);
  float previous = cam.pixelsPerMetre;
  double t = 10.0;
  for (int i = 1; i <= 3; ++i) {
    framing.Place(cam, Vector3{0, 0, 0}, 1, far, {}, t += 0.1);
    EXPECT_LT(cam.pixelsPerMetre, previous) << "picture " << i;
    EXPECT_GT(cam.pixelsPerMetre, target.pixelsPerMetre) << "picture " << i;
    EXPECT_TRUE(Inside(cam, At(cam, 0, 0), 40)) << "the player stays in view while it eases";
    previous = cam.pixelsPerMetre;
  }
  // 0.3 s in: more than two thirds of the way (in proportion); after a second, all but a trace.
  const float done = std::log(24 / cam.pixelsPerMetre) / std::log(24 / target.pixelsPerMetre);
  EXPECT_GT(done, 0.66f);
  for (int i = 0; i < 7; ++i) framing.Place(cam, Vector3{0, 0, 0}, 1, far, {}, t += 0.1);
  EXPECT_NEAR(cam.pixelsPerMetre, target.pixelsPerMetre, 0.05f * target.pixelsPerMetre);

}

TEST(ViewFraming, JumpsOnANewFollowedObjectOrAJumpInTime) {
  const std::vector<FocusPoint> none;
  const std::vector<FocusPoint> far = {{{0, 0, 40}, 1}};
  struct Case {
    const char* what;
    uint64_t followId;
    double seconds;
    bool jumps;
  } cases[] = {
      {"the next picture eases", 5, 10.1, false},
      {"another followed object", 6, 10.1, true},
      {"time went back (a world reset)", 5, 4.0, true},
      {"pictures seconds apart", 5, 13.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    render::ViewFraming framing;
    ViewCamera cam;
    framing.Place(cam, Vector3{0, 0, 0}, 5, far, {}, 10.0);  // the first picture: framed far
    ASSERT_LT(cam.pixelsPerMetre, 13.0f);
    framing.Place(cam, Vector3{0, 0, 0}, c.followId, none, {}, c.seconds);
    EXPECT_EQ(cam.pixelsPerMetre == 24.0f, c.jumps) << cam.pixelsPerMetre;
  }
}

TEST(ViewFraming, TheSameRunPlacesEveryPictureTheSameWay) {
  auto run = [] {
    render::ViewFraming framing;
    ViewCamera cam;
    std::vector<float> seen;
    for (int i = 0; i < 30; ++i) {
      const std::vector<FocusPoint> focus = {{{std::sin(i * 0.3f) * 20, 0, 15.0f + i}, 1}};
      framing.Place(cam, Vector3{i * 0.2f, 0, 0}, 7, focus, {}, i / 10.0);
      seen.insert(seen.end(), {cam.centre.x, cam.centre.y, cam.pixelsPerMetre});
    }
    return seen;
  };
  EXPECT_EQ(run(), run());
}

TEST(FocusList, KeepsOnlyFinitePointsAndClampsRadii) {
  render::FocusList list;
  list.Add({1, 2, 3}, 2);
  list.Add({NAN, 0, 0});
  list.Add({0, INFINITY, 0});
  list.Add({4, 0, 4}, -1);
  list.Add({5, 0, 5}, NAN);
  ASSERT_EQ(list.points().size(), 2u);
  EXPECT_EQ(list.points()[1].radius, 0.0f);
}

// A picture of the fixture scene with its enemy moved far ahead: the view zooms out until both the
// player and the enemy show, each in its own colour where it stands.
class FramedPicture : public RenderTest {
 protected:
  void LoadWithEnemyAt(float x, float z) {
    std::string doc = kRenderScene;
    const std::string from = R"("position": [3, 1, 7])";
    doc.replace(doc.find(from), from.size(), "\"position\": [" + std::to_string(x) + ", 1, " + std::to_string(z) + "]");
    LoadAndDraw(doc);
  }
  bool Shows(float x, float z, uint32_t color) const {
    int px, py;
    PixelOf(x, z, px, py);
    return px >= 0 && py >= 0 && px < 1280 && py < 720 && Near(renderer_.PixelAt(px, py), color, 3);
  }
};

TEST_F(FramedPicture, AFarEnemyAndThePlayerAreBothInThePicture) {
  LoadWithEnemyAt(6, 24);
  EXPECT_LT(renderer_.camera().pixelsPerMetre, 24.0f);
  EXPECT_GE(renderer_.camera().pixelsPerMetre, 8.0f);
  EXPECT_TRUE(Shows(0, 0, render::ViewColors::Friend)) << "the player";
  EXPECT_TRUE(Shows(6, 24, render::ViewColors::Foe)) << "the far enemy";
  int px, py;
  PixelOf(6, 24, px, py);
  EXPECT_GE(py, 40 + 60) << "clear of the caption's band at the top";
}

// The HUD's controls take the lower part of the picture: the fight is framed above them, with the
// enemy at the arena's upper edge still in the picture. A full-screen panel takes no room: nothing
// is framed under it.
TEST_F(FramedPicture, TheFightIsFramedClearOfTheControls) {
  std::string doc = kRenderScene;
  doc.replace(doc.rfind("\n]}"), 3, R"(,
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Controls", "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 220], "anchoredPosition": [0, 0]}},
      {"type": "Image", "fields": {"color": [0.3, 0.8, 0.3, 1]}}]}]}
]})");
  const std::string from = R"("position": [3, 1, 7])";
  doc.replace(doc.find(from), from.size(), R"("position": [6, 1, 14.5])");  // the floor's upper edge is z 15
  LoadAndDraw(doc);
  int px, py;
  PixelOf(6, 14.5f, px, py);
  EXPECT_GE(py, 40) << "the enemy at the upper edge";
  EXPECT_TRUE(Shows(6, 14.5f, render::ViewColors::Foe));
  PixelOf(0, 0, px, py);
  EXPECT_LE(py, 720 - 220 - 30) << "the player above the controls";
}

TEST_F(FramedPicture, ASourceOfTheGameDecidesWhatTheFightIs) {
  // A game that knows the enemy is dead reports no focus: the view stays on the player.
  LoadWithEnemyAt(6, 24);
  const int id = render::ViewFocus::Add([](render::FocusList&) {});
  renderer_.ResetFraming();
  renderer_.Draw();
  render::ViewFocus::Remove(id);
  EXPECT_FLOAT_EQ(renderer_.camera().pixelsPerMetre, 24.0f);
  EXPECT_EQ(renderer_.camera().centre, (Vector2{0, 0}));
}

// Text that is not UTF-8 (from a scene or a drawer) is drawn with its broken bytes replaced: the
// picture stays whole and nothing is reported.
TEST_F(FramedPicture, BrokenTextIsDrawnAndSpoilsNothing) {
  LoadWithEnemyAt(3, 7);
  const int id = render::WorldDrawers::Add(
      [](render::WorldPainter& p) {
        p.Label({-8, 0, 0}, "\xff\xfe bad", Color{1, 1, 0, 1}, 14);
        const render::CaptionLine lines[] = {{"cut \xe2\x82", Color{1, 1, 1, 1}}};
        p.Caption(render::Corner::BottomLeft, lines);
      },
      render::DrawOrder::Ground);
  render::RenderSettings debug;
  debug.debugOverlay = true;
  render::FrameRenderer renderer(debug);
  LogCapture log;
  renderer.Draw();
  render::WorldDrawers::Remove(id);
  const Vector2 player = renderer.camera().ToPixels({0, 0, 0}), label = renderer.camera().ToPixels({-8, 0, 0});
  EXPECT_TRUE(Near(renderer.PixelAt(static_cast<int>(player.x), static_cast<int>(player.y)), render::ViewColors::Friend))
      << "drawn after the broken text";
  EXPECT_GT(InkBoxIn(renderer, 0xFFFFFF00, 40, static_cast<int>(label.x) - 40, static_cast<int>(label.y) - 15,
                     static_cast<int>(label.x) + 40, static_cast<int>(label.y) + 15)
                .w(),
            15)
      << "the label itself";
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("could not be drawn"), std::string::npos) << line.text;
}

TEST_F(FramedPicture, ACaptionSitsInItsCornerOfThePicture) {
  LoadWithEnemyAt(3, 7);
  const render::CaptionLine lines[] = {{"Fixture", Color{1, 0, 1, 1}}, {"", Color{1, 1, 1, 1}}, {"wave 1 of 2", Color{0, 1, 1, 1}, 0.5f, Color{0, 1, 0, 1}}};
  struct Case {
    render::Corner corner;
    int x0, y0, x1, y1;  // the quarter of the picture it belongs in
  } cases[] = {
      {render::Corner::TopLeft, 0, 0, 640, 360},
      {render::Corner::TopRight, 640, 0, 1280, 360},
      {render::Corner::BottomLeft, 0, 360, 640, 720},
      {render::Corner::BottomRight, 640, 360, 1280, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.corner));
    render::PixelBox box;
    const int id = render::WorldDrawers::Add([&](render::WorldPainter& p) { box = p.Caption(c.corner, lines); },
                                             render::DrawOrder::Captions);
    renderer_.Draw();
    render::WorldDrawers::Remove(id);
    // Two lines shown (the empty one skipped), 12 px from the corner's edges.
    EXPECT_GT(box.width, 60);
    EXPECT_GT(box.height, 30);
    EXPECT_LT(box.height, 70);
    const Box first = InkBox(0xFFFF00FF, 60, 0, 0, 1280, 720);
    const Box second = InkBox(0xFF00FFFF, 60, 0, 0, 1280, 720);
    const Box bar = InkBox(0xFF00FF00, 30, 0, 0, 1280, 720);
    for (const Box& ink : {first, second, bar}) {
      ASSERT_GT(ink.w(), 0);
      EXPECT_GE(ink.x0, c.x0);
      EXPECT_LE(ink.x1, c.x1);
      EXPECT_GE(ink.y0, c.y0);
      EXPECT_LE(ink.y1, c.y1);
      EXPECT_GE(ink.x0, box.x);
      EXPECT_LE(ink.x1, box.x + box.width);
    }
    EXPECT_LT(first.y1, second.y0 + 2) << "lines go down in order";
    EXPECT_GT(bar.x0, second.x1) << "the bar follows its line's text";
    EXPECT_NEAR(bar.w(), 45, 2) << "half of a 90 px bar";
  }
}

}  // namespace
}  // namespace redoubt::testing
