// Headless scripts: a plain-text list of commands (touches, keys, waits, screenshots, log
// checks) parsed whole before anything runs, and the runner that plays them against a
// HeadlessHost frame by frame on its virtual clock. Also the headless start-up used by the
// command line. Application thread only, like the host it drives.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/headless_host.h"
#include "platform/printable.h"  // printable(), for the messages below and the command line

namespace zt::host {

// One line of a script. Coordinates are device pixels, times virtual milliseconds.
//
//   wait MS | frames N | tap X Y | press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 MS | pinch X1 Y1 X2 Y2 X3 Y3 X4 Y4 MS
//   back | key CODE [TEXT] | text STRING | pause | resume | size W H
//   screenshot FILE.png | tree FILE | log FILE | expect-log TEXT
//   sensor accelerometer X Y Z | sensor gyroscope X Y Z
//   push JSON | push-open JSON | settle MS | expect-tree TEXT | expect-no-log TEXT
//   webview-start ADDRESS | webview-finished | ad-end
//
// `push` delivers one push payload as it arrives while the application runs, `push-open`
// one the user opened from the notification list; each then runs a frame. `settle` runs
// frames until no worker job is running (downloads included; one more frame polls what
// ended) or MS of real time passed, sleeping a frame step between frames so the virtual
// clock keeps pace with the jobs; running out of time is not a failure (an `expect-*`
// after it says what was missing). `expect-tree` fails unless a line of the current
// scene's node tree contains TEXT; it leaves the log as it was. `expect-no-log` fails
// when a logged line contains TEXT.
//
// `sensor` sets what the headless sensors of that kind read from then on; like the
// device's sensors it is state, not an event, so it runs no frame.
//
// `webview-start` and `webview-finished` are the shown web view's own page events, as a
// phone's web view reports them: a page starts loading at ADDRESS (a link followed inside
// the page, a redirect), or the page finished; its callback runs, then a frame. Without a
// shown web view they fail. `ad-end` belongs to a run of one ad template (`--ad`): the
// host's end of the ad, which deactivates the ad, removes it and runs a frame; a script of
// an ordinary run that holds it is refused.
//
// A line whose first non-blank character is '#' is a comment, and so is the rest of a
// line of numbers after a '#' word. Commands ending in text or a path take the rest of
// the line verbatim (trimmed), so a '#' there is part of the text.
struct ScriptCommand {
  enum class Kind {
    kWait,
    kFrames,
    kTap,
    kPress,
    kMove,
    kRelease,
    kDrag,
    kPinch,
    kBack,
    kKey,
    kText,
    kPause,
    kResume,
    kSize,
    kScreenshot,
    kTree,
    kLog,
    kExpectLog,
    kSensor,
    kPush,
    kPushOpen,
    kSettle,
    kExpectTree,
    kExpectNoLog,
    kWebViewStart,
    kWebViewFinished,
    kAdEnd,
  };
  Kind kind = Kind::kWait;
  int line = 0;                         // 1-based, for messages
  std::vector<double> numbers;          // in the order the line gives them
  std::string text;                     // key text, typed text, path, expected text, sensor name or payload
  int sensorType = 0;                   // `sensor`: the host's type number of the named sensor
  std::vector<std::string> characters;  // `text`: one UTF-8 character each
};

struct Script {
  std::vector<ScriptCommand> commands;
  // One "NAME:LINE: message" per bad line, printable(); the script runs only when this
  // is empty.
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

// What a script drives: the application, or one ad template alone (`--ad`), the only run
// in which `ad-end` means something.
enum class ScriptMode { app, ad };

// `name` prefixes messages (the file's path, or "script" for text from a test). No
// command may run longer than a day of virtual time nor more than 86,400,000 frames;
// `frameMs`, the host's frame step, bounds `frames N`, and a step that is not a number
// above 0 refuses the whole script. Touch points lie within +-1,000,000 device pixels.
// In app mode `ad-end` is a bad line ("NAME:LINE: ad-end runs only with --ad").
Script parseScript(std::string_view source, std::string_view name = "script", double frameMs = 16,
                   ScriptMode mode = ScriptMode::app);

class ScriptRunner {
 public:
  // Nothing is owned: the host outlives the runner. Messages are prefixed with `name`.
  explicit ScriptRunner(HeadlessHost& host, std::string name = "script");

  struct Result {
    bool ok = true;
    bool quit = false;  // the application ended before the script did
    std::string error;  // "NAME:LINE: message" when not ok, printable()
  };

  // Plays the commands in order. Stops at the first failure, or when the application
  // quits (not a failure: the remaining commands have nothing left to drive).
  Result run(const Script& script);
  // Parses and plays; a parse failure runs nothing and reports every bad line. Parses in
  // ad mode once an ad end is set.
  Result run(std::string_view source);

  // What `ad-end` does: the ad host's end of its one ad; false with the reason in `error`.
  // Without one, `ad-end` fails.
  void setAdEnd(std::function<bool(std::string& error)> end) { adEnd_ = std::move(end); }

 private:
  bool execute(const ScriptCommand& c, std::string& error);
  void touchThenFrame(const std::vector<TouchPoint>& points, TouchType type);
  void gesture(const std::vector<TouchPoint>& from, const std::vector<TouchPoint>& to, double ms);
  void settle(double ms);

  HeadlessHost& host_;
  std::string name_;
  std::function<bool(std::string& error)> adEnd_;
};

// Exit statuses of the command line.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // a check or an output file failed
inline constexpr int kExitBadInput = 2;  // bad command line, missing or malformed script
inline constexpr int kExitNoHost = 3;    // no GL context (or window) could be made

// The headless command line: parses the script file, makes the host, starts the
// application (install, register components, start, first size change), plays the
// script and tears the scene down while the context still exists. Messages go to stderr.
int runHeadlessScript(const HeadlessOptions& options, const std::string& scriptPath);

}  // namespace zt::host
