#include "platform/render/view_framing.h"

#include <algorithm>
#include <cmath>

namespace redoubt::render {
namespace {

// The picture's room for the fight: its edges minus margins and insets, kept to at least half of
// each side so that a small picture still frames something.
void RoomOf(const FramingSettings& s, int width, int height, float& sideFree, float& topFree, float& bottomFree) {
  sideFree = std::clamp(s.marginPixels, 0.0f, width * 0.25f);
  topFree = std::max(0.0f, s.marginPixels + s.topPixels);
  bottomFree = std::max(0.0f, s.marginPixels + s.bottomPixels);
  const float vertical = topFree + bottomFree;
  if (vertical > height * 0.5f) {
    topFree *= height * 0.5f / vertical;
    bottomFree *= height * 0.5f / vertical;
  }
}

float Closest(const FramingSettings& s) { return s.closest > 0 && std::isfinite(s.closest) ? s.closest : 24.0f; }

float Farthest(const FramingSettings& s) {
  const float closest = Closest(s);
  return s.farthest > 0 && std::isfinite(s.farthest) ? std::min(s.farthest, closest) : closest;
}

// Moves `camera.centre` the least that puts the followed point (with its room) inside the
// picture's room at the camera's zoom.
void KeepInView(const FramingSettings& s, ViewCamera& camera, Vector3 follow) {
  float side, top, bottom;
  RoomOf(s, camera.width, camera.height, side, top, bottom);
  const float k = camera.pixelsPerMetre;
  const float r = std::max(0.0f, s.followRadius) * k;
  const float halfW = camera.width * 0.5f, halfH = camera.height * 0.5f;
  // Pixel x of the point is halfW + (f.x − c.x)·k, to lie in [side + r, width − side − r].
  float loX = follow.x - (halfW - side - r) / k, hiX = follow.x + (halfW - side - r) / k;
  // Pixel y is halfH − (f.z − c.z)·k, to lie in [top + r, height − bottom − r].
  float loZ = follow.z - (halfH - top - r) / k, hiZ = follow.z + (halfH - bottom - r) / k;
  if (loX > hiX) loX = hiX = follow.x;
  if (loZ > hiZ) loZ = hiZ = follow.z;
  camera.centre.x = std::clamp(camera.centre.x, loX, hiX);
  camera.centre.y = std::clamp(camera.centre.y, loZ, hiZ);
}

}  // namespace

ViewCamera FrameFight(const FramingSettings& s, int width, int height, std::optional<Vector3> follow,
                      std::span<const FocusPoint> focus, Vector2 fallback) {
  ViewCamera camera;
  camera.width = width;
  camera.height = height;
  camera.pixelsPerMetre = Closest(s);
  camera.centre = fallback;

  // The box of everything to show, in ground metres (x, z).
  bool any = false;
  float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  auto take = [&](Vector3 p, float r) {
    if (!any) x0 = x1 = p.x, z0 = z1 = p.z;
    any = true;
    x0 = std::min(x0, p.x - r), x1 = std::max(x1, p.x + r);
    z0 = std::min(z0, p.z - r), z1 = std::max(z1, p.z + r);
  };
  if (follow) take(*follow, std::max(0.0f, s.followRadius));
  for (const FocusPoint& f : focus) {
    if (follow && Vector2::Distance({f.position.x, f.position.z}, {follow->x, follow->z}) > s.reach) continue;
    take(f.position, f.radius);
  }
  if (!any) return camera;

  float side, top, bottom;
  RoomOf(s, width, height, side, top, bottom);
  const float roomW = std::max(1.0f, width - 2 * side), roomH = std::max(1.0f, height - top - bottom);
  const float boxW = std::max(x1 - x0, 1e-3f), boxH = std::max(z1 - z0, 1e-3f);
  camera.pixelsPerMetre = std::clamp(std::min(roomW / boxW, roomH / boxH), Farthest(s), Closest(s));
  // The box's middle at the middle of the room; the room's middle is below the picture's by half
  // the difference of the top and bottom insets.
  const float roomMiddleBelow = (top - bottom) * 0.5f;
  camera.centre = {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f + roomMiddleBelow / camera.pixelsPerMetre};
  if (follow) KeepInView(s, camera, *follow);
  return camera;
}

void ViewFraming::Place(ViewCamera& camera, std::optional<Vector3> follow, uint64_t followId,
                        std::span<const FocusPoint> focus, Vector2 fallback, double realSeconds) {
  FramingSettings settings = settings_;
  settings.topPixels = std::max(settings.topPixels, uiTop_);
  settings.bottomPixels = std::max(settings.bottomPixels, uiBottom_);
  const ViewCamera target = FrameFight(settings, camera.width, camera.height, follow, focus, fallback);
  const double dt = realSeconds - lastSeconds_;
  const bool jump = !placed_ || followId != followId_ || dt < 0 || dt > 1.0 || settings_.settle <= 0 ||
                    !std::isfinite(pixelsPerMetre_) || pixelsPerMetre_ <= 0;
  if (jump) {
    centre_ = target.centre;
    pixelsPerMetre_ = target.pixelsPerMetre;
  } else if (dt > 0) {
    const float k = static_cast<float>(1.0 - std::exp(-dt / settings_.settle));
    centre_ = centre_ + (target.centre - centre_) * k;
    pixelsPerMetre_ = std::exp(std::log(pixelsPerMetre_) + (std::log(target.pixelsPerMetre) - std::log(pixelsPerMetre_)) * k);
  }
  placed_ = true;
  followId_ = followId;
  lastSeconds_ = realSeconds;
  camera.centre = centre_;
  camera.pixelsPerMetre = pixelsPerMetre_;
  if (follow) {
    KeepInView(settings, camera, *follow);
    centre_ = camera.centre;  // what was shown is where the next picture eases from
  }
}

}  // namespace redoubt::render
