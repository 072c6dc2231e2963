// The application's command line: reads the options, picks and checks the two file roots
// and hands over to the desktop window (the default), to a headless run of a script, or to a
// headless run of one ad template (--ad). The hosts own everything else. Main thread, which
// becomes the application thread.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "framework/adkit/ad_names.h"
#include "host/common/config.h"
#include "host/common/llvmpipe_env.h"
#include "host/desktop/desktop_host.h"
#include "host/headless/ad_harness.h"
#include "host/headless/script.h"

namespace {

namespace fs = std::filesystem;

// The settings keys go in at the %s, from the list the settings reader takes.
constexpr const char* kUsage =
    "usage: airport [options]\n"
    "  Opens the app in a desktop window, or with --headless plays a script without one.\n"
    "\n"
    "  --device WxH          the phone's screen in pixels (default 1080x1920)\n"
    "  --documents DIR       writable documents, made when missing (default\n"
    "                        $XDG_DATA_HOME/airport or ~/.local/share/airport)\n"
    "  --resources DIR       read-only resources (default: resources next to the binary)\n"
    "  --headless            no window: EGL on Mesa, virtual clock; needs --script\n"
    "  --script FILE         the script to play (headless only)\n"
    "  --frame-ms N          virtual milliseconds per headless frame (default 16)\n"
    "  --exit-after-frames N leave the desktop loop after N frames (for tests)\n"
    "  --config FILE         settings from a JSON object (default: the development\n"
    "                        backend) with any of these keys, as README.md explains:\n"
    "%s"
    "  --base-url URL        the backend's https address, ending in \"/\" (over --config;\n"
    "                        default https://127.0.0.1:8443/)\n"
    "  --ad-server URL       the ad server's http(s) address, ending in \"/\" (over --config)\n"
    "  --ca-file FILE        PEM certificates trusted beside the system's (over --config)\n"
    "  --epoch MS            headless: the wall clock at the start, epoch milliseconds\n"
    "                        (default: now); it advances with the virtual clock\n"
    "  --realtime            headless: each frame lasts at least its virtual step\n"
    "  --surface-depth       headless: draw on a surface with a depth buffer, as the app\n"
    "                        once did (for tests that compare the pictures)\n"
    "  --ad FILE             headless: build one ad template from this ad package, alone\n"
    "  --ad-template NAME    the template to build (ads/ + 32 hex digits; default: the\n"
    "                        package's manifest entry, else ads/ + the package's own digest)\n"
    "  --help                this text\n"
    "\n"
    "exit status: 0 done, 1 a script check or output failed, 2 bad options, folders or\n"
    "script, 3 no window (no display answers) or GL ES 2 context\n";

// What main() gathers from the command line before acting on it. The ...Given flags tell an option
// that was passed from one left at its default: "--frame-ms 16" equals the default and must still
// be refused for a window, and "--documents=" must not quietly become the default folder.
struct Options {
  bool headless = false;
  int width = 1080, height = 1920;
  std::string script, documents, resources;
  double frameMs = 16;
  int exitAfterFrames = 0;
  bool frameMsGiven = false;
  bool documentsGiven = false, resourcesGiven = false;
  std::string config;
  zt::host::ConfigOverrides overrides;
  std::optional<double> epochMs;
  bool realtime = false;
  bool surfaceDepth = false;
  std::string ad, adTemplate;
  bool adGiven = false, adTemplateGiven = false;
};

// Only prints and returns the status; it does not end the process, so callers write "return
// fail(...)". The message goes through printable() because it can quote raw arguments.
int fail(const std::string& message) {
  std::fprintf(stderr, "airport: %s (see --help)\n", zt::host::printable(message).c_str());
  return zt::host::kExitBadInput;
}

// Takes `text` only when the whole of it is one number: from_chars stops at the first character it
// cannot use, so "12x" leaves ptr short of the end and fails, as do "", " 12" and "+5". `out` may
// already hold the 12 by then, so use it only after true.
template <typename N>
bool number(std::string_view text, N& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first 'x', so "1080x1920" gives 1080 and 1920. "1080x" fails on its empty second
// half, and "10x20x30" fails because "20x30" is not one number. Each side must be 1 to 16384; on
// false, w and h may have been overwritten.
bool parseDevice(std::string_view text, int& w, int& h) {
  const size_t x = text.find('x');
  return x != std::string_view::npos && number(text.substr(0, x), w) && number(text.substr(x + 1), h) && w > 0 &&
         h > 0 && w <= 16384 && h <= 16384;
}

// A variable that is set but empty counts as unset. With neither variable the folder is relative
// to the working directory.
std::string defaultDocuments() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/airport";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/airport";
  return "documents";
}

// Follows the link to the running binary, so the working directory does not matter:
// /opt/airport/airport gives /opt/airport/resources. Only when the link cannot be read is the path
// relative to the working directory.
std::string defaultResources() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("resources") : (exe.parent_path() / "resources").string();
}

