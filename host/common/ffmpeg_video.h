// The video service on FFmpeg: players whose worker decodes a few frames ahead into a
// small ring of RGBA buffers (allocated once per opening), while the application thread
// decides on the host's clock which frame is due, uploads it at the latch and delivers
// the callbacks from `deliverEvents`. The host's clock, GL and the callbacks stay on the
// application thread; the worker only decodes. Application thread only (but the workers).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/video.h"

namespace zt::host {

class FfmpegPlayer;

class FfmpegVideo final : public Video {
 public:
  FfmpegVideo();
  ~FfmpegVideo() override;
  FfmpegVideo(const FfmpegVideo&) = delete;
  FfmpegVideo& operator=(const FfmpegVideo&) = delete;

  std::shared_ptr<VideoPlayer> createPlayer(std::string& message) override;
  void deliverEvents() override;

  // Players register themselves for the lifetime of the player (ids are never reused, so
  // a callback that destroys its player is noticed).
  uint64_t add(FfmpegPlayer* player);
  void remove(uint64_t id);
  bool alive(uint64_t id) const;

 private:
  std::vector<std::pair<uint64_t, FfmpegPlayer*>> players_;
  std::vector<uint64_t> pass_;  // reused by every deliverEvents
  uint64_t nextId_ = 1;
};

}  // namespace zt::host
