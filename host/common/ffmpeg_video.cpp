/*
 * Plays videos into GL textures: each player has a worker thread that decodes frames ahead into a
 * few slots, and the application thread uploads the one that is due by the clock. Stops and seeks
 * reach the worker through flags under the mutex and a condition variable; its news comes back as
 * queued events, which deliverEvents turns into callbacks once per frame. A serial number outdates
 * frames decoded before a seek, and a generation number outdates events of earlier workers. Frames
 * are shown only after open, prepareAsync and the delivery of the prepared event.
 */
#include "host/common/ffmpeg_video.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "host/common/video_decoder.h"
#include "platform/platform.h"

namespace zt::host {

namespace {
constexpr int kSlots = 4;  // frames decoded ahead: enough to ride out a slow frame
// Frame times come from integer time bases (1100 ms may be 1100.0000000002): a frame
// this close to the position is due.
constexpr double kDueSlackMs = 0.5;
}  // namespace

class FfmpegPlayer final : public VideoPlayer {
 public:
  explicit FfmpegPlayer(FfmpegVideo& service) : service_(service), id_(service.add(this)) {
    events_.reserve(8);
    pending_.reserve(8);
  }
  // The worker uses the slots and the mutex, so it is joined before anything goes. Deleting the
  // texture needs the GL context current, and the service must still exist for the last step.
  ~FfmpegPlayer() override {
    endWorker();
    if (texture_) glDeleteTextures(1, &texture_);
    service_.remove(id_);
  }
  FfmpegPlayer(const FfmpegPlayer&) = delete;
  FfmpegPlayer& operator=(const FfmpegPlayer&) = delete;

  // Only checks and remembers the source; decoding starts in prepareAsync. After a failure opened_
  // stays false and prepareAsync does nothing. A network address is accepted untested, so a dead
  // one shows up later as onError.
  OpenResult open(const std::string& source) override {
    endWorker();
    opened_ = false;
    prepared_ = playing_ = completed_ = false;
    if (source.empty()) return {false, "empty source"};
    if (!VideoDecoder::isNetworkAddress(source)) {
      if (source.find("://") != std::string::npos) return {false, "unsupported address: " + source};
      std::error_code ec;
      if (!std::filesystem::is_regular_file(source, ec)) return {false, "no such file: " + source};
    }
    source_ = source;
    opened_ = true;
    return {true, "ok"};
  }

  void prepareAsync() override {
    if (!opened_) return;
    if (decoderRunning()) {
      // A live worker is prepared already; a stopped one may still be winding down, and
      // then this starts over.
      std::lock_guard lock(mutex_);
      if (!stopRequested_) return;
    }
    // Joins a worker that has already finished too: assigning to a std::thread that is still
    // joinable ends the process.
    endWorker();
    {
      std::lock_guard lock(mutex_);
      stopRequested_ = seekPending_ = eof_ = false;
      for (Slot& s : slots_) s.state = Slot::kFree;
    }
    // Cleared after the join, so the old worker still sees its interrupt, and before the new
    // thread starts, whose decoder gets the same flag.
    interrupt_ = false;
    prepared_ = playing_ = completed_ = false;
    posBaseMs_ = 0;
    // Set before the thread starts; afterwards it could overwrite the true of a worker that failed
    // at once. The worker gets copies of the source, serial and generation, so it needs no lock
    // for them.
    workerDone_ = false;
    worker_ = std::thread(&FfmpegPlayer::run, this, source_, serial_, ++generation_);
  }

  void setLooping(bool on) override { looping_ = on; }

  void play() override {
    if (completed_) seekTo(0);
    completed_ = false;
    if (playing_) return;
    playing_ = true;
    nowBaseMs_ = nowMs();
  }
  void pause() override {
    if (!playing_) return;
    // Must come before playing_ is cleared, since position() adds the running time only while
    // playing.
    posBaseMs_ = position();
    playing_ = false;
  }
  // Does not wait for the worker: a later pump, prepareAsync, open or the destructor joins it.
  void stop() override {
    ++generation_;  // callbacks still queued by the ending worker are dropped
    playing_ = prepared_ = completed_ = false;
    posBaseMs_ = 0;
    requestStop();
  }
  void seekTo(double ms) override {
    if (!std::isfinite(ms) || ms < 0) ms = 0;
    {
      std::lock_guard lock(mutex_);
      seekPending_ = true;
      seekMs_ = ms;
      // A frame the worker is decoding right now still carries the old serial and is discarded
      // when done. Of several seeks made before the worker wakes, the last target wins. Slots in
      // kDecoding or kUploading are left to their holders.
      seekSerial_ = ++serial_;
      eof_ = false;
      for (Slot& s : slots_)
        if (s.state == Slot::kReady) s.state = Slot::kFree;
    }
    wake_.notify_one();
    posBaseMs_ = ms;
    nowBaseMs_ = nowMs();
    completed_ = false;
  }
  bool isPlaying() const override { return playing_; }
  double positionMs() const override { return position(); }

