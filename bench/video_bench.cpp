// Video costs per frame of a 480 x 854 clip at 30 frames a second (H.264 and MPEG-4,
// encoded here by the ffmpeg command line from its test pattern): decoding with the
// conversion to RGBA on one thread, and the latch (the RGBA upload into the player's
// texture) on llvmpipe. Keeping up with 30 frames a second on one core needs decode +
// latch below 33 ms. The decode fails when a frame does not come, the latch on a GL error.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/bench_host.h"
#include "host/common/video_decoder.h"

namespace {

std::string clip(const std::string& codec) {
  const std::string path = (std::filesystem::temp_directory_path() / ("zt-bench-480x854-" + codec + ".mp4")).string();
  if (!std::filesystem::exists(path)) {
    const std::string command = "ffmpeg -nostdin -y -loglevel error -f lavfi -i testsrc=s=480x854:r=30:d=4 -c:v " +
                                codec + " -pix_fmt yuv420p " + path;
    if (std::system(command.c_str()) != 0) return {};
  }
  return path;
}

void BM_VideoDecodeFrame(benchmark::State& state, const std::string& codec) {
  const std::string path = clip(codec);
  zt::host::VideoDecoder decoder;
  std::string message;
  if (path.empty() || !decoder.open(path, nullptr, message)) {
    state.SkipWithError(("cannot open clip: " + message).c_str());
    return;
  }
  std::vector<uint8_t> rgba(static_cast<size_t>(decoder.width() * decoder.height() * 4));
  double pts = 0;
  long frames = 0;
  for (auto _ : state) {
    if (decoder.next(rgba.data(), pts) != zt::host::VideoDecoder::Result::kFrame) {
      state.PauseTiming();
      decoder.seek(0);
      state.ResumeTiming();
    } else {
      ++frames;
    }
    benchmark::DoNotOptimize(rgba.data());
  }
  // The clip's end is reached once per 120 frames; anything less is a decoder that fails.
  zt::bench::workSucceeded(state, frames * 121 >= static_cast<long>(state.iterations()) * 120, "decoding frames");
}
BENCHMARK_CAPTURE(BM_VideoDecodeFrame, h264, std::string("libx264"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VideoDecodeFrame, mpeg4, std::string("mpeg4"))->Unit(benchmark::kMillisecond);

void BM_VideoLatchFrame(benchmark::State& state) {
  zt::bench::benchHost({.widthPx = 16, .heightPx = 16});
  std::vector<uint8_t> rgba(480 * 854 * 4, 128);
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 480, 854, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  for (auto _ : state) {
    rgba[0] = static_cast<uint8_t>(rgba[0] + 1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 480, 854, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glFinish();
  }
  glDeleteTextures(1, &texture);
  zt::bench::glWorkSucceeded(state);
}
BENCHMARK(BM_VideoLatchFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
