#include "platform/media/mp3_seek_header.h"

#include <gst/gst.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "platform/media/mp3_frames.h"

namespace plat::media {

namespace {

// About two seconds of a 128 kbit/s stream a batch.
constexpr std::size_t kBatchBytes = 32 * 1024;
// A stream without a frame this far in is passed on untouched, headerless.
constexpr std::uint64_t kSearchBytes = 256 * 1024;

// The analysis of one stream and its way out: what passes is counted, held
// until the first frame is found (the header goes in front of it), then
// handed on in batches.
class SeekHeaderWriter {
 public:
  explicit SeekHeaderWriter(GstPad* src) : src_(src) {}
  ~SeekHeaderWriter() { reset(); }
  SeekHeaderWriter(const SeekHeaderWriter&) = delete;
  SeekHeaderWriter& operator=(const SeekHeaderWriter&) = delete;

  // Forgets the stream and drops what was not handed on.
  void reset() {
    for (Held& held : held_) gst_buffer_unref(held.buffer);
    held_.clear();
    if (batch_) gst_buffer_list_unref(batch_);
    batch_ = nullptr;
    batchBytes_ = 0;
    streamBytes_ = 0;
    atStart_ = true;
    skip_ = 0;
    looked_ = 0;
    lookOffset_ = 0;
    first_.reset();
    cut_ = 0;
    headerBytes_ = 0;
    constant_ = true;
    table_ = Mp3SeekTable();
    passOn_ = false;
    headerSent_ = false;
    firstPushed_ = false;
  }

  GstFlowReturn push(GstBuffer* buffer) {
    const std::uint64_t offset = streamBytes_;
    GstMapInfo map;
    if (!passOn_ && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
      analyse(map.data, map.size);
      gst_buffer_unmap(buffer, &map);
    }
    streamBytes_ += gst_buffer_get_size(buffer);
    if (headerSent_ || (passOn_ && held_.empty())) return emit(buffer);
    held_.push_back({buffer, offset});
    if (first_ || passOn_) return releaseHeld();
    return GST_FLOW_OK;
  }

  GstFlowReturn flushBatch() {
    if (!batch_) return GST_FLOW_OK;
    GstBufferList* batch = batch_;
    batch_ = nullptr;
    batchBytes_ = 0;
    return gst_pad_push_list(src_, batch);
  }

  // The end of the stream: everything goes out, then the header is
  // rewritten where it was put.
  void finish() {
    releaseHeld();
    flushBatch();
    if (!headerSent_) return;
    Mp3SeekFields fields;
    fields.constantBitrate = constant_;
    fields.frames = static_cast<std::uint32_t>(std::min<std::uint64_t>(table_.frames(), UINT32_MAX));
    const std::uint64_t bytes = headerBytes_ + (streamBytes_ - cut_);
    fields.bytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, UINT32_MAX));
    fields.toc = table_.toc(bytes);
    GstSegment segment;
    gst_segment_init(&segment, GST_FORMAT_BYTES);
    segment.start = cut_;
    segment.position = cut_;
    segment.time = cut_;
    if (!gst_pad_push_event(src_, gst_event_new_segment(&segment))) return;
    gst_pad_push(src_, HeaderBuffer(fields));
  }

 private:
  struct Held {
    GstBuffer* buffer;
    std::uint64_t offset;  // of its first byte in the stream
  };