  bool updateTexture() override {
    textureName();
    if (!prepared_) return false;
    int index = -1;
    {
      std::lock_guard lock(mutex_);
      // Marking the slot kUploading lets the upload run without the lock: the worker takes only
      // kFree slots and takeDue only kReady ones.
      index = takeDue(position(), true);
    }
    wake_.notify_one();
    if (index < 0) return false;
    Slot& slot = slots_[static_cast<size_t>(index)];  // ours while it is kUploading
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Storage is allocated again only when the size changes, as from the 1x1 placeholder to the
    // first frame; later frames overwrite it in place.
    if (texWidth_ != width_ || texHeight_ != height_) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, slot.rgba.data());
      texWidth_ = width_;
      texHeight_ = height_;
    } else {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, slot.rgba.data());
    }
    {
      std::lock_guard lock(mutex_);
      slot.state = Slot::kFree;
    }
    wake_.notify_one();
    return true;
  }

  // Gives a complete, transparent texture before any frame exists. Clamping and filters without
  // mipmaps are what OpenGL ES 2 asks for at sizes that are not powers of two.
  unsigned textureName() override {
    if (texture_) return texture_;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const uint8_t clear[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    texWidth_ = texHeight_ = 1;
    return texture_;
  }
  int videoWidth() const override { return width_; }
  int videoHeight() const override { return height_; }
  bool decoderRunning() const override { return worker_.joinable() && !workerDone_; }

  // Application thread, once per frame: callbacks, dropping frames that are overdue,
  // completion, and joining a worker that has ended.
  void pump() {
    {
      std::lock_guard lock(mutex_);
      // Swapping lets the callbacks run without the lock, so they may call seekTo or stop, and the
      // worker can go on posting.
      std::swap(events_, pending_);
    }
    // Locals, because a callback may destroy this player, after which no member may be read, not
    // even to ask whether it is alive.
    FfmpegVideo& service = service_;
    const uint64_t id = id_;
    for (size_t i = 0; i < pending_.size(); ++i) {
      const Event e = pending_[i];
      deliver(e);
      if (!service.alive(id)) return;  // the callback destroyed us
    }
    pending_.clear();
    if (prepared_) {
      const double pos = position();
      bool done = false;
      {
        std::lock_guard lock(mutex_);
        // Runs even if nobody calls updateTexture, so overdue frames do not fill all slots and
        // stall the worker.
        takeDue(pos, false);
        bool later = false;
        for (const Slot& s : slots_)
          later |= s.state == Slot::kReady && s.serial == serial_ && s.pts > pos + kDueSlackMs;
        // With an end at 2000 ms, playback completes once the position reaches 2000 and no ready
        // frame lies ahead. An end reached under an older serial does not count.
        done = playing_ && eof_ && eofSerial_ == serial_ && pos >= endPtsMs_ && !later;
      }
      wake_.notify_one();
      if (done) {
        playing_ = false;
        completed_ = true;
        posBaseMs_ = endPtsMs_;
        // Called through a copy, so a handler that replaces onCompletion or destroys the player
        // does not destroy the function it is running in.
        if (auto callback = onCompletion) {
          callback();
          if (!service.alive(id)) return;
        }
      }
    }
    if (worker_.joinable() && workerDone_) worker_.join();
  }

 private:
  // A slot goes from kFree to kDecoding to kReady to kUploading and back to kFree; a frame that is
  // skipped, stale or overdue returns to kFree early. `pts` is in milliseconds on the player's
  // clock, which runs on across loops.
  struct Slot {
    enum State { kFree, kDecoding, kReady, kUploading };
    std::vector<uint8_t> rgba;
    double pts = 0;
    int serial = 0;
    State state = kFree;
  };
  struct Event {
    enum Kind { kPrepared, kError, kBuffering };
    Kind kind = kError;
    double value = 0;
    int width = 0, height = 0;
    int generation = 0;  // of the worker that posted it
  };

  static double nowMs() { return platform().clock->nowMs(); }
  // The base holds the time gathered before the last play or seek. Play at clock 1000 and pause at
  // 1400 leave a base of 400; play again at 5000, and at 5100 the position is 500.
  double position() const { return playing_ ? posBaseMs_ + (nowMs() - nowBaseMs_) : posBaseMs_; }

  void deliver(const Event& e) {
    if (e.generation != generation_) return;
    switch (e.kind) {
      case Event::kPrepared:
        if (!opened_ || prepared_) return;
        prepared_ = true;
        width_ = e.width;
        height_ = e.height;
        nowBaseMs_ = nowMs();  // a play() before this waited for the first frame
        if (auto callback = onPrepared) callback();
        return;
      case Event::kError:
        if (auto callback = onError) callback();
        return;
      case Event::kBuffering:
        if (auto callback = onBufferingUpdate) callback(e.value);
        return;
    }
  }

  // Under the lock: the newest ready frame of the current serial that is due at `pos`;
  // older and stale frames are freed. With `take` it is marked for upload and returned,
  // else it stays ready (for the next latch) and -1 is returned.
  int takeDue(double pos, bool take) {
    int newest = -1;
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i) {
      Slot& s = slots_[static_cast<size_t>(i)];
      if (s.state != Slot::kReady) continue;
      if (s.serial != serial_) {
        s.state = Slot::kFree;
        continue;
      }
      // With frames at 40, 80 and 120 ready and a position of 100, 40 is picked first, 80 replaces
      // and frees it, and 120 stays ready.
      if (s.pts > pos + kDueSlackMs) continue;
      if (newest < 0 || s.pts > slots_[static_cast<size_t>(newest)].pts) {
        if (newest >= 0) slots_[static_cast<size_t>(newest)].state = Slot::kFree;
        newest = i;
      } else {
        s.state = Slot::kFree;
      }
    }
    if (!take || newest < 0) return -1;
    slots_[static_cast<size_t>(newest)].state = Slot::kUploading;
    return newest;
  }

  // Takes the mutex itself, so code that already holds it, as in run, pushes to events_ directly.
  void post(const Event& e) {
    std::lock_guard lock(mutex_);
    events_.push_back(e);
  }

  void requestStop() {
    {
      std::lock_guard lock(mutex_);
      stopRequested_ = true;
    }
    // The flag and the wake-up reach a worker waiting for a slot; interrupt_ is for one busy
    // inside the decoder, which was given its address.
    interrupt_ = true;
    wake_.notify_one();
  }
  void endWorker() {
    if (!worker_.joinable()) return;
    requestStop();
    worker_.join();
  }

  // ---- The worker --------------------------------------------------------------------
  void run(std::string source, int serial, int generation) {
    VideoDecoder decoder;
    std::string message;
    if (!decoder.open(source, &interrupt_, message)) {
      post({Event::kError, 0, 0, 0, generation});
      workerDone_ = true;
      return;
    }
    // Four bytes per pixel: 1920 x 1080 needs 8,294,400 bytes a slot, about 33 MB for the four.
    const size_t bytes = static_cast<size_t>(decoder.width()) * static_cast<size_t>(decoder.height()) * 4;
    {
      std::lock_guard lock(mutex_);
      // The slots get their final size before kPrepared is queued, under the same lock, so the
      // references both threads later hold into slots_ stay valid during playback.
      slots_.resize(kSlots);
      for (Slot& s : slots_) {
        s.rgba.resize(bytes);
        s.state = Slot::kFree;
      }
      events_.push_back({Event::kPrepared, 0, decoder.width(), decoder.height(), generation});
    }
    const bool network = VideoDecoder::isNetworkAddress(source);
    int reported = -1;
    // loopOffset is the length of the passes played so far, clipEnd the latest frame end seen. A
    // skipBefore of -1 skips nothing.
    double loopOffset = 0, clipEnd = 0, skipBefore = -1;
    for (;;) {
      if (network && static_cast<int>(decoder.bufferedPercent()) != reported) {
        reported = static_cast<int>(decoder.bufferedPercent());
        post({Event::kBuffering, static_cast<double>(reported), 0, 0, generation});
      }
      int index = -1;
      {
        std::unique_lock lock(mutex_);
        // At the end of the clip, or with all slots full, the worker sleeps here. A stop or a seek
        // wakes it even without a free slot, and the stop is tested first.
        wake_.wait(lock, [&] { return stopRequested_ || seekPending_ || (!eof_ && freeSlot() >= 0); });
        if (stopRequested_) break;
        if (seekPending_) {
          seekPending_ = false;
          // Serial and target are read under one lock, so they belong to the same seek. The
          // decoder's own seek runs without the lock and does not hold up the application thread.
          serial = seekSerial_;
          skipBefore = seekMs_;
          lock.unlock();
          decoder.seek(skipBefore);
          loopOffset = 0;
          continue;
        }
        // Still the slot the wait found: the lock was held throughout, and this worker is the one
        // taker of free slots.
        index = freeSlot();
        slots_[static_cast<size_t>(index)].state = Slot::kDecoding;
      }
      Slot& slot = slots_[static_cast<size_t>(index)];  // ours while it is kDecoding
      double pts = 0;
      const VideoDecoder::Result result = decoder.next(slot.rgba.data(), pts);
      std::unique_lock lock(mutex_);
      // Free by default, so a skipped frame, the end and an error all give the slot back; just a
      // frame worth showing becomes kReady.
      slot.state = Slot::kFree;
      if (result == VideoDecoder::Result::kFrame) {
        // For a seek to 1000 ms with 40 ms frames, the frame at 960 ends at 1000 and is skipped,
        // and the one at 1000 is kept.
        clipEnd = std::max(clipEnd, pts + decoder.frameDurationMs());
        // After a seek, frames that end before the target are decoded only to get there.
        if (pts + decoder.frameDurationMs() > skipBefore + kDueSlackMs && serial == serial_) {
          // In the second pass of a 2000 ms clip the frame at 40 gets 2040, so the clock needs no
          // reset when looping.
          slot.pts = pts + loopOffset;
          slot.serial = serial;
          slot.state = Slot::kReady;
        }
      } else if (result == VideoDecoder::Result::kEnd) {
        lock.unlock();
        // The looping switch is read here, so a change counts from the next end of the clip.
        // Requiring clipEnd > 0 keeps a clip without frames from looping forever; a failed rewind
        // counts as the end.
        if (looping_ && clipEnd > 0 && decoder.seek(0)) {
          loopOffset += clipEnd;
          skipBefore = -1;
          continue;
        }
        lock.lock();
        eof_ = true;
        eofSerial_ = serial;
        endPtsMs_ = loopOffset + clipEnd;
      } else {
        events_.push_back({Event::kError, 0, 0, 0, generation});
        break;
      }
    }
    // The worker's last step, so the join in pump hardly waits.
    workerDone_ = true;
  }
  int freeSlot() const {
    for (int i = 0; i < static_cast<int>(slots_.size()); ++i)
      if (slots_[static_cast<size_t>(i)].state == Slot::kFree) return i;
    return -1;
  }

  // A plain reference: the service must outlive its players.
  FfmpegVideo& service_;
  const uint64_t id_;
  std::string source_;
  bool opened_ = false;
  // Application thread only.
  bool prepared_ = false, playing_ = false, completed_ = false;
  double posBaseMs_ = 0, nowBaseMs_ = 0;
  int width_ = 0, height_ = 0;
  GLuint texture_ = 0;
  int texWidth_ = 0, texHeight_ = 0;
  std::vector<Event> pending_;
  // Shared with the worker, under mutex_ (the slots' pixels belong to whoever holds
  // them in kDecoding or kUploading).
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Slot> slots_;
  std::vector<Event> events_;
  bool stopRequested_ = false, seekPending_ = false, eof_ = false;
  double seekMs_ = 0, endPtsMs_ = 0;
  int serial_ = 0, seekSerial_ = 0, eofSerial_ = -1;
  int generation_ = 0;  // application thread: which worker's events count
  std::atomic<bool> interrupt_{false}, looping_{false}, workerDone_{true};
  std::thread worker_;
};

