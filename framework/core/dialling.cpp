#include "framework/core/dialling.h"

#include "framework/core/log.h"
#include "platform/platform.h"
#include "platform/printable.h"

namespace zt::dialling {

std::optional<std::string> dialable(std::string_view number) {
  std::string out;
  bool digit = false;
  for (char c : number) {
    if (c >= '0' && c <= '9') {
      out += c;
      digit = true;
    } else if (c == '+') {
      out += c;
    } else if (c != '*' && c != '#' && c != '(' && c != ')' && c != '-' && c != ' ') {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  return out;
}

void dial(std::string_view number) {
  const std::optional<std::string> n = dialable(number);
  if (!n) {
    log("ERROR: not a phone number, not dialled: \"", host::printableName(number), "\"");
    return;
  }
  if (host::Dialer* d = host::platform().dialer) d->dial(*n);
}

}  // namespace zt::dialling
