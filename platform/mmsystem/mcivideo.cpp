// The animation (FLI/FLC) and digital video (AVI) devices, decoded with
// libavformat, libavcodec and libswscale. Each shows its frames in a play window
// of its own (class "AAPMCIWnd" for animations, titled with exactly the element
// string opened), or in a window MCI_WINDOW hands it, or, for video played with
// MCI_MCIAVI_PLAY_FULLSCREEN, on the whole screen.
//
// Decoding is bounded: frames of at most kMaxPixels, at most kMaxFrames frames,
// and a frame is found by decoding forward from the last one decoded (from the
// start after a step back).
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/mmsystem/mci.h"
#include "win/gdi.h"
#include "win/user.h"

namespace platform::mci {
namespace {

constexpr int kMaxSide = 4096;
constexpr int64_t kMaxPixels = 2048 * 1536;
constexpr int64_t kMaxFrames = 1000000;
constexpr int64_t kMaxPackets = 4000000;
// No single allocation of the decoders may exceed this: a file's sizes are
// claims, and a demuxer sizes its packets by them.
constexpr size_t kMaxAllocation = 64u << 20;
constexpr const char* kAnimationClass = "AAPMCIWnd";
constexpr const char* kVideoClass = "MCIVideoPlay";
constexpr const char* kFullScreenClass = "MCIVideoFull";

// One video stream of a file.
class Decoder {
 public:
  ~Decoder() { Close(); }

