// The shell's navigation: the magazine view's tree (the settings stack, the feed carousel
// with the lead page, the overview with the page carousel), the page layout in its slots,
// the jumps between pages, the back ladder and the frame-rate watch. Navigation alone
// builds and lays out the view; pages read it and set `openAd` and `openArticle`. It
// reaches the other topics only through `navigation_hooks`. Application thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zt {

class object;
class focusable;
class carousel;
class carousel_vertical;
class scrollable;
class lazyrequire2;
class scaleable;
class lead_page_hooks;
struct fps2;
struct TransitionTable;

// The overlay shown over the content (a list ad page or the parking calculator) and its
// close button, which the back ladder clicks. Set and cleared by its opener.
struct OpenOverlay {
  std::shared_ptr<object> page;
  std::shared_ptr<focusable> close_btn;
  explicit operator bool() const { return page != nullptr; }
};

// What navigation calls on the other topics; the root fills them in at construction.
struct navigation_hooks {
  std::function<std::shared_ptr<zt::scaleable>()> makeOverview;  // the overview, built on the root
  std::function<bool()> tracking;                                // a flight is tracked (tracking)
  std::function<nlohmann::json*()> adRecords;                    // the ad feed's records, or null (feed store)
  std::function<bool(const nlohmann::json& ad)> adExists;        // an ad still on offer (page kit)
  // The back ladder's overlay rungs (overlays): false when none is shown.
  std::function<bool()> closeOverlays;
};

class navigation {
 public:
  // `node` is the shell root: the view hangs below it and its pages are built on it.
  navigation(object& node, navigation_hooks hooks);
  ~navigation();
  navigation(const navigation&) = delete;
  navigation& operator=(const navigation&) = delete;

  std::shared_ptr<object> content;  // made by `attachContent`
  fps2* fps = nullptr;
  // Parallax and the like; off for good once the frame rate has stayed low.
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
  void updatecontent();
  // The lead page in the feed carousel's `slot`.
  std::shared_ptr<lazyrequire2> addFeedToContent(int slot);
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

 protected:
  // The root's construction: the content container, in its drawing order.
  void attachContent();
  // `showcontent`: the stack, the selector with the lead page, the overview and its
  // layout; once.
  void buildView();
  void watchFrameRate();

 private:
  void buildSettingsStack();
  void settingsMoved(int sel);
  void buildFeedSelector();
  void buildOverview();
  void timer(object& holder, double ms, std::function<void()> done);

  object& node_;
  navigation_hooks hooks_;
  bool viewBuilt_ = false;
  double stackLockedUntilMs_ = 0;  // the settings stack takes no input before then
  std::shared_ptr<const TransitionTable> moveInSettings_, moveIn_;
};

}  // namespace zt
