// The feed store (magazine/shell/feed_store.h): the records, their downloads, the refresh
// cycle, the rereading of the stored files and the ad feed's part of the start-up. The
// offline popup and the no-connection icon are in offline_popup.cpp, the pure rules in
// feed_rules.cpp. Application thread; downloads run in their loaders' workers.
#include <string_view>

#include "framework/core/json_util.h"
#include "framework/core/log.h"
#include "framework/net/url_encode.h"
#include "framework/net/url_json_2.h"
#include "framework/net/worker.h"
#include "framework/pages/lazyrequire2.h"
#include "framework/storage/jsonfile.h"
#include "magazine/shell/feed_rules.h"
#include "magazine/shell/feed_store.h"
#include "magazine/shell/page_hooks.h"
#include "platform/platform.h"
#include "platform/printable.h"
#include "platform/settings.h"
#include "platform/workers.h"

namespace zt {

namespace {

constexpr double kFirstPollMs = 500;
constexpr double kRepollWaitMs = 1000;
constexpr double kNextCycleMs = 60000;
constexpr double kNextCycleLostMs = 10000;
constexpr double kShowFeedsGuardMs = 3000;
// A backend that has no departures must not be asked for a full cycle at every reread.
constexpr double kRefillSpacingMs = 10000;

double clockMs() { return host::platform().clock->nowMs(); }
double wallMs() { return host::platform().clock->epochMs(); }

FeedRecord record(std::string url, std::string filename) {
  FeedRecord r;
  r.url = std::move(url);
  r.filename = std::move(filename);
  return r;
}

bool emptyDepartures(const json& feed) {
  const json* list = jsonv::member(feed, "departures");
  return !list || !list->is_array() || list->empty();
}

// Articles never downloaded come from the resources in the passenger's language: the
// shipped copy under the stored name is the local language's, which an English passenger
// without a connection would otherwise read.
json readStoredArticles(const std::string& filename, bool english) {
  if (english && !host::platform().files->documentExists(filename)) {
    json shipped = jsonfile::open("articles_en.json").json;
    if (!shipped.is_null()) return shipped;
  }
  return jsonfile::open(filename).json;
}

// Frees a document on a worker: a 1 MB board takes several ms to free. When no worker
// starts, it is freed here.
void releaseOffFrame(std::shared_ptr<const nlohmann::json> document) {
  if (!document) return;
  std::string error;
  host::platform().workers->start([document = std::move(document)]() mutable { document.reset(); }, &error);
}
void releaseOffFrame(nlohmann::json old) {
  if (old.is_null()) return;
  releaseOffFrame(std::make_shared<const nlohmann::json>(std::move(old)));
}

// Makes the record's copy of a decoded document in a worker and hands it over on the
// application thread, once; a refused start copies here. A child of the download's loader,
// so removing the loader abandons it.
class json_handover : public object {
 public:
  using done_func = std::function<void(nlohmann::json copy)>;
  json_handover(std::shared_ptr<const nlohmann::json> document, done_func done)
      : object("json handover"), document_(std::move(document)), done_(std::move(done)) {
    std::string error;
    // The job lets go of the document at its end, so the last reference stays here.
    auto job = [document = document_]() mutable {
      nlohmann::json copy(*document);
      document.reset();
      return copy;
    };
    if (!thread_.start(std::move(job), error)) {
      step = [this](double) { finish(nlohmann::json(*document_)); };
      return;
    }
    thread_.drive(*this, [this](load_result<nlohmann::json> end) {
      finish(end.value ? std::move(*end.value) : nlohmann::json(*document_));
    });
  }

 private:
  void finish(nlohmann::json copy) {
    step = nullptr;
    releaseOffFrame(std::move(document_));
    if (done_func done = std::move(done_)) done(std::move(copy));
  }

