// Stand-ins for the phone's own services, for hosts that have no phone behind them:
// analytics, vibration, dialling, the system browser, the web view overlay and push.
// Each logs every call as one line naming the service and its arguments (`vibrate: 25`,
// `analytics: event "Application" "Open" "Opened" 0`), so a run can be checked from its
// log, and keeps the same lines in `calls()` for tests. The device token is never
// logged. The browser and the web view hand an address to an opener (the desktop starts
// the system browser, the headless host opens nothing); both refuse any address but
// http and https before the opener sees it. The hosts keep the pointers a shown web view
// takes from the app through WebViewPointers. Application thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/push.h"
#include "platform/web_view.h"

namespace zt::host {

// `"TEXT"` with the text made printable, as the log lines quote every argument.
std::string quoted(const std::string& text);

// Hands an http or https address to whatever shows it; false with the reason when it
// could not be started.
using AddressOpener = std::function<bool(const std::string& address, std::string& error)>;

// What every stand-in keeps: its log (null once the host is gone) and its lines.
struct StandInRecord {
  Log* log = nullptr;
  std::vector<std::string> calls;
  void write(std::string line);
};

class LoggedAnalytics final : public Analytics {
 public:
  explicit LoggedAnalytics(Log& log) { record_.log = &log; }
  void startTracker(const std::string& trackerId) override;
  void screenView(const std::string& name) override;
  void event(const std::string& category, const std::string& action, const std::string& label, double value) override;
  void timing(const std::string& category, double intervalMs, const std::string& name,
              const std::string& label) override;
  const std::vector<std::string>& calls() const { return record_.calls; }
  void clear() { record_.calls.clear(); }

 private:
  StandInRecord record_;
};

class LoggedVibration final : public Vibration {
 public:
  explicit LoggedVibration(Log& log) { record_.log = &log; }
  void vibrate(double durationMs) override;
  const std::vector<std::string>& calls() const { return record_.calls; }
  void clear() { record_.calls.clear(); }

 private:
  StandInRecord record_;
};

class LoggedDialer final : public Dialer {
 public:
  explicit LoggedDialer(Log& log) { record_.log = &log; }
  void dial(const std::string& number) override;
  const std::vector<std::string>& calls() const { return record_.calls; }
  void clear() { record_.calls.clear(); }

 private:
  StandInRecord record_;
};

// `browser: open "ADDRESS"`; `browser: refused "ADDRESS" (only http and https open)`;
// `browser: cannot open "ADDRESS": REASON` when the opener fails.
class LoggedBrowser final : public Browser {
 public:
  LoggedBrowser(Log& log, AddressOpener opener) : opener_(std::move(opener)) { record_.log = &log; }
  void openUrl(const std::string& url) override;
  const std::vector<std::string>& calls() const { return record_.calls; }
  void clear() { record_.calls.clear(); }

 private:
  StandInRecord record_;
  AddressOpener opener_;
};

// Web view objects numbered from 1: `webview N: create`, `blend on|off`,
// `bounds X Y W H`, `open "ADDRESS"` (or `refused ...`, `cannot open ...` as the browser),
// `show`, `hide`, `release`, `page callback set|cleared`, `page-finished callback
// set|cleared`, and `loaded "ADDRESS"` when the page callback is called. A page counts as
// loaded once its opener succeeded; the callback runs at the host's next
// `deliverPageLoads()`, never inside `open`. A page finishes only when the host says so
// (`reportPageFinished`), since a real page may never finish. Objects released after the
// service is gone do nothing. Each shown view covers the rectangle its last `setBounds`
// gave, as a phone's native view lies over the drawing there (see WebViewPointers); a
// view shown before any `setBounds`, or given an empty or non-finite rectangle, covers
// nothing: the stand-in draws no view, and filling the surface would take every tap.
class LoggedWebView final : public WebView {
 public:
  LoggedWebView(Log& log, AddressOpener opener);
  ~LoggedWebView() override;
  LoggedWebView(const LoggedWebView&) = delete;
  LoggedWebView& operator=(const LoggedWebView&) = delete;

  std::unique_ptr<WebViewObject> createWebView() override;
  // Calls the page callbacks of the pages loaded since the last call. Once per frame.
  void deliverPageLoads();
  bool pageLoadsWaiting() const;
  // The host's own page events for the most recently shown view, as a phone's web view
  // reports them: a page starts at `address` (`webview N: started "ADDRESS"`, then its page
  // callback), or its page finished (`webview N: finished "ADDRESS"` with its last opened
  // or started address, then its page-finished callback). The callbacks run at once. False
  // with the reason in `error` when no view is shown, or the shown one has no page yet.
  bool reportPageStart(const std::string& address, std::string& error);
  bool reportPageFinished(std::string& error);

