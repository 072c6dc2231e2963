// The shell's texts, languages, faces and font table.
#include <string>

#include "framework/core/log.h"
#include "framework/draw/fonts2.h"
#include "magazine/shell/magazine.h"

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

void magazine::loadFaces() {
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
void magazine::buildTextTables() {
  languages[0] = setLanguage("ees", false);
  languages[1] = setLanguage("eng", false);
  setLanguage("ees", false);
}

TextTableRef magazine::languageTable(std::string_view id) const { return isEnglish(id) ? languages[1] : languages[0]; }

TextTableRef magazine::setLanguage(const std::string& lang, bool save) {
  if (save) storeSetting("language", lang);
  translations = makeTextTable(lang);
  // The stored copy keeps one name in both languages; only the address follows the language.
  articles.url = domainAddr + (isEnglish(*translations) ? "articles_en_new2.json" : "articles_new2.json");
  if (articles.filename.empty()) articles.filename = "articles.json";
  if (save) {
    ++languageRefreshes;
    updateFeeds(cycle::full);
  }
  return translations;
}

void magazine::titleFontSizeChanged(double percent) {
  font.titlesizemodifier = 1 + percent;
  storeSetting("titlesizemodifier", font.titlesizemodifier);
}

void magazine::articleFontSizeChanged(double percent) {
  font.articlesizemodifier = 1 + percent;
  storeSetting("articlesizemodifier", font.articlesizemodifier);
}

void magazine::storeSetting(const char* key, const nlohmann::json& value) {
  // Before `prepare` has read the settings, read them here, so a save keeps what is stored.
  if (settings.filename.empty()) settings = jsonfile::open("settings.json");
  if (!settings.json.is_object()) {
    if (!settings.json.is_null()) log("WARNING: settings.json holds no object; starting an empty one");
    settings.json = nlohmann::json::object();
  }
  settings.json[key] = value;
  settings.save();
}

}  // namespace zt
