#pragma once
// HitEffect: the emission flash of a struck character's meshes. `OnHit()` brightens every
// emissive material linearly from its original emission colour to `flashColor` over
// `flashDuration`, then snaps back.
//
// The renderers' own material copies are gathered once, before the first frame. A material before
// a renderer's first emissive one that lacks "_EmissionColor" is reported by the renderer's index
// and never flashed.

#include <memory>
#include <vector>

#include "platform/engine.h"

namespace redoubt {

class HitEffect : public Component {
 public:
  Color flashColor{1, 1, 1, 1};
  float flashDuration = 0.2f;  ///< seconds (scaled), > 0
  std::vector<Ref<Renderer>> meshRenderers;

  /// Per renderer, its own material copies (gathered at Start).
  std::vector<std::vector<std::shared_ptr<Material>>> materials;
  /// The emission colour of the last renderer that has an emissive material.
  Color originalEmissionColor{0, 0, 0, 1};
  bool isHit = false;
  float flashTimer = 0.0f;

  void OnHit();

  void Start() override;
  void Update() override;

 private:
  void SetEmission(Color color);
};

}  // namespace redoubt
