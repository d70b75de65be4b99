/*
 * Copies the ray hits of each cast from a growable buffer into the fixed `Hits` array, so readers
 * get at most 16 and must stop at `Count`.
 */
#include "player/character_vertical.h"

#include <algorithm>

#include "platform/kit/layers.h"

namespace redoubt {

Vector3 CharacterVertical::StartPoint() const { return transform()->position() + Vector3::up() * Offset; }

void CharacterVertical::Probe() {
  if (scratch_.capacity() < Hits.size()) scratch_.reserve(Hits.size() * 2);
  const int total = Physics::RaycastAll(StartPoint(), Vector3::down(), scratch_, Offset + Threshold, kit::Layers::Geometry);
  // With 20 hits `Count` becomes 16 and the rest are dropped; entries past `Count` still hold
  // older casts.
  Count = std::min<int32_t>(total, static_cast<int32_t>(Hits.size()));
  for (int32_t i = 0; i < Count; ++i) Hits[static_cast<size_t>(i)] = scratch_[static_cast<size_t>(i)];
}

static const TypeRegistration<CharacterVertical> kCharacterVerticalType =
    Reflect<CharacterVertical>("CharacterVertical")
        .Field("Offset", &CharacterVertical::Offset)
        .Field("Threshold", &CharacterVertical::Threshold)
        .Field("Count", &CharacterVertical::Count);

}  // namespace redoubt
