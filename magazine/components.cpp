// Registers every component of the magazine under its path: the shell, the section pages
// and their bodies, the lead page, the settings screen and its popup pages, the gallery, the ad pages.
// Called once at start, before the first scene; application thread only.
#include "magazine/components.h"

#include "framework/core/registry.h"
#include "magazine/adhost/adpage.h"
#include "magazine/adhost/adpage_web.h"
#include "magazine/directories/airlines.h"
#include "magazine/directories/calendar_view.h"
#include "magazine/directories/custom_lists.h"
#include "magazine/directories/lists.h"
#include "magazine/directories/parking_calculator.h"
#include "magazine/flights/articlepage_lead.h"
#include "magazine/flights/flight_board.h"
#include "magazine/flights/myflight.h"
#include "magazine/section/articlepage.h"
#include "magazine/section/articlepage_front.h"
#include "magazine/section/gallerypage.h"
#include "magazine/section/gallerypage_photo.h"
#include "magazine/settings/settingspage.h"
#include "magazine/settings/settingspage_articletextsize.h"
#include "magazine/settings/settingspage_feedback.h"
#include "magazine/settings/settingspage_hints.h"
#include "magazine/settings/settingspage_information.h"
#include "magazine/settings/settingspage_language.h"
#include "magazine/settings/settingspage_main.h"
#include "magazine/settings/settingspage_parts.h"
#include "magazine/settings/settingspage_titletextsize.h"
#include "magazine/shell/magazine.h"

namespace zt {

// Fills the component registry by pairing each path with the factory that builds it, so that code
// elsewhere can make a page from its path and an argument list without knowing its class. Some
// pairs are made directly here, while others go through helpers that take the page type as a
// template argument or register a whole group. Nothing is built here; the factories check their
// arguments when they are called.
void registerMagazineComponents() {
  // magazine::create() takes no arguments, so the lambda accepts the list a factory is given and
  // drops it.
  registerComponent("magazine/magazine", [](const component_args&) { return magazine::create(); });
  registerComponent("magazine/articlepage", articlepage::create);
  registerComponent("magazine/articlepage_front", articlepage_front::create);
  registerComponent("magazine/articlepage_lead", articlepage_lead::create);
  // These four calls name no paths here; a path missing from this list has to be looked for in the
  // helpers themselves.
  registerCustomLists();
  registerFlightBoards();
  registerAirlines();
  registerLists();
  articlepage_body::registerBody<myflight>("magazine/myflight");
  registerComponent("magazine/calendar_view", [](const component_args& a) { return calendar_view::create(a); });
  registerComponent("magazine/parking_calculator",
                    [](const component_args& a) { return parking_calculator::create(a); });
  registerComponent("magazine/settingspage", settingspage::create);
  // The type and the path are matched by hand: a wrong pair would still compile and open the wrong
  // popup.
  settings_parts::registerPopup<settingspage_main>("magazine/settingspage_main");
  settings_parts::registerPopup<settingspage_language>("magazine/settingspage_language");
  settings_parts::registerPopup<settingspage_information>("magazine/settingspage_information");
  settings_parts::registerPopup<settingspage_hints>("magazine/settingspage_hints");
  settings_parts::registerPopup<settingspage_feedback>("magazine/settingspage_feedback");
  settings_parts::registerPopup<settingspage_titletextsize>("magazine/settingspage_titletextsize");
  settings_parts::registerPopup<settingspage_articletextsize>("magazine/settingspage_articletextsize");
  registerComponent("magazine/gallerypage", gallerypage::create);
  registerComponent("magazine/gallerypage_photo", gallerypage_photo::create);
  // The path comes from a shared constant because adpage also makes pages by path: slideTo()
  // passes kPath to createComponent() for the neighbouring ad.
  registerComponent(list_ad_page::kPath, adpage::create);
  // This factory wants the shell root and an index of at least 1, and returns nullptr for anything
  // else.
  registerComponent(adpage_web::kPath, adpage_web::create);
}

}  // namespace zt
