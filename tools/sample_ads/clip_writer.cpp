// The sample clip encoder (tools/sample_ads/clip_writer.h): one ffmpeg command line per clip,
// lavfi colour inputs joined by the concat filter when there are several, drawbox bands over
// them, then read back from a temporary file. Single-threaded build tool.
#include "tools/sample_ads/clip_writer.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zt::samples {
namespace {

std::string shortest(double seconds) {
  std::ostringstream out;
  out << seconds;
  return out.str();
}

// "drawbox=...,drawbox=..." for the bands; empty without bands.
std::string bandFilters(const ClipDesign& d) {
  std::string boxes;
  const int n = static_cast<int>(d.bands.size());
  // With no bands the loop body never runs, so the divisions by n cannot meet a zero, and the
  // empty result tells commandFor to add no filter.
  for (int k = 0; k < n; ++k) {
    const Rgb c = d.bands[static_cast<size_t>(k)];
    // The fixed text and three ints of up to 11 characters come to 76 characters at most, so 96
    // bytes hold any box.
    char box[96];
    // Multiplying before dividing keeps rounding from adding up from band to band: 128 px in 3
    // bands start at x = 0, 42 and 85.
    std::snprintf(box, sizeof box, "%sdrawbox=x=%d:y=0:w=%d:h=%d:color=0x%02X%02X%02X:t=fill", k ? "," : "",
                  k * d.width / n, d.width / n, d.height, c.r, c.g, c.b);
    boxes += box;
  }
  return boxes;
}

std::string commandFor(const ClipDesign& d, const std::string& out) {
  const std::string size = std::to_string(d.width) + "x" + std::to_string(d.height);
  std::string command = "ffmpeg -nostdin -y -loglevel error";
  // Each segment becomes its own input, numbered from 0 in the order given. The concat labels
  // below rely on that numbering.
  for (const Rgb& c : d.segments)
    command += " -f lavfi -i color=c=0x" + hexColour(c).substr(1) + ":s=" + size + ":r=" + std::to_string(d.fps) +
               ":d=" + shortest(d.segmentSeconds);
  const std::string boxes = bandFilters(d);
  // Two segments give "[0:v][1:v]concat=n=2:v=1:a=0[v]". The boxes go after the concat, so they
  // cover the joined clip and not just one segment, and -map picks the labelled result as the
  // output stream.
  if (d.segments.size() > 1) {
    std::string inputs;
    for (size_t i = 0; i < d.segments.size(); ++i) inputs += "[" + std::to_string(i) + ":v]";
    command += " -filter_complex \"" + inputs + "concat=n=" + std::to_string(d.segments.size()) + ":v=1:a=0" +
               (boxes.empty() ? "" : "," + boxes) + "[v]\" -map \"[v]\"";
  } else if (!boxes.empty()) {
    command += " -vf \"" + boxes + "\"";
  }
  // ffmpeg applies options to the next file named, so the encoder options must come after all
  // inputs and before the output path.
  command += " -c:v mpeg4 -q:v 2 -g " + std::to_string(d.keyframeEvery);
  if (d.threads > 0) command += " -threads " + std::to_string(d.threads);
  command +=
      " -pix_fmt yuv420p -fflags +bitexact -flags:v +bitexact -map_metadata -1 -movflags +faststart \"" + out + "\"";
  return command;
}

}  // namespace

std::string encodeSampleClip(const ClipDesign& design) {
  // Without a segment the command would have no input. Such designs return the same empty string
  // as a failed encode, before any folder is made.
  if (design.segments.empty() || design.width <= 0 || design.height <= 0) return {};
  namespace fs = std::filesystem;
  // The process id keeps two runs of the tool apart and the counter keeps the clips of one run
  // apart. The plain static int relies on single-threaded use.
  static int made = 0;  // one folder per clip, also for clips made one after another
  const fs::path dir =
      fs::temp_directory_path() / ("zt-sample-clip-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
  std::error_code error;
  fs::create_directories(dir, error);
  const fs::path out = dir / "clip.mp4";
  std::string clip;
  // The command is not run if the folder could not be made, and the file is read only after exit
  // status 0, so a half-written clip is never returned.
  if (!error && std::system(commandFor(design, out.string()).c_str()) == 0) {
    std::ifstream in(out, std::ios::binary);
    clip.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Runs after success and failure alike. The error_code overload does not report a failed removal
  // by throwing, so the clip already read is still returned.
  fs::remove_all(dir, error);
  return clip;
}

std::string requiredSampleClip(const ClipDesign& design, const std::string& what) {
  std::string clip = encodeSampleClip(design);
  // Empty is encodeSampleClip's only failure signal. Since this exits the process, callers never
  // get an empty clip back and need no check of their own.
  if (clip.empty()) {
    std::fprintf(stderr, "make_sample_ads: ffmpeg could not encode %s\n", what.c_str());
    std::exit(1);
  }
  return clip;
}

}  // namespace zt::samples