FfmpegVideo::FfmpegVideo() {
  players_.reserve(8);
  pass_.reserve(8);
}
FfmpegVideo::~FfmpegVideo() = default;

std::shared_ptr<VideoPlayer> FfmpegVideo::createPlayer(std::string&) { return std::make_shared<FfmpegPlayer>(*this); }

void FfmpegVideo::deliverEvents() {
  pass_.clear();
  // Callbacks may create or destroy players and so change players_, hence the pass over copied ids
  // with a fresh lookup for each. A player created during the pass is first pumped in the next
  // one.
  for (const auto& [id, player] : players_) pass_.push_back(id);
  for (uint64_t id : pass_) {
    auto it = std::find_if(players_.begin(), players_.end(), [id](const auto& p) { return p.first == id; });
    if (it != players_.end()) it->second->pump();
  }
}

// Ids are not reused, so alive() cannot mistake a new player at the same address for a destroyed
// one.
uint64_t FfmpegVideo::add(FfmpegPlayer* player) {
  players_.emplace_back(nextId_, player);
  return nextId_++;
}

void FfmpegVideo::remove(uint64_t id) {
  std::erase_if(players_, [id](const auto& p) { return p.first == id; });
}

bool FfmpegVideo::alive(uint64_t id) const {
  return std::any_of(players_.begin(), players_.end(), [id](const auto& p) { return p.first == id; });
}

}  // namespace zt::host
