/*
 * Synthesises sound effects and music as mono float samples, without any recorded audio.
 * SynthesiseClip sizes the buffer from the clip's length and kind, seeds a noise source from its
 * name, and lets one generator per kind fill the buffer in place. The generators mix filtered
 * noise and sine waves under exponential decays, computing time from the sample index. A closing
 * pass fades the tail and clamps the samples to -1..1, so generators may overshoot.
 */
#include "platform/sound/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace redoubt::sound {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A small deterministic noise source: the same clip sounds the same in every run.
class Noise {
 public:
  // Zero is replaced because shifts and XORs of zero stay zero, which would make the noise a
  // constant.
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Dividing by 2^31 and subtracting 1 maps the 32-bit state to about -1..1; a state of 2^31
    // gives 0.
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
  }

 private:
  uint32_t state_;
};

// Clips of one kind with different names get different noise, while the same name repeats exactly.
uint32_t Seed(const std::string& name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// One-pole low-pass: `cutoff` in Hz.
class LowPass {
 public:
  // The coefficient nears 1 as the cutoff rises, letting more through: 6000 Hz at a rate of 44100
  // gives about 0.57.
  LowPass(float cutoff, int rate) : a_(1.0f - std::exp(-kTau * cutoff / static_cast<float>(rate))) {}
  // Each call advances the filter, so it must be called once per sample, in order.
  float operator()(float x) { return y_ += a_ * (x - y_); }

 private:
  float a_;
  float y_ = 0;
};

struct Clip {
  std::vector<float>& out;
  int rate;
  Noise noise;
  float Seconds(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
};

// A crack of bright noise over a short low thump; `body` stretches it toward a shotgun's blast.
void Shot(Clip& c, float body, float cutoff) {
  LowPass tone(cutoff, c.rate);
  for (size_t i = 0; i < c.out.size(); ++i) {
    const float t = c.Seconds(i);
    // `body` multiplies the decay times: at 2.2 the crack fades over 0.077 s instead of 0.035 s.
    const float crack = tone(c.noise.Next()) * std::exp(-t / (0.035f * body));
    const float thump = std::sin(kTau * (90.0f + 60.0f * std::exp(-t * 30.0f)) * t) * std::exp(-t / (0.08f * body));
    c.out[i] = 0.9f * crack + 0.6f * thump;
  }
}

void Missile(Clip& c) {
  LowPass air(1800.0f, c.rate);
  const float length = c.Seconds(c.out.size());
  float phase = 0;
  for (size_t i = 0; i < c.out.size(); ++i) {
    const float t = c.Seconds(i), u = length > 0 ? t / length : 0;
    const float envelope = std::sin(std::numbers::pi_v<float> * u) * (1.0f - 0.5f * u);
    // The phase is summed step by step because the pitch moves. Multiplying the current frequency
    // by `t` would end the sweep near 1220 Hz instead of 720.
    phase += kTau * (220.0f + 500.0f * u) / static_cast<float>(c.rate);
    c.out[i] = envelope * (0.7f * air(c.noise.Next()) + 0.15f * std::sin(phase));
  }
}

void Explosion(Clip& c) {
  LowPass rumble(500.0f, c.rate), deeper(120.0f, c.rate);
  for (size_t i = 0; i < c.out.size(); ++i) {
    const float t = c.Seconds(i);
    const float attack = std::min(1.0f, t / 0.01f);
    // One noise value feeds both filters, so the two layers swell together.
    const float n = c.noise.Next();
    const float body = 1.6f * rumble(n) * std::exp(-t / 0.35f) + 2.5f * deeper(n) * std::exp(-t / 0.7f);
    const float sub = std::sin(kTau * (40.0f + 30.0f * std::exp(-t * 4.0f)) * t) * std::exp(-t / 0.5f);
    c.out[i] = attack * (body + 0.5f * sub);
  }
}

void Impact(Clip& c) {
  LowPass tone(5000.0f, c.rate);
  for (size_t i = 0; i < c.out.size(); ++i) {
    const float t = c.Seconds(i);
    c.out[i] = 0.6f * tone(c.noise.Next()) * std::exp(-t / 0.012f) + 0.3f * std::sin(kTau * 1400.0f * t) * std::exp(-t / 0.02f);
  }
}

void Footstep(Clip& c) {
  LowPass soft(350.0f, c.rate);
  for (size_t i = 0; i < c.out.size(); ++i) {
    const float t = c.Seconds(i);
    c.out[i] = 1.5f * soft(c.noise.Next()) * std::exp(-t / 0.03f) * std::min(1.0f, t / 0.004f);
  }
}

void Click(Clip& c) {
  for (size_t i = 0; i < c.out.size(); ++i) {
    const float t = c.Seconds(i);
    c.out[i] = 0.5f * std::sin(kTau * 1800.0f * t) * std::exp(-t / 0.012f) +
               0.25f * std::sin(kTau * 900.0f * t) * std::exp(-t / 0.025f);
  }
}

// A bell-like chime rising through a major arpeggio.
void Reward(Clip& c) {
  static constexpr float kNotes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
  const float length = c.Seconds(c.out.size());
  // The last note starts at three steps, so short clips squeeze the steps to fit: 0.3 s gives
  // 0.05, while 0.9 s gives 0.15, capped to 0.12.
  const float step = std::max(0.04f, std::min(0.12f, length / 6.0f));
  for (size_t i = 0; i < c.out.size(); ++i) {
    const float t = c.Seconds(i);
    float v = 0;
    for (int n = 0; n < 4; ++n) {
      const float start = step * static_cast<float>(n);
      // Start times rise with `n`, so the later notes are silent too.
      if (t < start) break;
      const float u = t - start;
      v += std::sin(kTau * kNotes[n] * u) * std::exp(-u / 0.25f) * 0.3f +
           std::sin(kTau * kNotes[n] * 2.0f * u) * std::exp(-u / 0.1f) * 0.08f;
    }
    c.out[i] = v;
  }
}

// Four bars at 100 beats a minute: a bass line on the beats and a soft chord pad over it.
void Music(Clip& c) {
  static constexpr float kRoots[] = {110.0f, 87.31f, 130.81f, 98.0f};  // A, F, C, G
  constexpr float kBeat = 0.6f;
  LowPass pad(900.0f, c.rate);
  for (size_t i = 0; i < c.out.size(); ++i) {
    const float t = c.Seconds(i);
    const int beat = static_cast<int>(t / kBeat);
    // The root changes every four beats: beat 5 is in the second bar and plays 87.31 Hz. Sixteen
    // beats of 0.6 s make the 9.6 s in NaturalSeconds.
    const float root = kRoots[(beat / 4) % 4];
    const float inBeat = t - static_cast<float>(beat) * kBeat;
    const float bass = std::sin(kTau * root * t) * std::exp(-inBeat / 0.25f) * 0.35f;
    float chord = 0;
    for (float ratio : {2.0f, 2.52f, 3.0f}) chord += std::sin(kTau * root * ratio * t);
    const float hat = beat % 2 == 1 ? c.noise.Next() * std::exp(-inBeat / 0.02f) * 0.05f : 0.0f;
    c.out[i] = bass + pad(chord) * 0.06f + hat;
  }
}

// Natural lengths: a sound is never longer than this (nor than its clip).
float NaturalSeconds(ClipKind kind) {
  switch (kind) {
    case ClipKind::Shot: return 0.35f;
    case ClipKind::Shotgun: return 0.6f;
    case ClipKind::Missile: return 1.2f;
    case ClipKind::Explosion: return 2.0f;
    case ClipKind::Impact: return 0.12f;
    case ClipKind::Footstep: return 0.15f;
    case ClipKind::Click: return 0.1f;
    case ClipKind::Reward: return 0.9f;
    case ClipKind::Music: return 9.6f;  // four bars
    case ClipKind::None: break;
  }
  return 0.1f;
}

}  // namespace

bool RepeatsWhilePlaying(const AudioClip& clip) { return clip.kind == ClipKind::Music; }

std::vector<float> SynthesiseClip(const AudioClip& clip, int sampleRate) {
  const float seconds = std::min(clip.length, NaturalSeconds(clip.kind));
  // The maximum guards the cast, since converting a negative float to size_t is undefined.
  std::vector<float> samples(static_cast<size_t>(std::max(0.0f, seconds) * static_cast<float>(sampleRate)));
  if (samples.empty()) return samples;
  Clip c{samples, sampleRate, Noise(Seed(clip.name))};
  switch (clip.kind) {
    case ClipKind::Shot: Shot(c, 1.0f, 6000.0f); break;
    case ClipKind::Shotgun: Shot(c, 2.2f, 2500.0f); break;
    case ClipKind::Missile: Missile(c); break;
    case ClipKind::Explosion: Explosion(c); break;
    case ClipKind::Impact: Impact(c); break;
    case ClipKind::Footstep: Footstep(c); break;
    case ClipKind::Reward: Reward(c); break;
    case ClipKind::Music: Music(c); break;
    case ClipKind::Click:
    case ClipKind::None: Click(c); break;
  }
  // A few milliseconds of fade at the end, so that no sound stops with a click of its own.
  const size_t fade = std::min(samples.size(), static_cast<size_t>(sampleRate / 200));
  for (size_t i = 0; i < fade; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
  // Layers can add up past full scale, as in Shot, whose weights sum to 1.5.
  for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
  return samples;
}

}  // namespace redoubt::sound
