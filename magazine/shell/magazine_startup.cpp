// Start-up: the splash (magazine_splash.h) and the chain initialize, prepare, loadAll that
// loads the stored state, starts the first refresh cycle and waits for the ad feed before
// the magazine view is built. The two start-up waits (before the tutorial, and for the ad
// feed) run on a node of their own, because the refresh cycle and resume stop every timer
// of the shell root. Application thread only.
#include <array>
#include <cstdio>
#include <iterator>
#include <numbers>
#include <string>

#include "framework/core/animator.h"
#include "framework/core/globals.h"
#include "framework/core/log.h"
#include "framework/draw/image.h"
#include "magazine/shell/magazine.h"
#include "magazine/shell/magazine_splash.h"
#include "platform/platform.h"
#include "platform/settings.h"

namespace zt {

// ======== The splash ========

splash_design splashDesignAt(double epochMs) {
  // The comparison is strict: a clock standing exactly at the threshold still gets the frame
  // sequence.
  return epochMs > kBirdSplashAfterEpochMs ? splash_design::birds : splash_design::frame_sequence;
}

splash_sequence::splash_sequence() : object("sequence") {}

namespace {

constexpr double kPi = std::numbers::pi;
// The bottom of the tallest logical screen: the layers stand on it.
constexpr double kLayerBottomY = kDesignHeight / 2;
// Layers 2 and 3 are drawn a little larger than 4/3.
constexpr double kUpperLayerScale = 1.3334;

// The splash's pictures, in the order the tree loads them (splashPictures lists them so).
constexpr const char* kLayerPictures[] = {"bg_1.jpg", "bg_2.png", "bg_3.png"};
constexpr const char* kBirdDimmerPicture = "splash_bg.jpg";
constexpr const char* kSequenceDimmerPicture = "white_layer.jpg";
constexpr const char* kBirdPictures[] = {"splash_1.png", "splash_2.png", "splash_3.png"};
constexpr const char* kTitlePictures[] = {"splash_text_1.png", "splash_text_2.png"};

// The frame number with at least two digits (0 to 62 here).
std::string sequenceFrameName(int index) {
  // Pads to two digits: 3 gives "splash_seq/Splash_Seq_03.png" and 62 gives
  // "splash_seq/Splash_Seq_62.png". Sixteen characters hold a 32-bit int in full, sign and
  // terminator included, so nothing is cut off.
  std::array<char, 16> digits{};
  std::snprintf(digits.data(), digits.size(), "%02d", index);
  return std::string("splash_seq/Splash_Seq_") + digits.data() + ".png";
}

// x that puts a layer's left edge on the screen's left edge; its negation puts the right
// edge on the right edge.
double leftAlignedX(const quad& layer) { return layer.width() / 2 - screenWidth / 2; }

}  // namespace

// Has to name the same pictures, in the same order, as the splash_container constructor loads for
// this design; a picture added there needs its entry here. The birds design gives 3 layers, 1
// dimmer, 3 birds and 2 titles, so 9 names; the sequence gives 3 + 1 + kFrames.
std::vector<std::string> splashPictures(splash_design design) {
  std::vector<std::string> names(std::begin(kLayerPictures), std::end(kLayerPictures));
  if (design == splash_design::birds) {
    names.emplace_back(kBirdDimmerPicture);
    names.insert(names.end(), std::begin(kBirdPictures), std::end(kBirdPictures));
    names.insert(names.end(), std::begin(kTitlePictures), std::end(kTitlePictures));
  } else {
    names.emplace_back(kSequenceDimmerPicture);
    for (int n = 0; n < splash_sequence::kFrames; ++n) names.push_back(sequenceFrameName(n));
  }
  return names;
}

// Builds the tree for the chosen design but starts no animation: it stays at alpha 0 until start()
// fades it in. Members of the design not chosen (birds and texts, or sequence) are left unset, so
// later code has to check design before using them.
splash_container::splash_container(splash_design chosen) : object("splash container"), design(chosen) {
  alpha = 0;
  backSide = add(object::create("splash back container"));
  frontSide = add(object::create("splash front container"));

  for (size_t i = 0; i < bgs.size(); ++i) {
    auto layer = backSide->add(image::create(kLayerPictures[i]));
    if (i > 0) layer->scale = vec3{kUpperLayerScale, kUpperLayerScale, 1};
    // Positions are centres, hence the half sizes. A layer 1000 wide on a screen 600 wide gets x =
    // 500 - 300 = 200, which puts its left edge at 200 - 500 = -300, the screen's left edge.
    layer->position = vec3{leftAlignedX(*layer), kLayerBottomY - layer->height() / 2, 0};
    bgs[i] = layer;
  }

  dimmer = frontSide->add(image::create(design == splash_design::birds ? kBirdDimmerPicture : kSequenceDimmerPicture));
  dimmer->alpha = 1;

  if (design == splash_design::birds) {
    struct Bird {
      const char* picture;
      vec3 position, turn;
      double alpha;
    };
    // The order fixes the indexes that afterDimmer uses. The axes turned here are the ones it
    // brings back to 0: y and z for the first bird, x and y for the other two. A turn given on
    // another axis would stay after the animation.
    const Bird start[] = {{kBirdPictures[0], {15, -11, 0}, {0, kPi / 2, -kPi / 2}, 1},
                          {kBirdPictures[1], {13, 9, 0}, {kPi / 2, -kPi / 2, 0}, 0.6},
                          {kBirdPictures[2], {15, -53, 0}, {kPi / 2, kPi / 2, 0}, 1}};
    for (const Bird& b : start) {
      auto bird = frontSide->add(image::create(b.picture));
      bird->position = b.position;
      bird->rotate = b.turn;
      // Zero size keeps the bird out of sight until afterDimmer grows it to 1; the titles below
      // start the same way.
      bird->scale = vec3{0, 0, 1};
      bird->alpha = b.alpha;
      birds.push_back(bird);
    }
    text_1 = frontSide->add(image::create(kTitlePictures[0]));
    text_1->position = vec3{0, 184, 0};
    text_1->scale = vec3{0, 0, 1};
    text_2 = frontSide->add(image::create(kTitlePictures[1]));
    text_2->position = vec3{0, 231, 0};
    text_2->scale = vec3{0, 0, 1};
  } else {
    sequence = frontSide->add(splash_sequence::create());
    for (int n = 0; n < splash_sequence::kFrames; ++n) {
      auto frame = sequence->add(image::create(sequenceFrameName(n)));
      // Just frame 0 starts visible. stepSequence hides the previous frame and shows the next, so
      // it relies on a single visible frame.
      frame->visible = n == 0;
      sequence->frames.push_back(frame);
    }
    // The step handler is in place from the start but does nothing until afterDimmer sets started.
    sequence->step = [this](double) { stepSequence(); };
  }
}

// Pans the layers to the opposite side and re-arms itself by timer, so the pan swings back and
// forth. The layers differ in duration, which makes them drift apart in depth: 45, 30 and 15 s
// towards the right edge, and half of that on the way back.
void splash_container::makeMovement() {
  // The first layer decides for all three, so they turn together. With the 1000 wide layer on a
  // 600 wide screen, x = 200 means the left edges are aligned and the target is -200; at -200 the
  // target is 200 again.
  const bool towardRightEdge = bgs[0]->x() > 0;
  for (size_t i = 0; i < bgs.size(); ++i) {
    quad& layer = *bgs[i];
    const double fullMs = kPanMs * static_cast<double>(3 - i);  // 45000, 30000, 15000 ms
    const double x = towardRightEdge ? -leftAlignedX(layer) : leftAlignedX(layer);
    layer.anim.animate(
        layer, {.to = {{layer.position.x, x}}, .time = towardRightEdge ? fullMs : fullMs / 2, .ease = ease::inQuad});
  }
  animator::timer(*this, kPanReaimMs, [this] { makeMovement(); });
}

// Runs in sequence: fade in, then the pan together with the delayed dimmer, then afterDimmer. done
// is kept in done_ because it is called much later, from afterDimmer's last title or from
// stepSequence, depending on the design.
void splash_container::start(std::function<void()> done) {
  done_ = std::move(done);
  anim.animate(*this, {.to = {{alpha, 1}}, .time = kFadeInMs, .ease = ease::inOutQuad, .onComplete = [this] {
                         makeMovement();
                         quad& d = *dimmer;
                         d.anim.animate(d, {.to = {{d.alpha, kDimmedAlpha}},
                                            .time = kDimmerFadeMs,
                                            .start = kDimmerDelayMs,
                                            .ease = ease::inOutQuad,
                                            .onComplete = [this] { afterDimmer(); }});
                       }});
}

void splash_container::afterDimmer() {
  if (design == splash_design::frame_sequence) {
    // From here stepSequence takes over, and it calls done_ after the last frame; the animations
    // below belong to the birds design.
    sequence->started = true;
    return;
  }
  auto grow = [](quad& node, double ms, std::function<void()> then = {}) {
    node.anim.animate(node, {.to = {{node.scale.x, 1}, {node.scale.y, 1}},
                             .time = ms,
                             .ease = ease::inOutQuad,
                             .onComplete = std::move(then)});
  };
  auto turn = [](quad& node, double ms) {
    node.anim.animate(node, {.to = {{node.rotate.x, 0}, {node.rotate.y, 0}}, .time = ms, .ease = ease::inOutQuad});
  };
  // The first bird also flies to a new place, so its move, growth and turn share one animation
  // instead of using grow and turn.
  quad& bird1 = *birds[0];
  bird1.anim.animate(bird1, {.to = {{bird1.position.x, -108},
                                    {bird1.position.y, -41},
                                    {bird1.scale.x, 1},
                                    {bird1.scale.y, 1},
                                    {bird1.rotate.y, 0},
                                    {bird1.rotate.z, 0}},
                             .time = 2000,
                             .ease = ease::inOutQuad});
  grow(*birds[1], 2000);
  turn(*birds[1], 2200);
  grow(*birds[2], 2000);
  turn(*birds[2], 2400);
  grow(*text_1, 2000);
  // The second title carries the completion, so done_ runs 2200 ms after the dimmer ends. The
  // third bird's turn takes 2400 ms and is still under way then.
  grow(*text_2, 2200, [this] {
    if (done_) done_();
  });
}

// Shows at most one new frame per call. curImg is the index of the next frame to show, so the
// visible one is curImg - 1.
void splash_container::stepSequence() {
  splash_sequence& seq = *sequence;
  // A splash queued for removal must not go on to call done_.
  if (removalQueued() || !seq.started) return;
  const double now = host::nowMs();
  // The interval counts from the moment of the last change, so a late call delays the following
  // frames instead of skipping some to catch up.
  if (now - seq.lastChange <= splash_sequence::kFrameMs) return;
  if (seq.curImg < splash_sequence::kFrames) {
    seq.frames[static_cast<size_t>(seq.curImg - 1)]->visible = false;
    seq.frames[static_cast<size_t>(seq.curImg)]->visible = true;
    ++seq.curImg;
    seq.lastChange = now;
  } else if (seq.curImg == splash_sequence::kFrames) {
    // Reached one interval after the last frame appeared, so that frame gets its full time. Moving
    // curImg past kFrames and clearing started before the call keeps done_ from running a second
    // time.
    seq.curImg = splash_sequence::kFrames + 1;
    seq.started = false;
    if (done_) done_();
  }
}

// ======== The shell's start-up ========

tutorial_state tutorialStateOf(const nlohmann::json& settings) {
  // A missing, null or zero value means the tutorial is still due; another value, such as 1 or
  // true, means it was seen.
  const nlohmann::json* passed = jsonv::member(settings, "tutorialPassed");
  if (!passed || passed->is_null()) return tutorial_state::due;
  if (passed->is_number() && passed->get<double>() == 0) return tutorial_state::due;
  return tutorial_state::seen;
}

// Gives null when there is no splash or it is of another type, so callers have to test the result.
splash_container* magazine::splashTree() const { return dynamic_cast<splash_container*>(splash.get()); }

void magazine::buildSplash() {
  splash = add(splash_container::create(splashDesignAt(host::platform().clock->epochMs())));
}

void magazine::startAnalytics() {
  host::Analytics& analytics = *host::platform().analytics;
  analytics.startTracker(host::platform().settings->trackerId);
  analytics.screenView("Application frontpage");
  analytics.event("Application", "Open", "Opened", 0);
}

void magazine::startSplash() {
  if (splash_container* tree = splashTree()) tree->start([this] { initialize(); });
}

object& magazine::startupWaits() {
  // Created on first use. loadAll resets the pointer, so a wait started after that would get a new
  // node.
  if (!startupWaits_) startupWaits_ = add(object::create("start-up waits"));
  return *startupWaits_;
}

void magazine::waitOnStartupTimer(double ms, std::function<void()> then) {
  animator::timer(startupWaits(), ms, std::move(then));
}

void magazine::initialize() {
  // Relies on the order of the startup_phase values: once preparing or a later phase is reached, a
  // repeated call does nothing.
  if (phase_ >= startup_phase::preparing) return;
  phase_ = startup_phase::preparing;
  // Either end of the download ends the start-up wait: a failed or timed-out ad server
  // must not keep the app on its splash.
  startAdFeed();
  showFeeds(true);
  prepare();
}

namespace {
// A stored document whose top level is not an object reads as an empty one.
JsonDocument openObject(std::string_view name) {
  JsonDocument doc = jsonfile::open(name);
  // Replaces just the content; the rest of the document stays as it was opened. Callers can then
  // add keys without checking the type first.
  if (!doc.json.is_object()) doc.json = nlohmann::json::object();
  return doc;
}
}  // namespace

// The order matters: the settings give the language, setLanguage sets the address of the articles
// feed from it, and only then may updateFeeds start downloading.
void magazine::prepare() {
  if (prepared_) return;
  prepared_ = true;
  settings = openObject("settings.json");
  articleLikes = openObject("articleLikes.json");
  // Passing false avoids writing back the value just read, and avoids the extra full refresh that
  // setLanguage starts when it saves.
  if (auto language = jsonv::text(settings.json, "language")) setLanguage(*language, false);
  const nlohmann::json* passed = jsonv::member(settings.json, "tutorialPassed");
  // Set in memory without a save here; tutorialStateOf reads 0 as due, just like the missing value
  // it replaces.
  if (!passed || passed->is_null()) settings.json["tutorialPassed"] = 0;
  const bool english = isEnglish(translations);
  host::platform().analytics->event("Application", "Language", english ? "English" : "Eesti", 0);
  readAdFeed();
  updateFeeds(cycle::full);
  if (tutorialStateOf(settings.json) == tutorial_state::due) {
    phase_ = startup_phase::tutorial;
    // loadAll is handed on as the tutorial's continuation, so the magazine view waits for it while
    // the refresh begun above goes on.
    waitOnStartupTimer(kTutorialWaitMs, [this] { createInstructions([this] { loadAll(); }); });
  } else {
    loadAll();
  }
}

// Called from prepare, from the tutorial and from its own poll timer. Without an ad feed it goes
// straight on; with one still loading it tries again after kStartupPollMs; with a settled one it
// reads the ads and goes on.
void magazine::loadAll() {
  if (!loadAllPending_) return;
  if (!hasAdFeed()) {
    log("No adfeed");
  } else if (!adFeedSettled()) {
    log("Something is messed up");
    phase_ = startup_phase::waiting;
    waitOnStartupTimer(kStartupPollMs, [this] { loadAll(); });
    return;
  } else {
    // prepare read the feed before the download had settled, so it is read again to take in what
    // arrived since.
    readAdFeed();
    markExpiredAds();
  }
  // Cleared before the view is built, so a further call returns at the top and showcontent is not
  // run twice from here.
  loadAllPending_ = false;
  phase_ = startup_phase::shown;
  // Also drops waits still pending on the node. This may run inside a timer of that very node, so
  // nothing below may use it.
  if (startupWaits_) {
    startupWaits_->removeSelf();
    startupWaits_.reset();
  }
  showcontent();
}

void magazine::storeSetting(const char* key, const nlohmann::json& value) {
  // Before `prepare` has read the settings, read them here, so a save keeps what is stored.
  if (settings.filename.empty()) settings = jsonfile::open("settings.json");
  // A null is replaced silently. Other content that is not an object, such as an array, is logged
  // first, because the save below overwrites it.
  if (!settings.json.is_object()) {
    if (!settings.json.is_null()) log("WARNING: settings.json holds no object; starting an empty one");
    settings.json = nlohmann::json::object();
  }
  settings.json[key] = value;
  settings.save();
}

}  // namespace zt
