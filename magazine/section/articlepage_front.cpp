// The section front (see articlepage_front.h): the icon, the fade-in, and the title split
// at its first space for the sections and languages whose captions run long.
// Application thread only.
#include "magazine/section/articlepage_front.h"

#include <algorithm>
#include <array>

#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/strings.h"
#include "framework/draw/html_text.h"
#include "framework/draw/image.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/sections.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/fonts.h"
#include "platform/platform.h"

namespace zt {
namespace {
// Builds the front of one section page: a node that fades in holding the icon, with the caption
// below it in one or two lines. `create` checks the arguments, and the constructor makes the nodes
// that stay and ends with `reDrawText`, which makes the ones that depend on the language.
// `reDrawText` can run again at a later time: it drops the old lines, asks `titleLines` for the
// new ones and lays out the icon and text afresh.
constexpr double kFadeInMs = 250;
constexpr double kIconScale = 0.75;  // of the image scale
constexpr double kTitleGapPx = 20;
constexpr double kThumbnailLiftPx = 100;
constexpr double kWhite = -1;  // packed colour

// Which sections' titles break into two lines, per language: [index] for "ees", "eng".
constexpr std::array<bool, 11> kSplitLocal = {false, false, true, true, false, false, false, true, true, false, false};
// Slot 0 is no section and stays false, so that a section number indexes both tables directly.
constexpr std::array<bool, 11> kSplitEnglish = {false, false, false, false, false, false,
                                                false, true,  true,  true,  false};

}  // namespace

std::shared_ptr<object> articlepage_front::create(const component_args& args) {
  auto shell = shellParts(arg<std::shared_ptr<object>>(args, 0));
  const std::optional<int> index = sections::fromArgument(arg<double>(args, 1, -1));
  if (!shell || !index) {
    log("magazine/articlepage_front: needs the shell root and a section index 1 to 10");
    return nullptr;
  }
  // Without an image scale the icon is drawn at 0.75.
  return make<articlepage_front>(*shell, *index, arg<double>(args, 2, 1));
}

articlepage_front::articlepage_front(const shell_parts& shell, int articleIndex, double imagescale)
    : focusable("articlepage_front"), article(articleIndex), shell_(shell) {
  size = size2{screenWidth, screenHeight};
  photoarea = add(object::create("photoarea"));
  photoarea->alpha = 0;
  // The fade runs on the parent node, so rebuilding the titles does not restart it.
  photoarea->anim.animate(*photoarea, {.to = {{photoarea->alpha, 1}}, .time = kFadeInMs, .ease = ease::inOutQuad});
  thumbnail = photoarea->add(object::create("categories/" + std::to_string(article)));
  icon = thumbnail->add(image::create("categories/" + std::to_string(article) + ".png"));
  const double s = imagescale * kIconScale;
  icon->scale = vec3{s, s, 1};
  // Comes last because it reads the icon's height and hangs the titles on `thumbnail`.
  reDrawText();
}

std::pair<std::string, std::string> articlepage_front::titleLines(const TextTable& texts, int index) {
  // Keeps the table and caption lookups below in range.
  if (!sections::isSection(index)) return {};
  const std::string& caption = texts.categories[static_cast<size_t>(index)];
  const auto at = static_cast<size_t>(index);
  const bool split = (texts.id == "ees" && kSplitLocal[at]) || (isEnglish(texts) && kSplitEnglish[at]);
  const size_t space = caption.find(' ');
  if (!split || space == std::string::npos) return {caption, {}};
  // Only the first space breaks the line and it is dropped: "One Two Three" gives "One" and "Two
  // Three".
  return {caption.substr(0, space), caption.substr(space + 1)};
}

void articlepage_front::reDrawText() {
  if (title) title->removeSelf();
  if (title2) title2->removeSelf();
  // Cleared before the early return, so that without texts no stale title is still held.
  title.reset();
  title2.reset();
  const TextTableRef texts = shell_.kit.translations;
  if (!texts) return;
  const auto [first, second] = titleLines(*texts, article);
  const host::FontRef& face = shell_.kit.font.roboto_light.title.face;
  auto line = [this, &face](const std::string& caption) -> std::shared_ptr<text_block> {
    if (caption.empty()) return nullptr;
    std::shared_ptr<text_block> t =
        shell_.kit.createText(string::markupEscaped(caption), screenWidth, kWhite, kTitleSize, face);
    if (!t) return nullptr;
    // Laid out from the left of a line one screen wide: centre the caption itself.
    const double w = host::platform().fonts->measure(caption, face, kTitleSize).width;
    // A 300 wide caption in a 1000 wide block moves right by 350; one wider than the block stays
    // at 0.
    t->position.x = std::max(0.0, (t->width() - w) / 2);
    return t;
  };
  title = line(first);
  title2 = line(second);
  const double iconHeight = icon->height();
  double height = iconHeight + kTitleGapPx;
  if (title) {
    thumbnail->add(title);
    // Positions are centres, with y growing downwards. With an icon 200 high and lines of 70, the
    // first line stands at 100 + 20 + 35 = 155 and the second at 225.
    title->position.y = iconHeight / 2 + kTitleGapPx + title->height() / 2;
    height += title->height();
  }
  if (title && title2) {
    thumbnail->add(title2);
    title2->position.y = title->position.y + title2->height();
    height += title2->height();
  }
  thumbnail->size = size2{screenWidth, height};
  // In that example the height is 290 with one line and 360 with two, which puts the node at 45 or
  // 80.
  thumbnail->position.y = height / 2 - kThumbnailLiftPx;
}

}  // namespace zt
