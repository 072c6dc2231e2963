// What the video decoder module (libzt_video_decoder.so, FFmpeg inside) offers the host: one
// decoder per call of zt_video_decoder_make, behind VideoDecoder (video_decoder.h), which
// loads the module at the first video. Same contract as VideoDecoder's members; the host
// deletes what it made. One worker thread at a time per decoder.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "host/common/video_decoder.h"

namespace zt::host {

class VideoDecoderBackend {
 public:
  virtual ~VideoDecoderBackend() = default;
  virtual bool open(const std::string& source, const std::atomic<bool>* interrupt, std::string& message) = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  virtual double frameDurationMs() const = 0;
  virtual VideoDecoder::Result next(uint8_t* rgba, double& ptsMs) = 0;
  virtual bool seek(double ms) = 0;
  virtual double bufferedPercent() const = 0;
};

}  // namespace zt::host

// The module's one entry point, looked up by name.
extern "C" zt::host::VideoDecoderBackend* zt_video_decoder_make();
