#pragma once
// The game's sounds, made at start instead of shipped as files: each clip of content/assets.json is
// synthesised from its kind (assets.h) — a gunshot's crack, a shotgun's heavier blast, a missile's
// rising whoosh, an explosion's rumble, an impact's tick, a footstep's thud, a UI click, a reward's
// rising chime, a music loop — as mono samples in -1 … 1.
//
// The same clip always gives the same samples (the noise is seeded by the clip's name), and a clip
// is never longer than its length in the asset list. Music is one loop of a few bars, which the
// player repeats for as long as the clip plays.

#include <vector>

#include "platform/engine/io/assets.h"

namespace redoubt::sound {

/// The clip's samples at `sampleRate` per second; empty for a clip of length 0.
std::vector<float> SynthesiseClip(const AudioClip& clip, int sampleRate);

/// Whether the clip's samples repeat for as long as it plays (music); others play once and then
/// are silent for the rest of the clip's length.
bool RepeatsWhilePlaying(const AudioClip& clip);

}  // namespace redoubt::sound
