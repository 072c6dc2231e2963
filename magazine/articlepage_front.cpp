// The section front (see articlepage_front.h). Application thread only.
#include "magazine/articlepage_front.h"

#include "framework/core/log.h"
#include "magazine/magazine.h"

namespace zt {

// Makes a section's front as a focusable, with create() turning bad arguments into a log line and
// nullptr before anything is built.
articlepage_front::articlepage_front(magazine& shell, int articleIndex, double)
    : focusable("articlepage_front"), article(articleIndex), shell_(&shell) {}

std::shared_ptr<object> articlepage_front::create(const component_args& args) {
  auto* shell = dynamic_cast<magazine*>(arg<std::shared_ptr<object>>(args, 0).get());
  const double index = arg<double>(args, 1, -1);
  // A first argument that is null or of another type leaves shell null after the dynamic_cast, so
  // both are refused here together with an index outside 1 to 10 or NaN.
  if (!shell || !(index >= 1 && index <= 10)) {
    log("magazine/articlepage_front: needs the shell root and a section index 1 to 10");
    return nullptr;
  }
  return make<articlepage_front>(*shell, static_cast<int>(index), arg<double>(args, 2, 1));
}

std::pair<std::string, std::string> articlepage_front::titleLines(const TextTable&, int) { return {}; }
void articlepage_front::reDrawText() {}

}  // namespace zt