  // format: the demuxer the device reads ("flic", "avi"); nothing else is tried.
  bool Open(const std::string& path, const char* format) {
    path_ = path;
    format_ = av_find_input_format(format);
    if (!format_) return false;
    if (!Reopen()) return false;
    AVStream* st = fmt_->streams[stream_];
    width_ = codec_->width;
    height_ = codec_->height;
    if (width_ <= 0 || height_ <= 0 || width_ > kMaxSide || height_ > kMaxSide ||
        int64_t(width_) * height_ > kMaxPixels)
      return false;
    AVRational r = st->avg_frame_rate;
    if (r.num <= 0 || r.den <= 0) r = st->r_frame_rate;
    // Without a stated rate, a stream timed in frames has the rate of its clock.
    if ((r.num <= 0 || r.den <= 0) && st->time_base.num > 0 && st->time_base.den > 0)
      r = AVRational{st->time_base.den, st->time_base.num};
    if (r.num > 0 && r.den > 0)
      rateMilli_ =
          uint32_t(std::min<int64_t>(0xFFFFFFFF, (int64_t(r.num) * 1000 + r.den / 2) / r.den));
    if (rateMilli_ == 0) rateMilli_ = 15000;
    // The frame count: every packet of the stream, as the file holds them.
    AVPacket* pkt = av_packet_alloc();
    int64_t packets = 0, frames = 0;
    while (packets < kMaxPackets && av_read_frame(fmt_, pkt) >= 0) {
      ++packets;
      if (pkt->stream_index == stream_) ++frames;
      av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    if (frames <= 0 || frames > kMaxFrames) return false;
    frames_ = frames;
    return Reopen();
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int64_t Frames() const { return frames_; }
  uint32_t RateMilli() const { return rateMilli_; }
  // The last frame asked for could not be decoded.
  bool Broken() const { return broken_; }

  // The pixels of frame `index` (B, G, R, X rows bottom-up, as a DIB holds
  // them); null when no frame could be decoded, else the frame or, when it
  // cannot be decoded, the last one that could.
  const std::vector<uint32_t>* Frame(int64_t index) {
    index = std::clamp<int64_t>(index, 0, frames_ - 1);
    broken_ = false;
    if (index == current_ && !pixels_.empty()) return &pixels_;
    if (index < next_ && !Reopen()) {
      broken_ = true;
      return pixels_.empty() ? nullptr : &pixels_;
    }
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    bool got = false, eof = false;
    int64_t budget = kMaxPackets;
    while (!got && budget-- > 0) {
      int r = avcodec_receive_frame(codec_, frame);
      if (r == 0) {
        int64_t i = next_++;
        if (i == index) got = Convert(frame);
        av_frame_unref(frame);
        continue;
      }
      if (r != AVERROR(EAGAIN) || eof) break;
      if (av_read_frame(fmt_, pkt) < 0) {
        eof = true;
        avcodec_send_packet(codec_, nullptr);
        continue;
      }
      if (pkt->stream_index == stream_) avcodec_send_packet(codec_, pkt);
      av_packet_unref(pkt);
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    if (got) current_ = index;
    broken_ = !got;
    return pixels_.empty() ? nullptr : &pixels_;
  }

 private:
  bool Reopen() {
    Close();
    av_log_set_level(AV_LOG_QUIET);
    av_max_alloc(kMaxAllocation);
    if (avformat_open_input(&fmt_, path_.c_str(), format_, nullptr) < 0) return false;
    // The headers of both formats give the stream's size and codec; the
    // streams are probed only when they do not.
    bool known = fmt_->nb_streams > 0;
    for (unsigned i = 0; i < fmt_->nb_streams; ++i) {
      const AVCodecParameters* cp = fmt_->streams[i]->codecpar;
      if (cp->codec_type == AVMEDIA_TYPE_VIDEO &&
          (cp->width <= 0 || cp->codec_id == AV_CODEC_ID_NONE))
        known = false;
    }
    if (!known) {
      fmt_->max_analyze_duration = AV_TIME_BASE;
      fmt_->probesize = 1 << 20;
      if (avformat_find_stream_info(fmt_, nullptr) < 0) return false;
    }
    const AVCodec* dec = nullptr;
    stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_VIDEO, -1, -1, &dec, 0);
    if (stream_ < 0 || !dec) return false;
    codec_ = avcodec_alloc_context3(dec);
    if (!codec_ || avcodec_parameters_to_context(codec_, fmt_->streams[stream_]->codecpar) < 0)
      return false;
    codec_->thread_count = 1;
    if (avcodec_open2(codec_, dec, nullptr) < 0) return false;
    if (width_ && (codec_->width != width_ || codec_->height != height_)) return false;
    next_ = 0;
    return true;
  }
  void Close() {
    if (codec_) avcodec_free_context(&codec_);
    if (fmt_) avformat_close_input(&fmt_);
    if (sws_) sws_freeContext(sws_);
    sws_ = nullptr;
  }
  bool Convert(AVFrame* f) {
    if (f->width != width_ || f->height != height_) return false;
    sws_ = sws_getCachedContext(sws_, width_, height_, AVPixelFormat(f->format), width_, height_,
                                AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr);
    if (!sws_) return false;
    pixels_.assign(size_t(width_) * height_, 0);
    // The last row first, so that the rows run bottom-up.
    uint8_t* last = reinterpret_cast<uint8_t*>(pixels_.data() + size_t(width_) * (height_ - 1));
    uint8_t* dst[4] = {last, nullptr, nullptr, nullptr};
    int stride[4] = {-width_ * 4, 0, 0, 0};
    sws_scale(sws_, f->data, f->linesize, 0, height_, dst, stride);
    return true;
  }

  std::string path_;
  const AVInputFormat* format_ = nullptr;
  AVFormatContext* fmt_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  SwsContext* sws_ = nullptr;
  int stream_ = -1;
  int width_ = 0, height_ = 0;
  int64_t frames_ = 0;
  uint32_t rateMilli_ = 0;
  int64_t next_ = 0;      // the index of the next frame the decoder gives
  int64_t current_ = -1;  // the frame in pixels_
  bool broken_ = false;
  std::vector<uint32_t> pixels_;
};

// The sound of a file's audio stream as 16-bit PCM, decoded forward as the play asks for it
// (from the start again after a step back). Only a window of it is held at a time: the
// samples from the last stretch asked for on. A file without an audio stream, or with one
// that cannot be decoded, plays silent.
class AudioTrack {
 public:
  ~AudioTrack() { Close(); }

  // False when the file has no sound that can be played.
  bool Open(const std::string& path, const char* format) {
    path_ = path;
    format_ = av_find_input_format(format);
    if (!format_ || !Reopen()) {
      Close();
      return false;
    }
    return true;
  }
  bool Playable() const { return rate_ > 0 && channels_ > 0; }

  // [fromMs, toMs) appended to out, silence where the stream holds no sound.
  void Render(int64_t fromMs, int64_t toMs, Sound& out) {
    if (!Playable() || toMs <= fromMs) return;
    out.rate = rate_;
    out.channels = channels_;
    const int64_t first = fromMs * rate_ / 1000, last = toMs * rate_ / 1000;
    if (first < bufferStart_ && !Reopen()) {
      out.samples.insert(out.samples.end(), size_t(last - first) * channels_, 0);
      return;
    }
    // Samples before the stretch are no longer needed.
    const int64_t held = int64_t(buffer_.size()) / channels_;
    const int64_t drop = std::clamp<int64_t>(first - bufferStart_, 0, held);
    buffer_.erase(buffer_.begin(), buffer_.begin() + long(drop * channels_));
    bufferStart_ += drop;
    while (!ended_ && bufferStart_ + int64_t(buffer_.size()) / channels_ < last) DecodeMore(first);
    for (int64_t i = first; i < last; ++i) {
      const int64_t at = i - bufferStart_;
      for (uint16_t c = 0; c < channels_; ++c)
        out.samples.push_back(at >= 0 && at < int64_t(buffer_.size()) / channels_
                                  ? buffer_[size_t(at * channels_ + c)]
                                  : int16_t(0));
    }
  }

 private:
  bool Reopen() {
    Close();
    av_log_set_level(AV_LOG_QUIET);
    av_max_alloc(kMaxAllocation);
    if (avformat_open_input(&fmt_, path_.c_str(), format_, nullptr) < 0) return false;
    const AVCodec* dec = nullptr;
    stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, -1, -1, &dec, 0);
    if (stream_ < 0 || !dec) return false;
    codec_ = avcodec_alloc_context3(dec);
    if (!codec_ || avcodec_parameters_to_context(codec_, fmt_->streams[stream_]->codecpar) < 0)
      return false;
    codec_->thread_count = 1;
    if (avcodec_open2(codec_, dec, nullptr) < 0) return false;
    const int rate = codec_->sample_rate, channels = codec_->ch_layout.nb_channels;
    if (rate < kMinRate || rate > kMaxRate || channels < 1 || channels > kMaxChannels) return false;
    rate_ = uint32_t(rate);
    channels_ = uint16_t(std::min(channels, 2));
    buffer_.clear();
    bufferStart_ = 0;
    ended_ = false;
    packets_ = 0;
    return true;
  }
  void Close() {
    if (codec_) avcodec_free_context(&codec_);
    if (fmt_) avformat_close_input(&fmt_);
    ended_ = true;
  }
  // One more decoded frame onto the buffer (samples before `keepFrom` are not kept).
  void DecodeMore(int64_t keepFrom) {
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    bool got = false;
    while (!got && !ended_) {
      const int r = avcodec_receive_frame(codec_, frame);
      if (r == 0) {
        Append(frame, keepFrom);
        av_frame_unref(frame);
        got = true;
        break;
      }
      if (r != AVERROR(EAGAIN) || ++packets_ > kMaxPackets) {
        ended_ = true;
        break;
      }
      if (av_read_frame(fmt_, pkt) < 0) {
        avcodec_send_packet(codec_, nullptr);
        if (avcodec_receive_frame(codec_, frame) == 0) {
          Append(frame, keepFrom);
          av_frame_unref(frame);
          got = true;
        } else {
          ended_ = true;
        }
        break;
      }
      if (pkt->stream_index == stream_) avcodec_send_packet(codec_, pkt);
      av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    av_frame_free(&frame);
  }
  // The frame's samples as 16-bit, its first two channels (a mono stream stays mono).
  void Append(const AVFrame* f, int64_t keepFrom) {
    const int count = f->nb_samples, planes = f->ch_layout.nb_channels;
    if (count <= 0 || planes != codec_->ch_layout.nb_channels || f->sample_rate != int(rate_))
      return;
    const AVSampleFormat packed = av_get_packed_sample_fmt(AVSampleFormat(f->format));
    const bool planar = av_sample_fmt_is_planar(AVSampleFormat(f->format)) != 0;
    const int bytes = av_get_bytes_per_sample(packed);
    if (bytes <= 0) return;
    auto sample = [&](int i, int c) -> int16_t {
      const uint8_t* p = planar ? f->extended_data[c] + size_t(i) * bytes
                                : f->extended_data[0] + (size_t(i) * planes + c) * bytes;
      switch (packed) {
        case AV_SAMPLE_FMT_U8:
          return int16_t((int(*p) - 128) << 8);
        case AV_SAMPLE_FMT_S16: {
          int16_t v;
          std::memcpy(&v, p, 2);
          return v;
        }
        case AV_SAMPLE_FMT_S32: {
          int32_t v;
          std::memcpy(&v, p, 4);
          return int16_t(v >> 16);
        }
        case AV_SAMPLE_FMT_FLT: {
          float v;
          std::memcpy(&v, p, 4);
          return int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
        }
        case AV_SAMPLE_FMT_DBL: {
          double v;
          std::memcpy(&v, p, 8);
          return int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
        }
        default:
          return 0;
      }
    };
    // The stream's index of this frame's first sample; only a held buffer is followed on,
    // so an empty one starts where the samples kept start.
    const int64_t end = bufferStart_ + int64_t(buffer_.size()) / channels_;
    const bool wasEmpty = buffer_.empty();
    for (int i = 0; i < count; ++i) {
      // Samples of the stream before the stretch asked for are skipped over.
      if (end + i < keepFrom) continue;
      for (int c = 0; c < channels_; ++c) buffer_.push_back(sample(i, std::min(c, planes - 1)));
    }
    if (wasEmpty) bufferStart_ = buffer_.empty() ? end + count : std::max(end, keepFrom);
  }

  static constexpr int kMinRate = 1000;
  static constexpr int kMaxRate = 192000;
  static constexpr int kMaxChannels = 64;
  std::string path_;
  const AVInputFormat* format_ = nullptr;
  AVFormatContext* fmt_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  int stream_ = -1;
  uint32_t rate_ = 0;
  uint16_t channels_ = 0;
  std::vector<int16_t> buffer_;
  int64_t bufferStart_ = 0;  // the stream's index of the first sample held
  int64_t packets_ = 0;
  bool ended_ = true;
};

class VideoDevice;
std::map<HWND, VideoDevice*>& Windows() {
  static std::map<HWND, VideoDevice*> windows;
  return windows;
}

LRESULT CALLBACK PlayWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

void RegisterClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* name : {kAnimationClass, kVideoClass, kFullScreenClass}) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PlayWndProc;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = name;
    RegisterClass(&wc);
  }
}

class VideoDevice : public Device {
 public:
  explicit VideoDevice(bool animation) : animation_(animation) {}
  ~VideoDevice() override {
    DropFullScreen();
    if (own_) {
      Windows().erase(own_);
      DestroyWindow(own_);
    }
  }

