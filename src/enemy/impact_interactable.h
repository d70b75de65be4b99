#pragma once
// ImpactInteractable: names the impact-pool slot a bullet spawns where it strikes this surface
// (wood, metal, flesh). Surfaces without one take the default impact (slot 1).

#include "platform/engine.h"

namespace redoubt {

class ImpactInteractable : public Component {
 public:
  /// Slot of ImpactsPoolManager::objRegistry, >= 0.
  int impactObject = 1;
};

}  // namespace redoubt
