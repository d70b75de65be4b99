#pragma once
// DrumBlast: an explosive drum. `blast()` (bound in the scene, e.g. to the drum's own death) takes
// the explosion from the impact pools (fuel can 7, big cylinder 6, else 12) and deals `damage` to
// every Character_Health on or above a collider inside the blast sphere — once per health found,
// so a character whose capsule and hit zones are all inside takes it once.

#include <vector>

#include "platform/engine.h"
#include "platform/engine/physics/physics_components.h"

namespace redoubt {

class DrumBlast : public Component {
 public:
  float damageRadius = 5.0f;  ///< metres
  float damage = 5.0f;        ///< points to each health inside the sphere
  uint32_t layerToDamage = Physics::AllLayers;
  bool bigCylinder = false;
  bool fuelCan = false;
  /// The explosion taken from the pool at the last blast (none when the slot had nothing).
  Ref<GameObject> DestroyDrum;

  /// The pool slot of this drum's explosion.
  int ExplosionSlot() const;
  void blast();

 private:
  std::vector<Collider*> overlaps_;  // reused by every blast
  std::vector<class Character_Health*> struck_;
  bool blasting_ = false;
};

}  // namespace redoubt