  MCIERROR Load(const OpenArgs& args) override {
    if (!decoder_.Open(args.hostPath, animation_ ? "flic" : "avi")) return MCIERR_INVALID_FILE;
    // A video's sound plays through the wave output with its frames.
    if (!animation_) (void)audio_.Open(args.hostPath, "avi");
    int w = decoder_.Width(), h = decoder_.Height();
    source_ = RECT{0, 0, int16_t(w), int16_t(h)};
    dest_ = source_;
    RegisterClasses();
    DWORD style = (args.flags & MCI_ANIM_OPEN_WS) ? args.style : WS_OVERLAPPEDWINDOW;
    HWND parent = (args.flags & MCI_ANIM_OPEN_PARENT) ? args.parent : HWND(0);
    RECT r{0, 0, int16_t(w), int16_t(h)};
    AdjustWindowRect(&r, style, FALSE);
    own_ = CreateWindow(animation_ ? kAnimationClass : kVideoClass, args.element.c_str(), style, 0,
                        0, r.right - r.left, r.bottom - r.top, parent, 0, 0, nullptr);
    if (!own_) return MCIERR_INTERNAL;
    Windows()[own_] = this;
    return 0;
  }
  UINT Type() const override {
    return animation_ ? MCI_DEVTYPE_ANIMATION : MCI_DEVTYPE_DIGITAL_VIDEO;
  }
  bool Frames() const override { return true; }
  uint32_t RateMilli() const override { return decoder_.RateMilli(); }
  int64_t Length() const override { return decoder_.Frames(); }

