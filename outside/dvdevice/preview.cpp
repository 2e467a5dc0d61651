/*
 * Turns DV frames or MPEG-2 transport stream bytes into I420 pictures and shows them in a window
 * from a worker thread. Preview::Offer stores incoming bytes under a mutex and wakes Run, which
 * takes them, decodes outside the lock and presents each picture it gets. DvPictureDecoder decodes
 * one frame per call. TsPictureDecoder follows the PAT to the PMT to the video PID, strips PES
 * headers and cuts the stream into pictures with a libavcodec parser. Both decoders build on
 * Decoding and convert through ToI420.
 */
#include "outside/dvdevice/preview.h"

#include <algorithm>
#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include "platform/core/quit_worker.h"

namespace dvdev {

namespace {

// A decoded picture into packed I420 rows.
bool ToI420(const AVFrame* frame, SwsContext*& sws, tvrec::VideoFrameI420& out) {
  // The output is one buffer holding Y, then U, then V, with no row padding. For 720x576 that is
  // 414720 luma bytes plus 2 × 360 × 288 = 207360 chroma bytes, 622080 in all. Odd sizes round the
  // chroma planes down.
  const int w = frame->width;
  const int h = frame->height;
  if (w <= 0 || h <= 0) return false;
  out.width = w;
  out.height = h;
  out.data.resize(static_cast<std::size_t>(w) * h + 2 * static_cast<std::size_t>(w / 2) * (h / 2));
  std::uint8_t* planes[3] = {out.data.data(), out.data.data() + w * h, out.data.data() + w * h + (w / 2) * (h / 2)};
  int strides[3] = {w, w / 2, w / 2};
  // Source rows are read through frame->linesize, which may be wider than the picture, so the
  // planes are copied row by row rather than in one block.
  if (frame->format == AV_PIX_FMT_YUV420P) {
    // Already 4:2:0 (625-line DV, MPEG-2): copy the planes.
    for (int p = 0; p < 3; ++p) {
      const int rows = p == 0 ? h : h / 2;
      for (int y = 0; y < rows; ++y) {
        std::memcpy(planes[p] + y * strides[p], frame->data[p] + y * frame->linesize[p], static_cast<std::size_t>(strides[p]));
      }
    }
    return true;
  }
  // sws is passed by reference so the caller's Decoding keeps the context. sws_getCachedContext
  // reuses it while the size and format stay the same and replaces it when they change.
  sws = sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(frame->format), w, h, AV_PIX_FMT_YUV420P,
                             SWS_FAST_BILINEAR, nullptr, nullptr, nullptr);
  if (!sws) return false;
  sws_scale(sws, frame->data, frame->linesize, 0, h, planes, strides);
  return true;
}

// A single-threaded decoder of one codec with its packet and frame, and the
// scaler to I420 that ToI420 keeps. A part that cannot be made stays null.
struct Decoding {
  // If the decoder is missing, or cannot be allocated or opened, codec stays or becomes null. The
  // packet and frame are still allocated, and users check all three before decoding.
  explicit Decoding(AVCodecID id) {
    const AVCodec* decoder = avcodec_find_decoder(id);
    if (decoder) codec = avcodec_alloc_context3(decoder);
    if (codec) {
      // One decoding thread, so a picture comes back for the packet just sent and is not held in a
      // frame-threading queue.
      codec->thread_count = 1;
      if (avcodec_open2(codec, decoder, nullptr) < 0) avcodec_free_context(&codec);
    }
    packet = av_packet_alloc();
    frame = av_frame_alloc();
  }
  // The libav free functions accept null parts, so a partly built Decoding is torn down the same
  // way.
  ~Decoding() {
    avcodec_free_context(&codec);
    av_packet_free(&packet);
    av_frame_free(&frame);
    sws_freeContext(sws);
  }
  Decoding(const Decoding&) = delete;
  Decoding& operator=(const Decoding&) = delete;

  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* sws = nullptr;
};

}  // namespace

struct DvPictureDecoder::State : Decoding {
  State() : Decoding(AV_CODEC_ID_DVVIDEO) {}
};

DvPictureDecoder::DvPictureDecoder() : state_(std::make_unique<State>()) {}

DvPictureDecoder::~DvPictureDecoder() = default;

