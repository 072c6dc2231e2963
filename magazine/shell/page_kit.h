// The shell's page kit: what every page draws with. The texts and languages, the faces and
// the font table, `createText`, the picture helpers for ads and sections, the cache names
// of downloaded pictures, and the shared pictures of the magazine view. The kit alone
// changes the current text table and the font sizes; pages read them. It reaches the
// settings and the feed store only through `page_kit_hooks`. Application thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "framework/core/documents_path.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/draw/html_text.h"
#include "magazine/shell/ui_texts.h"
#include "platform/bitmaps.h"
#include "platform/fonts.h"

namespace zt {

// A face's entry of the font table; pages read `title.face`.
struct FontEntry {
  struct Title {
    double size = 115;
    host::FontRef face;
  } title;
  struct Body {
    double size = 115;
    host::FontRef face;
    host::FontRef boldface;
  } body;
};

struct FontTable {
  FontEntry roboto_thin, roboto_light, roboto_regular, roboto_medium;
  // The text-size pages' samples: `large` a light title, `medium` a regular title and body
  // with a true bold face; their sizes are pixels.
  FontEntry large, medium;
  double titlesizemodifier = 1.0;
  double articlesizemodifier = 1.0;
};

// A face, or a pair of faces for normal and bold runs.
using FontChoice = std::variant<host::FontRef, host::FontPair>;

// A box size, as the picture helpers take it.
struct BoxSize {
  double width = 0;
  double height = 0;
};

// Where `createCroppedImage` takes its picture from: a resource name, a documents path or
// a decoded bitmap (which must outlive the call).
using CroppedSource = std::variant<std::string, documents_path, const host::Bitmap*>;

// A picture scaled to cover a box (`createCroppedImage`). The picture (an `image`, or the
// grey placeholder when the source would not load) is its one child; this node carries the
// covering scale and the top alignment, so callers move and zoom it as one node.
class cropped_image : public quad {
 public:
  static std::shared_ptr<cropped_image> create(std::shared_ptr<quad> shown) {
    return make<cropped_image>(std::move(shown));
  }
  explicit cropped_image(std::shared_ptr<quad> shown);

  std::shared_ptr<quad> picture;  // the child
  double zoomInScale = 1;         // the scale at which the picture covers the box
  double zoomOutScale = 1;        // the scale at which it fits inside the box
};

// The container of a picture that arrives later (`createAdPhoto`, `createPhoto`): a node of
// the container size whose `loaded` hook, when set, gets the picture once it stands in the
// container. It is never called when the picture cannot be had.
class photo_container : public object {
 public:
  static std::shared_ptr<photo_container> create(BoxSize box) { return make<photo_container>(box); }
  explicit photo_container(BoxSize box) : object("photo container", box.width, box.height) {}

  std::function<void(std::shared_ptr<quad> picture)> loaded;
};

// The shared pictures of the magazine view, loaded once by `showcontent`.
struct ShellIcons {
  std::shared_ptr<quad> delete_, notif_off, notif_on, parking, fb_share, transport;
};

// Every picture the pages share, in one place; null until the view is built.
struct SharedPictures {
  std::shared_ptr<quad> article_shadow, article_mask, card_mask, loadwheel, lead_shadow, feed_circle,
      flight_list_inactive, departure_active, arrival_active, list_shadow, list_shadow2, shared_active, shared_inactive,
      map_icon, map_tooltip, map_tooltip_pointer, add_flight, list_seperator, ad_offer, suggest_active,
      suggest_inactive, settings_icon_bg, custom_mask;
  ShellIcons icons;
};

// What the kit calls outside itself; the root fills them in at construction.
struct page_kit_hooks {
  // Sets one key of "settings.json" and saves the file (the root's settings).
  std::function<void(const char* key, const nlohmann::json& value)> storeSetting;
  // A table became current: the feed store aims the articles at its language (`english`).
  std::function<void(bool english)> languageSet;
  // A saved switch of language: the feed store starts a full refresh cycle.
  std::function<void()> languageSaved;
  // The ad feed's records (the feed store), or null.
  std::function<const nlohmann::json*()> adRecords;
};

class page_kit : public SharedPictures {
 public:
  explicit page_kit(page_kit_hooks hooks);
  ~page_kit();
  page_kit(const page_kit&) = delete;
  page_kit& operator=(const page_kit&) = delete;

