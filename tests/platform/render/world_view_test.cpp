// The world view: what stands where, in which colour, which layer is on top, and who it follows.

#include <algorithm>

#include "platform/engine/physics/physics_components.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"
#include "render_fixture.h"

namespace redoubt::testing {
namespace {

using render::ViewColors::Background;
using render::ViewColors::Floor;
using render::ViewColors::Foe;
using render::ViewColors::Friend;
using render::ViewColors::LowCover;
using render::ViewColors::TallCover;

class WorldView : public RenderTest {};

TEST_F(WorldView, EachThingShowsInItsColourAtItsPlace) {
  LoadAndDraw(kRenderScene);
  struct Case {
    const char* what;
    float x, z;
    uint32_t color;
  } cases[] = {
      {"low cover", -4, 2, LowCover},    {"low cover's end", -5.3f, 2, LowCover},
      {"tall cover", 5, 3, TallCover},   {"floor", 10, -8, Floor},
      {"outside the floor", -24, 0, Background},
      {"the player", 0, 0, Friend},
      {"the enemy", 3, 7, Foe},
  };
  for (const Case& c : cases) {
    int px, py;
    PixelOf(c.x, c.z, px, py);
    const uint32_t p = renderer_.PixelAt(px, py);
    EXPECT_TRUE(Near(p, c.color)) << c.what << " at (" << px << ", " << py << "): " << Hex(p) << ", want " << Hex(c.color);
  }
}

TEST_F(WorldView, CoversUpToOnePointTwoMetresAreLow) {
  struct Case {
    float height;
    uint32_t color;
  } cases[] = {{0.5f, LowCover}, {1.2f, LowCover}, {1.25f, TallCover}, {3.0f, TallCover}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    World::Reset();
    GameObject* cover = GameObject::Create("Cover");
    cover->SetLayer(render::ViewLayers::Cover);
    cover->AddComponent<BoxCollider>()->size = {2, c.height, 1};
    Frames(1);
    renderer_.Draw();
    EXPECT_TRUE(Near(renderer_.PixelAt(640, 360), c.color)) << Hex(renderer_.PixelAt(640, 360));
  }
}

// Geometry boxes are floors when thin (a raised platform too) or when their top is underfoot (a thick
// slab under the ground); anything else of the layer is a wall.
TEST_F(WorldView, GeometryBoxesAreFloorsWhenThinOrUnderfoot) {
  using render::ViewColors::Wall;
  struct Case {
    float thickness, top;
    uint32_t color;
  } cases[] = {{0.2f, 0.0f, Floor}, {1.0f, 0.0f, Floor}, {2.0f, 0.05f, Floor}, {0.4f, 2.0f, Floor},
               {1.0f, 1.0f, Wall}, {0.6f, 0.6f, Wall}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.thickness) + " thick, top at " + std::to_string(c.top));
    World::Reset();
    GameObject* box = GameObject::Create("Box");
    box->SetLayer(render::ViewLayers::Geometry);
    box->transform()->SetPosition({0, c.top - c.thickness * 0.5f, 0});
    box->AddComponent<BoxCollider>()->size = {4, c.thickness, 4};
    Frames(1);
    renderer_.Draw();
    EXPECT_TRUE(Near(renderer_.PixelAt(640, 360), c.color)) << Hex(renderer_.PixelAt(640, 360));
  }
}

TEST_F(WorldView, AFacingNoseShowsWhereTheCharacterLooks) {
  LoadAndDraw(kRenderScene);
  // The player faces +x (right): the nose is white-ish just right of the disc, not left of it, where
  // only the player's glow is (and the floor past it).
  const int r = static_cast<int>(0.4f * 24), glow = static_cast<int>((0.4f + 0.55f) * 24);
  int x, y;
  PixelOf(0, 0, x, y);
  EXPECT_GT(Red(renderer_.PixelAt(x + r + 5, y)), 200) << Hex(renderer_.PixelAt(x + r + 5, y));
  EXPECT_LT(Red(renderer_.PixelAt(x - r - 5, y)), 120) << Hex(renderer_.PixelAt(x - r - 5, y));
  EXPECT_TRUE(Near(renderer_.PixelAt(x - glow - 3, y), Floor)) << Hex(renderer_.PixelAt(x - glow - 3, y));
}

