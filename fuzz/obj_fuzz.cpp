// OBJ models through tinyobjloader (host/common/obj_model): the input is "model.obj";
// when it holds a NUL byte, what follows the first one is the material library
// "model.mtl", else a fixed small library is served. No other name is readable.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "host/common/obj_model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (zt::fuzz::installQuiet(), true);
  (void)installed;
  const std::string_view input = zt::fuzz::asText(data, size);
  const size_t cut = input.find('\0');
  const std::string obj(input.substr(0, cut));
  const std::string mtl = cut == std::string_view::npos ? std::string("newmtl skin\nKd 1 1 1\nmap_Kd skin.png\n")
                                                        : std::string(input.substr(cut + 1));
  const zt::host::ObjFileReader read = [&](std::string_view name) -> std::optional<std::string> {
    if (name == "model.obj") return obj;
    if (name == "model.mtl") return mtl;
    return std::nullopt;
  };
  std::string message;
  const auto model = zt::host::loadObj("model.obj", read, message);
  if (!model) return 0;
  for (const auto& part : model->meshes) {
    if (part.vertices.size() != part.numTriangles * 3 * zt::host::kObjFloatsPerVertex) __builtin_trap();
  }
  return 0;
}