bool DvPictureDecoder::Decode(const std::uint8_t* data, std::size_t size, tvrec::VideoFrameI420& out) {
  State& s = *state_;
  if (!s.codec || !s.packet || !s.frame) return false;
  // The packet borrows the caller's bytes without copying, so data must stay valid until this call
  // returns.
  s.packet->data = const_cast<std::uint8_t*>(data);
  s.packet->size = static_cast<int>(size);
  if (avcodec_send_packet(s.codec, s.packet) < 0) return false;
  // Only one frame is asked for per packet. If the decoder has none ready yet, the call fails and
  // nothing is written to out.
  if (avcodec_receive_frame(s.codec, s.frame) < 0) return false;
  const bool ok = ToI420(s.frame, s.sws, out);
  // Releases the frame's buffers so the same AVFrame can be filled again on the next call.
  av_frame_unref(s.frame);
  return ok;
}

Preview::Preview(tvrec::VideoWindow& window, int kind) : window_(window), kind_(kind) {
  // The worker starts last, after window_ and kind_ are set, because Run reads both.
  thread_ = std::thread([this] { Run(); });
}

// Stops and joins the worker through the same mutex, quit flag and condition that Run waits on.
Preview::~Preview() { plat::QuitWorker(mutex_, quit_, wake_, thread_); }

void Preview::Offer(const std::uint8_t* data, std::size_t size) {
  {
    std::lock_guard lock(mutex_);
    // Kind 2 is a transport stream and is appended. Any other kind is a whole DV frame, and it
    // replaces an unread one, so a slow decoder skips to the newest frame.
    if (kind_ == 2) {
      // The stream must stay whole for decoding: bytes are added, and only
      // a backlog past the bound is given up.
      if (pending_.size() + size > kMaxTsBytes) pending_.clear();
      pending_.insert(pending_.end(), data, data + size);
    } else {
      pending_.assign(data, data + size);
    }
    has_ = true;
  }
  wake_.notify_one();
}

int Preview::decoded() const {
  std::lock_guard lock(mutex_);
  return decoded_;
}

void Preview::Run() {
  // Both decoders live on this thread, so all libav state is used from one thread only.
  DvPictureDecoder decoder;
  TsPictureDecoder tsDecoder;
  std::vector<std::uint8_t> frame;
  tvrec::VideoFrameI420 picture;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return quit_ || has_; });
    if (quit_) return;
    // Swapping takes the bytes without a copy. Clearing pending_ empties the older buffer that
    // came back but keeps its capacity for the next Offer.
    frame.swap(pending_);
    pending_.clear();
    has_ = false;
    // The decode and Present run unlocked so Offer never waits on decoding.
    lock.unlock();
    const bool ok = kind_ == 2 ? tsDecoder.Feed(frame.data(), frame.size(), picture)
                               : decoder.Decode(frame.data(), frame.size(), picture);
    if (ok) window_.Present(picture);
    lock.lock();
    // decoded_ is only changed under the lock that decoded() also takes.
    if (ok) ++decoded_;
  }
}

// --- Transport streams -------------------------------------------------------------------

struct TsPictureDecoder::State : Decoding {
  State() : Decoding(AV_CODEC_ID_MPEG2VIDEO), parser(av_parser_init(AV_CODEC_ID_MPEG2VIDEO)) {}
  ~State() {
    if (parser) av_parser_close(parser);
  }

  AVCodecParserContext* parser = nullptr;
  // Both PIDs start at -1, which no 13-bit PID equals, so nothing matches until the PAT and PMT
  // are seen. They are kept across Feed calls.
  int pmtPid = -1;
  int videoPid = -1;
  // Elementary-stream bytes gathered by one Feed call. Incomplete pictures are carried over inside
  // the parser, not here.
  std::vector<std::uint8_t> es;
};

TsPictureDecoder::TsPictureDecoder() : state_(std::make_unique<State>()) {}

TsPictureDecoder::~TsPictureDecoder() = default;

