#pragma once
// HealthbarRoot: the container of every floating health bar of a canvas, named "HealthbarRoot" and
// placed first among the canvas's children (so the bars draw under the rest of the HUD).

#include <vector>

#include "platform/engine.h"
#include "platform/kit/third_person_camera.h"

namespace redoubt {

class HealthbarRoot : public Component {
 public:
  /// The last root created; reads as none once it is destroyed.
  static inline Ref<HealthbarRoot> Instance;

  /// The bar instances under the root.
  std::vector<Ref<GameObject>> healthBars;
  Ref<kit::ThirdPersonCamera> cam;
  /// The last zoom status given to OnZoomedInOut.
  bool currentStatus = false;

  void OnZoomedInOut(bool status) { currentStatus = status; }
  /// Adds a bar instance once.
  void AddHealthItem(GameObject* bar);
  /// Forgets a bar instance.
  void RemoveHelthItem(GameObject* bar);

  void Awake() override;
  void Start() override;
};

}  // namespace redoubt
