/*
 * Builds form-encoded text from single values and whole body tables. A value is first brought to
 * text and then encoded byte by byte, while appendItems walks a table, calls itself for nested
 * ones and appends everything to one shared string.
 */
#include "framework/net/url_encode.h"

#include "framework/core/log.h"

namespace zt {
namespace {

bool keptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

void appendEncoded(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Tested first because keptAsIs accepts a space too and would let it through unchanged.
  if (c == ' ') {
    out += '+';
  } else if (keptAsIs(c)) {
    out += static_cast<char>(c);
  } else {
    out += '%';
    // The unsigned byte keeps both indexes within 0 to 15: 0xE9 gives 14 and 9, written as "%E9".
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
}

void appendItems(std::string& out, const form_table& table, const std::string& prefix) {
  for (const form_entry& entry : table) {
    const std::string key = prefix.empty() ? entry.key : prefix + "[" + entry.key + "]";
    if (const auto* nested = std::get_if<form_table>(&entry.value.value)) {
      appendItems(out, *nested, key);
      continue;
    }
    std::optional<std::string> encoded = url_encode(entry.value);
    if (!encoded) continue;
    // Nested calls append to the same string, so this test places the separators at every depth
    // and a skipped entry leaves no stray "&".
    if (!out.empty()) out += '&';
    out += key;
    out += '=';
    out += *encoded;
  }
}

}  // namespace

std::string url_encode(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '\n') {
      out += "%0D%0A";
      continue;
    }
    appendEncoded(out, c);
  }
  return out;
}

std::string url_encode(double number) { return url_encode(numberText(number)); }

std::optional<std::string> url_encode(const form_value& v) {
  if (const auto* t = std::get_if<std::string>(&v.value)) return url_encode(*t);
  if (const auto* n = std::get_if<double>(&v.value)) return url_encode(numberText(*n));
  return std::nullopt;  // missing (a nested table has no single encoding)
}

std::string encodeToHeader(const form_table& body) {
  std::string out;
  appendItems(out, body, "");
  return out;
}

}  // namespace zt