// Empty when `dir` is a folder with something in it; else what is wrong with it.
std::string checkResources(const std::string& dir) {
  const std::string named = "the resources folder \"" + dir + "\"";
  std::error_code ec;
  const fs::file_status status = fs::status(dir, ec);
  if (!fs::exists(status)) return named + " does not exist";
  if (!fs::is_directory(status)) return named + " is not a folder";
  // Opening the iterator is what proves the folder can be listed. It skips "." and "..", so an
  // empty folder equals the end iterator at once.
  fs::directory_iterator entries(dir, ec);
  if (ec) return named + " cannot be read: " + ec.message();
  if (entries == fs::directory_iterator()) return named + " is empty";
  return {};
}

// Makes `dir` when it is missing and proves it takes a new file; empty when it does.
std::string checkDocuments(const std::string& dir) {
  const std::string named = "the documents folder \"" + dir + "\"";
  std::error_code ec;
  // A missing path passes here and is made below; only something else of that name, such as a
  // plain file, is refused.
  if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return named + " is not a folder";
  // Makes missing parents too, and reports no error when the folder already exists.
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) return named + " cannot be made: " + (ec ? ec.message() : "it is gone");
  // The process id keeps two runs that start together on one folder from colliding on the probe.
  const fs::path probe = fs::path(dir) / (".airport-write-check-" + std::to_string(::getpid()));
  // Creating a file tests what the run will need, where permission bits alone would miss a
  // read-only mount. O_EXCL refuses a name that exists, so the unlink below removes only a file
  // made here.
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return named + " cannot be written: " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

}  // namespace

