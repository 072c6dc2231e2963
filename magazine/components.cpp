#include "magazine/components.h"

#include "framework/core/registry.h"
#include "magazine/articlepage.h"
#include "magazine/articlepage_front.h"
#include "magazine/articlepage_lead.h"
#include "magazine/flight_board.h"
#include "magazine/lists.h"
#include "magazine/magazine.h"
#include "magazine/myflight.h"

namespace zt {

void registerMagazineComponents() {
  registerComponent("magazine/magazine", [](const component_args&) { return magazine::create(); });
  registerComponent("magazine/articlepage", articlepage::create);
  registerComponent("magazine/articlepage_front", articlepage_front::create);
  registerComponent("magazine/articlepage_lead", articlepage_lead::create);
  registerFlightBoards();
  registerLists();
  articlepage_body::registerBody<myflight>("magazine/myflight");
}

}  // namespace zt
