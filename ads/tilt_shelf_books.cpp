// The four-layer tilting shelf member (ads/tilt_shelf.h): two shelf pictures, the near layer
// of three books and a logo slide at their own shares of the tilt; a tapped book opens a
// dimmed full-screen overlay with its cover and price, closed by a tap anywhere. The books'
// pictures are loaded once and lend their textures to the copies shown. The accelerometer is
// the ad's own sensor of the platform's service. Application thread only.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/tilt_shelf.h"
#include "framework/adkit/ad_file_names.h"
#include "framework/adkit/ad_sensor.h"
#include "framework/adkit/ad_templates.h"
#include "framework/adkit/approach.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/core/main.h"
#include "framework/core/object.h"
#include "framework/draw/image.h"
#include "framework/draw/image_ref.h"
#include "framework/draw/picture.h"
#include "framework/draw/rectangle.h"
#include "framework/widgets/focusable.h"

namespace zt::shelf {
namespace {

// Each share is the part of the common shift a layer moves by, so layers with a larger share slide
// further. At a sensor x of 2 the shift settles at 200, which puts the very far layer at -20, the
// near one at -80 and the logo at -120.
constexpr double kVeryFarShare = 0.1;
constexpr double kFarShare = 0.25;
constexpr double kNearShare = 0.4;
constexpr double kLogoShare = 0.6;
constexpr double kVeryFarAlpha = 0.3;
constexpr double kVeryFarScale = 0.4;
constexpr double kFarAlpha = 0.6;
constexpr double kFarScale = 0.8;
constexpr double kSmallScale = 0.6;
constexpr double kGrow = 1.1;
constexpr double kPressMs = 300;
constexpr double kOverlayMs = 300;
constexpr double kDimAlpha = 0.8;
constexpr double kOverlayLeftMargin = 50;
constexpr double kLogoTopMargin = 20;  // the logo's place is ours: along the top edge

struct book_place {
  std::string_view cover;
  double x, y;
};
constexpr std::array<book_place, 3> kBooks{
    {{"must.png", -150, 200}, {"us.png", 160, -100}, {adkit::names::kShelfThirdCover, -180, -150}}};

// The three source pictures must outlive the copies on show, which draw with their textures; the
// shelf node's unload hook releases them.
struct book {
  std::shared_ptr<quad> coverPicture, pricePicture, closePicture;  // outside the tree
  std::weak_ptr<object> cover;                                     // the copy on the shelf
  // Set from the tap until the overlay has faded out or another book replaces it. Meanwhile
  // further taps, focus and defocus leave the book alone.
  bool open = false;
};

// Owned by the root's preDraw hook. The tree nodes are held weakly here, since strong pointers
// would close a cycle through that hook.
struct shelf_state {
  std::unique_ptr<adkit::direct_sensor> sensor;
  double shift = 0;
  std::weak_ptr<object> veryFar, far, near, logo;
  std::vector<book> books;
  std::shared_ptr<quad> matte;  // outside the tree: lends its texture to the dim layer
  std::weak_ptr<object> overlay;
  // Index into books of the overlay's book, -1 when there is none; it changes together with
  // overlay.
  int overlayBook = -1;
};

std::shared_ptr<quad> picture(std::string_view name) {
  std::shared_ptr<quad> node = image::create(std::string(name));
  if (node->texture_id == 0) node->blend = true;
  return node;
}

// A texture-sharing copy, or the grey placeholder when the source could not be loaded.
std::shared_ptr<quad> copyOf(const quad& source) {
  if (source.texture_id == 0) {
    std::shared_ptr<quad> grey = picturePlaceholder(screenWidth, screenHeight);
    grey->blend = true;
    return grey;
  }
  return image_ref::create(source);
}

// Stops what runs on the node first, so a release during the press growth does not leave two
// tweens writing the same scale.
void scaleTo(object& node, double to) {
  node.anim.stop();
  node.anim.animate(node, {.to = {{node.scale.x, to}, {node.scale.y, to}}, .time = kPressMs, .ease = ease::outQuad});
}

void fadeTo(object& node, double to, std::function<void()> done = {}) {
  node.anim.animate(node, {.to = {{node.alpha, to}}, .time = kOverlayMs, .ease = ease::outQuad, .onComplete = done});
}

void tilt(shelf_state& s) {
  requestRepaint();
  const adkit::motion m = s.sensor ? s.sensor->read() : adkit::motion{};
  // The eased value is kept between frames as the next step's start, so a sensor jump moves the
  // layers gradually.
  s.shift = adkit::approach::standard.step(s.shift, kShiftPerTilt * m.x, kTiltStepMs);
  const std::array<std::pair<const std::weak_ptr<object>*, double>, 4> layers{
      {{&s.veryFar, kVeryFarShare}, {&s.far, kFarShare}, {&s.near, kNearShare}, {&s.logo, kLogoShare}}};
  // Only x is written, which keeps the logo's y from the build; a layer that no longer exists is
  // skipped.
  for (const auto& [layer, share] : layers)
    if (auto node = layer->lock()) node->position.x = -share * s.shift;
}

// A tap anywhere: the overlay takes no more taps and fades out; the book is closed at the end.
void closeOverlay(const std::weak_ptr<shelf_state>& weak, focusable& overlay, object& dim) {
  overlay.deactivate();
  // Ends a fade-in still under way, which would otherwise write the same alpha as the fade-out.
  overlay.anim.stop();
  fadeTo(dim, 0);
  fadeTo(overlay, 0, [weak, self = &overlay] {
    auto s = weak.lock();
    if (!s) return;
    // By now another book may own the state's overlay fields; only the overlay still recorded
    // there may clear them and mark its book closed.
    if (s->overlay.lock().get() == self) {
      if (s->overlayBook >= 0) s->books[static_cast<size_t>(s->overlayBook)].open = false;
      s->overlay.reset();
      s->overlayBook = -1;
    }
    // Comes last because it can release the node that self points to.
    self->removeSelf();
  });
}

void openBook(const std::weak_ptr<shelf_state>& weak, object& root, int k) {
  auto s = weak.lock();
  if (!s) return;
  book& b = s->books[static_cast<size_t>(k)];
  if (b.open) return;
  // Shrinks the cover before open is set, because from then on the defocus hook no longer does it.
  if (auto cover = b.cover.lock()) scaleTo(*cover, kSmallScale);
  b.open = true;
  // Another book's overlay, fading out or not, goes at once.
  if (auto old = s->overlay.lock()) {
    // The replaced book is closed here, as its overlay will not get to finish a fade of its own.
    // With book 0 showing and book 1 tapped, books[0].open becomes false.
    if (s->overlayBook >= 0) s->books[static_cast<size_t>(s->overlayBook)].open = false;
    old->removeSelf();
  }
  // Added to the root and not to a layer, so it stays in place while the shelf tilts.
  auto overlay = root.add(focusable::create("open book"));
  std::shared_ptr<quad> dim = overlay->add(copyOf(*s->matte));
  dim->alpha = 0;
  fadeTo(*dim, kDimAlpha);
  const double cw = b.coverPicture->size.width, ch = b.coverPicture->size.height;
  const double pw = b.pricePicture->size.width;
  std::shared_ptr<quad> cover = overlay->add(copyOf(*b.coverPicture));
  // Cover and price are laid side by side from the sources' sizes. On a screen 720 wide with a
  // cover of 400 and a price of 250, the cover's centre is at -(720 - 650) - 50 = -120 and the
  // price's at -120 + 200 + 125 = 205, so their edges meet at 80.
  cover->position = vec3{-(screenWidth - (cw + pw)) - kOverlayLeftMargin, 0, 0};
  std::shared_ptr<quad> price = overlay->add(copyOf(*b.pricePicture));
  price->position = vec3{cover->position.x + cw / 2 + pw / 2, 0, 0};
  std::shared_ptr<quad> close = cover->add(copyOf(*b.closePicture));
  // Relative to the cover's centre: a 40 x 40 button on a 400 x 600 cover sits at (160, -260), 20
  // clear of the top and right edges.
  close->position = vec3{cw / 2 - b.closePicture->size.width, -ch / 2 + b.closePicture->size.height, 0};
  overlay->alpha = 0;
  fadeTo(*overlay, 1);
  // The raw pointers hold because the overlay owns this hook and dim is its child; a shared
  // pointer to the overlay would keep it alive for ever.
  overlay->click = [weak, self = overlay.get(), d = dim.get()](double, double) { closeOverlay(weak, *self, *d); };
  s->overlay = overlay;
  s->overlayBook = k;
}

std::shared_ptr<object> makeBook(const book_place& place, int k, object& root,
                                 const std::shared_ptr<shelf_state>& state) {
  book& b = state->books[static_cast<size_t>(k)];
  b.coverPicture = picture(place.cover);
  b.pricePicture = picture("price.png");
  b.closePicture = picture("close.png");
  auto node = focusable::create("a book: " + std::string(place.cover));
  node->position = vec3{place.x, place.y, 0};
  std::shared_ptr<quad> cover = node->add(copyOf(*b.coverPicture));
  cover->scale.x = cover->scale.y = kSmallScale;
  node->size = size2{cover->width(), cover->height()};
  b.cover = cover;
  // The badge sits in the cover's corner at its own natural size.
  std::shared_ptr<quad> badge = cover->add(picture("button.png"));
  badge->position = vec3{b.coverPicture->size.width / 2 - badge->size.width / 2,
                         b.coverPicture->size.height / 2 - badge->size.height / 2, 0};
  // Cancels the cover's 0.6 at rest; during a press the cover's 0.66 makes the badge 1.1 times its
  // size.
  badge->scale.x = badge->scale.y = 1 / kSmallScale;

  const std::weak_ptr<shelf_state> weak = state;
  quad* c = cover.get();
  node->focus = [weak, k, c](double, double) {
    auto s = weak.lock();
    if (s && !s->books[static_cast<size_t>(k)].open) scaleTo(*c, kGrow * kSmallScale);
  };
  node->defocus = [weak, k, c](double, double) {
    auto s = weak.lock();
    if (s && !s->books[static_cast<size_t>(k)].open) scaleTo(*c, kSmallScale);
  };
  node->click = [weak, k, r = &root](double, double) { openBook(weak, *r, k); };
  // Holds the sources strongly, so they can be unloaded whether or not the state still exists.
  node->unload = [pictures = std::array<std::shared_ptr<quad>, 3>{b.coverPicture, b.pricePicture, b.closePicture}] {
    for (const auto& p : pictures) p->unload();
  };
  return node;
}

std::shared_ptr<object> buildFourLayers() {
  auto state = std::make_shared<shelf_state>();
  // Sized before makeBook runs, which indexes books and keeps a reference into it.
  state->books.resize(kBooks.size());
  auto root = object::create("tilt shelf");
  root->add(picture(adkit::names::kShelfBackdrop));
  auto container = root->add(object::create("parallax container"));
  std::shared_ptr<quad> veryFar = container->add(picture(adkit::names::kShelfBackLayer));
  veryFar->alpha = kVeryFarAlpha;
  veryFar->scale.x = veryFar->scale.y = kVeryFarScale;
  std::shared_ptr<quad> far = container->add(picture(adkit::names::kShelfFrontLayer));
  far->alpha = kFarAlpha;
  far->scale.x = far->scale.y = kFarScale;
  auto near = container->add(object::create("near"));
  state->matte = picture("ios_matte.jpg");
  for (size_t k = 0; k < kBooks.size(); ++k) near->add(makeBook(kBooks[k], static_cast<int>(k), *root, state));
  std::shared_ptr<quad> logo = container->add(picture(adkit::names::kShelfLogo));
  // With y growing downwards from the centre, a logo 100 high on a screen of 1280 gets -640 + 50 +
  // 20 = -570, its top edge 20 below the screen's.
  logo->position.y = -screenHeight / 2 + logo->height() / 2 + kLogoTopMargin;
  state->veryFar = veryFar;
  state->far = far;
  state->near = near;
  state->logo = logo;

  // The one strong capture of the state among the root's hooks; it keeps the state alive as long
  // as the hook.
  root->preDraw = [state](double) { tilt(*state); };
  root->postActivate = [weak = std::weak_ptr<shelf_state>(state)] {
    auto s = weak.lock();
    if (!s) return;
    // Each activation makes a new sensor in place of the one stopped at deactivation.
    s->sensor = std::make_unique<adkit::direct_sensor>(sensors2::ACCELEROMETER);
    log("postActivate");
  };
  root->postDeactivate = [weak = std::weak_ptr<shelf_state>(state)] {
    log("postDeactivate");
    if (auto s = weak.lock(); s && s->sensor) s->sensor->stop();
    log("reset()");
  };
  root->unload = [matte = state->matte] { matte->unload(); };
  // Called by hand so that the sensor exists as soon as the tree is built.
  root->postActivate();
  return root;
}

}  // namespace

void registerFourLayerShelf() { adkit::registerAdTemplate(kFourLayersMd5, buildFourLayers); }

}  // namespace zt::shelf
