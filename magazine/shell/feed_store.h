// The shell's feed store: the downloaded JSON documents (departures, arrivals, home,
// parking, articles, maps and the ad feed), their downloads, the refresh cycle, the
// rereading of the stored files, the ad feed's part of the start-up and the offline popup.
// The store alone changes the cycle's counters and the connection state; pages read them.
// It reaches the other topics only through `feed_store_hooks`. Application thread only.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace zt {

class object;
class url_json_2;
class lead_page_hooks;
struct FontTable;
struct TextTable;

// One downloaded JSON document of the feed store.
// The implicit move is noexcept; nlohmann's move runs an invariant check that tidy
// counts as a possible throw.
// NOLINTNEXTLINE(bugprone-exception-escape)
struct FeedRecord {
  std::string url;                         // full address (may carry the device token: never log it)
  std::string filename;                    // one name in the documents folder, and of the resource copy
  nlohmann::json json;                     // content as last reread or downloaded; null while none
  std::shared_ptr<url_json_2> feedloader;  // the download running for this record
  bool loaded = false;                     // ad feed: its first download of this run ended
};

// What the store calls on the other topics; the root fills them in at construction.
struct feed_store_hooks {
  std::function<const TextTable*()> texts;  // the current text table (page kit), or null
  std::function<const FontTable&()> fonts;  // the font table (page kit)
  std::function<bool()> tracking;           // a flight is tracked (tracking)
  // A full cycle's part of the tracked flight (tracking).
  std::function<void()> prepareTrackedFlight;
  // A timer cycle's download of the tracked flight (tracking).
  std::function<void(std::function<void()> complete, std::function<void()> failed)> fetchTrackedFlight;
  // After a reread: the stored tracked flight reread and its timer armed (tracking).
  std::function<void()> rereadTrackedFlight;
  // The tracked flight's record, whose downloads the store runs too (tracking), or null.
  std::function<FeedRecord*()> trackedRecord;
  std::function<bool()> leadPagePlaced;        // the lead page's placeholder exists (navigation)
  std::function<lead_page_hooks*()> leadPage;  // the built lead page, or null (navigation)
};

class feed_store {
 public:
  // `node` carries the downloads, the cycle's timers and the popup: the shell root.
  feed_store(object& node, feed_store_hooks hooks);
  ~feed_store();
  feed_store(const feed_store&) = delete;
  feed_store& operator=(const feed_store&) = delete;

  // Pages read the records and may amend their content in memory; the store alone
  // downloads and rereads them.
  std::string domainAddr;
  FeedRecord departures, arrivals, home, parking, articles, maps, adfeed;
  void updatefeed(FeedRecord& feed, std::function<void()> complete = {}, std::function<void()> failed = {});
  // Only exactly true skips the 3000 ms guard.
  void showFeeds(bool force = false);
  // A page amended `record`'s content in memory: the next reread replaces it with the file's.
  void amended(const FeedRecord& record);
  enum class cycle { timer, full };
  void updateFeeds(cycle start = cycle::timer);
  // The current table's language: the articles' address follows it.
  void aimArticles(bool english);
  // The cycle's counters: downloads ended and downloads waited for.
  int feedUpdates() const { return feedUpdates_; }
  int feedUpdatesAll() const { return feedUpdatesAll_; }
  bool internetLost() const { return internetLost_; }
  // The offline popup was shown for this loss of connection.
  bool errorShown() const { return errorShown_; }
  // The offline popup "Error page" while it stands, and the no-connection icon.
  const std::shared_ptr<object>& errorpage() const { return errorpage_; }
  const std::shared_ptr<object>& no_wifi() const { return no_wifi_; }
  // The ad feed at start-up. `initialize` starts its one download of the run (either end
  // sets `loaded`; a feed that lands marks its ended ads at once, also after `loadAll`
  // went ahead); `prepare` and `loadAll` read the stored copy; `loadAll` marks the ads
  // whose publication has ended before the view is built.
  void startAdFeed();
  void readAdFeed();
  void markExpiredAds();
  // Whether `loadAll` may go on: no ad feed record, its download ended, or the connection
  // is known lost.
  bool adFeedSettled() const;
  // Whether the store has an ad feed record (a test may take it away).
  bool hasAdFeed() const { return !adfeeds_.empty(); }
  // The ad feed's records, or null when a test has taken it away.
  nlohmann::json* adRecords() const;

  // Test seam only: states tests set up directly instead of driving a cycle to them.
  struct for_tests {
    static void setInternetLost(feed_store& s, bool lost) { s.internetLost_ = lost; }
    static void setErrorShown(feed_store& s, bool shown) { s.errorShown_ = shown; }
    static void setErrorPage(feed_store& s, std::shared_ptr<object> page) { s.errorpage_ = std::move(page); }
    static void setNoWifi(feed_store& s, std::shared_ptr<object> icon) { s.no_wifi_ = std::move(icon); }
    // The start-up without an ad feed record.
    static void dropAdFeed(feed_store& s) { s.adfeeds_.clear(); }
    static const std::vector<FeedRecord*>& adFeeds(const feed_store& s) { return s.adfeeds_; }
    // A record's content as if a download had just landed, without one.
    static void setContent(FeedRecord& record, nlohmann::json content) { record.json = std::move(content); }
    // The backend's base address, which the host's settings give in the app.
    static void setBackend(feed_store& s, std::string address) { s.domainAddr = std::move(address); }
    // The host clock time of the last reread of the store, if any.
    static std::optional<double> lastReread(const feed_store& s) { return s.lastShowFeedsMs_; }
  };

 private:
  void buildFeedRecords();
  void decideFeeds();
  // A timer of the root: starting a cycle and resuming stop it.
  void rootTimer(double ms, std::function<void()> action);
  void connectionBack();
  void leadPageRefresh();
  // The record whose download `loader` is, or nullptr once none is (abandoned or dropped).
  FeedRecord* recordOf(const url_json_2* loader);
  // The address as a log line may show it: never the flight look-up, which carries the
  // device token.
  std::string loggableAddress(const std::string& url) const;
  // The six files `showFeeds` rereads, in its order.
  std::array<FeedRecord*, 6> storedFeeds();

  // ---- offline_popup.cpp ----
  void showOfflinePopup();
  void showNoWifi();
  void removeNoWifi();

  object& node_;
  feed_store_hooks hooks_;
  std::vector<FeedRecord*> adfeeds_;  // exactly the ad feed, unless a test empties it
  int feedUpdates_ = 0;
  int feedUpdatesAll_ = 0;
  bool internetLost_ = false;
  bool errorShown_ = false;
  std::shared_ptr<object> errorpage_;
  std::shared_ptr<object> no_wifi_;
  std::optional<double> lastShowFeedsMs_;
  std::optional<double> lastFullCycleMs_;
  // Per stored feed: its `json` is what its file holds (read from it, or decoded from the
  // download that wrote it), so a reread would decode the same bytes again.
  std::array<bool, 6> inStep_{};
};

}  // namespace zt
