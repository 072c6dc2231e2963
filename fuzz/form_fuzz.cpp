// Form encoding of request bodies: a body table (texts, numbers, missing values and nested
// tables) built from the fuzzer's bytes, encoded with encodeToHeader and url_encode.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "framework/net/url_encode.h"
#include "fuzz/fuzz_support.h"

namespace {

zt::form_table readTable(zt::fuzz::ByteReader& in, int depth) {
  zt::form_table table;
  const unsigned count = in.range(0, 7);
  for (unsigned i = 0; i < count && !in.empty(); ++i) {
    zt::form_entry entry;
    entry.key = std::string(in.take(in.range(0, 15)));
    switch (in.byte() % 6) {
      case 0: break;  // missing
      case 1: entry.value = std::string(in.take(in.range(0, 63))); break;
      case 2: {
        double number = 0;
        const std::string_view raw = in.take(sizeof number);
        std::memcpy(&number, raw.data(), raw.size());  // any bit pattern: NaN, infinities, subnormals
        entry.value = number;
        break;
      }
      case 3: entry.value = static_cast<long>(static_cast<int8_t>(in.byte())) * 1000003L; break;
      case 4: entry.value = std::optional<std::string>(std::string(in.take(in.range(0, 31)))); break;
      default:
        if (depth < 6) entry.value = readTable(in, depth + 1);
        break;
    }
    table.push_back(std::move(entry));
  }
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (zt::fuzz::installQuiet(), true);
  (void)installed;
  const std::string_view text = zt::fuzz::asText(data, size);
  const std::string whole = zt::url_encode(text);
  zt::fuzz::ByteReader in(data, size);
  const zt::form_table table = readTable(in, 0);
  const std::string header = zt::encodeToHeader(table);
  // Nothing a server would split on may come out of a value unescaped.
  for (const zt::form_entry& e : table) {
    if (auto v = zt::url_encode(e.value)) {
      if (v->find_first_of("&=\r\n") != std::string::npos) __builtin_trap();
    }
  }
  if (whole.find_first_of("&=\r\n") != std::string::npos) __builtin_trap();
  return header.size() + whole.size() == static_cast<size_t>(-1) ? 1 : 0;
}
