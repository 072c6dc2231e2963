// airlines: the body of section 7 ("magazine/airlines"), the airlines and their check-in.
// The airlines of the articles feed's `lennufirmad` list stand as picture tiles in a paged
// row list, in feed order; a tapped tile opens a panel with the opening hours and their
// map button, the description, and buttons for the airline's web site and online
// check-in, which open in the shell's web overlay. Tiles whose entry has list ads carry
// the offers button. A deep link by airline code (`openArticle`, set by `openAirline`)
// scrolls to the first airline whose name carries the code and opens its panel.
//
// The body works on its own copy of the feed's list (pruned of airlines without a
// picture). Feed text names a resource picture only as a safe single name; a downloaded
// picture is cached under the shell's cache name for its address, or under a digest of
// the address when that name is unsafe; only http and https addresses are fetched or
// opened. Application thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/widgets/focusable.h"
#include "magazine/directories/directory.h"
#include "magazine/section/paged_body.h"
#include "magazine/section/paged_rows.h"
#include "magazine/shell/overlays.h"
#include "magazine/shell/shell_parts.h"

namespace zt {

class quad;

// A panel button (web site, check-in, map): its picture as its one child, the link it
// hands to the shell's overlays.
class airline_button : public focusable, public overlay_link_holder {
 public:
  explicit airline_button(const std::string& picture);
  static std::shared_ptr<airline_button> create(const std::string& picture) { return make<airline_button>(picture); }
};

// A tile with its content and, while open, its panel's parts.
class airline_row : public paged_row {
 public:
  airline_row(int i, int page, double height) : paged_row(i, page, height) {}

  std::shared_ptr<quad> pictureArea;  // the empty area, or the resource picture itself
  std::shared_ptr<object> mask, shadow, title;
  std::shared_ptr<directory::offers_button> adArea;
  // Made at each opening.
  std::shared_ptr<object> opening, line, description, panelShadow;
  std::shared_ptr<airline_button> web, checkin, map;
};

class airlines : public paged_body_of<airline_row, directory::ad_overlay> {
 public:
  explicit airlines(const args& a);
  ~airlines() override;
  airlines(const airlines&) = delete;
  airlines& operator=(const airlines&) = delete;

  // ---- Rules on one record ----
  // The name before its first " (", upper-cased (with ä, õ, ö, ü), without blanks, then the
  // decimal ID: "Example Air (Group X)", 12 gives "EXAMPLEAIR12". Empty without a numeric ID.
  static std::string pictureKey(const nlohmann::json& record);
  // "airlines/" + key + ".jpg" when the key is a safe single name; nothing otherwise.
  static std::optional<std::string> resourcePicture(const nlohmann::json& record);
  // Whether `name` holds a blank, then `code`, then the end or a character that is no
  // letter or digit (bytes of non-ASCII characters count as letters). Case-sensitive; an
  // empty code matches nothing.
  static bool namesCode(std::string_view name, std::string_view code);
  // The text at `key` when it is an http or https address; nothing otherwise.
  static std::optional<std::string> webAddress(const nlohmann::json& record, const char* key);
  // The documents file a picture at `address` is kept in: the picture cache's name of the
  // address (pictureCacheName); empty for an empty address.
  static std::string cacheName(std::string_view address);
  // The panel's height from the description's and the opening text's heights.
  static double panelHeight(double descriptionHeight, double openingHeight, bool hasCheckin);

  // ---- The body contract ----
  void drawHeader(bool allowChange) override;
  void loadcontent() override;
  void bypassStarted() override;
  void bypassEnded() override;

  // The record list the rows show (row i shows feed[i - 1]).
  nlohmann::json feed = nlohmann::json::array();

  static constexpr double kRowHeight = 256;
  // How the airlines lie on the paged rows.
  static paged_rows_config listConfig();
  static constexpr double kRetryMs = 500;
  static constexpr double kDeepLinkMs = 1000;
  static constexpr const char* kLabel = "List: airlines";

 private:
  double bodyTop() const override;
  void takeFeed();
  bool holdsRows() const { return list.rowCount() > 0; }
  void buildRow(airline_row& row) override;
  bool fillPanel(airline_row& row) override;
  void fetchPicture(airline_row& row, const std::string& address);
  void addLinkButton(airline_row& row, std::shared_ptr<airline_button>& slot, const char* picture,
                     const std::string& address, double y);
  void serveDeepLink();
  void openLinked(int target);
  // A timer of the page node: `bypassEnded` stops them all.
  void timer(double ms, std::function<void()> done);
};

void registerAirlines();

}  // namespace zt
