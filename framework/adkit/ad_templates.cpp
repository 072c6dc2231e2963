// The built-in ad template registry (ad_templates.h). Application thread only.
#include "framework/adkit/ad_templates.h"

#include <string>
#include <utility>

#include "framework/adkit/ad_names.h"
#include "framework/core/log.h"
#include "framework/core/registry.h"
#include "platform/printable.h"

namespace zt::adkit {

bool registerAdTemplate(std::string_view md5, ad_template_build build) {
  std::optional<std::string> digest = adDigest(md5);
  // adDigest lower-cases, so comparing with the input is what refuses upper-case names. An empty
  // build function is refused here too, since calling it later would throw.
  if (!digest || *digest != md5 || !build) {
    log("ERROR: ad template not registered: \"", host::printableName(md5), "\"");
    return false;
  }
  registerComponent(std::string(kAdTemplatePrefix) + *digest,
                    [build = std::move(build)](const component_args&) { return build(); });
  return true;
}

bool hasAdTemplate(std::string_view templatePath) {
  // The component registry is not limited to ads, so the shape test keeps a component with another
  // kind of name from counting as a template.
  return isAdTemplatePath(templatePath) && hasComponent(templatePath);
}

}  // namespace zt::adkit