  // Walks the bytes: an ID3v2 tag at the very start is passed over, then
  // frame after frame; where no frame header is, the search moves on a byte.
  void analyse(const std::uint8_t* data, std::size_t size) {
    std::size_t i = 0;
    while (i < size && !passOn_) {
      if (skip_ > 0) {
        const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(skip_, size - i));
        i += take;
        skip_ -= take;
        continue;
      }
      const std::size_t need = atStart_ ? 10 : 4;
      while (looked_ < need && i < size) {
        if (looked_ == 0) lookOffset_ = streamBytes_ + i;
        look_[looked_++] = data[i++];
      }
      if (looked_ < need) break;
      if (atStart_) {
        atStart_ = false;
        if (const std::optional<std::uint64_t> tag = Id3TagBytes()) {
          skip_ = *tag - looked_;
          looked_ = 0;
          continue;
        }
      }
      if (const std::optional<Mp3FrameHeader> frame = ParseMp3FrameHeader(look_.data())) {
        onFrame(*frame, lookOffset_);
        skip_ = frame->bytes() - looked_;
        looked_ = 0;
        continue;
      }
      std::memmove(look_.data(), look_.data() + 1, looked_ - 1);
      --looked_;
      ++lookOffset_;
      if (!first_ && lookOffset_ > kSearchBytes) passOn_ = true;
    }
  }

  // The whole tag's length when the stream starts with an ID3v2 header.
  std::optional<std::uint64_t> Id3TagBytes() const {
    if (look_[0] != 'I' || look_[1] != 'D' || look_[2] != '3' || look_[3] == 0xFF || look_[4] == 0xFF)
      return std::nullopt;
    std::uint64_t size = 0;
    for (int i = 6; i < 10; ++i) {
      if (look_[i] & 0x80) return std::nullopt;
      size = size << 7 | look_[i];
    }
    const bool footer = look_[5] & 0x10;
    return 10 + size + (footer ? 10 : 0);
  }

  void onFrame(const Mp3FrameHeader& frame, std::uint64_t offset) {
    if (!first_) {
      first_ = frame;
      cut_ = offset;
      headerBytes_ = MakeMp3SeekHeaderFrame(frame, {}).size();
    } else if (frame.bitrateIndex != first_->bitrateIndex) {
      constant_ = false;
    }
    table_.addFrame(headerBytes_ + (offset - cut_));
  }

  GstBuffer* HeaderBuffer(const Mp3SeekFields& fields) const {
    const std::vector<std::uint8_t> bytes = MakeMp3SeekHeaderFrame(*first_, fields);
    GstBuffer* buffer = gst_buffer_new_allocate(nullptr, bytes.size(), nullptr);
    gst_buffer_fill(buffer, 0, bytes.data(), bytes.size());
    return buffer;
  }

  // Hands on the held buffers, the header (a placeholder until the end)
  // in front of the first frame.
  GstFlowReturn releaseHeld() {
    GstFlowReturn result = GST_FLOW_OK;
    auto keep = [&result](GstFlowReturn flow) {
      if (result == GST_FLOW_OK) result = flow;
    };
    for (Held& held : held_) {
      const std::uint64_t size = gst_buffer_get_size(held.buffer);
      if (!first_ || headerSent_ || held.offset + size <= cut_) {
        keep(emit(held.buffer));
        continue;
      }
      if (held.offset < cut_) {
        const gsize before = static_cast<gsize>(cut_ - held.offset);
        GstBuffer* head = gst_buffer_copy_region(held.buffer, GST_BUFFER_COPY_ALL, 0, before);
        GstBuffer* tail = gst_buffer_copy_region(held.buffer, GST_BUFFER_COPY_ALL, before, size - before);
        gst_buffer_unref(held.buffer);
        keep(emit(head));
        held.buffer = tail;
      }
      headerSent_ = true;
      keep(emit(HeaderBuffer({})));
      keep(emit(held.buffer));
    }
    held_.clear();
    return result;
  }

  // The first buffer goes at once (a writer prerolls on it), the others in
  // batches.
  GstFlowReturn emit(GstBuffer* buffer) {
    if (!firstPushed_) {
      firstPushed_ = true;
      return gst_pad_push(src_, buffer);
    }
    if (!batch_) batch_ = gst_buffer_list_new();
    batchBytes_ += gst_buffer_get_size(buffer);
    gst_buffer_list_add(batch_, buffer);
    return batchBytes_ >= kBatchBytes ? flushBatch() : GST_FLOW_OK;
  }

  GstPad* src_;
  std::vector<Held> held_;
  GstBufferList* batch_ = nullptr;
  std::size_t batchBytes_ = 0;
  std::uint64_t streamBytes_ = 0;  // bytes taken in so far
  bool atStart_ = true;
  std::uint64_t skip_ = 0;  // bytes of the tag or frame under way
  std::array<std::uint8_t, 10> look_{};
  std::size_t looked_ = 0;
  std::uint64_t lookOffset_ = 0;
  std::optional<Mp3FrameHeader> first_;
  std::uint64_t cut_ = 0;  // where the first frame starts, and the header goes
  std::size_t headerBytes_ = 0;
  bool constant_ = true;
  Mp3SeekTable table_;
  bool passOn_ = false;  // no frame found: the stream passes untouched
  bool headerSent_ = false;
  bool firstPushed_ = false;
};

struct Mp3SeekHeaderElement {
  GstElement parent;
  GstPad* sinkPad;
  GstPad* srcPad;
  SeekHeaderWriter* writer;
  bool segmentSent;
};

struct Mp3SeekHeaderElementClass {
  GstElementClass parentClass;
};

