// Text from outside (a script, an archive's entry names, a feed) made fit for one line
// of a terminal or a log: control characters, C1 controls and bytes of no UTF-8
// character are escaped, every other character is kept. Header only, pure, any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace zt::host {

// How `printable` writes a backslash that was in the text.
enum class Backslash {
  doubled,  // "\\": every escape in the result is unambiguous (messages about a script)
  kept,     // "\": log lines that printed such names before keep their text
};

// `text` with control characters and bytes of no UTF-8 character escaped (\x07, \n, \t,
// \r, byte by byte for a C1 control), a backslash doubled unless `backslash` keeps it.
inline std::string printable(std::string_view text, Backslash backslash = Backslash::doubled) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const utf8::Decoded ch = utf8::decode(text, i);
    // Printable ASCII and well-formed characters past the C1 controls stay as they are.
    if (ch.length > 1 ? ch.codePoint >= 0xa0 : ch.length == 1 && ch.codePoint >= 0x20 && ch.codePoint < 0x7f) {
      if (ch.codePoint == '\\' && backslash == Backslash::doubled)
        out += "\\\\";
      else
        out.append(text.substr(i, ch.length));
      i += ch.length;
      continue;
    }
    // A control character or C1 control, or a byte of no character: escaped byte by byte.
    const size_t n = ch.length > 1 ? ch.length : 1;
    for (size_t k = 0; k < n; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      switch (byte) {
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
      }
    }
    i += n;
  }
  return out;
}

// A name for a log line: escaped, its backslashes kept.
inline std::string printableName(std::string_view name) { return printable(name, Backslash::kept); }

// True when `text` holds a control character: C0 (NUL to 0x1f), DEL, or a C1 control
// written as UTF-8 (U+0080 to U+009F). Bytes of no UTF-8 character are not counted.
constexpr bool hasControlCharacter(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    if (byte == 0xc2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9f) return true;
    }
  }
  return false;
}

}  // namespace zt::host
