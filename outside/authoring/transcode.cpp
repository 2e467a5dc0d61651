/*
 * Turns source videos and still pictures into pictures and sound for an MpegWriter. For a video,
 * Decoder opens the file and its best streams, AppendVideo reads and decodes packets, and
 * VideoPump retimes each picture to the writer's constant frame rate, scales it into a letterboxed
 * place on a black frame and resamples the sound to stereo 16-bit at the target rate. For a
 * picture, AppendStill decodes it, scales it once into the same kind of frame and repeats that
 * frame for the asked seconds. Both end with PadAudioToVideo, so each element leaves sound and
 * video equally long.
 */
#include "outside/authoring/transcode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/media/av_owned.h"
#include "platform/picture/picture_file.h"

namespace authoring {
namespace {

// Nearest even number, at least 2: 405.3 gives lround(202.65) = 203, so 406.
int Even(double v) { return std::max(2, static_cast<int>(std::lround(v / 2)) * 2); }

// Scales `source` into `place` of the black `picture`.
bool ScaleInto(SwsContext* sws, const std::uint8_t* const* data, const int* linesize, int sourceHeight,
               AVFrame* picture, const PlaceRect& place) {
  // The destination planes start at the place's corner. Chroma is at half resolution, so place.x
  // and place.y must be even to land on whole chroma samples, which Letterbox ensures. The line
  // sizes stay those of the full picture.
  std::uint8_t* planes[4] = {
      picture->data[0] + place.y * picture->linesize[0] + place.x,
      picture->data[1] + (place.y / 2) * picture->linesize[1] + place.x / 2,
      picture->data[2] + (place.y / 2) * picture->linesize[2] + place.x / 2,
      nullptr,
  };
  // False when the scaler produced no output rows.
  return sws_scale(sws, data, linesize, 0, sourceHeight, planes, picture->linesize) > 0;
}

class Decoder {
 public:
  // Video is required, audio is not: with no audio stream, or one whose decoder will not open,
  // audioIndex_ stays negative and audio() returns null. The audio search is tied to the chosen
  // video stream.
  bool Open(const std::string& path) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return false;
    input_.reset(raw);
    if (avformat_find_stream_info(raw, nullptr) < 0) return false;
    videoIndex_ = av_find_best_stream(raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    audioIndex_ = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, videoIndex_, nullptr, 0);
    if (videoIndex_ < 0) return false;
    if (!OpenCodec(videoIndex_, video_)) return false;
    if (audioIndex_ >= 0 && !OpenCodec(audioIndex_, audio_)) audioIndex_ = -1;
    return true;
  }
  AVFormatContext* input() const { return input_.get(); }
  AVCodecContext* video() const { return video_.get(); }
  AVCodecContext* audio() const { return audioIndex_ >= 0 ? audio_.get() : nullptr; }
  int videoIndex() const { return videoIndex_; }
  int audioIndex() const { return audioIndex_; }

 private:
  // Decoders get automatic threading and the stream's time base for packet timestamps.
  bool OpenCodec(int index, plat::av::Owned<AVCodecContext>& out) {
    const AVStream* stream = input_->streams[index];
    out = plat::av::OpenDecoder(stream, [stream](AVCodecContext& decoder) {
      decoder.thread_count = 0;
      decoder.pkt_timebase = stream->time_base;
    });
    return out != nullptr;
  }

  plat::av::Owned<AVFormatContext> input_;
  plat::av::Owned<AVCodecContext> video_;
  plat::av::Owned<AVCodecContext> audio_;
  int videoIndex_ = -1;
  int audioIndex_ = -1;
};

// Turns decoded frames into the writer's constant frame rate and sound.
class VideoPump {
 public:
  VideoPump(Decoder& decoder, MpegWriter& writer, const MpegTarget& target)
      : decoder_(decoder), writer_(writer), target_(target) {}

