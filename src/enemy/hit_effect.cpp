/*
 * Flashes the emission of a set of renderers after a hit. Start gathers their materials and one
 * original colour, which all of them share as the starting and final colour. OnHit only arms the
 * flash; Update then advances the timer and writes the blended colour through SetEmission each
 * frame until the duration has passed.
 */
#include "enemy/hit_effect.h"

#include <string>

namespace redoubt {
namespace {
constexpr const char* kEmission = "_EmissionColor";
}

void HitEffect::Start() {
  materials.clear();
  materials.resize(meshRenderers.size());
  for (size_t i = 0; i < meshRenderers.size(); ++i) {
    Renderer* renderer = meshRenderers[i].get();
    // A missing renderer leaves an empty list at its index, so materials stays aligned with
    // meshRenderers.
    if (!renderer) continue;
    materials[i] = renderer->materials();
    for (auto& m : materials[i]) {
      if (!m) continue;
      if (m->HasProperty(kEmission)) {
        originalEmissionColor = m->GetColor(kEmission);
        break;
      }
      Debug::LogError("HitEffect on " + gameObject()->name() + ": renderer " + std::to_string(i) +
                      " has a material without " + kEmission + "; it will not flash.");
    }
  }
}

void HitEffect::SetEmission(Color color) {
  for (auto& list : materials)
    for (auto& m : list)
      if (m && m->HasProperty(kEmission)) m->SetColor(kEmission, color);
}

void HitEffect::OnHit() {
  isHit = true;
  // A hit during a running flash starts it over from the original colour.
  flashTimer = 0.0f;
  for (auto& list : materials)
    for (auto& m : list)
      if (m && m->HasProperty(kEmission)) m->EnableKeyword("_EMISSION");
}

void HitEffect::Update() {
  if (!isHit) return;
  flashTimer += Time::deltaTime();
  // Tested before the division below, so a duration of 0 ends the flash at once instead of
  // dividing by zero.
  if (flashDuration <= 0.0f || flashTimer >= flashDuration) {
    isHit = false;
    flashTimer = 0.0f;
    SetEmission(originalEmissionColor);
    return;
  }
  // The timer is below the duration here, so PingPong returns it unchanged and f only rises: 0.05
  // of 0.2 seconds gives 0.25, a quarter of the way to flashColor.
  float f = Mathf::Clamp01(Mathf::PingPong(flashTimer, flashDuration) / flashDuration);
  const Color& o = originalEmissionColor;
  SetEmission(Color(o.r + f * (flashColor.r - o.r), o.g + f * (flashColor.g - o.g), o.b + f * (flashColor.b - o.b),
                    o.a + f * (flashColor.a - o.a)));
}

static const TypeRegistration<HitEffect> reg = Reflect<HitEffect>("HitEffect")
                                                   .Field("flashColor", &HitEffect::flashColor)
                                                   .Field("flashDuration", &HitEffect::flashDuration)
                                                   .Field("meshRenderers", &HitEffect::meshRenderers)
                                                   .Field("isHit", &HitEffect::isHit)
                                                   .Field("flashTimer", &HitEffect::flashTimer)
                                                   .Method("OnHit", &HitEffect::OnHit);

}  // namespace redoubt