// A character's body parts (a head's sphere under its capsule) belong to the character its capsule
// shows: no second disc; a sphere of the layer standing alone is a character of its own.
TEST_F(WorldView, BodyPartsAreNotDrawnAsCharacters) {
  LoadAndDraw(kRenderScene);
  GameObject* head = GameObject::Create("Head", GameObject::Find("Enemy")->transform());
  head->SetLayer(render::ViewLayers::Enemy);
  head->transform()->SetLocalPosition({0, 0.8f, -1.5f});  // well behind the enemy, to be seen apart
  head->AddComponent<SphereCollider>()->radius = 0.3f;
  GameObject* alone = GameObject::Create("Alone");
  alone->SetLayer(render::ViewLayers::Enemy);
  alone->transform()->SetPosition({-8, 1, -6});
  alone->AddComponent<SphereCollider>()->radius = 0.4f;
  Frames(1);
  renderer_.Draw();
  int px, py;
  PixelOf(3, 5.5f, px, py);
  EXPECT_FALSE(Near(renderer_.PixelAt(px, py), Foe, 20)) << "the head: " << Hex(renderer_.PixelAt(px, py));
  PixelOf(-8, -6, px, py);
  EXPECT_TRUE(Near(renderer_.PixelAt(px, py), Foe)) << "a lone one: " << Hex(renderer_.PixelAt(px, py));
}

// A character on the player's own layer is a friend unless the installed hostility query says it
// fights the player's side (the graph-AI soldiers stand on that layer).
TEST_F(WorldView, ACharacterOnThePlayersLayerIsAFoeWhenItFightsThePlayer) {
  const render::HostilityQuery installed = render::GetHostilityQuery();
  LoadAndDraw(kRenderScene);
  GameObject* soldier = GameObject::Create("Soldier");
  soldier->SetLayer(render::ViewLayers::Character);
  soldier->transform()->SetPosition({-8, 1, -6});
  soldier->AddComponent<CapsuleCollider>()->radius = 0.4f;
  int px, py;
  PixelOf(-8, -6, px, py);
  struct Case {
    const char* what;
    render::HostilityQuery query;
    uint32_t color;
  } cases[] = {
      {"no query", nullptr, Friend},
      {"a query naming the soldier", [](const GameObject& g) { return g.name() == "Soldier"; }, Foe},
      {"a query naming nobody", [](const GameObject&) { return false; }, Friend},
  };
  for (const Case& c : cases) {
    render::SetHostilityQuery(c.query);
    Frames(1);
    renderer_.Draw();
    EXPECT_TRUE(Near(renderer_.PixelAt(px, py), c.color)) << c.what << ": " << Hex(renderer_.PixelAt(px, py));
  }
  render::SetHostilityQuery(installed);
}

