// The section page (see articlepage.h). Application thread only.
#include "magazine/articlepage.h"

#include "framework/core/log.h"
#include "framework/draw/fbo_object.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/widgets/scrollable.h"
#include "magazine/articlepage_body.h"
#include "magazine/articlepage_front.h"
#include "magazine/magazine.h"
#include "magazine/scaleable.h"

namespace zt {

// Makes a section page from a loosely typed argument list and hands its touch input on to the base
// object. create() checks the arguments before the constructor runs, so a page made through it has
// a real shell and a section number from 1 to 10.
articlepage::articlepage(magazine& shell, int articleIndex, double)
    : object("articlepage"), article(articleIndex), shell_(&shell) {
  active = false;
}

std::shared_ptr<object> articlepage::create(const component_args& args) {
  auto* shell = dynamic_cast<magazine*>(arg<std::shared_ptr<object>>(args, 0).get());
  const double index = arg<double>(args, 1, -1);
  // The negated range also refuses NaN and the fallback of -1. 10.5 fails, while 3.7 passes and
  // the cast below cuts it to 3.
  if (!shell || !(index >= 1 && index <= 10)) {
    log("magazine/articlepage: needs the shell root and a section index 1 to 10");
    return nullptr;
  }
  return make<articlepage>(*shell, static_cast<int>(index), arg<double>(args, 2, scaleable::smallscale));
}

std::string articlepage::bodyModule(int) { return "magazine/articlepage_fullbody"; }
void articlepage::updateAll() {}
articlepage_body* articlepage::body() const { return nullptr; }
// The object:: qualifier calls the base directly; without it this method would call itself without
// end.
void articlepage::activate() { object::activate(); }
void articlepage::press(double x, double y) { object::press(x, y); }
void articlepage::drag(double x, double y) { object::drag(x, y); }
void articlepage::release(double x, double y) { object::release(x, y); }
bool articlepage::swipe(const swipe_vector& v) { return object::swipe(v); }
void articlepage::startVisit() {}
void articlepage::endVisit() {}
void articlepage::bodyBuilt() {}
void articlepage::frontStep() {}
void articlepage::tuneCache() {}
double articlepage::overviewScale() const { return scaleable::smallscale; }

}  // namespace zt
