// The page kit's drawing helpers (magazine/shell/page_kit.h): HTML texts, pictures that cover a box, pictures for ads
// and sections that may arrive later, the cache names of downloaded pictures and the file tests. Application thread;
// picture downloads run in their loader's worker.
#include <cmath>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/draw/image.h"
#include "framework/draw/rectangle.h"
#include "framework/net/loader_support.h"
#include "framework/net/url_image_2.h"
#include "magazine/shell/page_kit.h"
#include "platform/local_time.h"
#include "platform/numbers.h"
#include "platform/platform.h"
#include "platform/printable.h"

namespace zt {
namespace {

// Used when the ad's picture is already on disk. A picture that has to be downloaded calls the
// hook straight from the loader's callback instead.
constexpr double kLoadedDelayMs = 100;

// The type held decides the folder: a plain string is looked up among the app's resources, a
// documents_path in the documents folder. Neither falls back to the other.
bool fileExists(const std::variant<std::string, documents_path>& path) {
  const host::Files& files = *host::platform().files;
  if (const auto* name = std::get_if<std::string>(&path)) return files.resourceExists(*name);
  return files.documentExists(std::get<documents_path>(path).filename);
}

std::shared_ptr<cropped_image> croppedImage(const CroppedSource& source, double width, double height) {
  std::shared_ptr<cropped_image> node;
  // A null bitmap pointer must be caught here, because the visitor below dereferences pointers.
  // The placeholder then goes through the same scaling as a real picture, so the caller gets a
  // node that fills its box.
  if (const auto* bitmap = std::get_if<const host::Bitmap*>(&source); bitmap && !*bitmap) {
    log("ERROR: image could not be loaded: bitmap");
    node = cropped_image::create(picturePlaceholder(screenWidth, screenHeight));
  } else {
    node = cropped_image::create(image::create(std::visit(
        [](const auto& s) {
          if constexpr (std::is_pointer_v<std::decay_t<decltype(s)>>)
            return picture_source(*s);
          else
            return picture_source(s);
        },
        source)));
  }
  const double w = node->size.width, h = node->size.height;
  // Both scales stay 1 when a side of the picture or the box is zero or negative, which keeps the
  // divisions below from running on such sizes.
  double scale = 1, other = 1;
  if (w > 0 && h > 0 && width > 0 && height > 0) {
    // Compares the shapes to find the side that must fit exactly. A 200x100 picture in a 100x100
    // box has ratios 1 and 2, so the height decides: scale is 100/100 = 1 and 50 px hang over on
    // each side. `other` is 100/200 = 0.5, at which the whole picture would fit in the box.
    if (width / height > w / h) {
      scale = width / w;
      other = height / h;
    } else {
      scale = height / h;
      other = width / w;
    }
  }
  node->scale = vec3{scale, scale, 1};
  node->alpha = 1;
  node->zoomInScale = scale;
  node->zoomOutScale = other;
  // The picture's top edge on the box's top edge; it overflows at the sides or the bottom.
  node->position = vec3{0, (h * scale - height) / 2, 0};
  return node;
}

// Calls the container's hook `delayMs` later by a timer of its own (removing it stops the
// timer); the hook is read when the timer ends, so a caller may set it after the call.
void callLoadedLater(photo_container& box, std::shared_ptr<quad> picture, double delayMs) {
  animator::timer(box, delayMs, [box = &box, picture = std::move(picture)] {
    // The hook is copied before the call, so a hook that replaces or clears `loaded` does not
    // destroy the function that is running.
    if (auto hook = box->loaded) hook(picture);
  });
}

}  // namespace

// The base class is initialised before the member, so the size is read from `shown` before the
// pointer is moved away. `shown` must not be null.
cropped_image::cropped_image(std::shared_ptr<quad> shown)
    : quad("cropped image", shown->size.width, shown->size.height), picture(add(std::move(shown))) {}

std::shared_ptr<text_block> page_kit::createText(std::string_view text, double width, const packed_colour_arg& color,
                                                 double fontsize, const FontChoice& faces,
                                                 std::optional<double> noscale) {
  html_text_request request{.width = width, .color = color, .fontsize = fontsize};
  // One face serves for plain and bold runs alike.
  if (const auto* face = std::get_if<host::FontRef>(&faces))
    request.fonts = std::make_shared<host::FontPair>(host::FontPair{*face, *face});
  else
    request.fonts = std::make_shared<host::FontPair>(std::get<host::FontPair>(faces));
  // Passing any `noscale` value, even 0, switches off the doubling of small text, because the test
  // asks whether the optional is filled. The value 5 is the exception and doubles text of any
  // size.
  request.doubled = (smallTextDoubles(fontsize) && !noscale) || noscale == 5;
  return layoutHtmlText(text, request);
}

std::shared_ptr<cropped_image> page_kit::createCroppedImage(const CroppedSource& source, double width, double height) {
  return croppedImage(source, width, height);
}

// Returns a box in every case, so callers need no null check. It stays without a picture when
// there are no records, the slot maps outside the feed, the record lacks `member` or the address
// is empty, and then `loaded` is not called either.
std::shared_ptr<photo_container> page_kit::createAdPhoto(int slot, const std::string& member, BoxSize containersize,
                                                         BoxSize imagesize) {
  auto box = photo_container::create(containersize);
  const nlohmann::json* records = hooks_.adRecords();
  if (!records) return box;
  const nlohmann::json& feed = *records;
  const int index = getAdIndex(slot);
  // The index counts from 1, so with three records 1 to 3 pass and the record read is index - 1.
  // Values below 1 have to be refused before the cast to size_t, which would turn a negative one
  // into a huge number.
  if (!feed.is_array() || index < 1 || static_cast<size_t>(index) > feed.size()) return box;
  const std::optional<std::string> address = jsonv::text(feed[static_cast<size_t>(index) - 1], member);
  if (!address) return box;
  const std::optional<documents_path> path = makeImagePath(*address);
  auto holder = box->add(object::create("image container"));
  if (!path) return box;  // as a failed download: nothing arrives
  if (fileExists(*path)) {
    // No loader is created for a picture already on disk, so its use is reported to the cache
    // here.
    notePictureUse(path->filename);
    // The picture is in place at once but the hook waits, since the caller does not have the box
    // yet and could not have set `loaded`.
    callLoadedLater(*box, holder->add(croppedImage(*path, imagesize.width, imagesize.height)), kLoadedDelayMs);
    return box;
  }
  // The loader hangs below this node, so removing the placeholder once the picture has come takes
  // the loader away too.
  auto placeholder = holder->add(object::create("placeholder"));
  // The loader is a descendant of all three, so raw pointers outlive every callback.
  placeholder->add(url_image_2::create(
      *address,
      [box = box.get(), holder = holder.get(), placeholder = placeholder.get(), path = *path, imagesize](
          bool, const std::optional<std::string>&) {
        // The file on disk decides whether the download worked; the callback's own arguments are
        // ignored.
        if (!fileExists(path)) return;  // failed or refused: `loaded` is never called
        auto picture = holder->add(croppedImage(path, imagesize.width, imagesize.height));
        placeholder->removeSelf();
        if (auto hook = box->loaded) hook(picture);
      },
      path->filename));
  return box;
}

std::shared_ptr<photo_container> page_kit::createAdSplash(int slot, BoxSize containersize, BoxSize imagesize) {
  return createAdPhoto(slot, "splash", containersize, imagesize);
}

// Reads the same "splash" member as createAdSplash, so the two differ just in the sizes the caller
// passes.
std::shared_ptr<photo_container> page_kit::createAdIcon(int slot, BoxSize containersize, BoxSize imagesize) {
  return createAdSplash(slot, containersize, imagesize);
}

// The image size and the last argument are ignored: the background is cropped to the container
// size. `loaded` receives the background, not the title.
std::shared_ptr<photo_container> page_kit::createPhoto(int n, BoxSize containersize, BoxSize, int) {
  auto box = photo_container::create(containersize);
  const std::string number = numberText(n);
  std::shared_ptr<quad> back =
      box->add(croppedImage("articles/article_back_" + number + ".png", containersize.width, containersize.height));
  // The title comes on the next frame, then the hook.
  animator::timer(*box, 0, [box = box.get(), back, containersize, number] {
    // Half the box's share of the screen width: a box as wide as the screen gives 0.5, one half as
    // wide 0.25. The title's scale and its offsets both follow it.
    const double s = containersize.width / screenWidth * 0.5;
    auto title = box->add(image::create("articles/article_" + number + ".png"));
    title->scale = vec3{s, s, 1};
    const double shownWidth = title->size.width * s, shownHeight = title->size.height * s;
    // Vertically the title's top edge lies 16 * s below the middle of the box, which is 8 px when
    // the box is as wide as the screen.
    title->position = vec3{(-screenWidth / 2 + shownWidth / 2) * s + 29, 16 * s + shownHeight / 2, 0};
    if (auto hook = box->loaded) hook(back);
  });
  return box;
}

std::optional<documents_path> page_kit::makeImagePath(std::string_view address) const {
  // The picture cache's own name: bounded with every other cached picture, and no address
  // can name a document or another address's picture. Nothing after the scheme is no address.
  const size_t scheme = address.find("://");
  if (address.substr(scheme == std::string_view::npos ? 0 : scheme + 3).empty()) {
    log("ERROR: no cache file name for picture address: \"", host::printableName(address), "\"");
    return std::nullopt;
  }
  // The name is made from the full address, scheme included.
  return documents_path{pictureCacheName(address)};
}

bool page_kit::exists(const std::variant<std::string, documents_path>& path) const { return fileExists(path); }

// A record without the flag counts as available. Whether its pictures can be loaded is not looked
// at.
bool page_kit::adExists(const nlohmann::json& ad) const { return !jsonv::boolean(ad, "notAvailable", false); }

std::string page_kit::createTimeSinceString(double timestampSeconds) const {
  const double nowSeconds = host::platform().clock->epochMs() / 1000;
  const double age = std::max(0.0, nowSeconds - timestampSeconds);  // a stamp ahead of the clock is new
  // The stamp needs its own test: std::max(0.0, NaN) returns 0.0, so a NaN stamp would otherwise
  // pass as an age of zero and read as brand new. An infinite stamp ahead of the clock ends at 0
  // in the same way.
  if (!std::isfinite(timestampSeconds) || !std::isfinite(age)) {
    log("ERROR: createTimeSinceString: no time stamp: ", timestampSeconds);
    return {};
  }
  constexpr double kMinute = 60, kHour = 3600, kDay = 86400;
  if (age <= 7 * kDay) {
    const auto whole = [&](double unit) { return numbers::clampedInt(std::floor(age / unit)); };
    // The largest unit with at least one whole step wins, rounded down: 90000 s is 1 day, 7200 s
    // is 2 hours, and exactly seven days still reads as 7 days.
    if (whole(kDay) > 0) return numberText(whole(kDay)) + " " + translations->time.days_ago;
    if (whole(kHour) > 0) return numberText(whole(kHour)) + " " + translations->time.hours_ago;
    // Anything younger than a minute reads as 0 minutes.
    return numberText(whole(kMinute)) + " " + translations->time.minutes_ago;
  }
  const std::tm date = host::localTime(timestampSeconds * 1000);
  // std::tm counts months from 0 and years from 1900, so tm_mon 2 and tm_year 124 stand for March
  // 2024.
  return numberText(date.tm_mday) + "." + numberText(date.tm_mon + 1) + "." + numberText(date.tm_year + 1900);
}

void page_kit::loadSharedPictures() {
  struct Entry {
    // Points at the kit's own field, so the loop below fills the field itself and not a copy of
    // it.
    std::shared_ptr<quad>* member;
    const char* file;
  };
  const Entry entries[] = {
      {&article_shadow, "page_shadow.png"},
      {&article_mask, "page_mask.png"},
      {&card_mask, "article_mask.png"},
      {&loadwheel, "loadwheel.png"},
      {&lead_shadow, "lead_shadow.png"},
      {&feed_circle, "page_marker.png"},
      {&flight_list_inactive, "content/flight_list_bg.png"},
      {&departure_active, "content/departure_active_bg.png"},
      {&arrival_active, "content/arrival_active_bg.png"},
      {&list_shadow, "content/list_shadow.png"},
      {&list_shadow2, "content/list_shadow2.png"},
      {&shared_active, "content/shared_active.png"},
      {&shared_inactive, "content/shared_inactive.png"},
      {&map_icon, "content/map_icon.png"},
      {&map_tooltip, "content/map_tooltip.png"},
      {&map_tooltip_pointer, "content/map_tooltip_pointer.png"},
      {&add_flight, "content/add_flight.png"},
      {&list_seperator, "content/seperator.png"},
      {&ad_offer, "content/offer_bg.png"},
      {&suggest_active, "content/suggest_active.png"},
      {&suggest_inactive, "content/suggest_inactive.png"},
      {&settings_icon_bg, "content/settings_icon_bg.png"},
      {&custom_mask, "content/custom_mask.png"},
      {&icons.delete_, "icons/delete.png"},
      {&icons.notif_off, "icons/notif_off.png"},
      {&icons.notif_on, "icons/notif_on.png"},
      {&icons.parking, "icons/parking.png"},
      {&icons.fb_share, "icons/fb_share.png"},
      {&icons.transport, "icons/transportation.png"},
  };
  // Running this again puts new pictures into the fields; whoever still holds an earlier pointer
  // keeps the earlier picture.
  for (const Entry& e : entries) *e.member = image::create(e.file);
}

}  // namespace zt