// The view frames the followed object with the foes (the enemy at (3, 7)), each with its room
// (1.5 m around the followed one, 1 m around a foe): both fit at the closest zoom, so the middle of
// their box is the middle of the picture. Without anything to frame, the middle of the colliders.
TEST_F(WorldView, FramesTheFollowedObjectWithTheFoes) {
  struct Case {
    std::string follow;
    bool withPlayer, withEnemy, frameFight;
    Vector2 centre;
  } cases[] = {
      {"Enemy", true, true, true, {3, 7}},
      {"", true, true, true, {1.25f, 3.25f}},       // x −1.5 … 4, z −1.5 … 8
      {"Nobody", true, true, true, {1.25f, 3.25f}},
      {"", true, true, false, {0, 0}},              // pictures of a fixed place: centred on the player
      {"", false, true, true, {3, 7}},              // no one followed: the fight alone
      // Neither: the middle of the colliders' centres (floor at 0, low cover at (−4, 2), tall cover
      // at (5, 3)).
      {"", false, false, true, {0.5f, 1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.follow + (c.withPlayer ? " with player" : " without") + (c.withEnemy ? ", enemy" : "") +
                 (c.frameFight ? "" : ", fixed"));
    World::Reset();
    WriteContent("scenes/Fixture.json", kRenderScene);
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Fixture"));
    if (!c.withPlayer) Object::DestroyImmediate(GameObject::Find("Player"));
    if (!c.withEnemy) Object::DestroyImmediate(GameObject::Find("Enemy"));
    Frames(1);
    render::RenderSettings settings;
    settings.follow = c.follow;
    settings.frameFight = c.frameFight;
    render::FrameRenderer renderer(settings);
    renderer.Draw();
    EXPECT_NEAR(renderer.camera().centre.x, c.centre.x, 1e-4f);
    EXPECT_NEAR(renderer.camera().centre.y, c.centre.y, 1e-4f);
    EXPECT_FLOAT_EQ(renderer.camera().pixelsPerMetre, 24.0f);
  }
}

TEST_F(WorldView, InactiveObjectsAndDisabledCollidersAreNotDrawn) {
  WriteContent("scenes/Fixture.json", kRenderScene);
  ASSERT_TRUE(SceneManager::LoadSceneImmediate("Fixture"));
  GameObject::Find("LowCover")->SetActive(false);
  GameObject::Find("TallCover")->GetComponent<BoxCollider>()->SetEnabled(false);
  Frames(1);
  renderer_.Draw();
  int px, py;
  PixelOf(-4, 2, px, py);
  EXPECT_TRUE(Near(renderer_.PixelAt(px, py), Floor)) << Hex(renderer_.PixelAt(px, py));
  PixelOf(5, 3, px, py);
  EXPECT_TRUE(Near(renderer_.PixelAt(px, py), Floor)) << Hex(renderer_.PixelAt(px, py));
}

// Drawers go between the engine's layers by their order: one on the ground is hidden by the cover
// above it, one among the effects covers the cover; within one order the later drawer is on top.
TEST_F(WorldView, DrawersPaintBetweenTheLayersByOrder) {
  const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
  const Vector3 tall{5, 1, 3}, open{-10, 0, -5};
  const int ids[] = {
      render::WorldDrawers::Add([&](render::WorldPainter& p) { p.Circle(tall, 0.2f, red); }, render::DrawOrder::Ground),
      render::WorldDrawers::Add([&](render::WorldPainter& p) { p.Circle(open, 0.5f, red); }, render::DrawOrder::Effects),
      render::WorldDrawers::Add([&](render::WorldPainter& p) { p.Circle(open, 0.3f, green); }, render::DrawOrder::Effects),
      render::WorldDrawers::Add([&](render::WorldPainter& p) { p.Circle(open + Vector3{2, 0, 0}, 0.3f, blue); },
                                render::DrawOrder::Markers),
  };
  LoadAndDraw(kRenderScene);
  int px, py;
  PixelOf(tall.x, tall.z, px, py);
  EXPECT_TRUE(Near(renderer_.PixelAt(px, py), TallCover)) << "a ground drawer stays under covers";
  PixelOf(open.x, open.z, px, py);
  EXPECT_TRUE(Near(renderer_.PixelAt(px, py), 0xFF00FF00)) << "the later drawer of one order is on top";
  PixelOf(open.x + 2, open.z, px, py);
  EXPECT_TRUE(Near(renderer_.PixelAt(px, py), 0xFF0000FF));
  for (int id : ids) render::WorldDrawers::Remove(id);
  renderer_.Draw();
  PixelOf(open.x, open.z, px, py);
  EXPECT_TRUE(Near(renderer_.PixelAt(px, py), Floor)) << "removed drawers draw nothing";
}

TEST_F(WorldView, PainterPrimitivesLandWhereTheirWorldPointsAre) {
  const Vector3 route[] = {{-10, 0, -6}, {-6, 0, -6}, {-6, 0, -10}};
  const int id = render::WorldDrawers::Add(
      [&](render::WorldPainter& p) {
        p.Polyline(route, Color{1, 0, 1, 1}, 3);
        p.HealthBar({8, 0, -8}, 0.5f, Color{0, 1, 0, 1}, 30, 0);
        p.Label({-12, 0, 8}, "spot", Color{1, 1, 0, 1}, 14);
      },
      render::DrawOrder::Effects);
  LoadAndDraw(kRenderScene);
  render::WorldDrawers::Remove(id);
  int px, py;
  PixelOf(-8, -6, px, py);
  EXPECT_TRUE(Near(renderer_.PixelAt(px, py), 0xFFFF00FF)) << "route's first leg";
  PixelOf(-6, -8, px, py);
  EXPECT_TRUE(Near(renderer_.PixelAt(px, py), 0xFFFF00FF)) << "route's second leg";
  // The health bar is 30 px wide around its point: half filled green, then dark.
  PixelOf(8, -8, px, py);
  EXPECT_TRUE(Near(renderer_.PixelAt(px - 8, py), 0xFF00FF00)) << Hex(renderer_.PixelAt(px - 8, py));
  EXPECT_LT(Green(renderer_.PixelAt(px + 8, py)), 40) << Hex(renderer_.PixelAt(px + 8, py));
  // A label is a developer's note: none in the plain picture; with the debug overlay its ink sits
  // around its point.
  PixelOf(-12, 8, px, py);
  EXPECT_EQ(InkBox(0xFFFFFF00, 40, px - 40, py - 20, px + 40, py + 20).w(), 0) << "no label without the overlay";
  const int again = render::WorldDrawers::Add(
      [&](render::WorldPainter& p) { p.Label({-12, 0, 8}, "spot", Color{1, 1, 0, 1}, 14); }, render::DrawOrder::Effects);
  render::RenderSettings debug;
  debug.debugOverlay = true;
  render::FrameRenderer overlay(debug);
  overlay.Draw();
  render::WorldDrawers::Remove(again);
  const Box ink = InkBoxIn(overlay, 0xFFFFFF00, 40, px - 40, py - 20, px + 40, py + 20);
  EXPECT_GT(ink.w(), 15);
  EXPECT_NEAR((ink.x0 + ink.x1) / 2, px, 3);
  EXPECT_NEAR((ink.y0 + ink.y1) / 2, py, 3);
}

}  // namespace
}  // namespace redoubt::testing
