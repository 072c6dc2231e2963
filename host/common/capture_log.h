// A log that keeps every line it was given (for scripts' `log` and `expect-log`, and for
// tests that assert on exact lines) and optionally echoes them to standard error.
// Application thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

namespace zt::host {

class CaptureLog final : public Log {
 public:
  explicit CaptureLog(bool echo = false) : echo_(echo) {}
  void write(std::string_view line) override;

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }
  bool contains(std::string_view text) const;

 private:
  bool echo_;
  std::vector<std::string> lines_;
};

}  // namespace zt::host
