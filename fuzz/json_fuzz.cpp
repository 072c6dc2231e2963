// JSON documents the way the application reads them: jsonfile::open of a stored document
// (nlohmann's non-throwing parse), then the json_util accessors the feeds and ad records
// use, print_r, dump and the deep comparison of what parsed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/core/json_util.h"
#include "framework/storage/jsonfile.h"
#include "fuzz/fuzz_support.h"
#include "platform/defaults.h"

namespace {

// A documents folder of one file, "doc.json", holding the fuzzer's input.
class OneDocument final : public zt::host::Files {
 public:
  std::string bytes;

  std::string resourcesRoot() const override { return "/nonexistent"; }
  std::string documentsRoot() const override { return "/nonexistent"; }
  bool resourceExists(std::string_view) const override { return false; }
  bool documentExists(std::string_view name) const override { return name == "doc.json"; }
  std::optional<std::string> readResource(std::string_view) const override { return std::nullopt; }
  std::optional<std::string> readDocument(std::string_view name) const override {
    if (name != "doc.json") return std::nullopt;
    return bytes;
  }
  bool writeDocument(std::string_view, std::string_view) override { return false; }
  bool removeDocument(std::string_view) override { return false; }
  std::shared_ptr<const zt::host::DocumentWriter> documentWriter() const override { return inner_.documentWriter(); }

 private:
  zt::host::MissingFiles inner_;
};

void readFields(const zt::json& j) {
  for (const char* key : {"id", "title", "url", "items", "time", "enabled", ""}) {
    (void)zt::jsonv::member(j, key);
    (void)zt::jsonv::text(j, key);
    (void)zt::jsonv::text(j, key, "fallback");
    (void)zt::jsonv::number(j, key, 0);
    (void)zt::jsonv::boolean(j, key, false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static OneDocument files;
  // print_r is a debugging dump that writes string leaves as they are, line ends included,
  // so the one-line check of the log is off here.
  static const bool installed = (zt::fuzz::installQuiet({.files = &files}, /*checkLines=*/false), true);
  (void)installed;
  files.bytes.assign(zt::fuzz::asText(data, size));

  const zt::JsonDocument doc = zt::jsonfile::open("doc.json");
  const zt::json& j = doc.json;
  readFields(j);
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      (void)zt::jsonv::text(j, key);
      readFields(value);
    }
  } else if (j.is_array()) {
    for (const auto& value : j) readFields(value);
  }
  zt::jsonv::print_r(j, "doc");
  const std::string dumped = j.dump();
  const zt::json copy = zt::jsonv::shallowCopy(j);
  if (!zt::jsonv::recursive_compare(&j, &copy)) __builtin_trap();
  return dumped.empty() ? 1 : 0;
}
