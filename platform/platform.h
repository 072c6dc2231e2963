// The platform layer as the application sees it: one small interface per group of host
// services, gathered in `Platform`. A running host (desktop or headless) installs one
// Platform before it starts the application; tests install their own.
// Every service is called on the application thread unless its comment says otherwise.
// Services a host does not offer fall back to one default that logs one warning per
// operation (see MissingService), so a missing service is visible, never silent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zt::host {

// ---- Events ---------------------------------------------------------------------------

// One pointer of a touch event, in device pixels.
struct TouchPoint {
  double x = 0;
  double y = 0;
};

// Touch event types as the host delivers them.
enum TouchType : int { kTouchCancel = 0, kTouchRelease = 1, kTouchPress = 2, kTouchMove = 3 };

// Host key codes the application names.
inline constexpr int kKeyEnter = 66;
inline constexpr int kKeyDelete = 67;

struct KeyEvent {
  int code = 0;
  std::string text;  // the characters the key types; may be empty
};

// What the application registers with the host. The host calls each on the application
// thread, one at a time; an empty function is not called.
struct AppCallbacks {
  std::function<void(int widthPx, int heightPx)> sizeChanged;
  std::function<void(const std::vector<TouchPoint>& points, TouchType type)> touch;
  std::function<void()> back;
  std::function<void(const KeyEvent& event, int metaState, const std::string& text)> keyDown;
  std::function<void()> pause;
  std::function<void()> resume;
  std::function<void()> repaint;
};

// ---- Services -------------------------------------------------------------------------

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds on a monotonic clock; the headless host's clock is virtual.
  virtual double nowMs() const = 0;
  // The wall clock in milliseconds since 1970-01-01 UTC (platform/local_time.h turns it
  // into local time). The headless host's starts where the run says and advances with its
  // virtual clock; by default, the system's real time.
  virtual double epochMs() const;
};

class Log {
 public:
  virtual ~Log() = default;
  // One plain line, without its line end.
  virtual void write(std::string_view line) = 0;
};

// True for a relative name that stays inside its root: not empty, no NUL, not absolute,
// no "." or ".." component, no empty component. Subfolders ("a/b.png") are allowed. The
// rule of every Files name; pure, any thread.
inline bool isSafeRelativeName(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos || name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// One document write in two halves, so the slow parts run off the frame loop. Staging
// (DocumentWriter::stageDocument, any thread) writes and syncs the bytes to a temporary
// beside the target, unique per write, and links the old file under a second temporary
// name. `commit` renames the temporary over the target: atomic, and it frees no disk
// blocks. Dropping the handle (or `abandon`) removes an uncommitted temporary and the old
// file's second link, and after a commit first syncs the folder so the rename is durable;
// the sync and dropping that last link (which frees the old file's blocks) can each take
// a frame's time, so a caller on the application thread drops a committed handle on a
// worker.
// Threads: move-only, used by one thread at a time; each call runs on whichever thread
// holds the handle. A write whose placing must follow the application's decisions (the
// feed download: a loader removed before its callback never changes the stored feed)
// commits on the application thread; a worker that writes a file whole stages and commits
// at once.
class StagedWrite {
 public:
  // The file system's half, made by a files service. Its destructor removes whatever is
  // still on disk: an uncommitted temporary, the old file's second link.
  class Stage {
   public:
    virtual ~Stage() = default;
    // False when the rename failed: the target is as it was, the temporary is gone, and
    // `reason` ("PATH: " + the system's error text) and `errorNumber` say why.
    virtual bool commit(std::string& reason, int& errorNumber) = 0;
  };

  StagedWrite() = default;  // nothing staged
  explicit StagedWrite(std::unique_ptr<Stage> stage) : stage_(std::move(stage)) {}
  // A write that could not be staged: nothing is on disk.
  static StagedWrite failed(std::string reason, int errorNumber) {
    StagedWrite w;
    w.reason_ = std::move(reason);
    w.error_ = errorNumber;
    return w;
  }

  // True between a successful stage and the commit.
  bool staged() const { return stage_ && !committed_; }
  // Puts the staged bytes in place. False when nothing is staged or the rename failed.
  bool commit() {
    if (!staged()) return false;
    if (stage_->commit(reason_, error_)) {
      committed_ = true;
      return true;
    }
    stage_.reset();
    return false;
  }
  // Removes the uncommitted temporary, or after a commit the old file's second link.
  void abandon() { stage_.reset(); }

  // After a failure: "PATH: " + the system's error text, and its errno value.
  const std::string& reason() const { return reason_; }
  int errorNumber() const { return error_; }

 private:
  std::unique_ptr<Stage> stage_;
  bool committed_ = false;
  std::string reason_;
  int error_ = 0;
};

// What a worker keeps to write documents: it holds its own copy of what it needs (the
// documents folder), so it stays usable on any thread, even after the files service that
// gave it is gone.
class DocumentWriter {
 public:
  virtual ~DocumentWriter() = default;
  // Any thread, several at once; never logs. Stages `bytes` for the documents file `name`.
  // A refused name (the Files rule) or a failed write gives a handle that is not staged,
  // with the reason, and leaves nothing behind.
  virtual StagedWrite stageDocument(std::string_view name, std::string_view bytes) const = 0;
};

// What tells one stored version of a document from another without reading it: its size,
// its modification time in nanoseconds and its file number. A rewrite (always the rename of
// a new file) changes the file number and the time.
struct DocumentStamp {
  std::uint64_t sizeBytes = 0;
  std::int64_t modifiedNs = 0;
  std::uint64_t fileId = 0;
  bool operator==(const DocumentStamp&) const = default;
};
struct StampedDocument {
  std::string bytes;
  DocumentStamp stamp;  // of the very file the bytes were read from
};

// Two roots: the read-only resources shipped with the application and the writable
// documents folder. Names are relative to their root; a name that would leave its root
// (see isSafeRelativeName) is refused: reads give nothing, writes fail.
class Files {
 public:
  virtual ~Files() = default;
  virtual std::string resourcesRoot() const = 0;
  virtual std::string documentsRoot() const = 0;
  virtual bool resourceExists(std::string_view name) const = 0;
  virtual bool documentExists(std::string_view name) const = 0;
  virtual std::optional<std::string> readResource(std::string_view name) const = 0;
  virtual std::optional<std::string> readDocument(std::string_view name) const = 0;
  // Atomic and durable: a temporary file in the same folder, its sync, a rename, then the
  // folder's sync. A failed write leaves the old file as it was, removes its temporary and
  // leaves errno saying why (as do failed reads).
  virtual bool writeDocument(std::string_view name, std::string_view bytes) = 0;
  virtual bool removeDocument(std::string_view name) = 0;
  // The writer of this documents folder for a worker to keep (copy it on the application
  // thread before the worker starts; a worker never calls platform()). Never null.
  virtual std::shared_ptr<const DocumentWriter> documentWriter() const = 0;
  // The stamp of a stored document. Nothing when the name is refused, the file is missing or
  // not a regular file, or the host keeps no stamps (the default): callers then read and
  // check the whole file every time.
  virtual std::optional<DocumentStamp> documentStamp(std::string_view) const { return std::nullopt; }
  // The whole file with the stamp of the same open file; nothing when it changed while it
  // was read, or as documentStamp gives nothing.
  virtual std::optional<StampedDocument> readDocumentStamped(std::string_view) const { return std::nullopt; }
};

// The window side of the host: screen facts and switches.
class App {
 public:
  virtual ~App() = default;
  struct Size {
    int width = 0;
    int height = 0;
  };
  // The device's screen in device pixels (not the surface, which size changes report).
  virtual Size screenSize() const = 0;
  virtual std::string deviceName() const { return {}; }
  virtual std::string osName() const = 0;
  virtual std::string osVersion() const = 0;
  virtual void setFullscreen(bool on) = 0;
  virtual void setContinuousRendering(bool on) = 0;
  virtual void setCallbacks(AppCallbacks callbacks) = 0;
  // The application has ended (its last scene closed): the host stops calling back.
  virtual void quit() = 0;
};

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void openUrl(const std::string& url) = 0;
};

