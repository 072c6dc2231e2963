// The logged stand-ins for the phone's services and the push spool.
#include "host/common/phone_standins.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/printable.h"

namespace zt::host {
namespace {

// The shortest text that reads back as `v`: "25", "2.5".
std::string number(double v) {
  // Room for the longest shortest form of a double, 24 characters as in
  // "-2.2250738585072014e-308", so "?" is only a fallback.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

// Checks the address, opens it and logs what happened; true when it opened.
bool openAddress(StandInRecord& record, const std::string& prefix, const AddressOpener& opener,
                 const std::string& address) {
  // The address is checked before the opener sees it. Each of the three outcomes writes exactly
  // one line, so the record also tells of the addresses that did not open.
  if (!isWebAddress(address)) {
    record.write(prefix + "refused " + quoted(address) + " (only http and https open)");
    return false;
  }
  std::string error;
  // The test for an opener comes first because calling an empty std::function throws. A missing
  // opener leaves `error` empty and is recorded as "no opener".
  if (!opener || !opener(address, error)) {
    record.write(prefix + "cannot open " + quoted(address) + ": " + printable(error.empty() ? "no opener" : error));
    return false;
  }
  record.write(prefix + "open " + quoted(address));
  return true;
}

bool endsWith(std::string_view s, std::string_view suffix) {
  // The size test must come first: for a shorter string the unsigned subtraction would wrap to a
  // huge position and substr would throw.
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string quoted(const std::string& text) { return "\"" + printable(text) + "\""; }

void StandInRecord::write(std::string line) {
  // The line is logged before it is moved into `calls`. A null log is allowed, and the line is
  // then only kept.
  if (log) log->write(line);
  calls.push_back(std::move(line));
}

void LoggedAnalytics::startTracker(const std::string& trackerId) {
  record_.write("analytics: tracker " + quoted(trackerId));
}
void LoggedAnalytics::screenView(const std::string& name) { record_.write("analytics: screen " + quoted(name)); }
void LoggedAnalytics::event(const std::string& category, const std::string& action, const std::string& label,
                            double value) {
  record_.write("analytics: event " + quoted(category) + " " + quoted(action) + " " + quoted(label) + " " +
                number(value));
}
void LoggedAnalytics::timing(const std::string& category, double intervalMs, const std::string& name,
                             const std::string& label) {
  record_.write("analytics: timing " + quoted(category) + " " + number(intervalMs) + " " + quoted(name) + " " +
                quoted(label));
}

void LoggedVibration::vibrate(double durationMs) { record_.write("vibrate: " + number(durationMs)); }

// The parameter hides the helper `number` here; it is text and is recorded quoted.
void LoggedDialer::dial(const std::string& number) { record_.write("dial: " + quoted(number)); }

void LoggedBrowser::openUrl(const std::string& url) { openAddress(record_, "browser: ", opener_, url); }

// ---- Web view ----

struct LoggedWebView::State {
  StandInRecord record;
  AddressOpener opener;
  // Counts up with each object and never down, so numbers are not reused: after create, release,
  // create the second object is 2 while `live` is 1. The first is 1, which leaves 0 free to mean
  // "no view".
  int made = 0;
  int live = 0;
  // What the host knows of one object; the object's release empties its callbacks, so a
  // load still queued for it calls nothing.
  struct View {
    int number = 0;
    std::string prefix;
    std::function<void(const std::string&)> started, finished;
    std::string address;  // its page: the last one opened or reported started
    // Device pixels from its last `setBounds`; empty (covering nothing) until then.
    double x = 0, y = 0, width = 0, height = 0;
    // The right and bottom edges are outside: with x 10 and width 100, 10 is covered and 110 is
    // not. Two views side by side therefore never both claim the shared edge, and a width of 0
    // covers nothing.
    bool covers(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  };
  struct Load {
    std::shared_ptr<View> view;
    std::string address;
  };
  // Filled by `open` and emptied by `deliverPageLoads`. A load shares ownership of its view, so
  // the view stays valid here even after its object is released.
  std::vector<Load> loads;
  // The views shown now, the most recently shown last: the one a script's page events reach.
  std::vector<std::shared_ptr<View>> shown;

  // Compares by pointer, and does nothing when the view is not in the list.
  void forgetShown(const std::shared_ptr<View>& view) { std::erase(shown, view); }
  // The most recently shown view, or nothing with the reason in `error`.
  std::shared_ptr<View> shownView(const char* what, std::string& error) const {
    if (shown.empty()) {
      error = std::string(what) + ": no web view is shown";
      return nullptr;
    }
    return shown.back();
  }
};

namespace {

// Runs a copy: the callback may release its own object.
void call(const std::function<void(const std::string&)>& callback, const std::string& address) {
  // A callback that was never set, or was cleared, is normal here; calling an empty std::function
  // would throw.
  if (!callback) return;
  const auto copy = callback;
  copy(address);
}

class LoggedWebViewObject final : public WebViewObject {
 public:
  explicit LoggedWebViewObject(std::shared_ptr<LoggedWebView::State> state)
      : state_(std::move(state)), view_(std::make_shared<LoggedWebView::State::View>()) {
    view_->number = ++state_->made;
    view_->prefix = "webview " + std::to_string(view_->number) + ": ";
    ++state_->live;
    state_->record.write(view_->prefix + "create");
  }
  // The queue and the caller of a running callback may still hold the view, so it is emptied here
  // rather than left to its own destructor. Without `forgetShown` a released view would go on
  // covering its rectangle and receiving page events.
  ~LoggedWebViewObject() override {
    view_->started = nullptr;
    view_->finished = nullptr;
    state_->forgetShown(view_);
    --state_->live;
    state_->record.write(view_->prefix + "release");
  }
  LoggedWebViewObject(const LoggedWebViewObject&) = delete;
  LoggedWebViewObject& operator=(const LoggedWebViewObject&) = delete;

  void setPageCallback(std::function<void(const std::string&)> callback) override {
    view_->started = std::move(callback);
    // Reads the stored callback, since the parameter has just been moved from.
    state_->record.write(view_->prefix + (view_->started ? "page callback set" : "page callback cleared"));
  }
  void setPageFinishedCallback(std::function<void(const std::string&)> callback) override {
    view_->finished = std::move(callback);
    state_->record.write(view_->prefix +
                         (view_->finished ? "page-finished callback set" : "page-finished callback cleared"));
  }
  void setBlend(bool on) override { state_->record.write(view_->prefix + (on ? "blend on" : "blend off")); }
  void setBounds(double x, double y, double width, double height) override {
    state_->record.write(view_->prefix + "bounds " + number(x) + " " + number(y) + " " + number(width) + " " +
                         number(height));
    // A rectangle that is not finite or has no area covers nothing (`covers` is false for
    // every point), rather than a guessed part of the surface.
    const bool usable = std::isfinite(x) && std::isfinite(y) && std::isfinite(width) && std::isfinite(height) &&
                        width > 0 && height > 0;
    // All four fields are set together, so unusable bounds also wipe the earlier rectangle instead
    // of leaving the view where it was.
    view_->x = usable ? x : 0;
    view_->y = usable ? y : 0;
    view_->width = usable ? width : 0;
    view_->height = usable ? height : 0;
  }
  void open(const std::string& address) override {
    // A refused or failed address changes nothing: the view keeps its former page and no load is
    // queued.
    if (!openAddress(state_->record, view_->prefix, state_->opener, address)) return;
    view_->address = address;
    // The page callback is not called from inside `open`; it waits for the next
    // `deliverPageLoads`.
    state_->loads.push_back({view_, address});
  }
  void show() override {
    // Removed first so that a view is listed once at most. Showing it again moves it to the end,
    // which makes it the topmost and the receiver of page events.
    state_->forgetShown(view_);
    state_->shown.push_back(view_);
    state_->record.write(view_->prefix + "show");
  }
  void hide() override {
    state_->forgetShown(view_);
    state_->record.write(view_->prefix + "hide");
  }

 private:
  std::shared_ptr<LoggedWebView::State> state_;
  std::shared_ptr<LoggedWebView::State::View> view_;
};

}  // namespace

LoggedWebView::LoggedWebView(Log& log, AddressOpener opener) : state_(std::make_shared<State>()) {
  state_->record.log = &log;
  state_->opener = std::move(opener);
}

// The state is shared with each object made, so it can outlive this one. A later `open` then finds
// no opener, and later lines are still added to `calls` but reach no log.
LoggedWebView::~LoggedWebView() {
  // Objects released later must not reach the host's log or its opener.
  state_->record.log = nullptr;
  state_->opener = nullptr;
  state_->loads.clear();
}

std::unique_ptr<WebViewObject> LoggedWebView::createWebView() { return std::make_unique<LoggedWebViewObject>(state_); }

void LoggedWebView::deliverPageLoads() {
  if (state_->loads.empty()) return;
  std::vector<State::Load> loads;
  // Takes the whole queue before calling anything: a callback may call `open`, which would
  // otherwise grow the vector under the loop. Loads queued that way wait for the next call.
  loads.swap(state_->loads);
  for (State::Load& load : loads) {
    // Checked for each load just before its call, as an earlier callback in this round may have
    // released this view. A load without a callback is dropped without a record.
    if (!load.view->started) continue;
    state_->record.write(load.view->prefix + "loaded " + quoted(load.address));
    call(load.view->started, load.address);
  }
}

// Also true when the waiting loads belong to views without a page callback; `deliverPageLoads`
// then just drops them.
bool LoggedWebView::pageLoadsWaiting() const { return !state_->loads.empty(); }

bool LoggedWebView::reportPageStart(const std::string& address, std::string& error) {
  // This shared pointer keeps the view alive if the callback releases its object.
  const std::shared_ptr<State::View> view = state_->shownView("webview-start", error);
  if (!view) return false;
  // Stored before the callback runs, so that a finish reported from within it already names this
  // page.
  view->address = address;
  state_->record.write(view->prefix + "started " + quoted(address));
  call(view->started, address);
  return true;
}

bool LoggedWebView::reportPageFinished(std::string& error) {
  const std::shared_ptr<State::View> view = state_->shownView("webview-finished", error);
  if (!view) return false;
  if (view->address.empty()) {
    error = "webview-finished: the shown web view has no page (nothing opened or started in it)";
    return false;
  }
  // A copy, because the callback may open another page and so overwrite the view's address while
  // it still reads this one.
  const std::string address = view->address;
  state_->record.write(view->prefix + "finished " + quoted(address));
  call(view->finished, address);
  return true;
}

const std::vector<std::string>& LoggedWebView::calls() const { return state_->record.calls; }
// Empties the record only; the views, the queued loads and the numbering go on.
void LoggedWebView::clear() { state_->record.calls.clear(); }
int LoggedWebView::live() const { return state_->live; }
bool LoggedWebView::anyShown() const { return !state_->shown.empty(); }

int LoggedWebView::viewAt(double x, double y) const {
  // Goes from the last shown to the first, so the topmost view wins. With view 1 at 0,0 and view 2
  // shown later at 50,50, both 100 by 100, the point 60,60 gives 2, 10,10 gives 1 and 100,10 gives
  // 0.
  for (auto it = state_->shown.rbegin(); it != state_->shown.rend(); ++it)
    if ((*it)->covers(x, y)) return (*it)->number;
  return 0;
}

bool WebViewPointers::deliver(const std::vector<TouchPoint>& points, TouchType type) {
  // Only a press decides who gets the touch; the moves after it follow that decision even when
  // they leave the view's rectangle. One point over a shown view is enough to withhold the whole
  // set of points.
  if (type == kTouchPress) {
    taken_ = false;
    for (const TouchPoint& p : points) {
      if (const int view = views_.viewAt(p.x, p.y)) {
        log_.write("pointer at " + number(p.x) + "," + number(p.y) + " taken by webview " + std::to_string(view));
        taken_ = true;
        break;
      }
    }
  }
  // Read before the reset below, so the release or cancel that ends a taken touch is withheld as
  // well.
  const bool deliver = !taken_;
  if (type == kTouchRelease || type == kTouchCancel) taken_ = false;
  return deliver;
}

// ---- Push ----

HostPush::HostPush(Log& log, std::string deviceToken, std::string spoolFolder)
    : token_(std::move(deviceToken)), spool_(std::move(spoolFolder)) {
  record_.log = &log;
}

std::optional<std::string> HostPush::deviceToken() const {
  // Records only whether there is a token, never its value.
  record_.write(std::string("push: token asked (") + (token_.empty() ? "none" : "set") + ")");
  if (token_.empty()) return std::nullopt;
  return token_;
}

std::vector<std::string> HostPush::takePending() {
  std::vector<std::string> taken;
  // The swap empties the pending list, so each message is handed out once.
  taken.swap(pending_);
  record_.write("push: took " + std::to_string(taken.size()) + " pending");
  return taken;
}

void HostPush::setArrivalCallback(std::function<void(bool openedByUser)> callback) {
  // Messages already pending are not announced to a new callback; they wait for `takePending`.
  arrival_ = std::move(callback);
  record_.write(std::string("push: arrival callback ") + (arrival_ ? "set" : "cleared"));
}

void HostPush::deliver(std::string json, bool openedByUser) {
  // A long payload is logged by its start and its length: the message itself is kept whole.
  constexpr size_t kLoggedBytes = 200;
  const std::string shown = json.size() <= kLoggedBytes
                                ? printable(json, Backslash::kept)
                                : printable(std::string_view(json).substr(0, kLoggedBytes), Backslash::kept) + "... (" +
                                      std::to_string(json.size()) + " bytes)";
  // The text is made and recorded before `json` is moved away below.
  record_.write(std::string("push: arrived") + (openedByUser ? ", opened by the user, " : " ") + shown);
  // Queued before the callback, so that the callback can fetch this message with `takePending`.
  // While paused, the message is still queued and only the callback is left out.
  pending_.push_back(std::move(json));
  if (arrival_ && !paused_) {
    const auto callback = arrival_;  // it may replace itself
    callback(openedByUser);
  }
}

void HostPush::poll(double nowMs) {
  // An empty spool name turns polling off. Calls less than `kPollMs` after the last scan return
  // without touching the disk.
  if (spool_.empty() || nowMs - lastPollMs_ < kPollMs) return;
  lastPollMs_ = nowMs;
  pollSpool();
}

bool HostPush::spoolUsable() {
  if (spool_.empty()) return false;
  struct stat st {};
  if (lstat(spool_.c_str(), &st) != 0 && errno == ENOENT) {
    // EEXIST is accepted because something else may have made the folder since the check above.
    // Whatever is there now, new or not, still has to pass the checks below.
    if (mkdir(spool_.c_str(), 0700) != 0 && errno != EEXIST) {
      if (!refusalLogged_) record_.write("push: cannot make spool " + quoted(spool_) + ": " + std::strerror(errno));
      refusalLogged_ = true;
      return false;
    }
  }
  std::string why;
  // lstat does not follow links, so a link to a folder is refused as "not a folder".
  if (lstat(spool_.c_str(), &st) != 0)
    why = std::strerror(errno);
  else if (!S_ISDIR(st.st_mode))
    why = "not a folder";
  else if (st.st_uid != geteuid())
    why = "owned by another user";
  else if ((st.st_mode & 077) != 0)
    why = "others may use it (it must be 0700)";
  if (why.empty()) {
    refusalLogged_ = false;  // a spool fixed later is refused again if it breaks again
    return true;
  }
  // Logged once per spell of trouble, since polling would otherwise repeat the line at each scan.
  if (!refusalLogged_) record_.write("push: spool " + quoted(spool_) + " refused: " + why);
  refusalLogged_ = true;
  return false;
}

size_t HostPush::pollSpool() {
  if (!spoolUsable()) return 0;
  DIR* dir = opendir(spool_.c_str());
  if (!dir) return 0;
  // The names are collected and the folder closed before any message is delivered, so no callback
  // runs during the listing.
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir))
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  closedir(dir);
  // readdir promises no order; sorting makes delivery follow the names. The comparison is by
  // character, so "10" comes before "9".
  std::sort(names.begin(), names.end());

  size_t taken = 0;
  for (const std::string& name : names) {
    const std::string path = spool_ + "/" + name;
    // O_NONBLOCK keeps the open from hanging on a named pipe without a writer. The type is then
    // checked on the open descriptor, so the check and the read concern the same file even if the
    // name is replaced.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;  // gone already, or a link: left alone
    struct stat st {};
    std::string bytes;
    bool good = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const bool tooBig = good && static_cast<size_t>(st.st_size) > kMaxPayloadBytes;
    if (good && !tooBig) {
      char buffer[4096];
      ssize_t n = 0;
      // The limit is tested again while reading because the file may have grown since fstat. A
      // file that passes the limit here is left in place, and the next scan sees its new size and
      // drops it.
      while ((n = read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= kMaxPayloadBytes)
        bytes.append(buffer, static_cast<size_t>(n));
      good = n == 0 && bytes.size() <= kMaxPayloadBytes;
    }
    close(fd);
    if (!good && !tooBig) continue;  // not a plain file, or it could not be read: tried again later
    // Removed before it is delivered: a payload that cannot be removed would come again.
    if (unlink(path.c_str()) != 0) {
      record_.write("push: cannot take " + quoted(name) + " from the spool: " + std::strerror(errno));
      continue;
    }
    if (tooBig) {
      record_.write("push: " + quoted(name) + " is over 64 KiB; dropped");
      continue;
    }
    deliver(std::move(bytes), endsWith(name, ".open"));
    // Counts delivered messages only, not the dropped ones or those left in the spool.
    ++taken;
  }
  return taken;
}

void HostPush::clear() {
  // The token, the arrival callback and the spool folder stay as they are; files still in the
  // spool arrive with a later scan.
  record_.calls.clear();
  pending_.clear();
}

}  // namespace zt::host
