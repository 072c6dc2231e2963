// UTF-8 byte rules shared by the host and the application: sequence lengths, a strict
// decode of one code point, code point counts and offsets, and the encoder. Header only,
// pure functions, any thread. Each caller keeps its own policy for broken input (refuse,
// step one byte, replace): these functions only report what the bytes are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zt::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;
inline constexpr char32_t kMax = 0x10FFFF;

constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
constexpr bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// The length a lead byte announces: 1 for ASCII, 2-4 for a lead byte by its bit pattern
// (C0, C1 and F5-F7 included: decode() refuses what they start). A continuation byte or
// F8-FF starts nothing and counts 1, so a scan always advances.
constexpr size_t leadLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

// The length of the sequence at `text[i]` when all its continuation bytes are there, else
// 1. Only the byte pattern is checked (overlong forms and surrogates pass; decode() does
// not let them). `i` must be inside `text`.
constexpr size_t sequenceLength(std::string_view text, size_t i) {
  const size_t n = leadLength(static_cast<unsigned char>(text[i]));
  if (n > text.size() - i) return 1;
  for (size_t k = 1; k < n; ++k)
    if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return 1;
  return n;
}

struct Decoded {
  char32_t codePoint = 0;
  size_t length = 0;  // bytes taken; 0 when the bytes at the position are not UTF-8
};

// The code point at `text[i]`, strictly: a lead byte, its continuation bytes all present,
// the shortest form, no surrogate, at most U+10FFFF. Anything else gives length 0.
constexpr Decoded decode(std::string_view text, size_t i) {
  constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (i >= text.size()) return {};
  const auto lead = static_cast<unsigned char>(text[i]);
  const size_t n = leadLength(lead);
  if (n == 1) return lead < 0x80 ? Decoded{lead, 1} : Decoded{};
  if (n > text.size() - i) return {};
  char32_t cp = lead & (0x7Fu >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if (!isContinuation(next)) return {};
    cp = (cp << 6) | (next & 0x3Fu);
  }
  if (cp < kShortest[n] || cp > kMax || isSurrogate(cp)) return {};
  return {cp, n};
}

// Code points counted as the bytes that are not continuation bytes (what a shaper counts
// for any input, valid or not).
constexpr size_t countCodePoints(std::string_view text) {
  size_t count = 0;
  for (char c : text)
    if (!isContinuation(static_cast<unsigned char>(c))) ++count;
  return count;
}

// The byte offset of code point `index` (from 0), counted as countCodePoints() counts, or
// text.size() when the text is shorter.
constexpr size_t codePointOffset(std::string_view text, size_t index) {
  size_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (isContinuation(static_cast<unsigned char>(text[i]))) continue;
    if (n++ == index) return i;
  }
  return text.size();
}

// Appends the UTF-8 form of `cp`; a surrogate or a value past U+10FFFF becomes U+FFFD.
inline void append(std::string& out, char32_t cp) {
  if (cp > kMax || isSurrogate(cp)) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace zt::utf8
