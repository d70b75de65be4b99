#pragma once
// The camera angles and limits the scripted advance and the rotation setter write, and their
// smoothstep blend. Shared by PlayerAutoMove and Rotationsetter.

#include "platform/engine/math.h"
#include "platform/kit/third_person_camera.h"

namespace redoubt::detail {

struct CameraLimits {
  float Horizontal = 0, MinHorizontal = 0, MaxHorizontal = 0;
  float Vertical = 0, MinVertical = 0, MaxVertical = 0;

  static CameraLimits Of(const kit::ThirdPersonCamera& cam) {
    return {cam.Horizontal, cam.MinHorizontal, cam.MaxHorizontal, cam.Vertical, cam.MinVertical, cam.MaxVertical};
  }
  /// Writes the free-look angles and the limits, and the crosshair pair as well when `cross`.
  void ApplyTo(kit::ThirdPersonCamera& cam, bool cross) const {
    cam.Horizontal = Horizontal;
    cam.Vertical = Vertical;
    if (cross) {
      cam.HorizontalCross = Horizontal;
      cam.VerticalCross = Vertical;
    }
    cam.MinHorizontal = MinHorizontal;
    cam.MaxHorizontal = MaxHorizontal;
    cam.MinVertical = MinVertical;
    cam.MaxVertical = MaxVertical;
  }
  /// Linear blend of every value by `t` (0 … 1).
  static CameraLimits Blend(const CameraLimits& a, const CameraLimits& b, float t) {
    auto l = [t](float x, float y) { return Mathf::LerpUnclamped(x, y, t); };
    return {l(a.Horizontal, b.Horizontal), l(a.MinHorizontal, b.MinHorizontal), l(a.MaxHorizontal, b.MaxHorizontal),
            l(a.Vertical, b.Vertical),     l(a.MinVertical, b.MinVertical),     l(a.MaxVertical, b.MaxVertical)};
  }
};

/// Smoothstep of `elapsed` / `duration` clamped to 0 … 1: 3t² − 2t³ (1 for a duration of 0 or less).
inline float LimitBlendFactor(float elapsed, float duration) {
  if (duration <= 0.0f) return 1.0f;
  const float t = Mathf::Clamp01(elapsed / duration);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace redoubt::detail
