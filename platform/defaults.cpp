// Default services and the installed platform.
#include "platform/defaults.h"

#include <chrono>
#include <cstdio>
#include <set>
#include <string>

namespace zt::host {
namespace {

SteadyClock gSteadyClock;
StderrLog gStderrLog;
MissingFiles gMissingFiles;
MissingApp gMissingApp;
MissingBrowser gMissingBrowser;
MissingVibration gMissingVibration;
MissingDialer gMissingDialer;
MissingAnalytics gMissingAnalytics;
MissingFonts gMissingFonts;
MissingVideo gMissingVideo;
MissingObjModels gMissingObjModels;
MissingBitmaps gMissingBitmaps;
MissingZip gMissingZip;
MissingKeyboard gMissingKeyboard;
MissingSensors gMissingSensors;
MissingWebView gMissingWebView;
MissingPush gMissingPush;
MissingHttp gMissingHttp;
MissingWorkers gMissingWorkers;
const AppSettings gDefaultSettings;

// Runs on worker threads, so it cannot log (documentWriter() warned when it was taken).
class MissingDocumentWriter final : public DocumentWriter {
 public:
  // Reports the failure through its result. warnMissing would touch a shared set that has no lock,
  // which a worker thread must not do.
  StagedWrite stageDocument(std::string_view, std::string_view) const override {
    return StagedWrite::failed("host service missing: Files::documentWriter", 0);
  }
};

// A real object whose methods only warn, so code that asked for a keyboard can call it without a
// null check. Each method warns under its own name, so the log shows which ones were used.
class MissingKeyboardObject final : public KeyboardObject {
 public:
  void show() override { warnMissing("Keyboard::show"); }
  void hide() override { warnMissing("Keyboard::hide"); }
  void setType(int) override { warnMissing("Keyboard::setType"); }
  void setAction(const std::string&) override { warnMissing("Keyboard::setAction"); }
};

class MissingWebViewObject final : public WebViewObject {
 public:
  // The callback is dropped and will not be called, so nothing may wait for a page event from this
  // object.
  void setPageCallback(std::function<void(const std::string&)>) override { warnMissing("WebView::setPageCallback"); }
  void setPageFinishedCallback(std::function<void(const std::string&)>) override {
    warnMissing("WebView::setPageFinishedCallback");
  }
  void setBlend(bool) override { warnMissing("WebView::setBlend"); }
  void setBounds(double, double, double, double) override { warnMissing("WebView::setBounds"); }
  void open(const std::string&) override { warnMissing("WebView::open"); }
  void show() override { warnMissing("WebView::show"); }
  void hide() override { warnMissing("WebView::hide"); }
};

Platform withDefaults(Platform p) {
  if (!p.clock) p.clock = &gSteadyClock;
  if (!p.log) p.log = &gStderrLog;
  if (!p.files) p.files = &gMissingFiles;
  if (!p.app) p.app = &gMissingApp;
  if (!p.browser) p.browser = &gMissingBrowser;
  if (!p.vibration) p.vibration = &gMissingVibration;
  if (!p.dialer) p.dialer = &gMissingDialer;
  if (!p.analytics) p.analytics = &gMissingAnalytics;
  if (!p.fonts) p.fonts = &gMissingFonts;
  if (!p.video) p.video = &gMissingVideo;
  if (!p.objModels) p.objModels = &gMissingObjModels;
  if (!p.bitmaps) p.bitmaps = &gMissingBitmaps;
  if (!p.zip) p.zip = &gMissingZip;
  if (!p.keyboard) p.keyboard = &gMissingKeyboard;
  if (!p.sensors) p.sensors = &gMissingSensors;
  if (!p.webView) p.webView = &gMissingWebView;
  if (!p.push) p.push = &gMissingPush;
  if (!p.http) p.http = &gMissingHttp;
  if (!p.workers) p.workers = &gMissingWorkers;
  if (!p.settings) p.settings = &gDefaultSettings;
  return p;
}

Platform& installed() {
  static Platform p = withDefaults({});
  return p;
}

}  // namespace

// Logs each name once per process: a second "App::quit" finds itself in the set and returns.
// install() does not reset the set. There is no lock, so calls must not overlap between threads.
// std::less<> lets contains() search by string_view without building a string.
void warnMissing(std::string_view name) {
  static std::set<std::string, std::less<>> warned;
  if (warned.contains(name)) return;
  // Recorded before the write, so a log that itself ends up here with the same name returns at
  // once and does not recurse without end.
  warned.emplace(name);
  platform().log->write("host service missing: " + std::string(name));
}

Platform install(Platform p) {
  Platform previous = installed();
  installed() = withDefaults(p);
  return previous;
}

// The reference is to the one installed object, so it shows the new services after a later
// install(); a service pointer copied out of it does not change.
const Platform& platform() { return installed(); }

double SteadyClock::nowMs() const {
  using namespace std::chrono;
  // Set on the first call, before the second clock reading below, so the result starts near 0 and
  // is not negative. Fractions are kept: 1,500,000 ns after the origin gives 1.5.
  static const auto origin = steady_clock::now();
  return duration<double, std::milli>(steady_clock::now() - origin).count();
}

double Clock::epochMs() const {
  using namespace std::chrono;
  // Wall clock time, which can jump when the system clock is set; measure intervals with nowMs()
  // instead.
  return duration<double, std::milli>(system_clock::now().time_since_epoch()).count();
}

void StderrLog::write(std::string_view line) {
  // Written by length, because a string_view need not end in a zero byte.
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

std::string MissingFiles::resourcesRoot() const { return {}; }
std::string MissingFiles::documentsRoot() const { return {}; }
bool MissingFiles::resourceExists(std::string_view) const {
  warnMissing("Files::resourceExists");
  return false;
}
bool MissingFiles::documentExists(std::string_view) const {
  warnMissing("Files::documentExists");
  return false;
}
std::optional<std::string> MissingFiles::readResource(std::string_view) const {
  warnMissing("Files::readResource");
  return std::nullopt;
}
std::optional<std::string> MissingFiles::readDocument(std::string_view) const {
  warnMissing("Files::readDocument");
  return std::nullopt;
}
bool MissingFiles::writeDocument(std::string_view, std::string_view) {
  warnMissing("Files::writeDocument");
  return false;
}
bool MissingFiles::removeDocument(std::string_view) {
  warnMissing("Files::removeDocument");
  return false;
}
std::shared_ptr<const DocumentWriter> MissingFiles::documentWriter() const {
  warnMissing("Files::documentWriter");
  // One writer is shared by all callers, since it has no state. The warning above is given here
  // because the writer itself cannot log.
  static const auto writer = std::make_shared<const MissingDocumentWriter>();
  return writer;
}

App::Size MissingApp::screenSize() const {
  warnMissing("App::screenSize");
  // A nonzero size, so a caller that divides by the width or height still gets finite numbers.
  return {480, 854};
}
std::string MissingApp::osName() const { return "linux"; }
std::string MissingApp::osVersion() const { return {}; }
void MissingApp::setFullscreen(bool) { warnMissing("App::setFullscreen"); }
void MissingApp::setContinuousRendering(bool) { warnMissing("App::setContinuousRendering"); }
void MissingApp::setCallbacks(AppCallbacks) { warnMissing("App::setCallbacks"); }
void MissingApp::quit() { warnMissing("App::quit"); }

void MissingBrowser::openUrl(const std::string&) { warnMissing("Browser::openUrl"); }
void MissingVibration::vibrate(double) { warnMissing("Vibration::vibrate"); }
void MissingDialer::dial(const std::string&) { warnMissing("Dialer::dial"); }
void MissingAnalytics::startTracker(const std::string&) { warnMissing("Analytics::startTracker"); }
void MissingAnalytics::screenView(const std::string&) { warnMissing("Analytics::screenView"); }
void MissingAnalytics::event(const std::string&, const std::string&, const std::string&, double) {
  warnMissing("Analytics::event");
}
void MissingAnalytics::timing(const std::string&, double, const std::string&, const std::string&) {
  warnMissing("Analytics::timing");
}

FontRef MissingFonts::loadFont(std::string_view) {
  warnMissing("Fonts::loadFont");
  return nullptr;
}
FontRef MissingFonts::defaultFont() {
  warnMissing("Fonts::defaultFont");
  return nullptr;
}
FontRef MissingFonts::systemFont(std::string_view, int) {
  warnMissing("Fonts::systemFont");
  return nullptr;
}
FontRef MissingFonts::copyWithStyle(const FontRef& font, int) {
  warnMissing("Fonts::copyWithStyle");
  // Gives back the same font, not a copy, and ignores the style; a null font stays null.
  return font;
}
TextMetrics MissingFonts::measure(std::string_view, const FontRef&, double) {
  warnMissing("Fonts::measure");
  return {};
}
void MissingFonts::render(std::string_view, double, double, const FontRef&, double, const PixelTarget&, int32_t) {
  warnMissing("Fonts::render");
}
int MissingFonts::characterCount(std::string_view, const FontRef&, double, double) {
  warnMissing("Fonts::characterCount");
  // Says that no character fits, so a loop that advances by this count must handle 0 or it will
  // not end.
  return 0;
}
HtmlLayout MissingFonts::layoutHtml(std::string_view, int32_t fgColor, int32_t bgColor, double widthPx, double, double,
                                    const FontPair&) {
  warnMissing("Fonts::layoutHtml");
  // An empty layout that echoes the requested width and colours, with no lines and no height.
  return {.lines = {}, .width = widthPx, .height = 0, .fgColor = fgColor, .bgColor = bgColor};
}

std::shared_ptr<VideoPlayer> MissingVideo::createPlayer(std::string& message) {
  warnMissing("Video::createPlayer");
  // The reason goes into message along with the null result, so the caller can report it.
  message = "host service missing: Video::createPlayer";
  return nullptr;
}
std::optional<ObjDefinition> MissingObjModels::load(std::string_view, const ObjFileReader&,
                                                    std::string& message) const {
  warnMissing("ObjModels::load");
  message = "host service missing: ObjModels::load";
  return std::nullopt;
}
std::optional<Bitmap> MissingBitmaps::decodeResource(std::string_view) {
  warnMissing("Bitmaps::decodeResource");
  return std::nullopt;
}
std::optional<Bitmap> MissingBitmaps::decodeDocument(std::string_view) {
  warnMissing("Bitmaps::decodeDocument");
  return std::nullopt;
}
std::optional<Bitmap> MissingBitmaps::decodeBytes(std::string_view) {
  warnMissing("Bitmaps::decodeBytes");
  return std::nullopt;
}
std::optional<Bitmap> MissingBitmaps::createEmpty(int, int) {
  warnMissing("Bitmaps::createEmpty");
  return std::nullopt;
}
void MissingBitmaps::upload(const Bitmap&) { warnMissing("Bitmaps::upload"); }

std::unique_ptr<ZipArchive> MissingZip::open(std::string, size_t) {
  warnMissing("Zip::open");
  return nullptr;
}
std::string MissingZip::md5Hex(std::string_view) {
  warnMissing("Zip::md5Hex");
  // An empty string cannot equal a real digest of 32 hex digits, so a comparison with one fails.
  return {};
}
std::unique_ptr<KeyboardObject> MissingKeyboard::createKeyboard() {
  warnMissing("Keyboard::createKeyboard");
  return std::make_unique<MissingKeyboardObject>();
}

std::unique_ptr<WebViewObject> MissingWebView::createWebView() {
  warnMissing("WebView::createWebView");
  return std::make_unique<MissingWebViewObject>();
}

std::optional<std::string> MissingPush::deviceToken() const {
  warnMissing("Push::deviceToken");
  return std::nullopt;
}
std::vector<std::string> MissingPush::takePending() {
  warnMissing("Push::takePending");
  return {};
}
void MissingPush::setArrivalCallback(std::function<void(bool)>) { warnMissing("Push::setArrivalCallback"); }

std::optional<Sensors::Handle> MissingSensors::start(int) {
  warnMissing("Sensors::start");
  // No handle is given out, so a caller has none to pass to read, enable, disable or stop.
  return std::nullopt;
}
std::array<double, 3> MissingSensors::read(Handle) {
  warnMissing("Sensors::read");
  return {};
}
void MissingSensors::enable(Handle) { warnMissing("Sensors::enable"); }
void MissingSensors::disable(Handle) { warnMissing("Sensors::disable"); }
void MissingSensors::stop(Handle) { warnMissing("Sensors::stop"); }

// Puts the reason in the response and does not call warnMissing, so it touches no shared state and
// leaves no line in the log.
HttpResponse MissingHttp::exchange(const HttpRequest&, const HttpSettings&) const {
  HttpResponse r;
  r.error = "host service missing: Http::exchange";
  return r;
}

// The job is dropped without being run, so a caller that gets null must deal with the undone work
// itself. error may be null when the reason is not wanted.
std::unique_ptr<Worker> MissingWorkers::start(std::function<void()>, std::string* error) {
  warnMissing("Workers::start");
  if (error) *error = "host service missing: Workers::start";
  return nullptr;
}

}  // namespace zt::host
