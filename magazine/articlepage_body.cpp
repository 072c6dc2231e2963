// The section body contract's shared parts (see articlepage_body.h): unpacking the
// arguments the body placeholder passes, and the body's height. Application thread only.
#include "magazine/articlepage_body.h"

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "magazine/articlepage.h"
#include "magazine/magazine.h"

namespace zt {

std::optional<articlepage_body::args> articlepage_body::unpack(const std::string& path, const component_args& a) {
  auto* shell = dynamic_cast<magazine*>(arg<std::shared_ptr<object>>(a, 0).get());
  auto* container = dynamic_cast<articlepage*>(arg<std::shared_ptr<object>>(a, 1).get());
  const double article = arg<double>(a, 2, -1);
  // Written so that NaN fails too.
  if (!shell || !container || !(article >= 1 && article <= 10)) {
    log(path, ": needs the shell root, its section page and a section index");
    return std::nullopt;
  }
  return args{shell, container, static_cast<int>(article), arg<double>(a, 3, 0)};
}

articlepage_body::articlepage_body(const args& a, std::string ident)
    : object(std::move(ident)), shell(*a.shell), container(*a.container), article(a.article), yoffset(a.yoffset) {}

double articlepage_body::bodyHeight() const {
  const double h = height();
  return h > 0 ? h : screenHeight;
}

}  // namespace zt
