// Default services: what a slot of Platform holds when the running host offers nothing
// better. Each operation logs one warning naming itself, the first time it is called.
// Application thread only.
#pragma once

#include "platform/bitmaps.h"
#include "platform/fonts.h"
#include "platform/http.h"
#include "platform/keyboard.h"
#include "platform/obj_model.h"
#include "platform/platform.h"
#include "platform/push.h"
#include "platform/sensors.h"
#include "platform/settings.h"
#include "platform/video.h"
#include "platform/web_view.h"
#include "platform/workers.h"
#include "platform/zip.h"

namespace zt::host {

// Logs "host service missing: NAME" once per name.
void warnMissing(std::string_view name);

class SteadyClock final : public Clock {
 public:
  double nowMs() const override;
};

class StderrLog final : public Log {
 public:
  void write(std::string_view line) override;
};

class MissingFiles final : public Files {
 public:
  std::string resourcesRoot() const override;
  std::string documentsRoot() const override;
  bool resourceExists(std::string_view name) const override;
  bool documentExists(std::string_view name) const override;
  std::optional<std::string> readResource(std::string_view name) const override;
  std::optional<std::string> readDocument(std::string_view name) const override;
  bool writeDocument(std::string_view name, std::string_view bytes) override;
  bool removeDocument(std::string_view name) override;
  // Its writer stages nothing: the handle's reason says the service is missing.
  std::shared_ptr<const DocumentWriter> documentWriter() const override;
};

class MissingApp final : public App {
 public:
  Size screenSize() const override;
  std::string osName() const override;
  std::string osVersion() const override;
  void setFullscreen(bool on) override;
  void setContinuousRendering(bool on) override;
  void setCallbacks(AppCallbacks callbacks) override;
  void quit() override;
};

class MissingBrowser final : public Browser {
 public:
  void openUrl(const std::string& url) override;
};

class MissingVibration final : public Vibration {
 public:
  void vibrate(double durationMs) override;
};

class MissingDialer final : public Dialer {
 public:
  void dial(const std::string& number) override;
};

class MissingAnalytics final : public Analytics {
 public:
  void startTracker(const std::string& trackerId) override;
  void screenView(const std::string& name) override;
  void event(const std::string& category, const std::string& action, const std::string& label, double value) override;
  void timing(const std::string& category, double intervalMs, const std::string& name,
              const std::string& label) override;
};

class MissingFonts final : public Fonts {
 public:
  FontRef loadFont(std::string_view resourceName) override;
  FontRef defaultFont() override;
  FontRef systemFont(std::string_view family, int style) override;
  FontRef copyWithStyle(const FontRef& font, int style) override;
  TextMetrics measure(std::string_view text, const FontRef& font, double sizePx) override;
  void render(std::string_view text, double x, double baselineY, const FontRef& font, double sizePx,
              const PixelTarget& target, int32_t packedColour) override;
  int characterCount(std::string_view text, const FontRef& font, double sizePx, double widthPx) override;
  HtmlLayout layoutHtml(std::string_view html, int32_t fgColor, int32_t bgColor, double widthPx, double textSizePx,
                        double lineSpacing, const FontPair& fonts) override;
};

// Gives no player: the video node then draws nothing.
class MissingVideo final : public Video {
 public:
  std::shared_ptr<VideoPlayer> createPlayer(std::string& message) override;
  void deliverEvents() override {}
};

// Loads no model: the mesh then draws nothing.
class MissingObjModels final : public ObjModels {
 public:
  std::optional<ObjDefinition> load(std::string_view name, const ObjFileReader& read,
                                    std::string& message) const override;
};

class MissingBitmaps final : public Bitmaps {
 public:
  std::optional<Bitmap> decodeResource(std::string_view name) override;
  std::optional<Bitmap> decodeDocument(std::string_view name) override;
  std::optional<Bitmap> decodeBytes(std::string_view bytes) override;
  std::optional<Bitmap> createEmpty(int width, int height) override;
  void upload(const Bitmap& bitmap) override;
};

class MissingZip final : public Zip {
 public:
  std::unique_ptr<ZipArchive> open(std::string bytes, size_t maxEntryBytes) override;
  std::string md5Hex(std::string_view bytes) override;
};

// Gives a keyboard object whose every operation only warns.
class MissingKeyboard final : public Keyboard {
 public:
  std::unique_ptr<KeyboardObject> createKeyboard() override;
};

// Gives a web view object whose every operation only warns; no page ever loads.
class MissingWebView final : public WebView {
 public:
  std::unique_ptr<WebViewObject> createWebView() override;
};

// No token, nothing pending, no arrival.
class MissingPush final : public Push {
 public:
  std::optional<std::string> deviceToken() const override;
  std::vector<std::string> takePending() override;
  void setArrivalCallback(std::function<void(bool openedByUser)> callback) override;
};

// Starts no sensor.
class MissingSensors final : public Sensors {
 public:
  std::optional<Handle> start(int type) override;
  std::array<double, 3> read(Handle sensor) override;
  void enable(Handle sensor) override;
  void disable(Handle sensor) override;
  void stop(Handle sensor) override;
};

// Runs on worker threads, so it cannot log: the error text says what is missing.
class MissingHttp final : public Http {
 public:
  HttpResponse exchange(const HttpRequest& request, const HttpSettings& limits) const override;
};

// Refuses every start; the loaders report that through their failure callbacks.
class MissingWorkers final : public Workers {
 public:
  std::unique_ptr<Worker> start(std::function<void()> job, std::string* error) override;
};

}  // namespace zt::host
