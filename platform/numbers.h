// Checked conversion of doubles that come from outside (callers, feeds, scripts, measured
// text) to integers. Casting NaN, an infinity or a value past the integer's range is
// undefined behaviour in C++, so every such double becomes an integer through one of these.
// Header only, for host and application alike; pure functions, any thread.
#pragma once

#include <concepts>
#include <limits>
#include <optional>

namespace zt::numbers {

// Whether `v` truncated toward zero is a value of T; false for NaN and the infinities.
// The bounds are T's limits one step outside, as doubles: exact for 32-bit types; for
// 64-bit ones the lowest value itself is refused, which errs on the safe side.
template <std::integral T = int>
constexpr bool fitsTruncated(double v) {
  constexpr double below = static_cast<double>(std::numeric_limits<T>::min()) - 1.0;
  constexpr double above = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
  return v > below && v < above;  // NaN compares false
}

// `v` truncated toward zero, or nothing when it is NaN, infinite or out of T's range.
template <std::integral T = int>
constexpr std::optional<T> checkedInt(double v) {
  if (!fitsTruncated<T>(v)) return std::nullopt;
  return static_cast<T>(v);
}

// `v` truncated toward zero and held within T's range; NaN gives `ifNaN`.
template <std::integral T = int>
constexpr T clampedInt(double v, T ifNaN = 0) {
  if (v != v) return ifNaN;
  if (fitsTruncated<T>(v)) return static_cast<T>(v);
  return v < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace zt::numbers
