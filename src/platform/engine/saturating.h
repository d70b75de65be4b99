#pragma once
// Arithmetic on stored numbers — currency, counters, level indices — that stops at the ends of the
// type instead of wrapping: a balance at its maximum plus a reward stays at the maximum, and never
// turns negative.

#include <cstdint>
#include <limits>
#include <type_traits>

namespace redoubt {

template <class T>
constexpr T SaturatingAdd(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T out;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T SaturatingSub(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T out;
  if (!__builtin_sub_overflow(a, b, &out)) return out;
  return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <class T>
constexpr T SaturatingMul(T a, T b) {
  static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
  T out;
  if (!__builtin_mul_overflow(a, b, &out)) return out;
  return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace redoubt
