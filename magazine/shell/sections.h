// The section indexes of the magazine: each section page of the carousel has a fixed index
// 1 to 10, by which the shell keeps its slot (`categories[i]`), the text tables its title
// and the section page its body. Any page may include this; constants only, any thread.
#pragma once

#include <optional>

namespace zt::sections {

inline constexpr int kMyFlight = 1;
inline constexpr int kDepartures = 2;
inline constexpr int kArrivals = 3;
// The directories.
inline constexpr int kFood = 4;
inline constexpr int kShops = 5;
inline constexpr int kServices = 6;
inline constexpr int kAirlines = 7;
inline constexpr int kTransport = 8;
inline constexpr int kPassengerInfo = 9;
inline constexpr int kMaps = 10;

inline constexpr int kFirst = kMyFlight;
inline constexpr int kLast = kMaps;
inline constexpr int kCount = kLast;

constexpr bool isSection(int index) { return index >= kFirst && index <= kLast; }
// A section index from a component argument (a number), or nothing; NaN gives nothing.
constexpr std::optional<int> fromArgument(double v) {
  if (!(v >= kFirst && v <= kLast)) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace zt::sections