bool TsPictureDecoder::Feed(const std::uint8_t* data, std::size_t size, tvrec::VideoFrameI420& out) {
  State& s = *state_;
  if (!s.codec || !s.parser || !s.packet || !s.frame) return false;
  s.es.clear();
  // Walks 188-byte packets. A tail shorter than a packet is ignored, and a packet whose first byte
  // is not the 0x47 sync byte is skipped without resyncing.
  for (std::size_t off = 0; off + 188 <= size; off += 188) {
    const std::uint8_t* p = data + off;
    if (p[0] != 0x47) continue;
    const bool start = (p[1] & 0x40) != 0;
    const int pid = ((p[1] & 0x1F) << 8) | p[2];
    const int control = (p[3] >> 4) & 3;
    std::size_t at = 4;
    // With an adaptation field, its length byte and body are skipped. For example, p[3] = 0x30
    // gives control 3 and p[4] = 7 gives at = 12, leaving 176 payload bytes.
    if (control & 2) at += 1 + p[4];
    if (!(control & 1) || at >= 188) continue;
    const std::uint8_t* payload = p + at;
    std::size_t length = 188 - at;
    // Tables are read only from a packet that starts a section. A section continued in a later
    // packet is not read.
    if ((pid == 0 || pid == s.pmtPid) && start) {
      // PAT or PMT: one short section after the pointer field.
      const std::size_t section = 1 + payload[0];
      if (section + 12 > length) continue;
      const std::uint8_t* t = payload + section;
      // The section's end before its CRC, within this packet.
      const long sectionEnd = std::min<long>(static_cast<long>(length - section), 3L + (((t[1] & 0x0F) << 8) | t[2]));
      if (sectionEnd < 16) continue;
      const std::size_t end = static_cast<std::size_t>(sectionEnd - 4);
      if (pid == 0) {
        // PAT entries are 4 bytes from offset 8. Program number 0 is skipped, and the first other
        // program gives the PMT PID.
        for (std::size_t i = 8; i + 4 <= end; i += 4) {
          if (((t[i] << 8) | t[i + 1]) != 0) {
            s.pmtPid = ((t[i + 2] & 0x1F) << 8) | t[i + 3];
            break;
          }
        }
      } else {
        // Elementary-stream entries start after program_info_length. Each is 5 bytes plus its
        // ES_info_length. Stream types 0x01 and 0x02 are MPEG-1 and MPEG-2 video, and the first
        // one found becomes the video PID.
        for (std::size_t i = 12 + (((t[10] & 0x0F) << 8) | t[11]); i + 5 <= end;
             i += 5 + (((t[i + 3] & 0x0F) << 8) | t[i + 4])) {
          if (t[i] == 0x01 || t[i] == 0x02) {
            s.videoPid = ((t[i + 1] & 0x1F) << 8) | t[i + 2];
            break;
          }
        }
      }
      continue;
    }
    if (pid != s.videoPid) continue;
    if (start) {
      // Past the PES header to the elementary stream.
      if (length < 9 || payload[0] != 0 || payload[1] != 0 || payload[2] != 1) continue;
      // The 9 fixed PES header bytes plus PES_header_data_length. For example, payload[8] = 5
      // skips 14 bytes. Packets that continue a PES are taken whole.
      const std::size_t header = 9 + payload[8];
      if (header >= length) continue;
      payload += header;
      length -= header;
    }
    s.es.insert(s.es.end(), payload, payload + length);
  }
  bool got = false;
  const std::uint8_t* in = s.es.data();
  int left = static_cast<int>(s.es.size());
  while (left > 0) {
    std::uint8_t* chunk = nullptr;
    int chunkSize = 0;
    // The parser takes bytes and gives back a whole picture in chunk when one completes. chunkSize
    // 0 means it needs more input, and the leftover bytes stay buffered until the next Feed.
    const int used = av_parser_parse2(s.parser, s.codec, &chunk, &chunkSize, in, left, AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (used < 0) break;
    in += used;
    left -= used;
    // The packet points into the parser's buffer, which stays valid only until the next
    // av_parser_parse2 call, so the packet is sent at once.
    if (chunkSize <= 0) continue;
    s.packet->data = chunk;
    s.packet->size = chunkSize;
    if (avcodec_send_packet(s.codec, s.packet) < 0) continue;
    while (avcodec_receive_frame(s.codec, s.frame) == 0) {
      // ToI420 is placed first so it runs for every frame. Written as got || ToI420, it would stop
      // converting after the first success. out ends up holding the last picture.
      got = ToI420(s.frame, s.sws, out) || got;
      av_frame_unref(s.frame);
    }
  }
  return got;
}

}  // namespace dvdev