  const std::vector<std::string>& calls() const;
  void clear();
  // Objects made and not yet released, and whether any of them is shown.
  int live() const;
  bool anyShown() const;
  // The shown, live view that a press at device pixel (x, y) lands on: its number N (as in
  // `webview N`), or 0 for none. A rectangle holds its left and top edges but not its right
  // and bottom ones; of overlapping views the one shown last lies on top.
  int viewAt(double x, double y) const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The pointers over the shown web views, as a phone gives them: its native view lies over
// the drawing and takes every gesture that begins inside it. A host passes each pointer
// event through `deliver` before the application sees it. A gesture whose press has a point
// in a shown view (`viewAt`) belongs to that view: none of its press, moves, release or
// cancel reaches the application, also when it leaves the view or the view is hidden
// meanwhile, and its press is logged as `pointer at X,Y taken by webview N` (device
// pixels). A gesture that began outside is delivered to its end, also over a view. The
// log and the web views must outlive it. Application thread only.
class WebViewPointers {
 public:
  WebViewPointers(Log& log, const LoggedWebView& views) : log_(log), views_(views) {}
  WebViewPointers(Log& log, const LoggedWebView&& views) = delete;
  // True when the event goes on to the application.
  bool deliver(const std::vector<TouchPoint>& points, TouchType type);
  // Whether the gesture under way belongs to a web view.
  bool taken() const { return taken_; }

 private:
  Log& log_;
  const LoggedWebView& views_;
  bool taken_ = false;
};

// The device token (never logged) and the payloads, delivered directly (`deliver`) or
// taken from a spool folder (`pollSpool`). Lines: `push: token asked (set|none)`,
// `push: took N pending`, `push: arrival callback set|cleared`,
// `push: arrived JSON` or `push: arrived, opened by the user, JSON`, and the spool's
// refusals. While the application is paused (the host says so with `setPaused`), payloads
// stay pending and no arrival callback runs, as on a phone: the resume takes them all in
// one list.
//
// The spool: a folder readable by this user alone. It is made (0700) when missing, and
// refused, with a log line, when it is not a directory owned by this user or anyone else
// may read, write or enter it. Each regular file in it whose name does not start with
// "." is one payload (a writer renames a finished file in), taken once: read, removed,
// and delivered only once the removal succeeded. A name ending in ".open" marks a payload
// the user opened. Files are taken in name order; one over 64 KiB is removed unread with a
// log line.
class HostPush final : public Push {
 public:
  // An empty token means the device has none; an empty folder, no spool.
  HostPush(Log& log, std::string deviceToken, std::string spoolFolder);

  std::optional<std::string> deviceToken() const override;
  std::vector<std::string> takePending() override;
  void setArrivalCallback(std::function<void(bool openedByUser)> callback) override;

  // From the configuration; empty: none.
  void setDeviceToken(std::string token) { token_ = std::move(token); }
  // A payload arrives: it is pending and, unless the application is paused, the arrival
  // callback is called.
  void deliver(std::string json, bool openedByUser);
  // The host pauses before the application hears of its pause and runs again before it
  // hears of the resume, so what arrived in between waits for the resume's intake.
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  // Reads the spool when at least `kPollMs` passed since the last read (the host calls
  // it every frame with its clock).
  void poll(double nowMs);
  static constexpr double kPollMs = 250;
  // Reads the spool now; the number of payloads taken.
  size_t pollSpool();
  // False when no spool was given or it was refused (the refusal is logged once).
  bool spoolUsable();

  const std::vector<std::string>& calls() const { return record_.calls; }
  size_t pendingCount() const { return pending_.size(); }
  // Forgets the record and the pending payloads.
  void clear();

  static constexpr size_t kMaxPayloadBytes = size_t{64} * 1024;

 private:
  mutable StandInRecord record_;  // asking for the token is logged too
  std::string token_;
  std::string spool_;
  std::vector<std::string> pending_;
  std::function<void(bool)> arrival_;
  double lastPollMs_ = -1e300;
  bool refusalLogged_ = false;
  bool paused_ = false;
};

}  // namespace zt::host
