/*
 * Shows a title, a subtitle and one tappable entry that starts the tutorial again. The tap goes to
 * `rerun`, which works on the settings object of the application root, not on a copy: it makes
 * sure there is a JSON object to write to, resets the tutorial mark and then has the root build
 * the tutorial.
 */
#include "magazine/settings/settingspage_hints.h"

#include <nlohmann/json.hpp>

#include "framework/core/globals.h"
#include "framework/draw/text.h"
#include "framework/storage/jsonfile.h"
#include "framework/widgets/scrollable.h"
#include "magazine/settings/settingspage_parts.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/ui_texts.h"

namespace zt {
namespace {

constexpr double kTitlePx = 48;
constexpr double kSubtitlePx = 30;
constexpr double kEntryPx = 78;
constexpr double kEntryHeightPx = 75;
constexpr double kEntryAbovePx = 255;

}  // namespace

// Parts exist only for the shell root, so the root is the magazine.
settingspage_hints::settingspage_hints(const shell_parts& shell)
    : object("settingspage"), root_(static_cast<magazine&>(shell.root)) {
  const TextTable& t = *shell.kit.translations;
  title = add(settings_parts::pageTitle(t.settings.hints, shell.kit.roboto_thin, kTitlePx));
  subtitle = add(text::create(t.settings.hints_sub, kSubtitlePx, shell.kit.roboto_thin, settings_parts::kWhite));
  // Adding half the subtitle's own width to the title's left edge lines up the two left edges,
  // however long the translations are.
  subtitle->position = vec3{title->left() + subtitle->width() / 2, title->bottom() + 5 + subtitle->height() / 2, 0};

  scroller = add(scrollable::create("settings scroller2", screenWidth, screenHeight - title->height() - 90));
  scroller->position = vec3{0, title->height() + 45, 0};
  scroller->movethreshold = 10;

  auto entry = focusable::create("title");
  auto label = entry->add(text::create(t.yes, kEntryPx, shell.kit.roboto_light, settings_parts::kWhite));
  // The entry takes its width from the label, so the label has to be created first.
  entry->size = size2{label->width(), kEntryHeightPx};
  entry->position = vec3{0, -kEntryAbovePx, 0};
  entry->click = [this](double, double) { rerun(); };
  menuitem.push_back(scroller->add(entry));
}

void settingspage_hints::rerun() {
  // Read first when nothing has yet, so the tutorial's own save keeps the stored keys.
  if (root_.settings.filename.empty()) root_.settings = jsonfile::open("settings.json");
  // Indexing a JSON array, number or string by key throws in nlohmann::json, so anything but an
  // object is replaced by an empty one.
  if (!root_.settings.json.is_object()) root_.settings.json = nlohmann::json::object();
  root_.settings.json["tutorialPassed"] = 0;
  root_.createInstructions(nullptr);
}

}  // namespace zt
