// One video stream read with FFmpeg (libavformat, libavcodec, libswscale) and converted
// to RGBA frames: open a file or an http(s) address under a protocol whitelist, decode the
// next frame into a caller's buffer with its time, seek. Used by one worker thread at a
// time (the player's); the interrupt flag is the only thing another thread touches.
// Pacing, buffering of frames and GL are the player's (ffmpeg_video). FFmpeg itself lives
// in a module (video_decoder_backend.h) loaded at the first open, so a run without video
// links none of it.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace zt::host {

class VideoDecoderBackend;

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // True for "http://" and "https://" addresses, the only network sources.
  static bool isNetworkAddress(const std::string& source);

  // Opens the source and its first video stream. While `interrupt` is set, blocking reads
  // give up. False and the reason in `message` on failure (the module missing included).
  // Called once per decoder.
  bool open(const std::string& source, const std::atomic<bool>* interrupt, std::string& message);

  int width() const;
  int height() const;
  // The stream's nominal frame duration (from its frame rate; 40 ms when unknown).
  double frameDurationMs() const;

  enum class Result { kFrame, kEnd, kError };
  // Decodes the next frame as width x height RGBA into `rgba` (width * height * 4 bytes)
  // with its presentation time in ms from the stream's start.
  Result next(uint8_t* rgba, double& ptsMs);
  // Seeks to the last key frame at or before `ms`; frames before it follow first.
  bool seek(double ms);
  // Share of a network source's bytes read so far, 0..100; 100 for files.
  double bufferedPercent() const;

 private:
  std::unique_ptr<VideoDecoderBackend> backend_;  // made by open(); nothing before
};

}  // namespace zt::host
