/*
 * Passes each call on to a backend made by a library that is loaded at run time. The first open()
 * in the process loads it and keeps the outcome, a factory function or an error text, for later
 * opens. Until open() has made a backend, the members answer with fixed values: size 0x0, 40 ms
 * per frame, 0 percent buffered, an error from next() and false from seek().
 */
#include "host/common/video_decoder.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "host/common/video_decoder_backend.h"

namespace zt::host {
namespace {

using Make = VideoDecoderBackend* (*)();

// After loading, exactly one of the two is set: `make`, or the reason it is null.
struct Module {
  Make make = nullptr;
  std::string error;
};

// The module beside the running binary, else in the build folder it was built in (tests and
// benchmarks run from folders below it). Loaded once, by the first decoder; never unloaded.
const Module& module() {
  static Module loaded;
  static std::once_flag once;
  // Decoders opening on several threads wait here for the first load. A failed load is kept too,
  // so later opens report the same text without searching again.
  std::call_once(once, [] {
    constexpr const char* kName = "libzt_video_decoder.so";
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string tried;
    for (const std::filesystem::path& dir :
         {ec ? std::filesystem::path() : self.parent_path(), std::filesystem::path(ZT_HOST_MODULE_DIR)}) {
      if (dir.empty()) continue;
      const std::string path = (dir / kName).string();
      if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        loaded.make = reinterpret_cast<Make>(dlsym(handle, "zt_video_decoder_make"));
        if (!loaded.make) loaded.error = std::string("no decoder in ") + path;
        return;
      }
      // dlerror() describes the latest failure, so it is read before the next dlopen.
      tried += std::string(tried.empty() ? "" : "; ") + dlerror();
    }
    loaded.error = "the video decoder could not be loaded: " + tried;
  });
  return loaded;
}

}  // namespace

// Defined here because unique_ptr needs the complete backend type to delete it, and the header
// only declares that type.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::isNetworkAddress(const std::string& source) {
  return source.starts_with("http://") || source.starts_with("https://");
}

bool VideoDecoder::open(const std::string& source, const std::atomic<bool>* interrupt, std::string& message) {
  const Module& m = module();
  if (!m.make) {
    message = m.error;
    return false;
  }
  backend_.reset(m.make());
  return backend_->open(source, interrupt, message);
}

int VideoDecoder::width() const { return backend_ ? backend_->width() : 0; }
int VideoDecoder::height() const { return backend_ ? backend_->height() : 0; }
double VideoDecoder::frameDurationMs() const { return backend_ ? backend_->frameDurationMs() : 40; }

VideoDecoder::Result VideoDecoder::next(uint8_t* rgba, double& ptsMs) {
  return backend_ ? backend_->next(rgba, ptsMs) : Result::kError;
}

bool VideoDecoder::seek(double ms) { return backend_ && backend_->seek(ms); }

double VideoDecoder::bufferedPercent() const { return backend_ ? backend_->bufferedPercent() : 0; }

}  // namespace zt::host
