// The page kit's texts, languages, faces and font table (magazine/shell/page_kit.h); the
// drawing helpers are in page_kit_drawing.cpp. Application thread only.
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/log.h"
#include "framework/draw/fonts2.h"
#include "magazine/shell/page_kit.h"

namespace zt {
namespace {

// A face the application ships. Should the file be missing or unreadable, the build is
// broken, yet the app stays usable: the line says so and the host's default face draws the
// texts in its place.
host::FontRef loadFace(const char* file) {
  fonts2::Loaded loaded = fonts2::loadFont(std::string(file));
  if (loaded.font) return loaded.font;
  log("ERROR: the face ", file, " could not be loaded; the default face stands in");
  return fonts2::defaultFont();
}

FontEntry fontEntry(const host::FontRef& face, const host::FontRef& boldface) {
  FontEntry entry;
  entry.title.face = face;
  entry.body.face = face;
  entry.body.boldface = boldface;
  return entry;
}

}  // namespace

page_kit::page_kit(page_kit_hooks hooks) : hooks_(std::move(hooks)) {}

page_kit::~page_kit() = default;

void page_kit::loadFaces() {
  roboto_thin = loadFace("Roboto-Thin.ttf");
  roboto_light = loadFace("Roboto-Light.ttf");
  roboto_regular = loadFace("Roboto-Regular.ttf");
  roboto_medium = loadFace("Roboto-Medium.ttf");

  // Each entry's bold face is the next heavier one, up to regular.
  font.roboto_thin = fontEntry(roboto_thin, roboto_light);
  font.roboto_light = fontEntry(roboto_light, roboto_regular);
  font.roboto_regular = fontEntry(roboto_regular, roboto_regular);
  font.roboto_medium = fontEntry(roboto_medium, roboto_medium);
  font.large = fontEntry(roboto_light, roboto_regular);
  font.large.title.size = 40;
  font.medium = fontEntry(roboto_regular, loadFace("Roboto-Bold.ttf"));
  font.medium.title.size = 30;
  font.medium.body.size = 24;
  font.titlesizemodifier = 1.0;
  font.articlesizemodifier = 1.0;
}

// Two tables of their own for the language page, then a fresh local one as the current.
void page_kit::buildTextTables() {
  languages_[0] = setLanguage("ees", false);
  languages_[1] = setLanguage("eng", false);
  setLanguage("ees", false);
}

TextTableRef page_kit::languageTable(std::string_view id) const {
  return isEnglish(id) ? languages_[1] : languages_[0];
}

TextTableRef page_kit::setLanguage(const std::string& lang, bool save) {
  if (save) hooks_.storeSetting("language", lang);
  translations = makeTextTable(lang);
  hooks_.languageSet(isEnglish(*translations));
  if (save) {
    ++languageRefreshes_;
    hooks_.languageSaved();
  }
  return translations;
}

void page_kit::titleFontSizeChanged(double percent) {
  font.titlesizemodifier = 1 + percent;
  hooks_.storeSetting("titlesizemodifier", font.titlesizemodifier);
}

void page_kit::articleFontSizeChanged(double percent) {
  font.articlesizemodifier = 1 + percent;
  hooks_.storeSetting("articlesizemodifier", font.articlesizemodifier);
}

}  // namespace zt