  // The length in ms of the vibration pages give on taps.
  static constexpr int vibralength = 25;

  // The current table: `setLanguage` changes it; pages read it.
  TextTableRef translations;
  // [0] the local table, [1] the English one; `languageTable` finds them by id.
  const std::array<TextTableRef, 2>& languages() const { return languages_; }
  // The table of "eng" or "ees"; any other id gives the local one, as its texts would be.
  TextTableRef languageTable(std::string_view id) const;
  // Makes a fresh table of `lang` current and points the articles feed at its language;
  // with `save`, stores the id in "settings.json" and starts a full refresh cycle.
  TextTableRef setLanguage(const std::string& lang, bool save);
  // How many refresh cycles saved language switches have started.
  int languageRefreshes() const { return languageRefreshes_; }

  host::FontRef roboto_thin, roboto_light, roboto_regular, roboto_medium;
  // Pages read it; the size modifiers change through the two calls below.
  FontTable font;
  void titleFontSizeChanged(double percent);
  void articleFontSizeChanged(double percent);

  // HTML text (the text bridge's subset) laid out `width` px wide; `color` a packed colour
  // (-1 white) or "#RRGGBB". Sizes up to 24 without `noscale`, or with `noscale` 5, are
  // drawn doubled at half scale; any other `noscale` (true is 1) keeps size and scale. An
  // empty text gives "Failed text", a screen-sized node that draws nothing and takes no
  // presses (framework/draw/html_text.h).
  std::shared_ptr<text_block> createText(std::string_view text, double width, const packed_colour_arg& color,
                                         double fontsize, const FontChoice& font,
                                         std::optional<double> noscale = std::nullopt);
  std::shared_ptr<cropped_image> createCroppedImage(const CroppedSource& source, double width, double height);
  // Ad slots are ad indexes, counted from 1 in `adfeed.json`.
  std::shared_ptr<photo_container> createAdPhoto(int slot, const std::string& member, BoxSize containersize,
                                                 BoxSize imagesize);
  std::shared_ptr<photo_container> createAdSplash(int slot, BoxSize containersize, BoxSize imagesize);
  std::shared_ptr<photo_container> createAdIcon(int slot, BoxSize containersize, BoxSize imagesize);
  std::shared_ptr<photo_container> createPhoto(int n, BoxSize containersize, BoxSize imagesize, int photoindex = 1);
  // The documents path of the cached copy of a picture at `address`, in the picture cache
  // (pictureCacheName); nothing for an address with nothing after its scheme ("", "http://").
  std::optional<documents_path> makeImagePath(std::string_view address) const;
  bool exists(const std::variant<std::string, documents_path>& path) const;
  bool adExists(const nlohmann::json& ad) const;
  int getAdIndex(int slot) const { return slot; }
  std::string createTimeSinceString(double timestampSeconds) const;

  // Test seam only: a table of the test's own made current, with nothing else that
  // `setLanguage` does.
  struct for_tests {
    static void useTexts(page_kit& kit, TextTableRef table) { kit.translations = std::move(table); }
  };

 protected:
  // The root's construction: the faces, then the tables (both after the settings exist).
  void loadFaces();
  void buildTextTables();
  // `showcontent`: every shared picture, once.
  void loadSharedPictures();

 private:
  page_kit_hooks hooks_;
  std::array<TextTableRef, 2> languages_;
  int languageRefreshes_ = 0;
};

}  // namespace zt
