// The shell root: the node "magazine" that the component "magazine/magazine" builds, the
// root of the only scene. Pages receive it as the first argument of their factories and
// keep only its parts (shell_parts.h): the topic objects they call, as `shell.kit.X`,
// `shell.feeds.X` and so on, including only those topics' headers. The root owns the
// start-up, the settings and the tutorial; everything else lives in the topic objects it
// derives from (so `shell.X` still names every operation on the root itself), each owning
// its state and reaching the others only through the hooks the root fills in at
// construction (magazine.cpp):
//
//   page_kit.h (kit), feed_store.h (feeds), flight_tracking.h (tracking),
//   navigation.h (view), overlays.h (map and web overlays).
//
//   magazine.cpp           construction order, the children, `vibralength`, the registry
//   page_kit.cpp           texts, languages, faces and the font table (page_kit.h)
//   page_kit_drawing.cpp   createText, pictures for ads and sections, cache names
//   feed_store.cpp         feed records, downloads, the refresh cycle (feed_store.h)
//   offline_popup.cpp      the feed store's offline popup
//   magazine_startup.cpp   the splash and the chain initialize, prepare, loadAll
//   flight_tracking.cpp    the tracked flight and push alerts (flight_tracking.h)
//   navigation.cpp         the magazine view, jumps and the back ladder (navigation.h)
//   navigation_layout.cpp  the page layout in the page carousel
//   overlays.cpp           the terminal map and the web overlay (overlays.h)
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
#include "magazine/shell/feed_store.h"
#include "magazine/shell/flight_tracking.h"
#include "magazine/shell/navigation.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/page_hooks.h"
#include "magazine/shell/page_kit.h"
#include "magazine/shell/shell_parts.h"
#include "magazine/shell/ui_texts.h"
#include "platform/bitmaps.h"
#include "platform/fonts.h"
#include "platform/web_view.h"

namespace zt {

class focusable;
class tutorial_overlay;
class splash_container;

// Where the start-up is: the splash animates, `initialize` and `prepare` run, the
// tutorial is open (first run), the start-up wait polls for the ad feed, the content is shown.
enum class startup_phase { splash, preparing, tutorial, waiting, shown };

// What a stored `tutorialPassed` means: only the number 0 (or no value, which `prepare`
// stores as 0 in memory) makes the hints tutorial due; any other value counts as seen.
enum class tutorial_state { due, seen };
tutorial_state tutorialStateOf(const nlohmann::json& settings);

class magazine : public object,
                 public page_kit,
                 public feed_store,
                 public flight_tracking,
                 public navigation,
                 public overlays {
 public:
  magazine();
  ~magazine() override;
  static std::shared_ptr<magazine> create();

  magazine(const magazine&) = delete;
  magazine& operator=(const magazine&) = delete;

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

  // The flight tracking's hooks, not the director's hook objects of the same names.
  using flight_tracking::postPause;
  using flight_tracking::postResume;

  // What pages reach of the shell (magazine/shell/shell_parts.h); the root converts to it
  // where a page is made.
  shell_parts parts();
  operator shell_parts() { return parts(); }  // NOLINT(google-explicit-constructor)

  // ======== Magazine view ========
  // Builds the view on the topics once `loadAll` goes ahead; does nothing once built.
  void showcontent();

  // ======== Hints tutorial ========
  // Shows the tutorial above everything; `done` (optional) runs once after it has closed.
  void createInstructions(std::function<void()> done);
  // The tutorial's overlay while it stands (magazine/shell/magazine_tutorial.h).
  std::shared_ptr<tutorial_overlay> instructions;

 private:
  // Each topic file keeps its private parts under its own heading.

  // ---- magazine_startup.cpp ----
  // Sets one key of "settings.json" and saves the file.
  void storeSetting(const char* key, const nlohmann::json& value);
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

  // ---- magazine.cpp ----
  // The root's back hook comes after every child's: the back ladder.
  bool back() override;
  void fadeSplashOut();
  static page_kit_hooks kitHooks(magazine* self);
  static feed_store_hooks feedHooks(magazine* self);
  static flight_tracking_hooks trackingHooks(magazine* self);
  static navigation_hooks navigationHooks(magazine* self);
  static overlays_hooks overlaysHooks(magazine* self);

  // ---- magazine_tutorial.cpp ----
  // The overlay stores `tutorialPassed` through storeSetting.
  friend class tutorial_overlay;
  void fadeSplashBehindTutorial();
};

}  // namespace zt
