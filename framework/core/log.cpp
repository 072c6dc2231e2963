/*
 * Writes lines to the host's log and turns numbers into text.
 */
#include "framework/core/log.h"

#include <cmath>
#include <cstdio>

#include "platform/platform.h"

namespace zt {

void logLine(std::string_view line) { host::platform().log->write(line); }

std::string numberText(double value) {
  char buf[64];
  // Below 1e15 whole numbers keep every digit; 1e15 itself prints as "1e+15".
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", value);
  else
    std::snprintf(buf, sizeof buf, "%.14g", value);
  return buf;
}

}  // namespace zt
