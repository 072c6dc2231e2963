// The application's log: one function that writes plain lines to the host's log.
// `log("a", 1.5, "b")` concatenates its arguments; numbers are written the way the
// app's log lines and stored texts expect them (integers without a fraction, others with
// up to 14 significant digits). Application thread; workers hand their messages back instead of logging.
#pragma once

#include <concepts>
#include <cstdio>
#include <string>
#include <string_view>

namespace zt {

void logLine(std::string_view line);

// A number as text: "5", "0.5", "853.33333333333".
std::string numberText(double value);

namespace detail {
inline void appendPart(std::string& out, std::string_view s) { out += s; }
inline void appendPart(std::string& out, const char* s) { out += s ? s : "nil"; }
inline void appendPart(std::string& out, const std::string& s) { out += s; }
inline void appendPart(std::string& out, bool b) { out += b ? "true" : "false"; }
template <typename N>
requires(std::integral<N> || std::floating_point<N>) &&
    (!std::same_as<N, bool>)&&(!std::same_as<N, char>)void appendPart(std::string& out, N n) {
  out += numberText(static_cast<double>(n));
}
inline void appendPart(std::string& out, char c) { out += c; }
inline void appendPart(std::string& out, const void* p) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%p", p);
  out += buf;
}
}  // namespace detail

template <typename... Parts>
std::string concat(const Parts&... parts) {
  std::string out;
  (detail::appendPart(out, parts), ...);
  return out;
}

template <typename... Parts>
void log(const Parts&... parts) {
  logLine(concat(parts...));
}

}  // namespace zt