  std::shared_ptr<const nlohmann::json> document_;
  done_func done_;
  worker<nlohmann::json> thread_;
};

}  // namespace

feed_store::feed_store(object& node, feed_store_hooks hooks) : node_(node), hooks_(std::move(hooks)) {
  buildFeedRecords();
}

feed_store::~feed_store() = default;

void feed_store::buildFeedRecords() {
  const host::AppSettings& s = *host::platform().settings;
  domainAddr = s.baseUrl;
  departures = record(domainAddr + "departures.json", "departures.json");
  arrivals = record(domainAddr + "arrivals.json", "arrivals.json");
  home = record(domainAddr + "home.json", "home.json");
  parking = record(domainAddr + "parking_new.json", "parking.json");
  // The local language until `prepare` applies the stored one; each cycle re-aims it.
  articles = record(domainAddr + "articles_new2.json", "articles.json");
  maps = record(domainAddr + "maps.json", "maps.json");
  adfeed = record(s.adServer + "apps/airport_ads.json", "adfeed.json");
  adfeeds_ = {&adfeed};
}

std::array<FeedRecord*, 6> feed_store::storedFeeds() {
  return {&departures, &arrivals, &home, &parking, &articles, &maps};
}

std::string feed_store::loggableAddress(const std::string& url) const {
  if (url.find("getflight.php") != std::string::npos) return "(the flight look-up)";
  const std::optional<std::string>& token = host::platform().settings->deviceToken;
  if (token && !token->empty() && url.find(*token) != std::string::npos) return "(an address with the device token)";
  return host::printableName(url);
}

FeedRecord* feed_store::recordOf(const url_json_2* loader) {
  if (!loader) return nullptr;
  for (FeedRecord* r : {&departures, &arrivals, &home, &parking, &articles, &maps, &adfeed})
    if (r->feedloader.get() == loader) return r;
  for (FeedRecord* r : adfeeds_)
    if (r && r->feedloader.get() == loader) return r;
  if (FeedRecord* tracked = hooks_.trackedRecord ? hooks_.trackedRecord() : nullptr;
      tracked && tracked->feedloader.get() == loader)
    return tracked;
  return nullptr;
}

// ---- One download ---------------------------------------------------------------------

void feed_store::updatefeed(FeedRecord& feed, std::function<void()> complete, std::function<void()> failed) {
  if (feed.url.empty() || feed.filename.empty()) {
    log("ERROR: feed has no url or filename ", loggableAddress(feed.url), " ", host::printableName(feed.filename));
    if (failed) failed();
    return;
  }
  if (feed.feedloader) {
    log("cleanup previous loader");
    feed.feedloader->completeFunc = nullptr;
    feed.feedloader->step = nullptr;
    feed.feedloader->removeSelf();
    feed.feedloader.reset();
  }
  auto loader = url_json_2::create(feed.url, feed.filename, nullptr);
  url_json_2* self = loader.get();
  if (const std::string shown = loggableAddress(feed.url); shown != feed.url) {
    // The node's name is what tree dumps print; the address must not reach them.
    self->identifier = "url_json_2(" + shown + ", " + feed.filename + ")";
    for (const auto& child : self->children) child->identifier = "https_request(" + shown + ")";
  }
  auto callbacks =
      std::make_shared<std::pair<std::function<void()>, std::function<void()>>>(std::move(complete), std::move(failed));
  self->completeFunc = [this, self, callbacks](std::shared_ptr<const nlohmann::json> document) {
    FeedRecord* target = recordOf(self);
    self->completeFunc = nullptr;
    if (!document || !target) {
      self->step = nullptr;
      self->removeSelf();
      if (target) target->feedloader.reset();
      if (callbacks->second) callbacks->second();
      log("ERROR: no data from json thread");
      return;
    }
    // The record takes its own copy of the document, made off the frame (a 1 MB board
    // copies in about 10 ms); the loader stays the record's download until then.
    self->add(make<json_handover>(std::move(document), [this, self, callbacks](nlohmann::json copy) {
      FeedRecord* owner = recordOf(self);
      self->step = nullptr;
      self->removeSelf();
      if (!owner) {
        if (callbacks->second) callbacks->second();
        return;
      }
      log("update complete");
      std::swap(owner->json, copy);
      releaseOffFrame(std::move(copy));  // now the old content
      const auto stored = storedFeeds();
      for (size_t i = 0; i < stored.size(); ++i)
        if (stored[i] == owner) inStep_[i] = true;
      owner->feedloader.reset();
      if (callbacks->first) callbacks->first();
    }));
  };
  // A record dropped while its download runs (the tracked flight's, when tracking ends or
  // changes) takes the download with it before the answer can be stored: a removed flight
  // must not come back from a late reply. The cycle still counts it, as a failure.
  self->step = [this, self, callbacks, inner = self->step](double dtMs) {
    if (recordOf(self)) {
      if (inner) inner(dtMs);
      return;
    }
    // Clearing the hook destroys this closure: keep what the rest needs first.
    const std::function<void()> onFailure = callbacks->second;
    self->completeFunc = nullptr;
    self->removeSelf();
    self->step = nullptr;
    if (onFailure) onFailure();
  };
  feed.feedloader = loader;
  node_.add(loader);
}

// ---- The refresh cycle ------------------------------------------------------------------

void feed_store::rootTimer(double ms, std::function<void()> action) { animator::timer(node_, ms, std::move(action)); }

void feed_store::connectionBack() {
  internetLost_ = false;
  errorShown_ = false;
}

void feed_store::updateFeeds(cycle start) {
  const TextTable* texts = hooks_.texts();
  const bool english = texts && isEnglish(*texts);
  articles.url = domainAddr + (english ? "articles_en_new2.json" : "articles_new2.json");
  // The start-up waits run on nodes of their own and are spared.
  node_.anim.stop();
  feedUpdates_ = 0;
  feedUpdatesAll_ = 0;
  auto counted = [this] { ++feedUpdates_; };
  if (start == cycle::full || internetLost_) {
    lastFullCycleMs_ = clockMs();
    // Parking is waited for like the others, whichever way it ends.
    feedUpdatesAll_ += 3;
    updatefeed(
        parking,
        [this] {
          connectionBack();
          ++feedUpdates_;
        },
        counted);
    updatefeed(
        articles,
        [this] {
          ++feedUpdates_;
          connectionBack();
        },
        [this] {
          ++feedUpdates_;
          log("ARTICLES INTERNET LOST");
          internetLost_ = true;
        });
    updatefeed(maps, counted, counted);
    hooks_.prepareTrackedFlight();
  }
  auto board = [this](FeedRecord& feed, const char* lostLine) {
    ++feedUpdatesAll_;
    updatefeed(
        feed, [this] { ++feedUpdates_; },
        [this, lostLine] {
          ++feedUpdates_;
          log(lostLine);
          internetLost_ = true;
        });
  };
  board(arrivals, "ARRIVALS INTERNET LOST");
  board(departures, "DEPARTURES INTERNET LOST");
  if (start == cycle::timer && hooks_.tracking()) {
    ++feedUpdatesAll_;
    hooks_.fetchTrackedFlight(counted, counted);
  }
  ++feedUpdatesAll_;
  updatefeed(
      home,
      [this] {
        ++feedUpdates_;
        connectionBack();
        removeNoWifi();
      },
      [this] {
        log("HOME INTERNET LOST");
        ++feedUpdates_;
        internetLost_ = true;
      });
  rootTimer(kFirstPollMs, [this] { decideFeeds(); });
}

void feed_store::decideFeeds() {
  log("FEEDS ", feedUpdates_, " ", feedUpdatesAll_);
  if (internetLost_ && !errorShown_ && !errorpage_) showOfflinePopup();
  if (internetLost_) {
    showFeeds(true);
    rootTimer(kNextCycleLostMs, [this] { updateFeeds(); });
  } else if (feedUpdates_ >= feedUpdatesAll_) {
    showFeeds(true);
    rootTimer(kNextCycleMs, [this] { updateFeeds(); });
  } else {
    rootTimer(kRepollWaitMs, [this] { rootTimer(kFirstPollMs, [this] { decideFeeds(); }); });
  }
}

// ---- Rereading the store ----------------------------------------------------------------

void feed_store::showFeeds(bool force) {
  const double now = clockMs();
  if (lastShowFeedsMs_ && now - *lastShowFeedsMs_ < kShowFeedsGuardMs && !force) return;
  lastShowFeedsMs_ = now;
  // Only the downloads write these files, and each one that does hands over the document
  // it stored: a record in step with its file keeps its content (a 1 MB board decodes in
  // more than a frame's time).
  const auto stored = storedFeeds();
  for (size_t i = 0; i < stored.size(); ++i) {
    if (inStep_[i]) continue;
    if (stored[i] == &articles) {
      const TextTable* texts = hooks_.texts();
      articles.json = readStoredArticles(articles.filename, texts && isEnglish(*texts));
    } else {
      stored[i]->json = jsonfile::open(stored[i]->filename).json;
    }
    inStep_[i] = true;
  }
  if (emptyDepartures(departures.json)) {
    if (!lastFullCycleMs_ || now - *lastFullCycleMs_ >= kRefillSpacingMs) {
      updateFeeds(cycle::full);
      return;
    }
    log("departures are empty: the last full refresh was less than 10 s ago");
  }
  leadPageRefresh();
  hooks_.rereadTrackedFlight();
}

void feed_store::amended(const FeedRecord& record) {
  const auto stored = storedFeeds();
  for (size_t i = 0; i < stored.size(); ++i)
    if (stored[i] == &record) inStep_[i] = false;
}

void feed_store::leadPageRefresh() {
  if (!hooks_.leadPagePlaced()) return;
  log("LEADPAGE SHOW WEATHER");
  lead_page_hooks* lead = hooks_.leadPage();
  if (!lead) return;
  if (const json* weather = jsonv::member(home.json, "weather")) {
    const json* temp = jsonv::member(*weather, "temp");
    const json* code = jsonv::member(*weather, "code");
    lead->showWeather(temp ? *temp : json(), code ? *code : json());
  }
  lead->checkBg();
  const std::optional<std::string> emergency = jsonv::text(articles.json, "emergency");
  if (emergency || lead->emergency()) lead->emergencyText(emergency);
}

void feed_store::aimArticles(bool english) {
  // The stored copy keeps one name in both languages; only the address follows the language.
  articles.url = domainAddr + (english ? "articles_en_new2.json" : "articles_new2.json");
  if (articles.filename.empty()) articles.filename = "articles.json";
  // Never downloaded, the articles read so far are the shipped copy of the other language.
  if (!host::platform().files->documentExists(articles.filename)) amended(articles);
}

// ---- The ad feed at start-up ------------------------------------------------------------

void feed_store::startAdFeed() {
  for (FeedRecord* ad : adfeeds_) {
    if (!ad) continue;
    updatefeed(
        *ad,
        [this, ad] {
          ad->loaded = true;
          // Fresh content carries no marks of its own, whenever it lands.
          markExpiredAds();
        },
        [ad] { ad->loaded = true; });
  }
}

void feed_store::readAdFeed() {
  for (FeedRecord* ad : adfeeds_)
    if (ad) ad->json = jsonfile::open(ad->filename).json;
}

void feed_store::markExpiredAds() {
  const double now = wallMs();
  for (FeedRecord* ad : adfeeds_) {
    if (!ad || !ad->json.is_array()) continue;
    for (json& entry : ad->json) {
      const std::optional<std::string> end = jsonv::text(entry, "published_to");
      if (!end) continue;
      const std::optional<double> endMs = publicationEndMs(*end);
      if (!endMs || now <= *endMs) continue;
      entry["notAvailable"] = true;
      const json* id = jsonv::member(entry, "id");
      log("Remove ad ", id ? (id->is_string() ? host::printableName(id->get_ref<const std::string&>()) : id->dump())
                           : std::string("nil"));
    }
  }
}

nlohmann::json* feed_store::adRecords() const {
  return adfeeds_.empty() || !adfeeds_.front() ? nullptr : &adfeeds_.front()->json;
}

bool feed_store::adFeedSettled() const {
  return adfeeds_.empty() || !adfeeds_.front() || adfeeds_.front()->loaded || internetLost_;
}

}  // namespace zt