  // Must run before any frame is passed in. A missing or invalid sample aspect ratio counts as
  // square pixels. Sound is converted from the decoder's layout, format and rate to stereo S16 at
  // the target rate, and a resampler that fails to set up fails Init. start_ is subtracted from
  // every video timestamp.
  bool Init() {
    picture_ = BlackPicture(target_);
    if (!picture_) return false;
    const AVStream* stream = decoder_.input()->streams[decoder_.videoIndex()];
    AVRational sar = av_guess_sample_aspect_ratio(decoder_.input(), const_cast<AVStream*>(stream), nullptr);
    if (sar.num <= 0 || sar.den <= 0) sar = AVRational{1, 1};
    const AVCodecContext* v = decoder_.video();
    place_ = Letterbox(v->width, v->height, sar.num, sar.den, target_);
    if (AVCodecContext* a = decoder_.audio()) {
      AVChannelLayout stereo;
      av_channel_layout_default(&stereo, 2);
      SwrContext* raw = nullptr;
      if (swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_S16, target_.audioRate, &a->ch_layout, a->sample_fmt,
                              a->sample_rate, 0, nullptr) < 0 || swr_init(raw) < 0) {
        swr_free(&raw);
        return false;
      }
      swr_.reset(raw);
    }
    const double start = stream->start_time != AV_NOPTS_VALUE ? static_cast<double>(stream->start_time) * av_q2d(stream->time_base) : 0;
    start_ = start;
    return true;
  }

  bool OnVideoFrame(AVFrame* frame) {
    // The scaler is rebuilt only when the decoded size or pixel format changes.
    if (!sws_ || frame->width != sourceWidth_ || frame->height != sourceHeight_ || frame->format != sourceFormat_) {
      sourceWidth_ = frame->width;
      sourceHeight_ = frame->height;
      sourceFormat_ = frame->format;
      sws_.reset(sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), place_.width,
                                place_.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
      if (!sws_) return false;
    }
    const AVStream* stream = decoder_.input()->streams[decoder_.videoIndex()];
    const std::int64_t ts = frame->best_effort_timestamp;
    // A frame without a timestamp is placed at the writer's current position, so it is written
    // exactly once.
    const double seconds = ts == AV_NOPTS_VALUE ? static_cast<double>(writer_.VideoFrames()) * target_.fpsDen / target_.fpsNum
                                                : static_cast<double>(ts) * av_q2d(stream->time_base) - start_;
    // The output frame this picture belongs to: earlier frames are repeated
    // up to it, a picture that comes too soon is dropped.
    const std::int64_t index = std::llround(seconds * target_.fpsNum / target_.fpsDen);
    // At 25/1, 1.03 s gives index 26. If the writer already has 27 frames, the picture is dropped;
    // if it has 24, this picture is written three times, as frames 24, 25 and 26.
    if (index < writer_.VideoFrames()) return true;
    // The encoder may still hold the previous picture: draw into a copy.
    if (av_frame_make_writable(picture_.get()) < 0) return false;
    // Same size and YUV 4:2:0 with no border: a plain copy replaces the scaler.
    if (place_.width == target_.width && place_.height == target_.height && frame->width == target_.width &&
        frame->height == target_.height && frame->format == AV_PIX_FMT_YUV420P) {
      // Already the disc's picture: no scaling.
      if (av_frame_copy(picture_.get(), frame) < 0) return false;
    } else if (!ScaleInto(sws_.get(), frame->data, frame->linesize, frame->height, picture_.get(), place_)) {
      return false;
    }
    // Gaps in the source are filled with copies of this new picture.
    while (writer_.VideoFrames() <= index) {
      if (!writer_.WriteVideo(picture_.get())) return false;
    }
    return true;
  }

  // With no resampler there is no sound stream, and sound frames are ignored. outMax is the
  // resampler's upper bound for this input plus what it still holds; the buffer takes two int16
  // values per output sample.
  bool OnAudioFrame(AVFrame* frame) {
    if (!swr_) return true;
    const int outMax = swr_get_out_samples(swr_.get(), frame->nb_samples);
    buffer_.resize(static_cast<std::size_t>(std::max(outMax, 0)) * 2);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(buffer_.data())};
    // n is the count actually produced, often fewer than outMax.
    const int n = swr_convert(swr_.get(), out, outMax, const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    return n < 0 ? false : writer_.WriteAudio(buffer_.data(), n);
  }

  // Takes up to 8192 samples the resampler still holds after the last input. A result of 0 or
  // below returns true without writing.
  bool FlushAudio() {
    if (!swr_) return true;
    buffer_.resize(8192 * 2);
    std::uint8_t* out[1] = {reinterpret_cast<std::uint8_t*>(buffer_.data())};
    const int n = swr_convert(swr_.get(), out, 8192, nullptr, 0);
    return n <= 0 || writer_.WriteAudio(buffer_.data(), n);
  }

 private:
  Decoder& decoder_;
  MpegWriter& writer_;
  const MpegTarget& target_;
  FramePtr picture_;
  PlaceRect place_;
  plat::av::Owned<SwsContext> sws_;
  plat::av::Owned<SwrContext> swr_;
  int sourceWidth_ = 0;
  int sourceHeight_ = 0;
  int sourceFormat_ = -1;
  double start_ = 0;
  std::vector<std::int16_t> buffer_;
};

