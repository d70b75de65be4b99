/*
 * Picks a character's skin at random: Awake must find the renderer before OnEnable draws an index,
 * and SetMaterial checks and applies it.
 */
#include "session/material_switcher.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/reflect.h"

namespace redoubt {

static const TypeRegistration<MaterialSwitcher> kMaterialSwitcher =
    Reflect<MaterialSwitcher>("MaterialSwitcher")
        .Field("materials", &MaterialSwitcher::materials)
        .Method("SetRandomMaterial", &MaterialSwitcher::SetRandomMaterial)
        .Method("SetMaterial", &MaterialSwitcher::SetMaterial);

void MaterialSwitcher::Awake() { skinnedMeshRenderer = gameObject()->GetComponent<SkinnedMeshRenderer>(); }

void MaterialSwitcher::OnEnable() { SetRandomMaterial(); }

void MaterialSwitcher::SetRandomMaterial() {
  if (materials.empty() || !skinnedMeshRenderer) return;
  // The upper bound is excluded, so three materials draw 0, 1 or 2, and a draw may repeat the
  // current skin.
  SetMaterial(Random::Range(0, static_cast<int>(materials.size())));
}

// Registered by name and so callable with any index, which is why it repeats the checks of
// SetRandomMaterial.
void MaterialSwitcher::SetMaterial(int index) {
  SkinnedMeshRenderer* renderer = skinnedMeshRenderer.get();
  if (!renderer || materials.empty()) return;
  if (index < 0 || index >= static_cast<int>(materials.size())) {
    Debug::LogWarning("Material index out of range.");
    return;
  }
  renderer->SetMaterial(materials[static_cast<size_t>(index)]);
}

}  // namespace redoubt
