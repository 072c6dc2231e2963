// The shell root: the node "magazine" that the component "magazine/magazine" builds, the
// root of the only scene. Every page, section body, settings page and ad host receives it
// as the first argument of its constructor and reaches through it the texts, faces, feeds,
// navigation, shared pictures and operations of the shell. This header is the pages'
// interface to the shell; the members are defined by topic in the magazine_*.cpp files:
//
//   magazine.cpp           construction order, the children, `vibralength`, the registry
//   magazine_texts.cpp     texts, languages, faces and the font table
//   magazine_drawing.cpp   createText, pictures for ads and sections, cache names
//   magazine_feeds.cpp     feed records, downloads, the refresh cycle, the offline popup
//   magazine_startup.cpp   the splash and the chain initialize, prepare, loadAll
//   magazine_tracking.cpp  the tracked flight and push alerts
//   magazine_view.cpp      the magazine view, its layout, jumps and the back ladder
//   magazine_overlays.cpp  the terminal map and the web overlay
//   magazine_tutorial.cpp  the hints tutorial
//
// Members come into being in three waves (construction, `prepare`, `showcontent`); the
// late ones always exist here with an explicit state, and an operation called before its
// wave logs and does nothing. Application thread only; the root lives until the process
// ends.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "framework/core/documents_path.h"
#include "framework/core/json_util.h"
#include "framework/core/object.h"
#include "framework/core/quad.h"
#include "framework/draw/html_text.h"
#include "framework/draw/rectangle.h"
#include "framework/storage/jsonfile.h"
#include "magazine/shell/ui_texts.h"
#include "platform/bitmaps.h"
#include "platform/fonts.h"
#include "platform/web_view.h"

namespace zt {

class quad;
class focusable;
class url_json_2;
class carousel;
class carousel_vertical;
class scrollable;
class lazyrequire2;
class scaleable;
class terminal_map;
class tutorial_overlay;
struct fps2;
struct TransitionTable;
class splash_container;

// Where the start-up is: the splash animates, `initialize` and `prepare` run, the
// tutorial is open (first run), the start-up wait polls for the ad feed, the content is shown.
enum class startup_phase { splash, preparing, tutorial, waiting, shown };

// What a stored `tutorialPassed` means: only the number 0 (or no value, which `prepare`
// stores as 0 in memory) makes the hints tutorial due; any other value counts as seen.
enum class tutorial_state { due, seen };
tutorial_state tutorialStateOf(const nlohmann::json& settings);

// ---- Records ----

// One downloaded JSON document of the feed store.
// The implicit move is noexcept; nlohmann's move runs an invariant check that tidy
// counts as a possible throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct FeedRecord {
  std::string url;                         // full address (may carry the device token: never log it)
  std::string filename;                    // one name in the documents folder, and of the resource copy
  nlohmann::json json;                     // content as last reread or downloaded; null while none
  std::shared_ptr<url_json_2> feedloader;  // the download running for this record
  bool loaded = false;                     // ad feed: its first download of this run ended
};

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

// What the shell calls on the built lead page ("magazine/articlepage_lead").
class lead_page_hooks {
 public:
  virtual ~lead_page_hooks() = default;
  virtual void showWeather(const nlohmann::json& temp, const nlohmann::json& code) = 0;
  virtual void checkBg() = 0;
  // Nothing removes the ticker.
  virtual void emergencyText(const std::optional<std::string>& text) = 0;
  virtual void showFlight() = 0;
  virtual void removeFlight() = 0;
  // Whether the page shows an emergency ticker now.
  virtual bool emergency() const = 0;
};

// What the shell calls on the built settings screen ("magazine/settingspage").
class settings_page_hooks {
 public:
  virtual ~settings_page_hooks() = default;
  // Closes an open popup page and shows the main menu.
  virtual void moveToMainMenu() = 0;
};

// What an opener reaches of the parking calculator ("magazine/parking_calculator", whose
// root is a `focusable` deriving from this too): the close button of its `close` block,
// whose `click` the opener may replace. Null when the calculator has none.
class parking_calculator_hooks {
 public:
  virtual ~parking_calculator_hooks() = default;
  virtual std::shared_ptr<focusable> closeButton() const = 0;
};

// The overlay shown over the content (a list ad page or the parking calculator) and its
// close button, which the back ladder clicks. Set and cleared by its opener.
struct OpenOverlay {
  std::shared_ptr<object> page;
  std::shared_ptr<focusable> close_btn;
  explicit operator bool() const { return page != nullptr; }
};