// Hands each decoded frame to use and unreferences it afterwards so frame can be reused; stops at
// the first false. EAGAIN and EOF end the loop as success.
bool ReceiveAll(AVCodecContext* codec, AVFrame* frame, const std::function<bool(AVFrame*)>& use) {
  for (;;) {
    const int rc = avcodec_receive_frame(codec, frame);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) return false;
    const bool ok = use(frame);
    av_frame_unref(frame);
    if (!ok) return false;
  }
}

}  // namespace

// Compares the extension case-insensitively, so "A.JPG" counts; any other file is treated as
// video.
bool IsStillFile(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".jpg" || ext == ".jpeg" || ext == ".bmp" || ext == ".png";
}

// Fits the source's displayed shape into the target picture. A source wider than the target keeps
// the full width with less height; a narrower one keeps the full height with less width. For
// 1920x1080 square pixels in 720x576 at 4:3, h = 576 * 1.333 / 1.778 = 432 and y = 72. For 720x576
// square pixels, w = 675, made even to 676, so x = 22. Invalid sizes or ratios give a default
// PlaceRect.
PlaceRect Letterbox(int width, int height, int sarNum, int sarDen, const MpegTarget& target) {
  PlaceRect r;
  if (width <= 0 || height <= 0 || sarNum <= 0 || sarDen <= 0) return r;
  // Work in display units: the target is 4:3, a source pixel is sar wide.
  const double sourceAspect = static_cast<double>(width) * sarNum / (static_cast<double>(height) * sarDen);
  const double targetAspect = static_cast<double>(target.displayAspectNum) / target.displayAspectDen;
  double w = target.width;
  double h = target.height;
  if (sourceAspect > targetAspect) {
    h = target.height * targetAspect / sourceAspect;
  } else {
    w = target.width * sourceAspect / targetAspect;
  }
  r.width = std::min(Even(w), target.width);
  r.height = std::min(Even(h), target.height);
  // Halving, then rounding down to an even number, keeps the offset on a chroma sample boundary
  // for ScaleInto.
  r.x = (target.width - r.width) / 2 / 2 * 2;
  r.y = (target.height - r.height) / 2 / 2 * 2;
  return r;
}

// Only data that starts with the JPEG start-of-image marker is checked. Its last start-of-scan
// marker must be followed somewhere by an end-of-image marker, so a file cut off during the scan
// data fails.
bool JpegLooksComplete(const std::string& bytes) {
  if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8) {
    return true;  // not a JPEG: its own decoder judges it
  }
  const std::size_t scan = bytes.rfind("\xFF\xDA");
  if (scan == std::string::npos) return false;
  return bytes.find("\xFF\xD9", scan) != std::string::npos;
}

// Container duration in seconds; 0 when the file will not open or its duration is unknown.
double VideoSeconds(const std::string& path) {
  AVFormatContext* raw = nullptr;
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return 0;
  plat::av::Owned<AVFormatContext> input(raw);
  if (avformat_find_stream_info(raw, nullptr) < 0 || raw->duration <= 0) return 0;
  return static_cast<double>(raw->duration) / AV_TIME_BASE;
}

