/*
 * Shows a fixed text about the application in a scroller under a header picture. The constructor
 * picks the text by the id of the current translations through `aboutText`, lays it out as markup
 * and sizes the scroll area from the height that comes out.
 */
#include "magazine/settings/settingspage_information.h"

#include "framework/core/globals.h"
#include "framework/draw/image.h"
#include "framework/draw/text.h"
#include "framework/widgets/scrollable.h"
#include "magazine/settings/settingspage_parts.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"

namespace zt {
namespace {

constexpr double kTitlePx = 48;
constexpr double kTextPx = 24;
constexpr double kTextWidthPx = 400;
constexpr double kTextAboveScrollerPx = 60;

// Built at program start and handed out by reference, so `aboutText` must not be called from the
// initialiser of a global in another source file, which may run earlier.
const std::string kLocalText =
    "Tere!<br /><br />"
    "Rakendus teeb sinu lennu ja tee lennukini lihtsaks.<br /><br />"
    "Siit leiad lennud, lennujaama teenused ja parimad pakkumised lennujaamas.<br /><br />"
    "Lennujaam hoiab lennufirmadelt ja partneritelt saadud info õige ja värskena, kuid lennule jõudmine "
    "on reisija enda ülesanne: kontrolli lennujaamas ja väravas, et oleksid õigel ajal õiges kohas.<br /><br />"
    "Lendude ja sõiduplaanide üle otsustavad lennufirmad, kes aitavad ka küsimuste korral.<br /><br />"
    "Rakendus vajab internetiühendust.<br /><br />"
    "Ettepanekuid ootame tagasiside vormi kaudu.";

const std::string kEnglishText =
    "Hello!<br /><br />"
    "This application makes your flight and your way to it easy.<br /><br />"
    "It tells you about flights, the airport's services and the best offers at the airport.<br /><br />"
    "The airport works to keep the information from the airlines and partners correct and current, "
    "but reaching your flight is your own task: check at the airport and at the gate that you are at the "
    "right place at the right time.<br /><br />"
    "The airlines decide about flights and schedules, and they help with your questions.<br /><br />"
    "The application needs an internet connection.<br /><br />"
    "Please send us your suggestions through the feedback form.";

}  // namespace

const std::string& settingspage_information::aboutText(const std::string& id) {
  // Every id other than "ees" gets the English text, so a further language needs a branch here.
  return id == "ees" ? kLocalText : kEnglishText;
}

settingspage_information::settingspage_information(const shell_parts& shell) : object("settingspage") {
  const double height = screenHeight - 280;
  scroller = add(scrollable::create("settings scroller", screenWidth, height));
  scroller->position = vec3{0, 30, 0};
  scroller->movethreshold = 10;

  header = add(image::create("content/settings_header.jpg"));
  // Half the picture's height below the top of the screen puts its upper edge exactly on that top.
  header->position = vec3{0, -screenHeight / 2 + header->height() / 2, 0};
  title = add(settings_parts::pageTitle(shell.kit.translations->settings.about, shell.kit.roboto_thin, kTitlePx));

  const host::FontPair faces{shell.kit.roboto_light, shell.kit.roboto_light};
  body = shell.kit.createText(aboutText(shell.kit.translations->id), kTextWidthPx, -1.0, kTextPx, faces, 1);
  // Without a text block the page keeps its header and title, and the scroller keeps the sizes it
  // was created with.
  if (body) {
    // Puts the text's top edge 60 above the scroller's: at a screen height of 960 the scroller is
    // 680 high, and an 800 high text gets y = -340 - 60 + 400 = 0.
    body->position = vec3{0, -height / 2 - kTextAboveScrollerPx + body->height() / 2, 0};
    scroller->add(body);
    // With the same numbers this is 580 + 400 = 980. It needs the laid-out height, so it has to
    // follow `createText`.
    scroller->contentsize.height = (screenHeight - 380) + body->height() / 2;
    scroller->visibledistance = scroller->contentsize.height;
  }
}

}  // namespace zt
