// The OBJ model service on tinyobjloader (platform/obj_model.h). Stateless: any thread,
// several loads at once. `loadObj` is the same load as a plain function, for host code and
// tests that have no platform installed.
#pragma once

#include "platform/obj_model.h"

namespace zt::host {

std::optional<ObjDefinition> loadObj(std::string_view name, const ObjFileReader& read, std::string& message);

class TinyObjModels final : public ObjModels {
 public:
  std::optional<ObjDefinition> load(std::string_view name, const ObjFileReader& read,
                                    std::string& message) const override {
    return loadObj(name, read, message);
  }
};

}  // namespace zt::host
