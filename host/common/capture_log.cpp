/*
 * Appends each line to an in-memory list before any echo, and answers a search by scanning that
 * list for a substring within a single line.
 */
#include "host/common/capture_log.h"

#include <algorithm>
#include <cstdio>

namespace zt::host {

void CaptureLog::write(std::string_view line) {
  lines_.emplace_back(line);
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
}

bool CaptureLog::contains(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

}  // namespace zt::host
