// The recorder on FFmpeg, built into libtvrecorder_av.so.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "outside/tvrecorder/av_recorder_module.h"
#include "platform/media/av_owned.h"

namespace tvrec {

namespace {

// 352 wide with 288 or 240 lines selects the VCD muxer and MPEG-1 video in Open, but only for
// program streams.
bool IsVcdSize(int width, int height) { return width == 352 && (height == 288 || height == 240); }

// Every public call locks mutex_, so video and sound from different threads never touch State at
// the same time. state_ exists only from Open until Close or a failed Open, and its presence is
// what makes Open refuse a second recording.
class FfmpegRecorder final : public AvRecorder {
 public:
  FfmpegRecorder() = default;
  // Destroying the recorder completes the file just as Close does.
  ~FfmpegRecorder() override { Close(); }
  FfmpegRecorder(const FfmpegRecorder&) = delete;
  FfmpegRecorder& operator=(const FfmpegRecorder&) = delete;

  bool Open(const std::string& path, const EncodeSettings& settings, std::string* error) override;
  void AddVideo(const VideoFrameI420& frame) override;
  void AddAudio(const AudioChunk& chunk) override;
  bool Close() override;
  std::int64_t bytesWritten() const override;
  double secondsWritten() const override;

 private:
  struct State;
  mutable std::mutex mutex_;
  std::unique_ptr<State> state_;
};

// Everything one open file needs. Owned holds the codec contexts, frames and packet; the
// destructor frees the format context and the scaler by hand.
struct FfmpegRecorder::State {
  AVFormatContext* format = nullptr;
  plat::av::Owned<AVCodecContext> video;
  plat::av::Owned<AVCodecContext> audio;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  plat::av::Owned<AVFrame> picture;
  plat::av::Owned<AVFrame> sound;
  plat::av::Owned<AVPacket> packet;
  SwsContext* scaler = nullptr;
  int scalerWidth = 0;
  int scalerHeight = 0;
  // The first video frame's timestamp: time zero for video, and the point before which sound is
  // dropped. It stays -1 until a frame passes AddVideo's size check.
  std::int64_t firstPtsNs = -1;
  // The next free slot in video time-base units; secondsWritten reports from it.
  std::int64_t nextVideoPts = 0;
  std::int64_t audioSamples = 0;
  // Interleaved stereo samples that do not yet fill a whole encoder frame.
  std::vector<std::int16_t> pendingAudio;
  std::int64_t bytes = 0;
  bool open = false;

  ~State() {
    if (scaler) sws_freeContext(scaler);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  // Sends one frame, or null to drain, and writes every packet the encoder has ready, rescaled
  // from the codec's time base to the stream's. EAGAIN and EOF both mean there is nothing more for
  // now, so they count as success.
  bool Write(AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    for (;;) {
      const int r = avcodec_receive_packet(codec, packet.get());
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return false;
      av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      bytes += packet->size;
      if (av_interleaved_write_frame(format, packet.get()) < 0) return false;
    }
  }
};

bool FfmpegRecorder::Open(const std::string& path, const EncodeSettings& settings, std::string* error) {
  std::lock_guard lock(mutex_);
  bool created = false;
  // Dropping the State closes, through its destructor, whatever was already opened.
  auto fail = [&](const char* why) {
    if (error) *error = why;
    state_.reset();
    // A file this call created and could not start is not left behind.
    if (created) ::unlink(path.c_str());
    return false;
  };
  if (state_) return fail("already recording");
  // Never overwrite: the engine chose a free name.
  const int probe = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (probe < 0) return fail("the file exists or cannot be created");
  ::close(probe);
  created = true;
  state_ = std::make_unique<State>();
  State& s = *state_;
  const bool vcd = !settings.avi && IsVcdSize(settings.width, settings.height);
  const char* muxer = settings.avi ? "avi" : vcd ? "vcd" : "dvd";
  if (avformat_alloc_output_context2(&s.format, nullptr, muxer, path.c_str()) < 0 || !s.format) {
    return fail("no muxer");
  }
  const AVCodec* vcodec = avcodec_find_encoder(settings.avi ? AV_CODEC_ID_MPEG4
                                               : vcd        ? AV_CODEC_ID_MPEG1VIDEO
                                                            : AV_CODEC_ID_MPEG2VIDEO);
  const AVCodec* acodec = avcodec_find_encoder(settings.avi ? AV_CODEC_ID_PCM_S16LE : AV_CODEC_ID_MP2);
  if (!vcodec || !acodec) return fail("no encoder");

  s.video.reset(avcodec_alloc_context3(vcodec));
  AVCodecContext* v = s.video.get();
  v->width = settings.width;
  v->height = settings.height;
  // The time base is one frame, so at 25/1 fps each step of pts is 1/25 s.
  v->time_base = AVRational{settings.fpsDen, settings.fpsNum};
  v->framerate = AVRational{settings.fpsNum, settings.fpsDen};
  v->pix_fmt = AV_PIX_FMT_YUV420P;
  v->bit_rate = settings.videoBitRate;
  v->gop_size = settings.gopLength;
  v->max_b_frames = settings.avi ? 0 : 2;
  v->thread_count = 1;
  if (!settings.avi) {
    // The rate ceiling is never below the nominal rate. A 6 Mbit/s DVD setting gets a 9 Mbit/s
    // ceiling; a 12 Mbit/s one keeps 12 Mbit/s.
    v->rc_max_rate = std::max<std::int64_t>(settings.videoBitRate, vcd ? 1150000 : 9000000);
    v->rc_buffer_size = vcd ? 327680 : 1835008;
  } else {
    v->codec_tag = MKTAG('D', 'X', '5', '0');
  }
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(v, vcodec, nullptr) < 0) return fail("the video encoder refuses the settings");

