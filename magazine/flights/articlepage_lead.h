// articlepage_lead: the lead page ("magazine/articlepage_lead"), the home page of the
// feed carousel: the panning day-phase background, the shared shadow, the logo or the
// emergency ticker, the clock, the home weather or the tracked flight's summary, and the
// settings icon. It keeps no data of its own: it reads the shell root's home and articles
// feeds, `flight` and `internetLost` when the shell calls its hooks and when the minute
// turns. Built once inside its placeholder's render cache and kept for the run; it holds
// the shell by a raw pointer (an ancestor). Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/core/registry.h"
#include "framework/draw/html_text.h"
#include "framework/widgets/focusable.h"
#include "magazine/shell/page_hooks.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class text;
class text_block;

class articlepage_lead : public focusable, public lead_page_hooks {
 public:
  explicit articlepage_lead(const shell_parts& shell);
  // The component "magazine/articlepage_lead": (shell root); further arguments are ignored.
  static std::shared_ptr<object> create(const component_args& args);

  // ---- Hooks the shell calls (lead_page_hooks) ----
  void showWeather(const nlohmann::json& temp, const nlohmann::json& code) override;
  void checkBg() override;
  void emergencyText(const std::optional<std::string>& text) override;
  void showFlight() override;
  void removeFlight() override;
  bool emergency() const override { return emergencyTicker != nullptr; }

  // ---- Fields ----
  int curBg = 5;                            // the background shown, 1 to 5
  std::shared_ptr<object> background;       // "Background": the panning container
  std::shared_ptr<quad> mainBg;             // the background picture now shown
  std::shared_ptr<quad> logo;               // hidden while the ticker shows
  std::shared_ptr<object> emergencyTicker;  // "emergency", or nothing
  std::shared_ptr<text> tickerText;         // its one line
  double tickerPassMs = 0;                  // the length of the pass running now
  std::shared_ptr<focusable> flightinfo;    // the flight summary, or nothing
  std::shared_ptr<object> weather;          // "weather container", or nothing
  std::string weatherTemp, weatherCode;     // what the weather block shows
  std::shared_ptr<text_block> time;         // the clock
  std::shared_ptr<focusable> settingsIcon;
  int clockDraws = 0;  // how often the clock node was made (a minute's turn makes one)

  // The y of the logo's and the ticker's centre, from the page centre.
  static double logoY();

 private:
  void buildClock();
  void stepClock();
  void panBackground();
  void startPass(bool first);
  void drawFlightSummary(const nlohmann::json& record);
  void stackSummaryLines(const std::vector<std::shared_ptr<object>>& lines);
  double clockCentreY() const;
  template <typename T>
  std::shared_ptr<T> addUnderIcon(std::shared_ptr<T> node);

  shell_parts shell_;
  std::minstd_rand random_;
  // The minute the clock shows (epoch minutes); a flight hook clears it so the next step
  // draws the clock in its new form.
  std::optional<long long> clockMinute_;
};

}  // namespace zt
