#pragma once
// MaterialSwitcher: gives a character a random skin from a list each time it is enabled.

#include <memory>
#include <vector>

#include "platform/engine/animation/rendering_renderer.h"
#include "platform/engine/component.h"

namespace redoubt {

class MaterialSwitcher : public Component {
 public:
  /// The skins to choose from (material names of content/materials.json in scenes).
  std::vector<std::shared_ptr<Material>> materials;
  /// The skinned mesh renderer on the same object, taken when the component is created.
  Ref<SkinnedMeshRenderer> skinnedMeshRenderer;

  void Awake() override;
  /// SetRandomMaterial().
  void OnEnable() override;
  /// SetMaterial with a uniform random index in [0, count); nothing without materials or renderer.
  void SetRandomMaterial();
  /// Makes entry `index` the renderer's material. Nothing without renderer or materials; an index
  /// outside [0, count) logs the warning "Material index out of range." and changes nothing.
  void SetMaterial(int index);
};

}  // namespace redoubt
