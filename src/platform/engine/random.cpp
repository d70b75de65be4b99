/*
 * Draws integers, floats, directions and rotations from one shared generator state. Each draw
 * advances that state, so adding, removing or reordering draws changes the results that follow for
 * the same seed.
 */
#include "platform/engine/random.h"

#include <cmath>

namespace redoubt::Random {
namespace {
// xoshiro128** : small, fast, and the same on every platform (std distributions are not).
struct Generator {
  uint32_t s[4];
  static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  uint32_t next() {
    uint32_t result = rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
  }
  void seed(uint64_t seed) {
    // splitmix64 spreads any seed (0 included) over the whole state.
    for (auto& word : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = static_cast<uint32_t>(z ^ (z >> 31));
    }
  }
};
Generator gen = [] {
  Generator g{};
  g.seed(0);
  return g;
}();
}  // namespace

void InitState(uint64_t seed) { gen.seed(seed); }
uint32_t NextBits() { return gen.next(); }

// Scales a 32-bit draw by the span and keeps the high half, which avoids a modulo. For Range(5,
// 15) a draw of 0x80000000 gives 5 + 5 = 10. The 64-bit span keeps max - min from overflowing, and
// an empty range consumes no draw.
int Range(int min, int max) {
  if (min >= max) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(gen.next()) * span) >> 32));
}

float value() {
  // 24 bits over [0, 2^24] inclusive so that 1 can be drawn.
  return static_cast<float>(gen.next() % 16777217u) / 16777216.0f;
}

float Range(float min, float max) { return min + (max - min) * value(); }

Vector3 onUnitSphere() {
  // A uniform height gives uniform area on a sphere, so points do not crowd at the poles.
  float z = Range(-1.0f, 1.0f);
  float a = Range(0.0f, 2.0f * Mathf::PI);
  float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// The cube root evens out the volume: half the radius holds one eighth of it, and 0.125 maps to
// 0.5.
Vector3 insideUnitSphere() { return onUnitSphere() * std::cbrt(value()); }

Vector2 insideUnitCircle() {
  float a = Range(0.0f, 2.0f * Mathf::PI);
  // The square root does the same for area: 0.25 maps to radius 0.5.
  float r = std::sqrt(value());
  return {r * std::cos(a), r * std::sin(a)};
}

Quaternion rotation() {
  // Uniform random rotation (Shoemake).
  float u1 = value(), u2 = Range(0.0f, 2.0f * Mathf::PI), u3 = Range(0.0f, 2.0f * Mathf::PI);
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion{a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)}.normalized();
}

}  // namespace redoubt::Random