// What the overlay openers read of a map or web button: the map key ("parking", "bus", a
// map key as text or number, or null), the address, and for the share flow the button's
// identifier and the hook called when the flow leaves the social network.
// The implicit move is noexcept; nlohmann's move runs an invariant check that tidy
// counts as a possible throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct OverlayLink {
  nlohmann::json mapIndex;
  std::optional<std::string> urlLink;
  std::string identifier;
  std::function<void()> actionCompleted;
};

// Derived beside a node class by buttons that open an overlay through `showMap(node, x, y)`.
// Its implicit constructors hold the link's JSON: tidy counts nlohmann's invariant check as a throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
class overlay_link_holder {
 public:
  virtual ~overlay_link_holder() = default;
  OverlayLink link;
};

// The shared pictures of the magazine view, loaded once by `showcontent`.
struct ShellIcons {
  std::shared_ptr<quad> delete_, notif_off, notif_on, parking, fb_share, transport;
};

class magazine : public object {
 public:
  magazine();
  ~magazine() override;
  static std::shared_ptr<magazine> create();

  magazine(const magazine&) = delete;
  magazine& operator=(const magazine&) = delete;

  // The length in ms of the vibration pages give on taps.
  static constexpr int vibralength = 25;

  // ======== Texts, faces and drawing helpers ========
  TextTableRef translations;
  // [0] the local table, [1] the English one; `languageTable` finds them by id.
  std::array<TextTableRef, 2> languages;
  // The table of "eng" or "ees"; any other id gives the local one, as its texts would be.
  TextTableRef languageTable(std::string_view id) const;
  // Makes a fresh table of `lang` current and points the articles feed at its language;
  // with `save`, stores the id in "settings.json" and starts a full refresh cycle.
  TextTableRef setLanguage(const std::string& lang, bool save);
  // How many refresh cycles saved language switches have started.
  int languageRefreshes = 0;

  host::FontRef roboto_thin, roboto_light, roboto_regular, roboto_medium;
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
  // The documents path of the cached copy of a picture at `address`; nothing when the
  // address gives no usable file name.
  std::optional<documents_path> makeImagePath(std::string_view address) const;
  bool exists(const std::variant<std::string, documents_path>& path) const;
  bool adExists(const nlohmann::json& ad) const;
  int getAdIndex(int slot) const { return slot; }
  std::string createTimeSinceString(double timestampSeconds) const;

  // ======== Start-up ========
  std::shared_ptr<object> splash;
  // The splash's parts (magazine/shell/magazine_splash.h) while the splash exists.
  splash_container* splashTree() const;
  JsonDocument settings;
  JsonDocument articleLikes;
  // Each runs once: when the splash animation ends, and from `initialize`.
  void initialize();
  void prepare();
  // Decides whether the magazine view can be built; does nothing once it has been.
  void loadAll();
  bool loadAllPending() const { return loadAllPending_; }
  startup_phase startupPhase() const { return phase_; }
  static constexpr double kTutorialWaitMs = 500;  // after `prepare`, before the tutorial opens
  static constexpr double kStartupPollMs = 500;   // the start-up wait for the ad feed

  // ======== Feed store and refresh cycle ========
  std::string domainAddr;
  FeedRecord departures, arrivals, home, parking, articles, maps, adfeed, feedentryfeed;
  std::vector<FeedRecord*> adfeeds;  // exactly the ad feed, unless a test empties it
  std::vector<FeedRecord> feeds;     // no news feeds are configured
  void updatefeed(FeedRecord& feed, std::function<void()> complete = {}, std::function<void()> failed = {});
  // Only exactly true skips the 3000 ms guard.
  void showFeeds(bool force = false);
  enum class cycle { timer, full };
  void updateFeeds(cycle start = cycle::timer);
  int feedUpdates = 0;
  int feedUpdatesAll = 0;
  bool internetLost = false;
  bool errorShown = false;
  std::shared_ptr<object> errorpage;
  std::shared_ptr<object> no_wifi;
  // The ad feed at start-up. `initialize` starts its one download of the run (either end
  // sets `loaded`; a feed that lands marks its ended ads at once, also after `loadAll`
  // went ahead); `prepare` and `loadAll` read the stored copy; `loadAll` marks the ads
  // whose publication has ended before the view is built.
  void startAdFeed();
  void readAdFeed();
  void markExpiredAds();
  // Whether `loadAll` may go on: no ad feed record, its download ended, or the connection
  // is known lost.
  bool adFeedSettled() const;