G_DEFINE_TYPE(Mp3SeekHeaderElement, mp3_seek_header_element, GST_TYPE_ELEMENT)

Mp3SeekHeaderElement* Self(GstObject* parent) { return reinterpret_cast<Mp3SeekHeaderElement*>(parent); }

constexpr const char* kCaps = "audio/mpeg, mpegversion = (int) 1, layer = (int) 3; application/x-id3";

GstStaticPadTemplate sinkTemplate = GST_STATIC_PAD_TEMPLATE("sink", GST_PAD_SINK, GST_PAD_ALWAYS, GST_STATIC_CAPS(kCaps));
GstStaticPadTemplate srcTemplate = GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(kCaps));

GstFlowReturn Chain(GstPad*, GstObject* parent, GstBuffer* buffer) { return Self(parent)->writer->push(buffer); }

gboolean SinkEvent(GstPad* pad, GstObject* parent, GstEvent* event) {
  Mp3SeekHeaderElement* self = Self(parent);
  switch (GST_EVENT_TYPE(event)) {
    case GST_EVENT_SEGMENT: {
      // The stream is written from its first byte on, whatever the time.
      gst_event_unref(event);
      if (self->segmentSent) return TRUE;
      self->segmentSent = true;
      GstSegment segment;
      gst_segment_init(&segment, GST_FORMAT_BYTES);
      return gst_pad_push_event(self->srcPad, gst_event_new_segment(&segment));
    }
    case GST_EVENT_EOS:
      self->writer->finish();
      return gst_pad_push_event(self->srcPad, event);
    case GST_EVENT_FLUSH_STOP:
      self->writer->reset();
      self->segmentSent = false;
      return gst_pad_event_default(pad, parent, event);
    default:
      // Nothing overtakes the data already taken.
      if (GST_EVENT_IS_SERIALIZED(event)) self->writer->flushBatch();
      return gst_pad_event_default(pad, parent, event);
  }
}

GstStateChangeReturn ChangeState(GstElement* element, GstStateChange transition) {
  auto* self = reinterpret_cast<Mp3SeekHeaderElement*>(element);
  if (transition == GST_STATE_CHANGE_READY_TO_PAUSED) {
    self->writer->reset();
    self->segmentSent = false;
  }
  const GstStateChangeReturn result =
      GST_ELEMENT_CLASS(mp3_seek_header_element_parent_class)->change_state(element, transition);
  if (transition == GST_STATE_CHANGE_PAUSED_TO_READY) self->writer->reset();
  return result;
}

void Finalize(GObject* object) {
  delete reinterpret_cast<Mp3SeekHeaderElement*>(object)->writer;
  G_OBJECT_CLASS(mp3_seek_header_element_parent_class)->finalize(object);
}

void mp3_seek_header_element_class_init(Mp3SeekHeaderElementClass* klass) {
  GstElementClass* element = GST_ELEMENT_CLASS(klass);
  gst_element_class_add_static_pad_template(element, &sinkTemplate);
  gst_element_class_add_static_pad_template(element, &srcTemplate);
  gst_element_class_set_static_metadata(element, "MP3 seek header", "Formatter/Metadata",
                                        "Leads an MP3 stream with a header frame holding its frame count, byte "
                                        "count and table of contents, rewritten at the end of the stream",
                                        "Marivel");
  element->change_state = ChangeState;
  G_OBJECT_CLASS(klass)->finalize = Finalize;
}

void mp3_seek_header_element_init(Mp3SeekHeaderElement* self) {
  self->sinkPad = gst_pad_new_from_static_template(&sinkTemplate, "sink");
  gst_pad_set_chain_function(self->sinkPad, Chain);
  gst_pad_set_event_function(self->sinkPad, SinkEvent);
  GST_PAD_SET_PROXY_CAPS(self->sinkPad);
  gst_element_add_pad(GST_ELEMENT(self), self->sinkPad);
  self->srcPad = gst_pad_new_from_static_template(&srcTemplate, "src");
  GST_PAD_SET_PROXY_CAPS(self->srcPad);
  gst_element_add_pad(GST_ELEMENT(self), self->srcPad);
  self->writer = new SeekHeaderWriter(self->srcPad);
  self->segmentSent = false;
}

}  // namespace

bool RegisterMp3SeekHeader() {
  static const bool registered =
      gst_element_register(nullptr, kMp3SeekHeaderElement, GST_RANK_NONE, mp3_seek_header_element_get_type());
  return registered;
}

}  // namespace plat::media
