// The headless script parser: every line kind, numbers, comments and verbatim text, and
// the printable() escaping of what it reports.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (zt::fuzz::installQuiet(), true);
  (void)installed;
  const std::string_view source = zt::fuzz::asText(data, size);
  size_t total = 0;
  // Both modes: an ad run accepts lines an app run refuses.
  for (const auto mode : {zt::host::ScriptMode::app, zt::host::ScriptMode::ad}) {
    const zt::host::Script script = zt::host::parseScript(source, "fuzz", 16, mode);
    for (const auto& e : script.errors) total += e.size();
    for (const auto& c : script.commands) total += c.numbers.size() + c.text.size() + c.characters.size();
  }
  total += zt::host::printable(source).size();
  return total == static_cast<size_t>(-1) ? 1 : 0;
}