  // ======== Flight tracking and push alerts ========
  std::shared_ptr<object> loading;
  nlohmann::json flight;  // the tracked FlightRecord; null while nothing is tracked
  std::optional<FeedRecord> myflightFeed;
  void openMyflight(bool useropen);
  void updateMyFlight();
  // Exists once the magazine view is built; before that it logs and does nothing.
  void addMyFlight(const nlohmann::json& record);
  void removeMyFlight();
  std::deque<nlohmann::json> alertsQueue;
  void initAlertQueue();
  std::shared_ptr<object> notification;
  std::shared_ptr<object> alerts;
  void postPause();
  void postResume();
  // The push intake: takes the host's pending payloads and queues the alerts among them,
  // the last one first. Run by the host's arrival callback, once the splash has gone at
  // start-up (with `useropen` false) and on resume.
  void takePushData(bool useropen);
  // The refresh cycle's parts of the tracked flight. A full cycle: rebuild the record of
  // the tracked flight, or drop a stored flight without `id` or `direction` (no request).
  void prepareMyFlight();
  // A timer cycle: download the tracked flight (one download at a time); `complete` runs on
  // success, after the reply has replaced the tracked flight, `failed` otherwise. Without a
  // tracked flight `failed` runs at once.
  void fetchMyFlight(std::function<void()> complete = {}, std::function<void()> failed = {});
  // The banner's font size for a line measured `measuredWidth` px wide at `size`: kept
  // while 4 + the width stays within `maxWidth`, else floor(fitWidth / (4 + width) x size).
  static double fittedTextSize(double measuredWidth, double size, double maxWidth, double fitWidth);

  // ======== Magazine view and navigation ========
  std::shared_ptr<object> content;
  fps2* fps = nullptr;
  bool animationsEnabled = false;
  std::shared_ptr<carousel_vertical> settingsstack;
  std::shared_ptr<lazyrequire2> settingspage;
  std::shared_ptr<object> magazineview;
  std::shared_ptr<object> feedselector;
  std::shared_ptr<zt::carousel> feedcarousel;
  std::shared_ptr<lazyrequire2> leadpage;
  std::shared_ptr<zt::scaleable> scaleable;
  std::shared_ptr<zt::scrollable> carousel;
  // categories[i]: the slot of section i (1 to 10); [0] unused.
  std::array<int, 11> categories{};
  int adstartoffset = 3;
  int adinterval = 2;
  std::optional<std::string> openArticle;
  OpenOverlay openAd;
  bool viewBuilt() const { return viewBuilt_; }
  // The lead page's hooks while its placeholder holds the built page; else nothing.
  lead_page_hooks* builtLeadPage() const;
  void showcontent();
  void updatecontent();
  std::shared_ptr<lazyrequire2> addFeedToContent(const nlohmann::json& feed, int slot);
  void addFeedArticlesToContent();
  // Exists once the magazine view is built; before that it logs and does nothing.
  void openAirline(const nlohmann::json& record);
  // The back ladder; with `allowexit` given, the last rung does not end the application.
  void goHome(std::optional<bool> allowexit = std::nullopt);
  // Moves the page carousel so that slot `j` is centred once the overview is open
  // (slot j + 1 is passed while a flight is tracked), and opens the overview.
  void slotJump(double j);
  void openLeadArticle(int articleindex);
  void openGallery(const nlohmann::json& article);

  // The page carousel's slots as the last layout made them: slot s is slots[s - 1].
  struct CarouselSlot {
    std::shared_ptr<lazyrequire2> page;
    int pageindex = 0;           // the section index; 0 for a premium ad page
    std::optional<int> adIndex;  // a premium ad page: its record's index in the ad feed
  };
  std::vector<CarouselSlot> slots;
  // The gap between the pages of the page carousel; the slot pitch is screenWidth + it.
  static constexpr double itempad = 34;
  static constexpr int maxPremiumPages = 7;

  std::shared_ptr<quad> article_shadow, article_mask, card_mask, loadwheel, lead_shadow, feed_circle,
      flight_list_inactive, departure_active, arrival_active, list_shadow, list_shadow2, shared_active, shared_inactive,
      map_icon, map_tooltip, map_tooltip_pointer, add_flight, list_seperator, ad_offer, suggest_active,
      suggest_inactive, settings_icon_bg, custom_mask;
  ShellIcons icons;

