// The video decoder on FFmpeg, built as a module of its own (libzt_video_decoder.so) that
// the host loads at the first video (video_decoder.cpp), so a run without video does not
// pay for linking FFmpeg. Holds no state shared with the host; one worker thread at a time.
#include "host/common/video_decoder_backend.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstring>

namespace zt::host {
namespace {

// Frames larger than this are refused: a hostile file must not make the player allocate
// gigabytes of frame buffers.
constexpr int kMaxSide = 4096;

int interruptRequested(void* opaque) {
  const auto* flag = static_cast<const std::atomic<bool>*>(opaque);
  return flag && flag->load(std::memory_order_relaxed) ? 1 : 0;
}

std::string errorText(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

bool isNetworkAddress(const std::string& source) {
  return source.starts_with("http://") || source.starts_with("https://");
}

}  // namespace

class FfmpegDecoder final : public VideoDecoderBackend {
 public:
  using Result = VideoDecoder::Result;
  bool open(const std::string& source, const std::atomic<bool>* interrupt, std::string& message) override;
  int width() const override;
  int height() const override;
  double frameDurationMs() const override;
  Result next(uint8_t* rgba, double& ptsMs) override;
  bool seek(double ms) override;
  double bufferedPercent() const override;

 private:
  struct State;
  std::unique_ptr<State> s_ = std::make_unique<State>();
};

struct FfmpegDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* sws = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  int stream = -1;
  int width = 0, height = 0;
  double timeBase = 0;  // seconds per pts unit
  int64_t startPts = AV_NOPTS_VALUE;
  double frameDurationMs = 40;
  double lastPtsMs = -1;
  bool network = false;
  bool flushSent = false;
  // The scaler's own target: its vector code writes whole blocks past a row's last pixel,
  // so it fills an aligned, padded picture and the rows are copied out (the caller's
  // buffer is exactly width x height x 4).
  uint8_t* scaled[4] = {};
  int scaledStride[4] = {};

