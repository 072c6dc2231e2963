// The shell's flight tracking: the tracked flight and its file "myflight.json", its record
// in the feed store's refresh cycle, subscribing and unsubscribing at the backend, the my
// flight page's slot in the page carousel, the push intake and the alert banner. Tracking
// alone replaces the tracked record; the my flight page may amend its `notif_status`. It
// reaches the other topics only through `flight_tracking_hooks`. Application thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "magazine/shell/feed_store.h"

namespace zt {

class object;
class scrollable;
class scaleable;
class page_kit;
class lead_page_hooks;

// What tracking calls on the other topics; the root fills them in at construction.
struct flight_tracking_hooks {
  // A download of the feed store (`updatefeed`).
  std::function<void(FeedRecord& feed, std::function<void()> complete, std::function<void()> failed)> download;
  std::function<std::string()> backend;        // the backend's base address (feed store)
  std::function<void()> fullCycle;             // starts a full refresh cycle (feed store)
  std::function<page_kit&()> kit;              // texts and faces of the banner (page kit)
  std::function<lead_page_hooks*()> leadPage;  // the built lead page, or null (navigation)
  std::function<scrollable*()> carousel;       // the page carousel, or null (navigation)
  std::function<zt::scaleable*()> overview;    // the overview, or null (navigation)
};

class flight_tracking {
 public:
  // `node` carries the posts, the retry and resume timers: the shell root.
  flight_tracking(object& node, flight_tracking_hooks hooks);
  ~flight_tracking();
  flight_tracking(const flight_tracking&) = delete;
  flight_tracking& operator=(const flight_tracking&) = delete;

  // Holds only the tracked flight's timer; made by `attachTimerNode`.
  const std::shared_ptr<object>& loading() const { return loading_; }
  // The tracked FlightRecord; null while nothing is tracked. The my flight page amends
  // its `notif_status`; tests put a record in place.
  nlohmann::json flight;
  // The tracked flight's record in the refresh cycle; none while nothing is tracked.
  const std::optional<FeedRecord>& myflightFeed() const { return myflightFeed_; }
  // The same for the feed store, which alone writes its download into it; or null.
  FeedRecord* trackedRecord() { return myflightFeed_ ? &*myflightFeed_ : nullptr; }
  void openMyflight(bool useropen);
  void updateMyFlight();
  // Exists once the magazine view is built; before that it logs and does nothing.
  void addMyFlight(const nlohmann::json& record);
  void removeMyFlight();
  // The alerts waiting for the banner, the next one first.
  const std::deque<nlohmann::json>& alertsQueue() const { return alertsQueue_; }
  void initAlertQueue();
  const std::shared_ptr<object>& notification() const { return notification_; }  // the banner while it stands
  // The banners' layer; made by `attachBannerLayer`.
  const std::shared_ptr<object>& alerts() const { return alerts_; }
  // The pause is remembered: while paused, arrivals stay pending for the resume's intake.
  void postPause();
  void postResume();
  // The push intake: takes the host's pending payloads and queues the alerts among them,
  // the last one first. Run by the host's arrival callback (not while paused), once the
  // splash has gone at start-up (with `useropen` false) and on resume.
  void takePushData(bool useropen);
  // The refresh cycle's parts of the tracked flight. A full cycle: rebuild the record of
  // the tracked flight, or drop a stored flight without `id` or `direction` (no request).
  void prepareMyFlight();
  // A timer cycle: download the tracked flight (one download at a time); `complete` runs on
  // success, after the reply has replaced the tracked flight, `failed` otherwise. Without a
  // tracked flight `failed` runs at once. `reloadOpenPage`: on success the open my flight
  // page loads its content again (timer cycles and `openMyflight`; the 10 s poll leaves the
  // page to its own check).
  void fetchMyFlight(std::function<void()> complete = {}, std::function<void()> failed = {},
                     bool reloadOpenPage = false);
  // A reread of the store: the stored flight again, dropped once it has outlived its hour
  // or the backend said it is gone; then the flight's timer is armed.
  void rereadStoredFlight();
  // The banner's font size for a line measured `measuredWidth` px wide at `size`: kept
  // while 4 + the width stays within `maxWidth`, else floor(fitWidth / (4 + width) x size),
  // never more than `size` (a fit wider than the limit would otherwise grow the line).
  static double fittedTextSize(double measuredWidth, double size, double maxWidth, double fitWidth);

  // Test seam only: states tests set up directly instead of driving the intake or a cycle.
  struct for_tests {
    // No banner standing and none waiting.
    static void clearAlerts(flight_tracking& t) {
      t.notification_.reset();
      t.alertsQueue_.clear();
    }
    // A tracked flight in place without the subscription and the record that
    // `addMyFlight` makes.
    static void track(flight_tracking& t, nlohmann::json record) { t.flight = std::move(record); }
    // The tracked flight's record gone, as when tracking ends.
    static void dropFlightRecord(flight_tracking& t) { t.myflightFeed_.reset(); }
  };

 protected:
  // The root's construction places these children, in its drawing order.
  void attachTimerNode();
  void startPushIntake();
  void attachBannerLayer();

 private:
  void armMyFlightTimer();
  void buildMyFlightFeed();
  void applyMyFlightReply();
  void dropMyFlight(bool unsubscribe);
  void slidePages(double dx);
  void scrollToMyFlight(double slot);
  void reloadOpenMyFlightPage();
  void showAlert(const nlohmann::json& alert);

  object& node_;
  flight_tracking_hooks hooks_;
  std::shared_ptr<object> loading_;
  std::optional<FeedRecord> myflightFeed_;
  std::deque<nlohmann::json> alertsQueue_;
  std::shared_ptr<object> notification_;
  std::shared_ptr<object> alerts_;
  std::shared_ptr<void> pushArrival_;  // clears the host's arrival callback when the root goes
  std::vector<std::pair<std::weak_ptr<object>, double>> slideTargets_;  // where the pages slide to
  double slideEndsMs_ = 0;
  unsigned hideStep_ = 0;  // the pending hide of the my flight page counts only while unchanged
  bool paused_ = false;    // between the root's pause and resume hooks
};

}  // namespace zt
