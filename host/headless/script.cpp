// Parsing and playing headless scripts (see script.h for the command list) and the
// headless start-up of the command line. Owns nothing beyond a run: the host it drives
// belongs to the caller. Application thread only.
#include "host/headless/script.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "framework/core/scene.h"
#include "host/app_session.h"
#include "host/common/disk_files.h"
#include "platform/ascii.h"
#include "platform/numbers.h"
#include "platform/printable.h"
#include "platform/utf8.h"

namespace zt::host {
namespace {

using Kind = ScriptCommand::Kind;

// How the words after the command are read.
enum class Shape {
  kNumbers,  // exactly `count` numbers
  kKey,      // a whole number, then optional text
  kText,     // the rest of the line, not empty
  kSensor,   // a sensor name, then exactly `count` numbers
};

// Checks on the numbers beyond being finite.
enum class Check { kAny, kTimeLast, kCount, kSize };

struct CommandInfo {
  std::string_view name;
  Kind kind;
  Shape shape;
  int count;
  Check check;
  std::string_view usage;
};

// A larger surface than GL's usual texture limit fails in the driver, not here.
constexpr int kMaxSurfacePx = 16384;

// The longest a command may run, in virtual time: longer is a slip (a missing decimal
// point, a unit mixed up) that would keep the run going until it is killed.
constexpr double kMaxRunMs = 24 * 60 * 60 * 1000.0;

// The most frames one command may run: a day of 1 ms frames. At a smaller step a day's
// frames would take days to play, and past the int range they could not be counted.
constexpr double kMaxFrames = 86400000;

// Touch points this far off the surface are slips too; beyond them the application's
// arithmetic on positions (squares, item counts) leaves the range of its numbers.
constexpr double kMaxTouchPx = 1000000;

constexpr CommandInfo kCommands[] = {
    {"wait", Kind::kWait, Shape::kNumbers, 1, Check::kTimeLast, "wait MS"},
    {"frames", Kind::kFrames, Shape::kNumbers, 1, Check::kCount, "frames N"},
    {"tap", Kind::kTap, Shape::kNumbers, 2, Check::kAny, "tap X Y"},
    {"press", Kind::kPress, Shape::kNumbers, 2, Check::kAny, "press X Y"},
    {"move", Kind::kMove, Shape::kNumbers, 2, Check::kAny, "move X Y"},
    {"release", Kind::kRelease, Shape::kNumbers, 2, Check::kAny, "release X Y"},
    {"drag", Kind::kDrag, Shape::kNumbers, 5, Check::kTimeLast, "drag X1 Y1 X2 Y2 MS"},
    {"pinch", Kind::kPinch, Shape::kNumbers, 9, Check::kTimeLast, "pinch X1 Y1 X2 Y2 X3 Y3 X4 Y4 MS"},
    {"back", Kind::kBack, Shape::kNumbers, 0, Check::kAny, "back"},
    {"key", Kind::kKey, Shape::kKey, 1, Check::kAny, "key CODE [TEXT]"},
    {"text", Kind::kText, Shape::kText, 0, Check::kAny, "text STRING"},
    {"pause", Kind::kPause, Shape::kNumbers, 0, Check::kAny, "pause"},
    {"resume", Kind::kResume, Shape::kNumbers, 0, Check::kAny, "resume"},
    {"size", Kind::kSize, Shape::kNumbers, 2, Check::kSize, "size W H"},
    {"screenshot", Kind::kScreenshot, Shape::kText, 0, Check::kAny, "screenshot FILE.png"},
    {"tree", Kind::kTree, Shape::kText, 0, Check::kAny, "tree FILE"},
    {"log", Kind::kLog, Shape::kText, 0, Check::kAny, "log FILE"},
    {"expect-log", Kind::kExpectLog, Shape::kText, 0, Check::kAny, "expect-log TEXT"},
    {"sensor", Kind::kSensor, Shape::kSensor, 3, Check::kAny, "sensor accelerometer|gyroscope X Y Z"},
    {"push", Kind::kPush, Shape::kText, 0, Check::kAny, "push JSON"},
    {"push-open", Kind::kPushOpen, Shape::kText, 0, Check::kAny, "push-open JSON"},
    {"settle", Kind::kSettle, Shape::kNumbers, 1, Check::kTimeLast, "settle MS"},
    {"expect-tree", Kind::kExpectTree, Shape::kText, 0, Check::kAny, "expect-tree TEXT"},
    {"expect-no-log", Kind::kExpectNoLog, Shape::kText, 0, Check::kAny, "expect-no-log TEXT"},
    {"webview-start", Kind::kWebViewStart, Shape::kText, 0, Check::kAny, "webview-start ADDRESS"},
    {"webview-finished", Kind::kWebViewFinished, Shape::kNumbers, 0, Check::kAny, "webview-finished"},
    {"ad-end", Kind::kAdEnd, Shape::kNumbers, 0, Check::kAny, "ad-end"},
};

struct SensorName {
  std::string_view name;
  int type;
};

constexpr SensorName kSensorNames[] = {
    {"accelerometer", ScriptedSensors::kAccelerometer},
    {"gyroscope", ScriptedSensors::kGyroscope},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits off the first word of `s` (which must not start with a blank).
std::string_view firstWord(std::string_view s, std::string_view& rest) {
  size_t end = 0;
  while (end < s.size() && !isBlank(s[end])) ++end;
  rest = trim(s.substr(end));
  return s.substr(0, end);
}

bool parseNumber(std::string_view word, double& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

bool isWhole(double v) { return v == std::floor(v) && std::fabs(v) <= 2147483647.0; }

// How many of a command's numbers are touch coordinates (they come first).
size_t touchCoordinates(const CommandInfo& info) {
  switch (info.kind) {
    case Kind::kTap:
    case Kind::kPress:
    case Kind::kMove:
    case Kind::kRelease: return 2;
    case Kind::kDrag: return 4;
    case Kind::kPinch: return 8;
    default: return 0;
  }
}

// One string per UTF-8 character; false on a malformed sequence (overlong, surrogate,
// past U+10FFFF, cut short), so `text` never hands the application broken characters.
bool splitUtf8(std::string_view s, std::vector<std::string>& out) {
  for (size_t i = 0; i < s.size();) {
    const size_t n = utf8::decode(s, i).length;
    if (n == 0) return false;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return true;
}

bool endsWithPng(std::string_view path) {
  if (path.size() < 5) return false;  // a bare ".png" names no file
  return ascii::endsWithIgnoringCase(path, ".png");
}

std::string formatMs(double ms);

// A script's value inside a message: whole up to a few hundred bytes, else its start (cut
// on a character's first byte) and its length, so a huge line cannot flood the terminal.
std::string quotedCut(std::string_view text) {
  constexpr size_t kShownBytes = 200;
  if (text.size() <= kShownBytes) return "\"" + std::string(text) + "\"";
  size_t cut = kShownBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + std::string(text.substr(0, cut)) + "\"... (" + std::to_string(text.size()) + " bytes)";
}

// A push payload a script may give: the push spool's limit of one message.
constexpr size_t kMaxPushBytes = size_t{64} * 1024;

// Parses the words after the command into `c`; an empty result means the line is good.
std::string parseArguments(const CommandInfo& info, std::string_view rest, double frameMs, ScriptCommand& c) {
  const std::string usage = "usage: " + std::string(info.usage);
  if (info.shape == Shape::kText) {
    if (rest.empty()) return "\"" + std::string(info.name) + "\" needs an argument (" + usage + ")";
    if ((info.kind == Kind::kPush || info.kind == Kind::kPushOpen) && rest.size() > kMaxPushBytes)
      return "\"" + std::string(info.name) + "\" takes at most 65536 bytes of JSON, got " + std::to_string(rest.size());
    c.text = rest;
    if (info.kind == Kind::kText && !splitUtf8(rest, c.characters)) return "\"text\" is not valid UTF-8";
    if (info.kind == Kind::kScreenshot && !endsWithPng(rest))
      return "\"screenshot\" writes PNG files: the name must end in .png (" + usage + ")";
    return {};
  }

  std::vector<std::string_view> words;
  if (info.shape == Shape::kKey) {
    std::string_view text;
    std::string_view code = rest.empty() ? rest : firstWord(rest, text);
    if (!code.empty()) words.push_back(code);
    c.text = text;
  } else {
    if (info.shape == Shape::kSensor) {
      const std::string_view sensor = rest.empty() ? rest : firstWord(rest, rest);
      const auto* known = std::find_if(std::begin(kSensorNames), std::end(kSensorNames),
                                       [&](const SensorName& n) { return n.name == sensor; });
      if (known == std::end(kSensorNames)) return quotedCut(sensor) + " is not a sensor (" + usage + ")";
      c.text = sensor;
      c.sensorType = known->type;
    }
    while (!rest.empty() && rest.front() != '#') words.push_back(firstWord(rest, rest));
  }
  if (static_cast<int>(words.size()) != info.count) {
    return "\"" + std::string(info.name) + "\" takes " + std::to_string(info.count) + " number" +
           (info.count == 1 ? "" : "s") + ", got " + std::to_string(words.size()) + " (" + usage + ")";
  }
  for (std::string_view w : words) {
    double v = 0;
    if (!parseNumber(w, v)) return quotedCut(w) + " is not a number (" + usage + ")";
    c.numbers.push_back(v);
  }
  if (info.kind == Kind::kKey && !isWhole(c.numbers[0])) return "the key CODE must be a whole number";
  for (size_t i = 0; i < touchCoordinates(info); ++i)
    if (std::fabs(c.numbers[i]) > kMaxTouchPx)
      return "X and Y must be from -1000000 to 1000000 device pixels (" + usage + ")";
  switch (info.check) {
    case Check::kAny: break;
    case Check::kTimeLast:
      if (c.numbers.back() < 0) return "MS must not be negative (" + usage + ")";
      if (c.numbers.back() > kMaxRunMs) return "MS must be at most a day, 86400000 (" + usage + ")";
      if (std::ceil(c.numbers.back() / frameMs) > kMaxFrames)
        return "MS runs more than 86400000 frames at this frame step (" + usage + ")";
      break;
    case Check::kCount:
      if (c.numbers[0] < 0 || !isWhole(c.numbers[0])) return "N must be a whole number, 0 or more (" + usage + ")";
      if (c.numbers[0] * frameMs > kMaxRunMs)
        return "N frames must run at most a day, " +
               std::to_string(numbers::clampedInt<long long>(kMaxRunMs / frameMs)) + " frames of " + formatMs(frameMs) +
               " ms (" + usage + ")";
      if (c.numbers[0] > kMaxFrames) return "N must be at most 86400000 (" + usage + ")";
      break;
    case Check::kSize:
      for (double v : c.numbers)
        if (v < 0 || v > kMaxSurfacePx || !isWhole(v))
          return "W and H must be whole numbers from 0 to " + std::to_string(kMaxSurfacePx) + " (" + usage + ")";
      break;
  }
  return {};
}

std::string formatMs(double ms) {
  std::string text = std::to_string(ms);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

bool ensureParentFolder(const std::string& path, std::string& error) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(parent, ec);
  if (ec) {
    error = "cannot create folder \"" + parent.string() + "\": " + ec.message();
    return false;
  }
  return true;
}

bool writeLines(const std::string& path, const std::vector<std::string>& lines, size_t from, std::string& error) {
  if (!ensureParentFolder(path, error)) return false;
  std::string bytes;
  for (size_t i = from; i < lines.size(); ++i) (bytes += lines[i]) += '\n';
  if (!writeFileAtomically(path, bytes)) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace

Script parseScript(std::string_view source, std::string_view name, double frameMs, ScriptMode mode) {
  Script script;
  // Every frame advances the clock by the step and the checks above count by it.
  if (!(std::isfinite(frameMs) && frameMs > 0)) {
    script.errors.push_back(
        printable(std::string(name) + ": the frame step must be a number of ms above 0, got " + formatMs(frameMs)));
    return script;
  }
  int lineNumber = 0;
  while (!source.empty() || lineNumber == 0) {
    const size_t end = source.find('\n');
    std::string_view line = trim(source.substr(0, end));
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    ++lineNumber;
    if (line.empty() || line.front() == '#') continue;

    std::string_view rest;
    const std::string_view word = firstWord(line, rest);
    const auto* info =
        std::find_if(std::begin(kCommands), std::end(kCommands), [&](const CommandInfo& i) { return i.name == word; });
    std::string error;
    ScriptCommand c;
    c.line = lineNumber;
    if (info == std::end(kCommands)) {
      error = "unknown command " + quotedCut(word);
    } else if (info->kind == Kind::kAdEnd && mode != ScriptMode::ad) {
      // Ending an ad means nothing to the application's own run: better refused than ignored.
      error = "ad-end runs only with --ad";
    } else {
      c.kind = info->kind;
      error = parseArguments(*info, rest, frameMs, c);
    }
    if (error.empty())
      script.commands.push_back(std::move(c));
    else
      script.errors.push_back(printable(std::string(name) + ":" + std::to_string(lineNumber) + ": " + error));
  }
  return script;
}

ScriptRunner::ScriptRunner(HeadlessHost& host, std::string name) : host_(host), name_(std::move(name)) {}

ScriptRunner::Result ScriptRunner::run(std::string_view source) {
  Script script = parseScript(source, name_, host_.options().frameMs, adEnd_ ? ScriptMode::ad : ScriptMode::app);
  if (!script.ok()) {
    Result r;
    r.ok = false;
    for (const std::string& e : script.errors) r.error += (r.error.empty() ? "" : "\n") + e;
    return r;
  }
  return run(script);
}

ScriptRunner::Result ScriptRunner::run(const Script& script) {
  Result r;
  for (const ScriptCommand& c : script.commands) {
    // Once the application has ended only the log is left: its checks still hold or fail,
    // the rest has nothing to act on.
    const bool readsTheLog = c.kind == Kind::kLog || c.kind == Kind::kExpectLog || c.kind == Kind::kExpectNoLog;
    if (host_.quitRequested() && !readsTheLog) continue;
    std::string error;
    if (!execute(c, error)) {
      r.ok = false;
      r.error = printable(name_ + ":" + std::to_string(c.line) + ": " + error);
      return r;
    }
  }
  r.quit = host_.quitRequested();
  return r;
}

void ScriptRunner::touchThenFrame(const std::vector<TouchPoint>& points, TouchType type) {
  host_.touch(points, type);
  host_.frame();
}

void ScriptRunner::gesture(const std::vector<TouchPoint>& from, const std::vector<TouchPoint>& to, double ms) {
  touchThenFrame(from, kTouchPress);
  // One move per frame; the last lands on the end points, so a short gesture still moves.
  const int steps = std::max(1, numbers::clampedInt(std::ceil(ms / host_.options().frameMs)));
  std::vector<TouchPoint> at(from.size());
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps;
    for (size_t k = 0; k < from.size(); ++k)
      at[k] = {from[k].x + (to[k].x - from[k].x) * t, from[k].y + (to[k].y - from[k].y) * t};
    touchThenFrame(at, kTouchMove);
  }
  touchThenFrame(to, kTouchRelease);
}

void ScriptRunner::settle(double ms) {
  using Steady = std::chrono::steady_clock;
  const auto end =
      Steady::now() + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double, std::milli>(ms));
  const auto step = std::chrono::duration<double, std::milli>(host_.options().frameMs);
  while (!host_.quitRequested()) {
    host_.frame();
    // A job may end just after a frame: one more frame polls it, and a job its callback
    // starts keeps the settling going.
    if (host_.workers().running() == 0) {
      host_.frame();
      if (host_.workers().running() == 0) return;
    }
    if (Steady::now() >= end) return;
    std::this_thread::sleep_for(std::min<Steady::duration>(std::chrono::duration_cast<Steady::duration>(step),
                                                           std::max(Steady::duration::zero(), end - Steady::now())));
  }
}

bool ScriptRunner::execute(const ScriptCommand& c, std::string& error) {
  const std::vector<double>& n = c.numbers;
  auto point = [&](size_t i) { return TouchPoint{n[i], n[i + 1]}; };
  switch (c.kind) {
    case Kind::kWait: host_.runMs(n[0]); return true;
    case Kind::kFrames:
      for (long long i = 0; i < numbers::clampedInt<long long>(n[0]) && !host_.quitRequested(); ++i) host_.frame();
      return true;
    case Kind::kTap:
      touchThenFrame({point(0)}, kTouchPress);
      touchThenFrame({point(0)}, kTouchRelease);
      return true;
    case Kind::kPress: touchThenFrame({point(0)}, kTouchPress); return true;
    case Kind::kMove: touchThenFrame({point(0)}, kTouchMove); return true;
    case Kind::kRelease: touchThenFrame({point(0)}, kTouchRelease); return true;
    case Kind::kDrag: gesture({point(0)}, {point(2)}, n[4]); return true;
    case Kind::kPinch: gesture({point(0), point(2)}, {point(4), point(6)}, n[8]); return true;
    case Kind::kBack:
      host_.back();
      host_.frame();
      return true;
    case Kind::kKey:
      host_.key({numbers::clampedInt(n[0]), c.text});
      host_.frame();
      return true;
    case Kind::kText:
      for (const std::string& ch : c.characters) {
        host_.key({0, ch});
        host_.frame();
      }
      return true;
    case Kind::kPause:
      host_.pause();
      host_.frame();
      return true;
    case Kind::kResume:
      host_.resume();
      host_.frame();
      return true;
    case Kind::kSize: {
      const int w = numbers::clampedInt(n[0]), h = numbers::clampedInt(n[1]);
      host_.sizeChanged(w, h);
      if (host_.ok() && (host_.surfaceWidth() != w || host_.surfaceHeight() != h)) {
        error =
            "the surface could not be resized to " + std::to_string(w) + "x" + std::to_string(h) + ": " + host_.error();
        return false;
      }
      host_.frame();
      return true;
    }
    case Kind::kScreenshot:
      if (host_.surfaceWidth() <= 0 || host_.surfaceHeight() <= 0) {
        error = "the surface is empty; nothing to screenshot";
        return false;
      }
      if (!ensureParentFolder(c.text, error)) return false;
      if (!host_.screenshot(c.text)) {
        error = "cannot write screenshot \"" + c.text + "\"";
        return false;
      }
      return true;
    case Kind::kTree: {
      // printObjectTree logs; the lines it adds are the tree.
      const size_t before = host_.capturedLog().lines().size();
      if (object* current = scene::instance().currentScene()) current->printObjectTree();
      return writeLines(c.text, host_.capturedLog().lines(), before, error);
    }
    case Kind::kLog: return writeLines(c.text, host_.capturedLog().lines(), 0, error);
    case Kind::kExpectLog:
      if (host_.capturedLog().contains(c.text)) return true;
      error = "expect-log failed: no logged line contains " + quotedCut(c.text);
      return false;
    case Kind::kSensor: host_.sensors().setValues(c.sensorType, {n[0], n[1], n[2]}); return true;
    case Kind::kPush:
    case Kind::kPushOpen:
      host_.push().deliver(c.text, c.kind == Kind::kPushOpen);
      host_.frame();
      return true;
    case Kind::kSettle: settle(n[0]); return true;
    case Kind::kExpectTree: {
      // The tree goes to a log of its own, so it never satisfies a later expect-log.
      CaptureLog tree;
      Platform withTreeLog = platform();
      withTreeLog.log = &tree;
      const Platform previous = install(withTreeLog);
      if (object* current = scene::instance().currentScene()) current->printObjectTree();
      install(previous);
      if (tree.contains(c.text)) return true;
      error = "expect-tree failed: no line of the node tree contains \"" + c.text + "\"";
      return false;
    }
    case Kind::kExpectNoLog:
      if (!host_.capturedLog().contains(c.text)) return true;
      error = "expect-no-log failed: a logged line contains \"" + c.text + "\"";
      return false;
    case Kind::kWebViewStart:
      if (!host_.webView().reportPageStart(c.text, error)) return false;
      host_.frame();
      return true;
    case Kind::kWebViewFinished:
      if (!host_.webView().reportPageFinished(error)) return false;
      host_.frame();
      return true;
    case Kind::kAdEnd:
      if (!adEnd_) {
        error = "ad-end: no ad runs here";
        return false;
      }
      if (!adEnd_(error)) return false;
      host_.frame();  // the ad's unload runs as the frame ends its removal
      return true;
  }
  error = "internal: unhandled command";
  return false;
}

int runHeadlessScript(const HeadlessOptions& options, const std::string& scriptPath) {
  const std::optional<std::string> source = readWholeFile(scriptPath);
  if (!source) {
    std::fprintf(stderr, "airport: cannot read script \"%s\"\n", printable(scriptPath).c_str());
    return kExitBadInput;
  }
  const Script script = parseScript(*source, scriptPath, options.frameMs);
  if (!script.ok()) {
    for (const std::string& e : script.errors) std::fprintf(stderr, "%s\n", e.c_str());
    return kExitBadInput;
  }

  // The splash decodes while EGL starts; the host's wall clock starts where the run says.
  decodeSplashEarly(options.resourcesRoot, options.epochMs);
  HeadlessHost host(options);
  if (!host.ok()) {
    std::fprintf(stderr, "airport: no GL ES 2 context for the headless host: %s\n", host.error().c_str());
    return kExitNoHost;
  }
  ScriptRunner::Result result;
  {
    const AppSession session(host.services());
    host.sizeChanged(options.widthPx, options.heightPx);
    dropEarlySplash();  // the shell has built its splash
    result = ScriptRunner(host, scriptPath).run(script);
  }
  checkLeaksWhileDriverLoaded();
  if (!result.ok) {
    std::fprintf(stderr, "%s\n", result.error.c_str());
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace zt::host
