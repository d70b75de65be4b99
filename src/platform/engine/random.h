#pragma once
// The engine's one random generator. Every random number of a run comes from it, so a run with the
// same seed repeats to the byte.

#include <cstdint>

#include "platform/engine/math.h"

namespace redoubt::Random {
void InitState(uint64_t seed);
/// Integer in [min, max): the maximum is excluded; min >= max gives min.
int Range(int min, int max);
/// Float in [min, max]: both ends included; the order of the ends does not matter.
float Range(float min, float max);
/// Float in [0, 1].
float value();
Vector3 insideUnitSphere();
Vector2 insideUnitCircle();
Vector3 onUnitSphere();
Quaternion rotation();
/// Raw 32 random bits (for engine internals that need their own draws).
uint32_t NextBits();
}  // namespace redoubt::Random
