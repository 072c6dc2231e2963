// The shell's drawing helpers: texts, pictures for ads and sections, cache names.
#include "framework/core/log.h"
#include "framework/core/quad.h"
#include "magazine/magazine.h"

namespace zt {

// The result is null, so a caller must test it before use.
std::shared_ptr<text_block> magazine::createText(std::string_view, double, const colour_arg&, double, const FontChoice&,
                                                 std::optional<double>) {
  log("magazine: createText is not built yet");
  return nullptr;
}
std::shared_ptr<quad> magazine::createCroppedImage(const CroppedSource&, double, double) {
  log("magazine: createCroppedImage is not built yet");
  return nullptr;
}
// Gives an empty node rather than null, whatever the slot, kind and boxes are.
std::shared_ptr<object> magazine::createAdPhoto(int, const std::string&, BoxSize, BoxSize) { return object::create(); }
std::shared_ptr<object> magazine::createAdSplash(int slot, BoxSize c, BoxSize i) {
  return createAdPhoto(slot, "splash", c, i);
}
// Goes through createAdSplash, so an icon asks for the "splash" kind as well: slot 3 ends as
// createAdPhoto(3, "splash", c, i).
std::shared_ptr<object> magazine::createAdIcon(int slot, BoxSize c, BoxSize i) { return createAdSplash(slot, c, i); }
std::shared_ptr<object> magazine::createPhoto(int, BoxSize, BoxSize, int) { return object::create(); }
// Agrees with exists, which answers false for both kinds of path.
std::optional<documents_path> magazine::makeImagePath(std::string_view) const { return std::nullopt; }
bool magazine::exists(const std::variant<std::string, documents_path>&) const { return false; }
// The answer does not depend on the record: an empty one gives true too.
bool magazine::adExists(const nlohmann::json&) const { return true; }
std::string magazine::createTimeSinceString(double) const { return {}; }

}  // namespace zt