  ~State() {
    av_freep(&scaled[0]);
    sws_freeContext(sws);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    av_packet_free(&packet);
    av_frame_free(&frame);
  }
};

bool FfmpegDecoder::open(const std::string& source, const std::atomic<bool>* interrupt, std::string& message) {
  State& s = *s_;
  s.network = isNetworkAddress(source);
  s.format = avformat_alloc_context();
  if (!s.format) {
    message = "out of memory";
    return false;
  }
  s.format->interrupt_callback.callback = interruptRequested;
  s.format->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(interrupt);
  // The source picks neither the protocol nor, through a playlist inside it, any other:
  // files are read as files, addresses only over http(s).
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", s.network ? "http,https,tcp,tls,crypto" : "file", 0);
  if (s.network) av_dict_set(&options, "rw_timeout", "15000000", 0);  // us: a stalled server gives up
  const std::string url = s.network ? source : "file:" + source;
  const int opened = avformat_open_input(&s.format, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) {
    message = errorText(opened);
    return false;  // avformat_open_input freed the context
  }
  if (const int r = avformat_find_stream_info(s.format, nullptr); r < 0) {
    message = errorText(r);
    return false;
  }
  const AVCodec* decoder = nullptr;
  s.stream = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (s.stream < 0 || !decoder) {
    message = "no video stream";
    return false;
  }
  AVStream* st = s.format->streams[s.stream];
  s.codec = avcodec_alloc_context3(decoder);
  if (!s.codec || avcodec_parameters_to_context(s.codec, st->codecpar) < 0) {
    message = "decoder set-up failed";
    return false;
  }
  s.codec->thread_count = 1;  // one core keeps up with phone-sized clips; the frame loop keeps the others
  if (const int r = avcodec_open2(s.codec, decoder, nullptr); r < 0) {
    message = errorText(r);
    return false;
  }
  s.width = s.codec->width;
  s.height = s.codec->height;
  if (s.width <= 0 || s.height <= 0 || s.width > kMaxSide || s.height > kMaxSide) {
    message = "unsupported frame size " + std::to_string(s.width) + "x" + std::to_string(s.height);
    return false;
  }
  av_freep(&s.scaled[0]);
  if (av_image_alloc(s.scaled, s.scaledStride, s.width, s.height + 1, AV_PIX_FMT_RGBA, 64) < 0) {
    message = "no memory for frames of " + std::to_string(s.width) + "x" + std::to_string(s.height);
    return false;
  }
  s.timeBase = av_q2d(st->time_base);
  if (st->start_time != AV_NOPTS_VALUE) s.startPts = st->start_time;
  const AVRational rate = st->avg_frame_rate.num > 0 ? st->avg_frame_rate : st->r_frame_rate;
  if (rate.num > 0 && rate.den > 0) s.frameDurationMs = 1000.0 / av_q2d(rate);
  return true;
}

int FfmpegDecoder::width() const { return s_->width; }
int FfmpegDecoder::height() const { return s_->height; }
double FfmpegDecoder::frameDurationMs() const { return s_->frameDurationMs; }

VideoDecoder::Result FfmpegDecoder::next(uint8_t* rgba, double& ptsMs) {
  State& s = *s_;
  if (!s.codec) return Result::kError;
  for (;;) {
    const int received = avcodec_receive_frame(s.codec, s.frame);
    if (received == 0) {
      // Frames are scaled to the opened size even when the stream changes its own.
      s.sws = sws_getCachedContext(s.sws, s.frame->width, s.frame->height, static_cast<AVPixelFormat>(s.frame->format),
                                   s.width, s.height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!s.sws) {
        av_frame_unref(s.frame);
        return Result::kError;
      }
      sws_scale(s.sws, s.frame->data, s.frame->linesize, 0, s.frame->height, s.scaled, s.scaledStride);
      const size_t row = static_cast<size_t>(s.width) * 4;
      for (int y = 0; y < s.height; ++y)
        std::memcpy(rgba + row * static_cast<size_t>(y), s.scaled[0] + static_cast<ptrdiff_t>(s.scaledStride[0]) * y,
                    row);
      const int64_t pts = s.frame->best_effort_timestamp;
      av_frame_unref(s.frame);
      if (pts == AV_NOPTS_VALUE) {
        ptsMs = s.lastPtsMs < 0 ? 0 : s.lastPtsMs + s.frameDurationMs;
      } else {
        if (s.startPts == AV_NOPTS_VALUE) s.startPts = pts;
        ptsMs = static_cast<double>(pts - s.startPts) * s.timeBase * 1000.0;
      }
      s.lastPtsMs = ptsMs;
      return Result::kFrame;
    }
    if (received == AVERROR_EOF) return Result::kEnd;
    if (received != AVERROR(EAGAIN)) return Result::kError;
    if (s.flushSent) return Result::kEnd;
    const int read = av_read_frame(s.format, s.packet);
    if (read < 0) {
      if (read != AVERROR_EOF && s.format->pb && s.format->pb->error < 0 && !avio_feof(s.format->pb))
        return Result::kError;
      avcodec_send_packet(s.codec, nullptr);  // drain what the decoder still holds
      s.flushSent = true;
      continue;
    }
    if (s.packet->stream_index == s.stream) {
      const int sent = avcodec_send_packet(s.codec, s.packet);
      av_packet_unref(s.packet);
      if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) return Result::kError;
    } else {
      av_packet_unref(s.packet);
    }
  }
}

bool FfmpegDecoder::seek(double ms) {
  State& s = *s_;
  if (!s.format || !s.codec) return false;
  const int64_t base = s.startPts == AV_NOPTS_VALUE ? 0 : s.startPts;
  const auto target = base + static_cast<int64_t>(std::llround(ms / 1000.0 / s.timeBase));
  const int r = av_seek_frame(s.format, s.stream, target, AVSEEK_FLAG_BACKWARD);
  avcodec_flush_buffers(s.codec);
  s.flushSent = false;
  s.lastPtsMs = -1;
  return r >= 0;
}

double FfmpegDecoder::bufferedPercent() const {
  const State& s = *s_;
  if (!s.network || !s.format || !s.format->pb) return 100;
  const int64_t size = avio_size(s.format->pb);
  if (size <= 0) return 0;
  return std::min(100.0, 100.0 * static_cast<double>(avio_tell(s.format->pb)) / static_cast<double>(size));
}

}  // namespace zt::host

extern "C" zt::host::VideoDecoderBackend* zt_video_decoder_make() { return new zt::host::FfmpegDecoder; }
