#include "framework/core/strings.h"

namespace zt::string {

std::string trim(std::string_view text) {
  constexpr std::string_view blanks = " \t\n\r\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(blanks);
  return std::string(text.substr(first, last - first + 1));
}

std::string uppercase(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'a' && c <= 'z') {
      out[i] = static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // ä (C3 A4), õ (C3 B5), ö (C3 B6), ü (C3 BC): the capital is 0x20 lower. Only these
      // pairs are touched; a lone C3 before an ASCII letter leaves that letter to the rule above.
      const unsigned char n = static_cast<unsigned char>(out[i + 1]);
      if (n == 0xA4 || n == 0xB5 || n == 0xB6 || n == 0xBC) {
        out[i + 1] = static_cast<char>(n - 0x20);
        ++i;
      }
    }
  }
  return out;
}

std::string markupEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace zt::string
