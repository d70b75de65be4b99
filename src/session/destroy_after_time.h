#pragma once
// DestroyAfterTime: removes its object a fixed time after it is enabled (effects, debris).

#include "platform/engine/component.h"

namespace redoubt {

class DestroyAfterTime : public Component {
 public:
  /// Scaled seconds from enabling to the destruction of the object.
  float delay = 5.0f;

  void OnEnable() override;
};

}  // namespace redoubt
