#pragma once
// A static world made of axis-aligned boxes, for the kit's line-of-sight and grenade tests.

#include <cmath>
#include <utility>
#include <vector>

#include "platform/kit/sight.h"

namespace redoubt::kit::testing {

class BoxWorld final : public StaticWorld {
 public:
  struct Box {
    Bounds bounds;
    const GameObject* owner = nullptr;
  };

  void Add(Vector3 center, Vector3 halfExtents, const GameObject* owner = nullptr) {
    boxes_.push_back({Bounds{center, halfExtents}, owner});
  }
  /// A floor slab whose top is at height `y`.
  void AddFloor(float y) { Add({0, y - 0.5f, 0}, {1000, 0.5f, 1000}); }
  mutable int casts = 0;

  bool Linecast(Vector3 from, Vector3 to, const GameObject* ignore, ObstacleHit& hit) const override {
    ++casts;
    Vector3 d = to - from;
    float best = 2.0f;
    Vector3 bestNormal;
    for (const Box& b : boxes_) {
      if (ignore && b.owner == ignore) continue;
      // Slab test: the entry fraction along the segment and the axis it enters through. A start
      // inside a box does not report it, as the physics world's casts do not.
      float t0 = 0.0f, t1 = 1.0f;
      int axis = -1;
      float sign = 0.0f;
      bool miss = false;
      for (int i = 0; i < 3 && !miss; ++i) {
        float lo = b.bounds.min()[i], hi = b.bounds.max()[i];
        if (std::fabs(d[i]) < 1e-9f) {
          miss = from[i] < lo || from[i] > hi;
          continue;
        }
        float a = (lo - from[i]) / d[i], c = (hi - from[i]) / d[i];
        float s = -1.0f;
        if (a > c) std::swap(a, c), s = 1.0f;
        if (a > t0) t0 = a, axis = i, sign = s;
        if (c < t1) t1 = c;
        miss = t0 > t1;
      }
      if (miss || axis < 0 || t0 >= best) continue;
      best = t0;
      bestNormal = Vector3{};
      bestNormal[axis] = sign;
    }
    if (best > 1.0f) return false;
    hit.point = from + d * best;
    hit.normal = bestNormal;
    hit.distance = d.magnitude() * best;
    return true;
  }

 private:
  std::vector<Box> boxes_;
};

}  // namespace redoubt::kit::testing
