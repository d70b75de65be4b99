// Live grenades in the world view: the grenade as a small dark ball with a red rim, and the ground
// its blast will reach as a dashed red ring that grows stronger as the fuse runs down.

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/kit/grenade.h"
#include "platform/render/world_drawers.h"
#include "platform/render/world_painter.h"

namespace redoubt::kit {
namespace {

constexpr Color kBall{0.16f, 0.2f, 0.12f, 1.0f};
constexpr Color kRim{0.95f, 0.25f, 0.2f, 1.0f};
constexpr float kBallRadius = 0.18f;  // metres: larger than life, so the picture shows it

void DrawGrenades(render::WorldPainter& p) {
  for (const Grenade* g : Grenade::All()) {
    const Vector3 at = g->Position();
    const float radius = std::max(g->ExplosionRadius, 0.0f);
    if (!p.Sees(at, radius)) continue;
    const float fuse = g->Duration > 0.0f ? Mathf::Clamp01(1.0f - g->Timer / g->Duration) : 1.0f;
    // The blast reaches the ground round where it will lie; a lit fuse shows in the ring's strength.
    Vector3 ground = at;
    ground.y = 0.0f;
    Color ring = kRim;
    ring.a = 0.35f + 0.55f * fuse;
    for (int i = 0; i < 24; ++i) {
      const float a0 = i * (6.2831853f / 24.0f), a1 = a0 + 6.2831853f / 48.0f;
      p.Line(ground + Vector3{std::cos(a0) * radius, 0, std::sin(a0) * radius},
             ground + Vector3{std::cos(a1) * radius, 0, std::sin(a1) * radius}, ring, 2.0f);
    }
    p.Circle(at, kBallRadius, kBall, kRim, 2.5f);
    p.Label(at, "grenade", kRim, 10.0f, 14.0f);
  }
}

[[maybe_unused]] const int grenadeDrawer = render::WorldDrawers::Add(DrawGrenades, render::DrawOrder::Flight);

}  // namespace
}  // namespace redoubt::kit
