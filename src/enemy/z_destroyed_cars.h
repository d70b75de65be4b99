#pragma once
// ZDestroyedCars: a wreck part that flies off. When enabled it leaves its parent and its rigid body
// is pushed up by `force` at a random point offset by whole metres in -20..19 along x and z, so it
// tumbles.

#include "platform/engine.h"

namespace redoubt {

class ZDestroyedCars : public Component {
 public:
  float force = 10.0f;  ///< newtons, applied over one physics step

  void OnEnable() override;
};

}  // namespace redoubt
