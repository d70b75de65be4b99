#pragma once
// A clean engine with a small fixed scene, a renderer of the default screen (1280 × 720, 24 px/m at
// the closest, framing the object tagged "Player" and the foes), and pixel helpers.
//
// The scene, seen from above (x right, z up the picture; each metre 24 pixels):
//   a 40 × 30 m floor; a low cover (1 m high) at (−4, 2); a tall cover (2 m) at (5, 3);
//   the player (Character layer) at the origin facing +x; an enemy (Enemy layer) at (3, 7).

#include <cstdint>
#include <string>

#include "platform/engine/engine_fixture.h"
#include "platform/render/frame_renderer.h"

namespace redoubt::testing {

/// The fixed scene's document.
extern const char* const kRenderScene;

class RenderTest : public EngineTest {
 protected:
  void SetUp() override;
  /// Loads a scene document under `name` and draws one picture.
  void LoadAndDraw(const std::string& document, const std::string& name = "Fixture");
  /// The pixel of a world point (x, z) in the renderer's last picture.
  void PixelOf(float x, float z, int& px, int& py) const;
  /// The pixel's channels.
  static int Red(uint32_t p) { return (p >> 16) & 0xFF; }
  static int Green(uint32_t p) { return (p >> 8) & 0xFF; }
  static int Blue(uint32_t p) { return p & 0xFF; }
  /// True when each channel is within `tolerance` of the expected colour's.
  static bool Near(uint32_t actual, uint32_t expected, int tolerance = 2);
  static std::string Hex(uint32_t p);

  /// The box, in picture pixels, of every pixel whose colour is near `color` inside the region
  /// [x0, x1) × [y0, y1); empty (w = 0) when none.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int w() const { return x1 - x0; }
    int h() const { return y1 - y0; }
  };
  Box InkBox(uint32_t color, int tolerance, int x0, int y0, int x1, int y1) const;
  /// The same in another renderer's last picture.
  static Box InkBoxIn(const render::FrameRenderer& renderer, uint32_t color, int tolerance, int x0, int y0, int x1,
                      int y1);

  render::FrameRenderer renderer_;
};

}  // namespace redoubt::testing
