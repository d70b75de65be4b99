#pragma once
// DestroySelf: a pooled effect that puts itself away. Each time it is enabled, the object
// deactivates itself `destroyTime` scaled seconds later; nothing is destroyed.

#include "platform/engine.h"

namespace redoubt {

class DestroySelf : public Component {
 public:
  float destroyTime = 2.0f;  ///< scaled seconds

  void OnEnable() override;
  void OnDisable() override;
  void Deactivate();
};

}  // namespace redoubt
