#pragma once
// BaseEffects: recycling of short-lived effect objects per template, the base of the character and
// gun effect components.
//
// Every template has one storage of `Active` and `Old` instances, shared by all effects components.
// Once per frame, after the updates, active instances age by the frame time; at 3 s their object is
// deactivated and the instance moves to `Old`. A request takes the last `Old` instance (skipping
// destroyed ones) and shows it again, or creates a new object from the template when there is none.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine.h"

namespace redoubt {

class BaseEffects : public Component {
 public:
  struct Instance {
    Ref<GameObject> Object;
    float Age = 0.0f;  ///< seconds since shown
  };
  struct InstanceStorage {
    std::vector<Instance> Active;
    std::vector<Instance> Old;
  };

  /// Seconds an instance shows before it is put away.
  static constexpr float MaxAge = 3.0f;

  /// Template object id -> its storage.
  static std::unordered_map<ObjectId, std::unique_ptr<InstanceStorage>>& instanceMap();
  /// Every storage, in creation order.
  static std::vector<InstanceStorage*>& instances();
  /// The last frame whose instances were aged.
  static inline int64_t frame = -1;

  /// Shows an instance of `prefab` at `position` (world), detached from any parent. Null for none.
  GameObject* Instantiate(GameObject* prefab, Vector3 position);
  /// Shows an instance under `parent` at the local pose.
  GameObject* InstantiateLocal(GameObject* prefab, Transform* parent, Vector3 localPosition, Quaternion localRotation);
  /// The same after `delay` scaled seconds.
  void InstantiateIn(float delay, GameObject* prefab, Vector3 position);
  void InstantiateLocallyIn(float delay, GameObject* prefab, Transform* parent, Vector3 localPosition,
                            Quaternion localRotation);
  /// Puts every active instance of `prefab` away.
  void Disable(GameObject* prefab);

  /// Pending delayed effects of this component.
  const std::vector<RoutineHandle>& pending() const { return routines_; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  static InstanceStorage& StorageOf(GameObject* prefab);
  static GameObject* Reuse(InstanceStorage& storage);
  static void AgeAll(float dt);
  Routine Delayed(float delay, Ref<GameObject> prefab, Ref<Transform> parent, bool local, Vector3 position,
                  Quaternion rotation);
  std::vector<RoutineHandle> routines_;
};

}  // namespace redoubt
