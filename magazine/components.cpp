#include "magazine/components.h"

#include "framework/core/registry.h"
#include "magazine/articlepage.h"
#include "magazine/articlepage_front.h"
#include "magazine/articlepage_lead.h"
#include "magazine/calendar_view.h"
#include "magazine/flight_board.h"
#include "magazine/magazine.h"
#include "magazine/myflight.h"
#include "magazine/parking_calculator.h"

namespace zt {

void registerMagazineComponents() {
  registerComponent("magazine/magazine", [](const component_args&) { return magazine::create(); });
  registerComponent("magazine/articlepage", articlepage::create);
  registerComponent("magazine/articlepage_front", articlepage_front::create);
  registerComponent("magazine/articlepage_lead", articlepage_lead::create);
  registerFlightBoards();
  articlepage_body::registerBody<myflight>("magazine/myflight");
  registerComponent("magazine/calendar_view", [](const component_args& a) { return calendar_view::create(a); });
  registerComponent("magazine/parking_calculator",
                    [](const component_args& a) { return parking_calculator::create(a); });
}

}  // namespace zt
