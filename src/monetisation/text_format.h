#pragma once
// Texts built from numbered placeholders, as the game's keys, labels and log lines are written:
//
//   FormatText("{0}_level_{1}", "Location0_region_1", 4)   → "Location0_region_1_level_4"
//   FormatText("Defaul Device Json Settings {0}", json)
//
// One helper for the whole game, so that a key written by one subsystem and read by another is
// built the same way everywhere.

#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/variant.h"

namespace redoubt {

namespace detail {
/// The text an argument stands for in a formatted text.
inline std::string FormatArgText(std::string_view v) { return std::string(v); }
inline std::string FormatArgText(const char* v) { return v ? std::string(v) : std::string(); }
inline std::string FormatArgText(const std::string& v) { return v; }
inline std::string FormatArgText(bool v) { return v ? "true" : "false"; }
template <class N, class = std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>>
std::string FormatArgText(N v) {
  if constexpr (std::is_integral_v<N>)
    return std::to_string(v);
  else
    return FormatFloat(static_cast<float>(v));
}
}  // namespace detail

/// Substitutes "{0}", "{1}", … in `format` with the texts of `args` (index 0 = first argument).
/// Texts: integers in decimal without padding ("7", "-3"), floats and doubles in their shortest
/// float form (FormatFloat: "1.5", "2"), bools "true"/"false", strings as they are.
/// "{{" and "}}" stand for one brace. A placeholder whose index has no argument, one with a width or
/// format part ("{0,5}", "{0:F2}"), and a brace that opens no placeholder stay as written: the text
/// shows the mistake instead of losing the rest.
std::string FormatIndexed(std::string_view format, std::span<const std::string> args);

template <class... Args>
std::string FormatText(std::string_view format, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return FormatIndexed(format, {});
  } else {
    const std::string texts[] = {detail::FormatArgText(args)...};
    return FormatIndexed(format, texts);
  }
}

}  // namespace redoubt