class Vibration {
 public:
  virtual ~Vibration() = default;
  virtual void vibrate(double durationMs) = 0;
};

class Dialer {
 public:
  virtual ~Dialer() = default;
  virtual void dial(const std::string& number) = 0;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void startTracker(const std::string& trackerId) = 0;
  virtual void screenView(const std::string& name) = 0;
  virtual void event(const std::string& category, const std::string& action, const std::string& label,
                     double value) = 0;
  virtual void timing(const std::string& category, double intervalMs, const std::string& name,
                      const std::string& label) = 0;
};

// Services whose operations arrive together with the components that use them
// (bitmaps, fonts and HTML text, OBJ models, HTTP, zip archives, workers, keyboard,
// sensors, web view, video, push). They are declared here so that Platform has one slot each.
class Bitmaps;
class Fonts;
class ObjModels;
class Http;
class Zip;
class Workers;
class Keyboard;
class Sensors;
class WebView;
class Video;
class Push;
struct AppSettings;

// ---- The platform ---------------------------------------------------------------------

// Non-owning: whoever installs a Platform keeps every service alive until it uninstalls.
struct Platform {
  Clock* clock = nullptr;
  Log* log = nullptr;
  Files* files = nullptr;
  App* app = nullptr;
  Browser* browser = nullptr;
  Vibration* vibration = nullptr;
  Dialer* dialer = nullptr;
  Analytics* analytics = nullptr;
  Bitmaps* bitmaps = nullptr;
  Fonts* fonts = nullptr;
  ObjModels* objModels = nullptr;
  Http* http = nullptr;
  Zip* zip = nullptr;
  Workers* workers = nullptr;
  Keyboard* keyboard = nullptr;
  Sensors* sensors = nullptr;
  WebView* webView = nullptr;
  Video* video = nullptr;
  Push* push = nullptr;
  const AppSettings* settings = nullptr;  // the run's settings (platform/settings.h)
};

// Installs `p`; every slot left empty is filled with the default service of its group.
// The previous platform is returned so that a test can put it back.
Platform install(Platform p);

// The installed platform. Before any install, every slot holds its default service.
const Platform& platform();

// Shortcuts for the services every component uses.
inline double nowMs() { return platform().clock->nowMs(); }

}  // namespace zt::host
