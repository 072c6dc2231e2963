// The registry of built-in ad templates, "ads/" + 32 lower-case hexadecimal digits, over the
// component registry: a template's `new()` takes no arguments and returns its ad root.
// Template families register from their registration function. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace zt {
class object;
}

namespace zt::adkit {

using ad_template_build = std::function<std::shared_ptr<object>()>;

// Registers the built-in template "ads/" + md5. A name that is not 32 lower-case hex digits
// is refused with a log line and nothing is registered (the host lower-cases every name it
// builds, so an upper-case registration could never be found).
bool registerAdTemplate(std::string_view md5, ad_template_build build);
// Whether `templatePath` ("ads/" + 32 lower-case hex) names a registered template.
bool hasAdTemplate(std::string_view templatePath);

}  // namespace zt::adkit