// A video decode error fails the element with kBadData, while damaged sound packets are skipped.
// Cancellation is checked before each packet.
plat::HRESULT AppendVideo(const std::string& path, MpegWriter& writer, const JobControl& control,
                          const ElementProgress& progress) {
  const plat::HRESULT kBadData = plat::HRESULT_FROM_WIN32(13);  // ERROR_INVALID_DATA
  Decoder decoder;
  if (!decoder.Open(path)) return kBadData;
  const MpegTarget& target = writer.Target();
  VideoPump pump(decoder, writer, target);
  if (!pump.Init()) return kBadData;
  plat::av::Owned<AVPacket> packet(av_packet_alloc());
  FramePtr frame(av_frame_alloc());
  // Progress and the no-picture check count only the frames this call adds.
  const std::int64_t firstFrame = writer.VideoFrames();
  const double duration = decoder.input()->duration > 0 ? static_cast<double>(decoder.input()->duration) / AV_TIME_BASE : 0;
  auto onVideo = [&](AVFrame* f) { return pump.OnVideoFrame(f); };
  auto onAudio = [&](AVFrame* f) { return pump.OnAudioFrame(f); };
  for (;;) {
    if (control.Cancelled()) return plat::E_ABORT;
    const int rc = av_read_frame(decoder.input(), packet.get());
    if (rc < 0) break;
    bool ok = true;
    if (packet->stream_index == decoder.videoIndex()) {
      ok = avcodec_send_packet(decoder.video(), packet.get()) >= 0 && ReceiveAll(decoder.video(), frame.get(), onVideo);
    } else if (packet->stream_index == decoder.audioIndex()) {
      // A damaged sound packet is skipped, not the whole film.
      if (avcodec_send_packet(decoder.audio(), packet.get()) >= 0) ok = ReceiveAll(decoder.audio(), frame.get(), onAudio);
    }
    av_packet_unref(packet.get());
    if (!ok) return kBadData;
    if (progress && duration > 0) {
      // Output seconds written over the source duration, capped at 1: 250 frames at 25/1 of a 20 s
      // film give 0.5.
      progress(std::min(1.0, static_cast<double>(writer.VideoFrames() - firstFrame) * target.fpsDen / target.fpsNum / duration));
    }
  }
  // A null packet puts the decoder into draining mode, so it releases the frames it held back.
  avcodec_send_packet(decoder.video(), nullptr);
  if (!ReceiveAll(decoder.video(), frame.get(), onVideo)) return kBadData;
  if (decoder.audio()) {
    avcodec_send_packet(decoder.audio(), nullptr);
    // Results of the sound flush are ignored; only video decides failure.
    ReceiveAll(decoder.audio(), frame.get(), onAudio);
    pump.FlushAudio();
  }
  // A file whose video yielded no picture counts as bad data.
  if (writer.VideoFrames() == firstFrame) return kBadData;
  return writer.PadAudioToVideo() ? plat::S_OK : plat::E_FAIL;
}

// Reads the whole file into memory and refuses a JPEG that looks cut off. It decodes the picture
// at least at disc size and scales it with area averaging into a letterboxed place on a black
// frame, treating its pixels as square.
plat::HRESULT AppendStill(const std::string& path, int seconds, MpegWriter& writer, const JobControl& control) {
  const plat::HRESULT kBadData = plat::HRESULT_FROM_WIN32(13);
  std::ifstream in(path, std::ios::binary);
  if (!in) return plat::HRESULT_FROM_WIN32(2);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!JpegLooksComplete(bytes)) return kBadData;
  const MpegTarget& target = writer.Target();
  picture::LoadOptions options;
  // The DCT scale that still gives the disc's full picture.
  options.min_width = target.width;
  options.min_height = target.height;
  options.metadata = false;
  const auto data = std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  auto picture = picture::DecodePicture(data, options);
  if (!picture || picture->pixels.width() <= 0 || picture->pixels.height() <= 0) return kBadData;
  const plat::Surface& pixels = picture->pixels;
  FramePtr frame = BlackPicture(target);
  if (!frame) return plat::E_OUTOFMEMORY;
  const PlaceRect place = Letterbox(pixels.width(), pixels.height(), 1, 1, target);
  plat::av::Owned<SwsContext> sws(sws_getContext(pixels.width(), pixels.height(), AV_PIX_FMT_BGRA, place.width,
                                                 place.height, AV_PIX_FMT_YUV420P, SWS_AREA, nullptr, nullptr, nullptr));
  if (!sws) return plat::E_FAIL;
  // Rows top-down as the scaler reads them.
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(pixels.width()) * pixels.height());
  for (int y = 0; y < pixels.height(); ++y) {
    std::copy_n(pixels.row(y), pixels.width(), rows.data() + static_cast<std::size_t>(y) * pixels.width());
  }
  const std::uint8_t* source[4] = {reinterpret_cast<const std::uint8_t*>(rows.data()), nullptr, nullptr, nullptr};
  const int stride[4] = {pixels.width() * 4, 0, 0, 0};
  if (!ScaleInto(sws.get(), source, stride, pixels.height(), frame.get(), place)) return plat::E_FAIL;
  // Truncates: 5 seconds at 30000/1001 give 149 frames. Zero or negative seconds write no picture
  // and leave only the padding.
  const std::int64_t frames = static_cast<std::int64_t>(seconds) * target.fpsNum / target.fpsDen;
  for (std::int64_t i = 0; i < frames; ++i) {
    if (control.Cancelled()) return plat::E_ABORT;
    // The same frame is sent every time; WriteVideo gives it a new pts on each call.
    if (!writer.WriteVideo(frame.get())) return plat::E_FAIL;
  }
  return writer.PadAudioToVideo() ? plat::S_OK : plat::E_FAIL;
}

}  // namespace authoring
