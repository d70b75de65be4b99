#pragma once
// CharacterVertical: a ground probe under a character, cast every frame.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"

namespace redoubt {

class CharacterVertical : public Component {
 public:
  /// Metres above the feet where the probe starts, and metres below the feet it reaches.
  float Offset = 0.4f;
  float Threshold = 0.4f;
  /// This frame's hits of the geometry layer, nearest first; the first `Count` are valid.
  std::array<RaycastHit, 16> Hits{};
  int32_t Count = 0;

  /// position + up × Offset.
  Vector3 StartPoint() const;
  /// Casts straight down from the start point over Offset + Threshold (Geometry layer mask).
  void Probe();

  void Update() override { Probe(); }

 private:
  std::vector<RaycastHit> scratch_;  // reused by every cast
};

}  // namespace redoubt
