#pragma once
// Easing curves: the standard set, with the usual (Penner) formulas.

#include <cstdint>
#include <optional>
#include <string_view>

namespace redoubt {

/// The curve that maps a tween's normalised time to its normalised progress.
enum class Ease : std::uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

/// Number of members of `Ease`; `static_cast<Ease>(i)` for i in [0, kEaseCount) names each once.
inline constexpr int kEaseCount = 31;

/// Overshoot of the back eases (10 % overshoot), the usual default.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// Progress at normalised time `t` with the default parameters (overshoot 1.70158, amplitude 1,
/// period 0.3 for in/out elastic and 0.45 for in-out elastic).
/// `t` is clamped to [0, 1]; every ease gives exactly 0 at t = 0 and exactly 1 at t = 1. Back and
/// elastic eases leave [0, 1] in between.
float Evaluate(Ease ease, float t);

/// As above with explicit parameters. `overshootOrAmplitude` is the overshoot of the back eases
/// (typically 1.70158; 0 gives no overshoot) and the amplitude of the elastic eases (values below 1
/// count as 1). `period` is the elastic period in normalised time (0 or less picks the default).
/// Other eases ignore both.
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

/// The member's name as written in the enum ("OutBack"); used by authored data.
std::string_view EaseName(Ease ease);
/// Parses a name written as in the enum, ignoring ASCII case; no value for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace redoubt