  bool Show(int64_t units, bool playing, DWORD full) override {
    frame_ = units;
    if (playing && (full & MCI_MCIAVI_PLAY_FULLSCREEN)) {
      ShowFullScreen((full & MCI_MCIAVI_PLAY_FULLBY2) != 0);
    } else if (playing && Target() == own_ && !IsWindowVisible(own_)) {
      ShowWindow(own_, SW_SHOWNA);
    }
    Draw();
    return !decoder_.Broken();
  }
  void Halted() override { DropFullScreen(); }

  bool Render(int64_t fromMs, int64_t toMs, Sound& out) override {
    if (animation_ || !audio_.Playable()) return true;
    audio_.Render(fromMs, toMs, out);
    // The video's own volume (MCI_SETAUDIO, 0 to 1000) over the output's.
    if (volume_ < 1000)
      for (int16_t& v : out.samples) v = int16_t(int32_t(v) * int32_t(volume_) / 1000);
    return true;
  }

  bool Command(UINT message, DWORD flags, DWORD_PTR params, MCIERROR* result) override {
    switch (message) {
      case MCI_WINDOW:
        *result = Window(flags, params);
        return true;
      case MCI_PUT:
        *result = Put(flags, params);
        return true;
      case MCI_WHERE:
        *result = Where(flags, params);
        return true;
      case MCI_SETAUDIO: {
        auto* p = reinterpret_cast<MCI_DGV_SETAUDIO_PARMS*>(params);
        if (animation_ || p->dwItem != MCI_DGV_SETAUDIO_VOLUME) {
          *result = MCIERR_UNSUPPORTED_FUNCTION;
        } else if (p->dwValue > 1000) {
          *result = MCIERR_OUTOFRANGE;
        } else {
          volume_ = p->dwValue;
          *result = 0;
        }
        return true;
      }
      case MCI_STATUS: {
        auto* p = reinterpret_cast<MCI_STATUS_PARMS*>(params);
        if (p->dwItem == (animation_ ? MCI_ANIM_STATUS_HWND : MCI_DGV_STATUS_HWND)) {
          p->dwReturn = Target();
          *result = 0;
          return true;
        }
        return false;
      }
      default:
        return false;
    }
  }

