// FFmpeg's objects held by owning pointers, each freed by its own call, and
// the stream setup every encoder's user repeats. Header-only: the parts that
// use FFmpeg link it themselves.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace plat::av {

struct Release {
  // An opened input (avformat_open_input).
  void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
  void operator()(SwrContext* resampler) const { swr_free(&resampler); }
  void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

template <class T>
using Owned = std::unique_ptr<T, Release>;

// An opened decoder for `stream`: its codec found by the stream's codec id,
// its parameters copied from the stream's, and `adjust` applied to it before
// it opens (threads, time base). Null when any step fails.
template <class Adjust>
Owned<AVCodecContext> OpenDecoder(const AVStream* stream, Adjust&& adjust) {
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  if (!codec) return nullptr;
  Owned<AVCodecContext> decoder(avcodec_alloc_context3(codec));
  if (!decoder || avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0) return nullptr;
  adjust(*decoder);
  if (avcodec_open2(decoder.get(), codec, nullptr) < 0) return nullptr;
  return decoder;
}

// A new stream of `format` for what the opened `encoder` makes: its codec
// parameters and time base. Null when it cannot be added.
inline AVStream* AddEncodedStream(AVFormatContext* format, const AVCodecContext* encoder) {
  AVStream* stream = avformat_new_stream(format, nullptr);
  if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0) return nullptr;
  stream->time_base = encoder->time_base;
  return stream;
}

}  // namespace plat::av
