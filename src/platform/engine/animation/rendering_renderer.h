#pragma once
// Renderers: what an object looks like to the top-down renderer, as far as game code touches it —
// its materials and whether it is drawn (`enabled`).
//
// `sharedMaterials` are the assets as assigned (from the scene's "materials": ["EnemySkin"] or
// SetMaterial); `materials()` gives this renderer its own copies on first use, so a hit flash on one
// enemy does not light up every enemy that shares the asset. Assigning a material again puts that
// material in place as given; the next `materials()` copies it in turn.

#include <memory>
#include <vector>

#include "platform/engine/animation/rendering_material.h"
#include "platform/engine/component.h"

namespace redoubt {

class Renderer : public Component {
 public:
  /// The materials as assigned, shared with every renderer that uses the same ones.
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  /// The first material as assigned, or null.
  Material* sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

  /// This renderer's own materials: on first use every shared entry is replaced by a copy of it.
  const std::vector<std::shared_ptr<Material>>& materials();
  /// The first own material (copied on first use), or null when the renderer has none.
  Material* material();
  /// Makes `material` the first material, as given (a null clears the slot).
  void SetMaterial(std::shared_ptr<Material> material);
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials) { SetSharedMaterials(std::move(materials)); }
  int materialCount() const { return static_cast<int>(materials_.size()); }

 private:
  friend struct RendererReflection;
  void Own();
  std::vector<std::shared_ptr<Material>> materials_;  // the scene-set field
  // The copies this renderer made. A slot is its own when it holds one of them; keeping them alive
  // here means no other material can take the same address meanwhile.
  std::vector<std::shared_ptr<Material>> copies_;
};

/// A static mesh's renderer.
class MeshRenderer : public Renderer {};

/// A character mesh's renderer; skins are swapped by assigning its material.
class SkinnedMeshRenderer : public Renderer {};

}  // namespace redoubt