  // The window's paint: the frame shown now.
  void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (hwnd == full_)
      DrawFull(dc);
    else
      DrawInto(dc);
    EndPaint(hwnd, &ps);
  }

 private:
  HWND Target() const { return window_ && IsWindow(window_) ? window_ : own_; }

  MCIERROR Window(DWORD flags, DWORD_PTR params) {
    if (!params) return MCIERR_NULL_PARAMETER_BLOCK;
    auto* p = reinterpret_cast<MCI_ANIM_WINDOW_PARMS*>(params);
    if (flags & MCI_ANIM_WINDOW_HWND) {
      if (p->hWnd && !IsWindow(p->hWnd)) return MCIERR_NO_WINDOW;
      window_ = p->hWnd;
      if (window_ && own_) ShowWindow(own_, SW_HIDE);
    }
    if (flags & MCI_ANIM_WINDOW_STATE) ShowWindow(Target(), p->nCmdShow);
    if (flags & MCI_ANIM_WINDOW_ENABLE_STRETCH) stretch_ = true;
    if (flags & MCI_ANIM_WINDOW_DISABLE_STRETCH) stretch_ = false;
    Draw();
    return 0;
  }
  MCIERROR Put(DWORD flags, DWORD_PTR params) {
    if (!params) return MCIERR_NULL_PARAMETER_BLOCK;
    auto* p = reinterpret_cast<MCI_ANIM_RECT_PARMS*>(params);
    if (!(flags & MCI_ANIM_RECT)) return MCIERR_MISSING_PARAMETER;
    RECT r{p->rc.left, p->rc.top, int16_t(p->rc.left + p->rc.right),
           int16_t(p->rc.top + p->rc.bottom)};
    if (flags & MCI_ANIM_PUT_SOURCE)
      source_ = r;
    else
      dest_ = r;
    if (HWND t = Target()) InvalidateRect(t, nullptr, TRUE);
    Draw();
    return 0;
  }
  MCIERROR Where(DWORD flags, DWORD_PTR params) {
    if (!params) return MCIERR_NULL_PARAMETER_BLOCK;
    auto* p = reinterpret_cast<MCI_ANIM_RECT_PARMS*>(params);
    RECT r;
    if (flags & MCI_DGV_WHERE_WINDOW) {
      if (animation_) return MCIERR_UNSUPPORTED_FUNCTION;
      GetWindowRect(Target(), &r);
    } else if (flags & MCI_ANIM_WHERE_SOURCE) {
      r = source_;
    } else {
      r = dest_;
    }
    p->rc = RECT{r.left, r.top, int16_t(r.right - r.left), int16_t(r.bottom - r.top)};
    return 0;
  }