// Works in stages: read the options, fill in defaults, refuse combinations that do not fit the
// mode, load the settings, check the folders, then run one host. A refusal at any stage returns
// before a host is made.
int main(int argc, char** argv) {
  zt::host::applyLlvmpipeDefaults();  // before any thread starts or a GL display is made
  Options o;
  // When an option is repeated, the last one wins. The views made here point into argv, which
  // outlives the loop.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    // Both "--name value" and "--name=value".
    const size_t eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    // Cuts at the first '=', so "--config=a=b" gives the value "a=b". The value must be taken
    // before `arg` is shortened, since `eq` counts from the start of the full text.
    if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    // A new option needs a place in one of these two lists as well as a branch below; a name in
    // neither list is refused before the branches are reached.
    const bool flag = arg == "--headless" || arg == "--help" || arg == "--realtime" || arg == "--surface-depth";
    const bool valued = arg == "--device" || arg == "--script" || arg == "--documents" || arg == "--resources" ||
                        arg == "--frame-ms" || arg == "--exit-after-frames" || arg == "--config" ||
                        arg == "--base-url" || arg == "--ad-server" || arg == "--ca-file" || arg == "--epoch" ||
                        arg == "--ad" || arg == "--ad-template";
    if (!flag && !valued) return fail("unknown option \"" + std::string(argv[i]) + "\"");
    // Tests for the '=' and not for a value, so "--headless=" is refused as well.
    if (flag && eq != std::string_view::npos) return fail(std::string(arg) + " takes no value");
    // Takes the next argument whatever it looks like: "--script --headless" makes "--headless" the
    // script's name. The "--script=" form gives an empty value and uses up no further argument.
    if (valued && eq == std::string_view::npos) {
      if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
      value = argv[++i];
    }
    // Acts as soon as it is reached: a bad option before it is still reported, while those after
    // it are not read.
    if (arg == "--help") {
      std::string usage = kUsage;
      // The text is not a printf format; the two characters "%s" are replaced by hand, so they
      // must stay in kUsage.
      usage.replace(usage.find("%s"), 2, zt::host::configKeysHelp(24, 80));
      std::fputs(usage.c_str(), stdout);
      return zt::host::kExitOk;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--realtime") {
      o.realtime = true;
    } else if (arg == "--surface-depth") {
      o.surfaceDepth = true;
    } else if (arg == "--config") {
      if (value.empty()) return fail("--config needs a file");
      o.config = value;
    } else if (arg == "--base-url") {
      o.overrides.baseUrl = std::string(value);
    } else if (arg == "--ad-server") {
      o.overrides.adServer = std::string(value);
    } else if (arg == "--ca-file") {
      if (value.empty()) return fail("--ca-file needs a file");
      o.overrides.caFile = std::string(value);
    } else if (arg == "--epoch") {
      o.epochMs = zt::host::parseEpochMs(value);
      if (!o.epochMs) return fail("--epoch takes whole milliseconds since 1970, up to the year 9999");
    } else if (arg == "--device") {
      if (!parseDevice(value, o.width, o.height)) return fail("--device takes WxH, e.g. 1080x1920");
    } else if (arg == "--script") {
      o.script = value;
    } else if (arg == "--documents") {
      o.documents = value;
      o.documentsGiven = true;
    } else if (arg == "--resources") {
      o.resources = value;
      o.resourcesGiven = true;
    } else if (arg == "--frame-ms") {
      // Written as a negated range so that "nan", which from_chars accepts, fails too: both
      // comparisons with it are false.
      if (!number(value, o.frameMs) || !(o.frameMs > 0 && o.frameMs <= 10000))
        return fail("--frame-ms takes milliseconds above 0");
      o.frameMsGiven = true;
    } else if (arg == "--ad") {
      o.ad = value;
      o.adGiven = true;
    } else if (arg == "--ad-template") {
      o.adTemplate = value;
      o.adTemplateGiven = true;
    } else if (arg == "--exit-after-frames") {
      // Refusing 0 keeps it free to mean "not given", which the check for headless runs below
      // relies on.
      if (!number(value, o.exitAfterFrames) || o.exitAfterFrames <= 0)
        return fail("--exit-after-frames takes a whole number above 0");
    } else {
      return fail("unknown option \"" + std::string(argv[i]) + "\"");
    }
  }
  if (o.documentsGiven && o.documents.empty()) return fail("--documents needs a folder");
  if (o.resourcesGiven && o.resources.empty()) return fail("--resources needs a folder");
  if (!o.documentsGiven) o.documents = defaultDocuments();
  if (!o.resourcesGiven) o.resources = defaultResources();

  // Options that mean something in one mode only are refused in the other, so none is silently
  // ignored.
  if (o.headless) {
    if (o.script.empty()) return fail("--headless needs --script FILE");
    if (o.exitAfterFrames) return fail("--exit-after-frames is for the desktop window");
  } else {
    if (!o.script.empty()) return fail("--script runs only with --headless");
    if (o.frameMsGiven) return fail("--frame-ms is for --headless runs");
    if (o.epochMs) return fail("--epoch is for --headless runs");
    if (o.realtime) return fail("--realtime is for --headless runs");
    if (o.surfaceDepth) return fail("--surface-depth is for --headless runs");
    if (o.adGiven) return fail("--ad is for --headless runs");
  }
  if (o.adTemplateGiven && !o.adGiven) return fail("--ad-template needs --ad");
  // Replaces the name as typed with the prefix plus the digest adDigest() returned, so the harness
  // gets that form. Without --ad-template the name stays empty.
  if (o.adTemplateGiven) {
    const std::string_view prefix = zt::adkit::kAdTemplatePrefix;
    const std::optional<std::string> digest =
        o.adTemplate.starts_with(prefix) ? zt::adkit::adDigest(std::string_view(o.adTemplate).substr(prefix.size()))
                                         : std::nullopt;
    if (!digest) return fail("--ad-template takes ads/ and 32 hexadecimal digits");
    o.adTemplate = std::string(prefix) + *digest;
  }
  if (o.adGiven) {
    std::error_code ec;
    // The error_code overload makes a missing path answer false instead of throwing. Folders fail
    // the first test, unreadable files the second.
    if (o.ad.empty() || !fs::is_regular_file(o.ad, ec) || ::access(o.ad.c_str(), R_OK) != 0)
      return fail("--ad: cannot read \"" + o.ad + "\"");
  }
  // An empty o.config here can only mean that --config was not given, since an empty value was
  // refused above.
  const zt::host::ConfigResult config = zt::host::loadConfig(o.config, o.overrides);
  if (!config.ok()) return fail(config.error);
  // A run on a folder it cannot use would go on silently, every load and save failing.
  if (std::string problem = checkResources(o.resources); !problem.empty()) return fail(problem);
  // Comes last because it is the one check that changes the disk: a run refused earlier leaves no
  // new documents folder behind.
  if (std::string problem = checkDocuments(o.documents); !problem.empty()) return fail(problem);

  if (o.headless) {
    const zt::host::HeadlessOptions headless{.widthPx = o.width,
                                             .heightPx = o.height,
                                             .frameMs = o.frameMs,
                                             .resourcesRoot = o.resources,
                                             .documentsRoot = o.documents,
                                             .echoLog = true,
                                             .settings = config.settings,
                                             .epochMs = o.epochMs,
                                             .realtime = o.realtime,
                                             .surfaceDepth = o.surfaceDepth};
    // The script is played in both headless cases, and the run's own result becomes the exit
    // status.
    if (o.adGiven)
      return zt::host::runAdHarness(headless, {.packagePath = o.ad, .templatePath = o.adTemplate}, o.script);
    return zt::host::runHeadlessScript(headless, o.script);
  }
  // Returns only whether the window opened, so the exit status is chosen here.
  const bool opened = zt::host::runDesktop({.deviceWidthPx = o.width,
                                            .deviceHeightPx = o.height,
                                            .resourcesRoot = o.resources,
                                            .documentsRoot = o.documents,
                                            .exitAfterFrames = o.exitAfterFrames,
                                            .settings = config.settings});
  return opened ? zt::host::kExitOk : zt::host::kExitNoHost;
}