  s.audio.reset(avcodec_alloc_context3(acodec));
  AVCodecContext* a = s.audio.get();
  a->sample_fmt = AV_SAMPLE_FMT_S16;
  a->sample_rate = kAudioRate;
  av_channel_layout_default(&a->ch_layout, 2);
  if (!settings.avi) a->bit_rate = settings.audioBitRate;
  // The sound time base is one sample, so sound pts counts samples at kAudioRate.
  a->time_base = AVRational{1, kAudioRate};
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(a, acodec, nullptr) < 0) return fail("the sound encoder refuses the settings");

  s.videoStream = plat::av::AddEncodedStream(s.format, v);
  s.audioStream = plat::av::AddEncodedStream(s.format, a);
  if (!s.videoStream || !s.audioStream) return fail("no streams");
  // The DX50 tag is set on the stream's parameters as well as on the codec context.
  if (settings.avi) s.videoStream->codecpar->codec_tag = MKTAG('D', 'X', '5', '0');
  if (avio_open(&s.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot write the file");
  // What is written reaches the file at once: the time shift and the watch
  // while recording read the file as it grows.
  s.format->flags |= AVFMT_FLAG_FLUSH_PACKETS;
  s.format->flush_packets = 1;
  if (avformat_write_header(s.format, nullptr) < 0) return fail("cannot start the file");

  s.picture.reset(av_frame_alloc());
  s.picture->format = AV_PIX_FMT_YUV420P;
  s.picture->width = v->width;
  s.picture->height = v->height;
  s.sound.reset(av_frame_alloc());
  s.packet.reset(av_packet_alloc());
  // The picture's planes are allocated once, at the encoder's size. The sound frame gets a new
  // buffer for each encoded frame in AddAudio.
  if (!s.picture || !s.sound || !s.packet || av_frame_get_buffer(s.picture.get(), 0) < 0) return fail("no memory");
  s.open = true;
  return true;
}

void FfmpegRecorder::AddVideo(const VideoFrameI420& frame) {
  std::lock_guard lock(mutex_);
  if (!state_ || !state_->open || frame.width <= 0 || frame.height <= 0) return;
  State& s = *state_;
  // Chroma planes are half size, rounded up. A 721x577 frame has 361x289 chroma planes, and a
  // buffer shorter than luma plus two chroma planes drops the frame.
  const std::size_t cw = static_cast<std::size_t>((frame.width + 1) / 2);
  const std::size_t ch = static_cast<std::size_t>((frame.height + 1) / 2);
  const std::size_t luma = static_cast<std::size_t>(frame.width) * frame.height;
  if (frame.data.size() < luma + 2 * cw * ch) return;
  // The first frame that passes the size check fixes time zero, even if it later fails to be
  // written.
  if (s.firstPtsNs < 0) s.firstPtsNs = frame.ptsNs;
  // Gives the picture a buffer of its own when the encoder still references the previous one, so
  // the copy cannot change a frame already sent.
  if (av_frame_make_writable(s.picture.get()) < 0) return;
  const std::uint8_t* planes[3] = {frame.data.data(), frame.data.data() + luma, frame.data.data() + luma + cw * ch};
  const int strides[3] = {frame.width, static_cast<int>(cw), static_cast<int>(cw)};
  if (frame.width == s.picture->width && frame.height == s.picture->height) {
    // The encoder's size already: the planes are copied as they are.
    av_image_copy(s.picture->data, s.picture->linesize, planes, strides, AV_PIX_FMT_YUV420P, frame.width,
                  frame.height);
  } else {
    // The scaler is rebuilt only when the source size changes. If building it fails, the frame is
    // dropped, and the next frame retries because the scaler is still null.
    if (!s.scaler || s.scalerWidth != frame.width || s.scalerHeight != frame.height) {
      if (s.scaler) sws_freeContext(s.scaler);
      s.scaler = sws_getContext(frame.width, frame.height, AV_PIX_FMT_YUV420P, s.picture->width, s.picture->height,
                                AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
      s.scalerWidth = frame.width;
      s.scalerHeight = frame.height;
      if (!s.scaler) return;
    }
    sws_scale(s.scaler, planes, strides, 0, frame.height, s.picture->data, s.picture->linesize);
  }
  // Frames are numbered by their time, so a late or dropped frame leaves a gap
  // rather than shifting everything after it.
  const AVRational tb = s.video->time_base;
  // At 25 fps, a frame 120 ms after the first gets pts 3. A time that rounds to a slot already
  // used is pushed to the next free slot, so pts never repeats or goes backwards.
  std::int64_t pts = av_rescale_q(frame.ptsNs - s.firstPtsNs, AVRational{1, 1000000000}, tb);
  if (pts < s.nextVideoPts) pts = s.nextVideoPts;
  s.picture->pts = pts;
  s.nextVideoPts = pts + 1;
  s.Write(s.video.get(), s.videoStream, s.picture.get());
}

void FfmpegRecorder::AddAudio(const AudioChunk& chunk) {
  std::lock_guard lock(mutex_);
  if (!state_ || !state_->open) return;
  State& s = *state_;
  // Sound starts with the first picture, so both begin together.
  if (s.firstPtsNs < 0 || chunk.ptsNs < s.firstPtsNs) return;
  s.pendingAudio.insert(s.pendingAudio.end(), chunk.samples.begin(), chunk.samples.end());
  // When the encoder reports no frame size, 1152 samples per channel are used.
  const int frameSize = s.audio->frame_size > 0 ? s.audio->frame_size : 1152;
  // Samples are stereo interleaved, so one frame takes frameSize*2 values: with 1152, 2304 int16
  // values leave the queue per encoded frame. A remainder waits for the next chunk.
  while (s.pendingAudio.size() >= static_cast<std::size_t>(frameSize) * 2) {
    AVFrame* f = s.sound.get();
    av_frame_unref(f);
    f->format = AV_SAMPLE_FMT_S16;
    f->sample_rate = kAudioRate;
    f->nb_samples = frameSize;
    av_channel_layout_default(&f->ch_layout, 2);
    // Each frame is unreferenced and given a fresh buffer, so a buffer the encoder may still hold
    // is not written over. If allocation fails, the rest waits in pendingAudio.
    if (av_frame_get_buffer(f, 0) < 0) return;
    std::memcpy(f->data[0], s.pendingAudio.data(), static_cast<std::size_t>(frameSize) * 2 * sizeof(std::int16_t));
    s.pendingAudio.erase(s.pendingAudio.begin(), s.pendingAudio.begin() + frameSize * 2);
    // Sound pts counts samples sent since the first accepted chunk, not chunk timestamps. Gaps in
    // the chunks therefore close up rather than leave silence.
    f->pts = s.audioSamples;
    s.audioSamples += frameSize;
    s.Write(s.audio.get(), s.audioStream, f);
  }
}

// Drains both encoders and then writes the trailer. Every step is tried even after one fails, and
// any failure makes the result false. With no state, as after an earlier Close, it returns false.
bool FfmpegRecorder::Close() {
  std::lock_guard lock(mutex_);
  if (!state_) return false;
  State& s = *state_;
  bool ok = s.open;
  if (s.open) {
    ok = s.Write(s.video.get(), s.videoStream, nullptr) && ok;
    ok = s.Write(s.audio.get(), s.audioStream, nullptr) && ok;
    ok = av_write_trailer(s.format) == 0 && ok;
  }
  // Resetting the state closes the file and frees the encoders; bytesWritten then reads 0.
  state_.reset();
  return ok;
}

std::int64_t FfmpegRecorder::bytesWritten() const {
  std::lock_guard lock(mutex_);
  return state_ ? state_->bytes : 0;
}

double FfmpegRecorder::secondsWritten() const {
  std::lock_guard lock(mutex_);
  if (!state_ || !state_->video) return 0;
  // nextVideoPts times one frame's duration: 250 slots at 1/25 s give 10.0 seconds.
  return static_cast<double>(state_->nextVideoPts) * state_->video->time_base.num / state_->video->time_base.den;
}

}  // namespace
}  // namespace tvrec

// The library's single entry, looked up by the name kCreateAvRecorderEntry. C linkage keeps that
// symbol unmangled.
extern "C" MARIVEL_TVRECORDER_AV_EXPORT void MarivelCreateAvRecorder(std::unique_ptr<tvrec::AvRecorder>* out) {
  *out = std::make_unique<tvrec::FfmpegRecorder>();
}
