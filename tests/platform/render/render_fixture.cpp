/*
 * Turns a scene document into a drawn picture and measures that picture for the tests. LoadAndDraw
 * writes, loads and draws the scene into the shared renderer_; PixelOf and InkBox then read its
 * camera and pixels, so they come after a draw. Colour matches, ink searches included, go through
 * Near.
 */
#include "render_fixture.h"

#include <cstdio>
#include <cmath>
#include <cstdlib>

namespace redoubt::testing {

// Tests edit this text by exact match: the enemy's "position": [3, 1, 7] and the closing "\n]}"
// must keep their spelling and spacing, or the replace throws.
const char* const kRenderScene = R"({"objects": [
  {"name": "Floor", "layer": 0, "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [40, 0.2, 30]}}]},
  {"name": "LowCover", "layer": 8, "position": [-4, 0.5, 2], "components": [{"type": "BoxCollider", "fields": {"size": [3, 1, 0.6]}}]},
  {"name": "TallCover", "layer": 8, "position": [5, 1, 3], "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 0.6]}}]},
  {"name": "Player", "tag": "Player", "layer": 10, "position": [0, 1, 0], "rotation": [0, 90, 0],
   "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}}]},
  {"name": "Enemy", "layer": 12, "position": [3, 1, 7], "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8}}]}
]})";

void RenderTest::SetUp() { EngineTest::SetUp(); }

void RenderTest::LoadAndDraw(const std::string& document, const std::string& name) {
  WriteContent("scenes/" + name + ".json", document);
  // A failed assertion leaves only this function, before the draw; the calling test runs on.
  ASSERT_TRUE(SceneManager::LoadSceneImmediate(name));
  Frames(1);
  renderer_.Draw();
}

void RenderTest::PixelOf(float x, float z, int& px, int& py) const {
  const Vector2 p = renderer_.camera().ToPixels(Vector3{x, 0, z});
  // Floor, not a bare cast: −0.5 must give −1, outside the picture, where truncation would give
  // pixel 0.
  px = static_cast<int>(std::floor(p.x));
  py = static_cast<int>(std::floor(p.y));
}

bool RenderTest::Near(uint32_t actual, uint32_t expected, int tolerance) {
  // Alpha is not compared.
  return std::abs(Red(actual) - Red(expected)) <= tolerance && std::abs(Green(actual) - Green(expected)) <= tolerance &&
         std::abs(Blue(actual) - Blue(expected)) <= tolerance;
}

std::string RenderTest::Hex(uint32_t p) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", p & 0xFFFFFF);
  return text;
}

RenderTest::Box RenderTest::InkBox(uint32_t color, int tolerance, int x0, int y0, int x1, int y1) const {
  return InkBoxIn(renderer_, color, tolerance, x0, y0, x1, y1);
}

RenderTest::Box RenderTest::InkBoxIn(const render::FrameRenderer& renderer, uint32_t color, int tolerance, int x0,
                                     int y0, int x1, int y1) {
  // Starts inside out, so the first match sets all four edges: a lone pixel at (5, 7) gives {5, 7,
  // 6, 8}, w 1.
  Box b{x1, y1, x0, y0};
  bool any = false;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Near(renderer.PixelAt(x, y), color, tolerance)) {
        any = true;
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
      }
  // With no match b is still inside out and its width would be negative.
  return any ? b : Box{};
}

}  // namespace redoubt::testing
