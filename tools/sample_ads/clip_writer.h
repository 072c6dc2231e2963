// The sample packages' video clips: short MPEG-4 clips made by the ffmpeg command line from
// flat colour segments in turn, with vertical colour bands drawn over them if asked, encoded
// bit-exact (no metadata, a fixed key frame distance) so two runs give the same bytes.
// Single-threaded build tool.
#pragma once

#include <string>
#include <vector>

#include "tools/sample_ads/sample_writer.h"

namespace zt::samples {

struct ClipDesign {
  std::vector<Rgb> segments;    // the clip's colours in turn, each `segmentSeconds` long
  double segmentSeconds = 0.5;  // written as the shortest decimal ("0.5", "0.25", "2")
  int width = 128, height = 128;
  int fps = 10;
  int keyframeEvery = 10;
  int threads = 0;  // the encoder's threads; 0: ffmpeg's own choice
  // Vertical bands of equal width, left to right, over the whole height and the whole clip.
  std::vector<Rgb> bands;
};

// The clip's bytes, made in a temporary folder of its own that is removed again; empty when
// ffmpeg cannot make it (its error lines go to standard error).
std::string encodeSampleClip(const ClipDesign& design);
// The same for a clip the samples cannot do without: when ffmpeg cannot make it the tool
// stops with "make_sample_ads: ffmpeg could not encode <what>" (a build without a working
// ffmpeg cannot write the samples).
std::string requiredSampleClip(const ClipDesign& design, const std::string& what);

}  // namespace zt::samples
