// What every fuzz target shares: a platform whose log swallows its lines (the parsers log
// every refusal, and a fuzzer would spend its time printing them), and a reader of the
// fuzzer's bytes that derives small parameters from the front of the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace zt::fuzz {

class QuietLog final : public host::Log {
 public:
  // A log line is one line: a line end inside it, taken from the input, would let a file
  // forge the lines after it.
  void write(std::string_view line) override {
    if (checkLines && line.find_first_of("\r\n") != std::string_view::npos) __builtin_trap();
    bytes_ += line.size();
  }

  bool checkLines = true;

 private:
  size_t bytes_ = 0;  // kept so the lines are really built and handed over
};

// Installs the given services with the quiet log; the others keep their defaults.
inline void installQuiet(host::Platform p = {}, bool checkLines = true) {
  static QuietLog log;
  log.checkLines = checkLines;
  p.log = &log;
  host::install(p);
}

// Takes bytes off the front of the input; once it runs out every read gives 0.
class ByteReader {
 public:
  ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }
  uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // A value in [lo, hi] from one byte.
  unsigned range(unsigned lo, unsigned hi) { return lo + byte() % (hi - lo + 1); }
  // Up to `n` raw bytes.
  std::string_view take(size_t n) {
    const size_t k = n < size_ - pos_ ? n : size_ - pos_;
    std::string_view out(reinterpret_cast<const char*>(data_ + pos_), k);
    pos_ += k;
    return out;
  }
  std::string_view rest() { return take(size_ - pos_); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

inline std::string_view asText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace zt::fuzz