  // ======== Terminal map and web overlays ========
  // Click hooks of the map and web buttons: they read the `link` of a clicked node that
  // is an `overlay_link_holder` (any other node carries no map key and no address).
  void showMap(object& node, double x, double y);
  void showUrl(object& node, double x, double y);
  // The same with the link record itself, for buttons that keep it beside them.
  void showMap(const OverlayLink& link);
  void showUrl(const OverlayLink& link);
  // The back ladder's overlay rungs: fades out the map overlay (400 ms), else the web
  // overlay (600 ms), and removes it. False when neither is shown.
  bool closeOverlays();
  std::shared_ptr<object> gate;                  // "Terminal plan" while shown
  std::shared_ptr<object> webside;               // "webside" while shown
  std::unique_ptr<host::WebViewObject> webview;  // the web overlay's web view while shown
  // `gate` as the map overlay, or nullptr.
  terminal_map* terminalMap() const;

  // ======== Hints tutorial ========
  // Shows the tutorial above everything; `done` (optional) runs once after it has closed.
  void createInstructions(std::function<void()> done);
  // The tutorial's overlay while it stands (magazine/shell/magazine_tutorial.h).
  std::shared_ptr<tutorial_overlay> instructions;

 private:
  // Each topic file keeps its private parts under its own heading.

  // ---- magazine_texts.cpp ----
  void loadFaces();
  void buildTextTables();
  // Sets one key of "settings.json" and saves the file.
  void storeSetting(const char* key, const nlohmann::json& value);

  // ---- magazine_drawing.cpp ----

  // ---- magazine_feeds.cpp ----
  void buildFeedRecords();
  void decideFeeds();
  // A timer of the root: starting a cycle and resuming stop it.
  void rootTimer(double ms, std::function<void()> action);
  void connectionBack();
  void armMyFlightTimer();
  void leadPageRefresh();
  // The record whose download `loader` is, or nullptr once none is (abandoned or dropped).
  FeedRecord* recordOf(const url_json_2* loader);
  // The address as a log line may show it: never the flight look-up, which carries the
  // device token.
  std::string loggableAddress(const std::string& url) const;
  // The six files `showFeeds` rereads, in its order.
  std::array<FeedRecord*, 6> storedFeeds();
  std::optional<double> lastShowFeedsMs_;
  std::optional<double> lastFullCycleMs_;
  // Per stored feed: its `json` is what its file holds (read from it, or decoded from the
  // download that wrote it), so a reread would decode the same bytes again.
  std::array<bool, 6> inStep_{};

  // ---- offline_popup.cpp ----
  void showOfflinePopup();
  void showNoWifi();
  void removeNoWifi();

  // ---- magazine_startup.cpp ----
  void buildSplash();
  void startAnalytics();
  void startSplash();
  // The node of the two start-up waits, appended to the root when the first wait starts:
  // stopping the root's own timers (a refresh cycle, resume) must spare them.
  object& startupWaits();
  void waitOnStartupTimer(double ms, std::function<void()> then);
  std::shared_ptr<object> startupWaits_;
  startup_phase phase_ = startup_phase::splash;
  bool prepared_ = false;
  bool loadAllPending_ = true;

  // ---- magazine_tracking.cpp ----
  void startPushIntake();
  std::shared_ptr<void> pushArrival_;  // clears the host's arrival callback when the root goes
  void buildMyFlightFeed();
  void applyMyFlightReply();
  void dropMyFlight(bool unsubscribe);
  void slidePages(double dx);
  void scrollToMyFlight(double slot);
  void reloadOpenMyFlightPage();
  void showAlert(const nlohmann::json& alert);
  std::vector<std::pair<std::weak_ptr<object>, double>> slideTargets_;  // where the pages slide to
  double slideEndsMs_ = 0;
  unsigned hideStep_ = 0;  // the pending hide of the my flight page counts only while unchanged

  // ---- magazine_view.cpp ----
  bool viewBuilt_ = false;
  // The root's back hook comes after every child's: the back ladder.
  bool back() override;
  void loadSharedPictures();
  void buildSettingsStack();
  void settingsMoved(int sel);
  void buildFeedSelector();
  void buildOverview();
  void fadeSplashOut();
  void watchFrameRate();
  void timer(object& holder, double ms, std::function<void()> done);
  double stackLockedUntilMs_ = 0;  // the settings stack takes no input before then
  bool settingsLogged_ = false;
  std::shared_ptr<const TransitionTable> moveInSettings_, moveIn_;

  // ---- magazine_overlays.cpp ----
  // Fades the web overlay out over `fadeMs`, then hides the web view and removes both.
  void closeWeb(double fadeMs, bool keyboardAtEnd);

  // ---- magazine_tutorial.cpp ----
  // The overlay stores `tutorialPassed` through storeSetting.
  friend class tutorial_overlay;
  void fadeSplashBehindTutorial();
};

}  // namespace zt
