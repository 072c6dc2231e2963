// The host's video players: open a local file or an http(s) address, prepare and decode
// in a worker of their own, and hand the newest due frame to the application through a
// GL_TEXTURE_2D that they own (the phone's external texture becomes a plain 2D texture
// here). Callbacks are delivered on the application thread, from `Video::deliverEvents`,
// which the host calls once per frame. Everything here is application-thread only; the
// players' workers touch neither GL nor the application.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zt::host {

class VideoPlayer {
 public:
  virtual ~VideoPlayer() = default;

  struct OpenResult {
    bool ok = false;
    std::string status;  // what went wrong, or "ok"
  };
  // A file path, or an address beginning with "http://" or "https://"; no other scheme
  // or protocol is ever opened. Checks the source only; the reading starts in `prepareAsync`.
  virtual OpenResult open(const std::string& source) = 0;
  // Starts the worker: it opens the source and the decoder, then `onPrepared` (or
  // `onError`) follows. Again after `stop`, it starts over from the beginning.
  virtual void prepareAsync() = 0;

  // Callbacks, each on the application thread; an empty one is not called. A callback may
  // destroy the player.
  std::function<void(double percent)> onBufferingUpdate;  // network sources: share read so far
  std::function<void()> onPrepared;
  std::function<void()> onCompletion;  // the last frame is due and looping is off
  std::function<void()> onError;

  virtual void setLooping(bool on) = 0;
  // Time runs on the host's clock while playing. `play` after completion starts over.
  virtual void play() = 0;
  virtual void pause() = 0;
  // Stops playback and ends the worker; `prepareAsync` starts again.
  virtual void stop() = 0;
  virtual void seekTo(double positionMs) = 0;
  virtual bool isPlaying() const = 0;
  virtual double positionMs() const = 0;

  // Latches the newest frame that is due into the texture; true when a new one came.
  virtual bool updateTexture() = 0;
  // The texture frames are latched into; made at the first call (GL context current).
  // Before the first frame it holds one transparent texel.
  virtual unsigned textureName() = 0;
  virtual int videoWidth() const = 0;
  virtual int videoHeight() const = 0;
  // Whether the decoding worker still runs (diagnostics and tests).
  virtual bool decoderRunning() const = 0;
};

class Video {
 public:
  virtual ~Video() = default;
  // A new player, or nullptr and the reason in `message`.
  virtual std::shared_ptr<VideoPlayer> createPlayer(std::string& message) = 0;
  // Delivers the players' pending callbacks and advances their playback; the host calls
  // it once per frame before drawing.
  virtual void deliverEvents() = 0;
};

}  // namespace zt::host
