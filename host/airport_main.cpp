// The application's command line: reads the options, picks the two file roots and hands
// over to the desktop window (the default) or to a headless run of a script. The hosts
// own everything else. Main thread, which becomes the application thread.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/desktop/desktop_host.h"
#include "host/headless/script.h"

namespace {

constexpr const char* kUsage =
    "usage: airport [options]\n"
    "  Opens the app in a desktop window, or with --headless plays a script without one.\n"
    "\n"
    "  --device WxH          the phone's screen in pixels (default 1080x1920)\n"
    "  --documents DIR       writable documents (default $XDG_DATA_HOME/airport or\n"
    "                        ~/.local/share/airport)\n"
    "  --resources DIR       read-only resources (default: resources next to the binary)\n"
    "  --headless            no window: EGL on Mesa, virtual clock; needs --script\n"
    "  --script FILE         the script to play (headless only)\n"
    "  --frame-ms N          virtual milliseconds per headless frame (default 16)\n"
    "  --exit-after-frames N leave the desktop loop after N frames (for tests)\n"
    "  --help                this text\n"
    "\n"
    "exit status: 0 done, 1 a script check or output failed, 2 bad options or script,\n"
    "3 no window or GL ES 2 context\n";

struct Options {
  bool headless = false;
  int width = 1080, height = 1920;
  std::string script, documents, resources;
  double frameMs = 16;
  int exitAfterFrames = 0;
  bool frameMsGiven = false;
};

int fail(const std::string& message) {
  std::fprintf(stderr, "airport: %s (see --help)\n", message.c_str());
  return zt::host::kExitBadInput;
}

template <typename N>
bool number(std::string_view text, N& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool parseDevice(std::string_view text, int& w, int& h) {
  const size_t x = text.find('x');
  return x != std::string_view::npos && number(text.substr(0, x), w) && number(text.substr(x + 1), h) && w > 0 &&
         h > 0 && w <= 16384 && h <= 16384;
}

std::string defaultDocuments() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/airport";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/airport";
  return "documents";
}

std::string defaultResources() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("resources") : (exe.parent_path() / "resources").string();
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string_view value;
    // Both "--name value" and "--name=value".
    const size_t eq = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    if (eq != std::string_view::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
    }
    const bool flag = arg == "--headless" || arg == "--help";
    const bool valued = arg == "--device" || arg == "--script" || arg == "--documents" || arg == "--resources" ||
                        arg == "--frame-ms" || arg == "--exit-after-frames";
    if (!flag && !valued) return fail("unknown option \"" + std::string(argv[i]) + "\"");
    if (flag && eq != std::string_view::npos) return fail(std::string(arg) + " takes no value");
    if (valued && eq == std::string_view::npos) {
      if (i + 1 >= argc) return fail(std::string(arg) + " needs a value");
      value = argv[++i];
    }
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return zt::host::kExitOk;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--device") {
      if (!parseDevice(value, o.width, o.height)) return fail("--device takes WxH, e.g. 1080x1920");
    } else if (arg == "--script") {
      o.script = value;
    } else if (arg == "--documents") {
      o.documents = value;
    } else if (arg == "--resources") {
      o.resources = value;
    } else if (arg == "--frame-ms") {
      if (!number(value, o.frameMs) || !(o.frameMs > 0 && o.frameMs <= 10000))
        return fail("--frame-ms takes milliseconds above 0");
      o.frameMsGiven = true;
    } else if (arg == "--exit-after-frames") {
      if (!number(value, o.exitAfterFrames) || o.exitAfterFrames <= 0)
        return fail("--exit-after-frames takes a whole number above 0");
    } else {
      return fail("unknown option \"" + std::string(argv[i]) + "\"");
    }
  }
  if (o.documents.empty()) o.documents = defaultDocuments();
  if (o.resources.empty()) o.resources = defaultResources();

  if (o.headless) {
    if (o.script.empty()) return fail("--headless needs --script FILE");
    if (o.exitAfterFrames) return fail("--exit-after-frames is for the desktop window");
    return zt::host::runHeadlessScript({.widthPx = o.width,
                                        .heightPx = o.height,
                                        .frameMs = o.frameMs,
                                        .resourcesRoot = o.resources,
                                        .documentsRoot = o.documents,
                                        .echoLog = true},
                                       o.script);
  }
  if (!o.script.empty()) return fail("--script runs only with --headless");
  if (o.frameMsGiven) return fail("--frame-ms is for --headless runs");
  const bool opened = zt::host::runDesktop({.deviceWidthPx = o.width,
                                            .deviceHeightPx = o.height,
                                            .resourcesRoot = o.resources,
                                            .documentsRoot = o.documents,
                                            .exitAfterFrames = o.exitAfterFrames});
  return opened ? zt::host::kExitOk : zt::host::kExitNoHost;
}
