#pragma once
// HealthbarRoot: the container of every floating health bar of a canvas, named "HealthbarRoot" and
// placed first among the canvas's children (so the bars draw under the rest of the HUD).

#include <unordered_map>
#include <vector>

#include "platform/engine.h"
#include "platform/kit/third_person_camera.h"

namespace redoubt {

class HealthbarRoot : public Component {
 public:
  /// The last root created; reads as none once it is destroyed.
  static inline Ref<HealthbarRoot> Instance;

  /// The bar instances under the root, in the order they were added. A bar removed (or destroyed)
  /// may read as none until the list is next tidied; change it through the two calls below.
  std::vector<Ref<GameObject>> healthBars;
  Ref<kit::ThirdPersonCamera> cam;
  /// The last zoom status given to OnZoomedInOut.
  bool currentStatus = false;

  void OnZoomedInOut(bool status) { currentStatus = status; }
  /// Adds a bar instance once. O(1).
  void AddHealthItem(GameObject* bar);
  /// Forgets a bar instance. O(1) on average: its entry is emptied, and the empty entries are
  /// dropped together once they are half the list.
  void RemoveHelthItem(GameObject* bar);

  void Awake() override;
  void Start() override;

 private:
  void Reindex();

  std::unordered_map<ObjectId, size_t> index_;  // bar -> its entry in healthBars
  size_t indexed_ = 0;                          // healthBars.size() when index_ was last right
  size_t empty_ = 0;                            // entries emptied by RemoveHelthItem
};

}  // namespace redoubt