  void Draw() {
    if (full_) {
      HDC dc = GetDC(full_);
      DrawFull(dc);
      ReleaseDC(full_, dc);
      return;
    }
    HWND t = Target();
    if (!t || !IsWindowVisible(t)) return;
    HDC dc = GetDC(t);
    DrawInto(dc);
    ReleaseDC(t, dc);
  }
  void Blit(HDC dc, int x, int y, int w, int h, const RECT& src, const std::vector<uint32_t>& px) {
    int fw = decoder_.Width(), fh = decoder_.Height();
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = fw;
    bi.bmiHeader.biHeight = fh;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    int sx = src.left, sw = src.right - src.left, sh = src.bottom - src.top;
    int sy = fh - src.top - sh;
    StretchDIBits(dc, x, y, w, h, sx, sy, sw, sh, px.data(), &bi, DIB_RGB_COLORS, SRCCOPY);
  }
  void DrawInto(HDC dc) {
    const std::vector<uint32_t>* px = decoder_.Frame(frame_);
    if (!px) return;
    int w = dest_.right - dest_.left, h = dest_.bottom - dest_.top;
    if (animation_ && !stretch_) {
      w = source_.right - source_.left;
      h = source_.bottom - source_.top;
    }
    Blit(dc, dest_.left, dest_.top, w, h, source_, *px);
  }
  void DrawFull(HDC dc) {
    const std::vector<uint32_t>* px = decoder_.Frame(frame_);
    if (!px) return;
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    int k = double_ ? 2 : 1;
    int w = (source_.right - source_.left) * k, h = (source_.bottom - source_.top) * k;
    Blit(dc, (sw - w) / 2, (sh - h) / 2, w, h, source_, *px);
  }
  void ShowFullScreen(bool twice) {
    double_ = twice;
    if (full_) return;
    full_ = CreateWindow(kFullScreenClass, "", WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                         GetSystemMetrics(SM_CYSCREEN), 0, 0, 0, nullptr);
    if (!full_) return;
    Windows()[full_] = this;
    SetWindowPos(full_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    UpdateWindow(full_);
  }
  void DropFullScreen() {
    if (!full_) return;
    Windows().erase(full_);
    DestroyWindow(full_);
    full_ = 0;
  }

  bool animation_;
  Decoder decoder_;
  HWND own_ = 0;     // the device's own play window
  HWND window_ = 0;  // a window given by MCI_WINDOW, 0 for the own one
  HWND full_ = 0;    // the full-screen window of a play
  bool double_ = false;
  bool stretch_ = false;
  RECT source_{}, dest_{};
  int64_t frame_ = 0;
  DWORD volume_ = 1000;
  AudioTrack audio_;
};

LRESULT CALLBACK PlayWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    auto it = Windows().find(hwnd);
    if (it != Windows().end()) {
      it->second->Paint(hwnd);
      return 0;
    }
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

}  // namespace

std::unique_ptr<Device> MakeAnimationDevice() {
  return std::make_unique<VideoDevice>(true);
}
std::unique_ptr<Device> MakeVideoDevice() {
  return std::make_unique<VideoDevice>(false);
}

}  // namespace platform::mci
