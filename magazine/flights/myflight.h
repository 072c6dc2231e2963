// The my flight page: the body of section 1 ("magazine/myflight"), which shows the one
// tracked flight (times, numbers, remark, gate or belt, desks, security, weather, currency
// and the destination's clock) with four controls: notifications, the transport jump,
// share and remove. The page works on its own copy of the shell's tracked record, taken at
// entry and by a 5000 ms poll that rebuilds (and vibrates once) only when the shell's record
// differs by value; a rebuild swaps the new blocks in for the old in one step. The
// notifications toggle follows the backend's answer to its post. The time rules are pure
// functions in `myflight_rules` so they can be checked without a page. Application thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/draw/html_text.h"
#include "magazine/section/articlepage_body.h"

namespace zt {

class text_block;
class focusable;
class http_post;
class quad;

namespace host {
struct AppSettings;
}

namespace myflight_rules {

// A number, or a text that reads as one in full; nothing otherwise or when not finite.
std::optional<double> numeric(const nlohmann::json* v);
// Minutes since midnight of an "HH:MM" text (hours 0-23, minutes 0-59); nothing otherwise.
std::optional<int> parseHm(std::string_view text);
// "HH:MM" of minutes since midnight, taken modulo a day.
std::string hm(long minutes);
// Boarding: 20 minutes before `timeorder`, across midnight.
std::optional<std::string> boardingTime(const nlohmann::json& flight);
// Baggage: minutes until `timeorder` + 20 from `now`, on the flight's `dateorder` day when
// it has one, else modulo a day; nothing when it is an hour or more away (or passed).
std::optional<int> baggageMinutes(const nlohmann::json& flight, const std::tm& now);
// `flighttime` as "2h 5min" or "45 min".
std::optional<std::string> flightTime(const nlohmann::json& flight);
// The destination's offset from home in seconds when known.
std::optional<double> knownOffset(const nlohmann::json& flight);
// Local arrival time: scheduled + offset (in minutes) + flight time, modulo a day.
std::optional<std::string> localArrival(const nlohmann::json& flight);
// The weather block's clock: UTC minutes of the day shifted by `offsetSeconds`.
std::string clockText(int utcMinutes, double offsetSeconds);
// Whether the time of day `nowHm` lies strictly inside a window of `security` (over midnight too).
bool securityHigh(const nlohmann::json& home, const std::string& nowHm);
// "7.4529", "26.500", "1500.6"; nothing when `rate` is not a number.
std::optional<std::string> rateText(const nlohmann::json& rate);
// "C3-C7" as "3 - 7".
std::string deskRange(const std::string& desk);
// The weather picture, or nothing when `code` is not all digits.
std::optional<std::string> weatherPicture(const nlohmann::json& code, int localHour);
// The city and the airport of the first stopover in the language.
std::pair<std::string, std::string> cityAndAirport(const nlohmann::json& flight, bool english);
// The share dialog's address; nothing when the dialog host setting is not a plain host.
std::optional<std::string> shareAddress(const host::AppSettings& settings, bool english, const std::string& city);

}  // namespace myflight_rules

class myflight : public articlepage_body {
 public:
  static constexpr double kBlocksHeight = 1215;
  static constexpr double kPollMs = 5000;
  static constexpr double kHintGrowth = 165;
  static constexpr double kRotationMs = 5000;
  static constexpr double kHintMs = 5000;  // a hint box closes itself after this

  explicit myflight(const args& a);

  void drawHeader(bool allowChange) override;
  void loadcontent() override;
  void bypassStarted() override;
  void bypassEnded() override;
  // One check of the update poll; true when it built the page.
  bool checkforupdates();

  // The controls, for the tap paths.
  void toggleNotifications();
  void share();
  void transportJump();
  void remove();

  // What the page shows, for tests and the shell.
  const nlohmann::json& copy() const { return copy_; }
  bool active() const { return active_; }
  int builds = 0;  // how many builds ran
  std::shared_ptr<object> body;
  std::shared_ptr<object> mainBlock, remarkBlock, secondaryBlock, weatherBlock, iconsBlock, hintBox;
  std::shared_ptr<text_block> clock;
  // The flight's own number, then one per codeshare; one shows at a time.
  std::vector<std::shared_ptr<text_block>> numbers;
  std::shared_ptr<focusable> notifControl, parkingControl, shareControl, removeControl, mapControl;
  std::vector<std::string> shownTexts;  // the plain texts of the last build, in order

 private:
  struct build_state;

  static int utcMinute();  // minutes since midnight UTC now
  void takeCopy();
  // One build, block by block, each under the one before.
  void build();
  void buildMainBlock(build_state& b);
  void buildRemarkBlock(build_state& b);
  void buildSecondaryBlock(build_state& b);
  void buildWeatherBlock(build_state& b);
  void buildIconsBlock(build_state& b);
  // The gate's or belt's row with the pin of its map control (row 1, right).
  void addMapRow(build_state& b, const std::string& label, bool wholeAreaTaps, const std::string& mapIndex,
                 double& height);
  // Everything a build reads that can change what it shows: the copy without its time
  // stamp, the language, the home feed's parts and the clock's effects (baggage, security,
  // night pictures). A reload that finds the same builds nothing.
  nlohmann::json viewInputs() const;
  // A row of the secondary block: a label column and a value column.
  void row(build_state& b, const std::string& l, const std::string& r, const std::string& rColour = "");
  void note(const std::string& plain);  // one entry of `shownTexts`
  void rearm();
  void vibrate() const;
  std::shared_ptr<text_block> addText(object& block, const std::string& markup, double fontsize, double y,
                                      const std::string& colour = "", int face = 2, double x = 0);
  double separator(object& block, double y);
  std::shared_ptr<focusable> control(object& block, const char* name, const std::shared_ptr<quad>& icon,
                                     const std::string& label, double x, double y);
  void showHint(int entry);
  void closeHint();
  // Sends the subscribe (`on`) or unsubscribe post; the answer decides the state.
  void postSubscription(bool on);
  // The backend's answer to the pending post: `accepted` 2xx without an error.
  void subscriptionAnswered(const http_post* post, bool on, bool accepted);
  // Shows the state `on`: the icon cross-fades and `notif_status` goes into the copy, the
  // shell's record and "myflight.json".
  void applyNotif(bool on);
  void stepClock();
  void rotateNumbers(object* block);

  std::shared_ptr<object> pageContainer_, notifIcon_;
  // The subscription post waiting for its answer (a child of the page), or null: taps wait.
  const http_post* pendingPost_ = nullptr;
  nlohmann::json pendingFlight_;  // `id` and `direction` of the flight it was sent for
  nlohmann::json builtInputs_;    // viewInputs() of the last build
  int hintEntry_ = 0;             // the hint box's `hintBox` entry while one shows
  std::string hintLanguage_;
  std::shared_ptr<quad> header_;
  nlohmann::json copy_;  // null: no copy
  bool active_ = false;
  bool pollPending_ = false;
  bool hintGrown_ = false;
  double iconsStart_ = 0;
  int lastMinute_ = -1;
  double clockOffset_ = 0;
  std::vector<std::shared_ptr<object>> dots_;
  size_t shownNumber_ = 0;
};

}  // namespace zt
