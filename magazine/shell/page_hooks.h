// What the shell calls on the pages it builds: the lead page, the settings screen and the
// parking calculator implement these, so the shell knows them only by interface.
// Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace zt {

class focusable;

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

}  // namespace zt
