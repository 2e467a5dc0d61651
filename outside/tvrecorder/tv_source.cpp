/*
 * Produces live picture and sound as one GStreamer pipeline, with a video and a sound branch each
 * ending in an appsink. The source is either a virtual tuner, drawn as a test pattern with the
 * station's name, a clock and a tone, or a capture device with optional ALSA sound. Each sample is
 * packed into an I420 frame or a chunk of 16-bit interleaved stereo and passed, under mutex_, to
 * each registered consumer. For the virtual tuner, Retune stores a new Tuning and bumps a serial;
 * pad probes apply it between buffers, and ShowsCurrentTuning tells whether a frame already shows
 * it.
 */
#include "outside/tvrecorder/tv_source.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <cstring>
#include <mutex>

#include "outside/tvrecorder/app_sink_sample.h"
#include "outside/tvrecorder/i420_copy.h"
#include "platform/media/gst_threads.h"
#include "platform/sys/module_pin.h"

namespace tvrec {

namespace {

// Pattern and wave values for videotestsrc and audiotestsrc, used when no station is received.
constexpr int kSnowPattern = 1;
constexpr int kSineWave = 0;
constexpr int kWhiteNoise = 5;

// Initialises once per process; a failure is remembered and reported on every later call.
bool EnsureGst(std::string& error) {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = gst_init_check(nullptr, nullptr, nullptr);
    // GStreamer's threads and state outlive any one recorder: the module
    // that started it stays loaded.
    if (ok) plat::KeepModuleLoaded(reinterpret_cast<const void*>(&EnsureGst));
    if (ok) plat::media::KeepStreamingThreadsParked();
  });
  if (!ok) error = "GStreamer cannot start";
  return ok;
}

GstElement* Make(const char* factory, const char* name, std::string& error) {
  GstElement* e = gst_element_factory_make(factory, name);
  // Missing factories build up one message, e.g. "missing element: v4l2src alsasrc".
  if (!e) error += std::string(error.empty() ? "missing element: " : " ") + factory;
  return e;
}

}  // namespace

SourceFormat FormatForStandard(int standardFlag) {
  // Flags 0x1, 0x2, 0x4 and 0x200 give 720×480 at 30000/1001 frames per second; any other flag
  // gets SourceFormat's defaults.
  if (standardFlag == 0x1 || standardFlag == 0x2 || standardFlag == 0x4 || standardFlag == 0x200) {
    return SourceFormat{720, 480, 30000, 1001};
  }
  return SourceFormat{};
}

TvSource::TvSource(std::shared_ptr<plat::tv::VirtualTuner> tuner) : tuner_(std::move(tuner)) {}

TvSource::TvSource(CaptureDevice device) : device_(std::move(device)) {}

TvSource::~TvSource() { Stop(); }

// Start publishes pipeline_ only once it is built, and Stop clears it.
bool TvSource::running() const { return pipeline_ != nullptr; }

// Each runs on its source's streaming thread after the source made a buffer
// and before it makes the next, the one moment its settings may change.
struct TvSource::Probes {
  // Applies a change only when the shared serial differs from the last one this thread applied.
  // lastOldFramePts_ records this buffer, the last of the old tuning, so a later pts marks a new
  // frame.
  static GstPadProbeReturn Picture(GstPad*, GstPadProbeInfo* info, gpointer self) {
    auto* source = static_cast<TvSource*>(self);
    const std::uint64_t serial = source->tuningSerial_.load();
    if (serial != source->pictureSerial_) {
      source->pictureSerial_ = serial;
      source->ApplyPicture(source->PendingTuning());
      // This buffer was made before the change; the next one shows it.
      const GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
      const bool stamped = buffer && GST_BUFFER_PTS_IS_VALID(buffer);
      source->lastOldFramePts_.store(stamped ? static_cast<std::int64_t>(GST_BUFFER_PTS(buffer)) : -1);
      source->shownSerial_.store(serial);
    }
    return GST_PAD_PROBE_OK;
  }
  static GstPadProbeReturn Sound(GstPad*, GstPadProbeInfo*, gpointer self) {
    auto* source = static_cast<TvSource*>(self);
    const std::uint64_t serial = source->tuningSerial_.load();
    if (serial != source->soundSerial_) {
      source->soundSerial_ = serial;
      source->ApplySound(source->PendingTuning());
    }
    return GST_PAD_PROBE_OK;
  }
};

// The pipeline is built on locals, so an early failure leaves pipeline_ null, with the reason in
// error_.
bool TvSource::Start(const SourceFormat& format) {
  Stop();
  error_.clear();
  if (!EnsureGst(error_)) return false;
  format_ = format;
  GstElement* pipeline = gst_pipeline_new("tv-source");
  // The heads: the virtual station's test picture with its name and a clock
  // and its tone, or a capture card's picture scaled to the standard's
  // format and its sound card (silence without one).
  std::vector<GstElement*> video;
  std::vector<GstElement*> sound;
  GstElement* text = nullptr;
  if (tuner_) {
    // List order is link order, and the first element is the source; the clockoverlay is index 3,
    // addressed as video[3] below.
    video = {Make("videotestsrc", "picture", error_), Make("capsfilter", "size", error_),
             text = Make("textoverlay", "name", error_), Make("clockoverlay", nullptr, error_)};
    sound = {Make("audiotestsrc", "sound", error_)};
  } else {
    video = {Make("v4l2src", "picture", error_), Make("videoconvert", nullptr, error_),
             Make("videoscale", nullptr, error_), Make("videorate", nullptr, error_),
             Make("capsfilter", "size", error_)};
    // Without an audio device, an audiotestsrc set to silence keeps the sound branch feeding
    // consumers.
    if (device_.audio.empty()) {
      sound = {Make("audiotestsrc", "sound", error_)};
    } else {
      sound = {Make("alsasrc", "sound", error_), Make("audioconvert", nullptr, error_),
               Make("audioresample", nullptr, error_)};
    }
  }
  GstElement* vconv = Make("videoconvert", nullptr, error_);
  GstElement* vout = Make("capsfilter", nullptr, error_);
  GstElement* vsink = Make("appsink", "video", error_);
  GstElement* acaps = Make("capsfilter", nullptr, error_);
  GstElement* asink = Make("appsink", "audio", error_);
  video.insert(video.end(), {vconv, vout, vsink});
  sound.insert(sound.end(), {acaps, asink});
  bool complete = pipeline != nullptr;
  for (GstElement* e : video) complete = complete && e;
  for (GstElement* e : sound) complete = complete && e;
  // Nothing is in the bin yet, so each created element is unreffed on its own.
  if (!complete) {
    for (GstElement* e : video) {
      if (e) gst_object_unref(e);
    }
    for (GstElement* e : sound) {
      if (e) gst_object_unref(e);
    }
    if (pipeline) gst_object_unref(pipeline);
    return false;
  }
  GstElement* vsrc = video.front();
  GstElement* asrc = sound.front();
  if (tuner_) {
    g_object_set(vsrc, "is-live", TRUE, nullptr);
    g_object_set(text, "valignment", 2 /* top */, "halignment", 0 /* left */, "font-desc", "Sans 28", nullptr);
    g_object_set(video[3], "valignment", 1 /* bottom */, "halignment", 2 /* right */, "time-format", "%H:%M:%S",
                 "font-desc", "Sans 20", nullptr);
  } else {
    g_object_set(vsrc, "device", device_.video.c_str(), nullptr);
    if (!device_.audio.empty()) g_object_set(asrc, "device", device_.audio.c_str(), nullptr);
  }
  if (!tuner_ && device_.audio.empty()) g_object_set(asrc, "wave", 4 /* silence */, nullptr);
  // Only the test sources have samplesperbuffer: 1/25 s per buffer, so 1920 samples at 48000 Hz.
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(asrc), "samplesperbuffer")) {
    g_object_set(asrc, "is-live", TRUE, "samplesperbuffer", kAudioRate / 25, nullptr);
  }
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "width", G_TYPE_INT, format.width, "height", G_TYPE_INT,
                                      format.height, "framerate", GST_TYPE_FRACTION, format.fpsNum, format.fpsDen,
                                      nullptr);
  for (GstElement* e : video) {
    // The capsfilter named size sets the source's size and rate; it is found by name because it
    // sits at index 1 in one head and index 4 in the other.
    if (std::strcmp(GST_OBJECT_NAME(e), "size") == 0) g_object_set(e, "caps", caps, nullptr);
  }
  gst_caps_unref(caps);
  caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", nullptr);
  g_object_set(vout, "caps", caps, nullptr);
  gst_caps_unref(caps);
  caps = gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "S16LE", "rate", G_TYPE_INT, kAudioRate,
                             "channels", G_TYPE_INT, 2, "layout", G_TYPE_STRING, "interleaved", nullptr);
  g_object_set(acaps, "caps", caps, nullptr);
  gst_caps_unref(caps);
  // Every frame and every sample goes to the consumers: recordings lose nothing.
  for (GstElement* sink : {vsink, asink}) {
    // With drop off and at most 50 queued buffers, a slow consumer holds back the pipeline instead
    // of losing data.
    g_object_set(sink, "emit-signals", TRUE, "sync", TRUE, "max-buffers", 50u, "drop", FALSE, nullptr);
  }
  g_signal_connect(vsink, "new-sample", G_CALLBACK(&TvSource::OnVideoSample), this);
  g_signal_connect(asink, "new-sample", G_CALLBACK(&TvSource::OnAudioSample), this);
  bool linked = true;
  for (auto* chain : {&video, &sound}) {
    for (std::size_t i = 0; i < chain->size(); ++i) {
      gst_bin_add(GST_BIN(pipeline), (*chain)[i]);
      if (i > 0) linked = linked && gst_element_link((*chain)[i - 1], (*chain)[i]);
    }
  }
  if (!linked) {
    error_ = "cannot link the source";
    // Every element is in the bin by now, so unreffing the pipeline frees them all.
    gst_object_unref(pipeline);
    return false;
  }
  pipeline_ = pipeline;
  video_ = vsrc;
  text_ = text;
  audio_ = asrc;
  if (tuner_) {
    // Not streaming yet: the first tuning goes straight to the elements;
    // later ones wait for the streaming threads (see Probes).
    {
      std::lock_guard lock(tuningMutex_);
      tuning_ = TuningNow();
      // Both probe serials equal the new serial, so the probes apply nothing until Retune.
      // shownSerial_ matches too, and lastOldFramePts_ is −1, so every frame counts as current.
      pictureSerial_ = soundSerial_ = ++tuningSerial_;
      lastOldFramePts_.store(-1);
      shownSerial_.store(pictureSerial_);
    }
    ApplyPicture(tuning_);
    ApplySound(tuning_);
    for (auto [element, probe] : {std::pair{vsrc, &Probes::Picture}, std::pair{asrc, &Probes::Sound}}) {
      GstPad* pad = gst_element_get_static_pad(element, "src");
      // Buffer probes run on each source's streaming thread for every buffer it pushes.
      gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, probe, this, nullptr);
      gst_object_unref(pad);
    }
  }
  if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    error_ = "the source does not play";
    // Stop tears down the pipeline already built.
    Stop();
    return false;
  }
  return true;
}

void TvSource::Stop() {
  if (!pipeline_) return;
  gst_element_set_state(pipeline_, GST_STATE_NULL);
  gst_object_unref(pipeline_);
  pipeline_ = nullptr;
  video_ = text_ = audio_ = nullptr;
}

TvSource::Tuning TvSource::TuningNow() const {
  Tuning tuning;
  const auto station = tuner_->Station();
  const int signal = tuner_->Signal();
  // A station shows only on input 0 with a positive signal, and volume grows with the signal up to
  // 0.5, e.g. signal 32768 gives about 0.25. Otherwise snow and quiet white noise.
  if (station && signal > 0 && tuner_->Input() == 0) {
    tuning.pattern = station->pattern;
    tuning.text = station->name;
    tuning.wave = kSineWave;
    tuning.freq = static_cast<double>(station->toneHz);
    tuning.volume = 0.5 * signal / 65535.0;
  } else {
    tuning.pattern = kSnowPattern;
    tuning.wave = kWhiteNoise;
    tuning.volume = 0.03;
  }
  return tuning;
}

void TvSource::ApplyPicture(const Tuning& tuning) {
  g_object_set(video_, "pattern", tuning.pattern, nullptr);
  g_object_set(text_, "text", tuning.text.c_str(), "silent", tuning.text.empty() ? TRUE : FALSE, nullptr);
}

void TvSource::ApplySound(const Tuning& tuning) {
  g_object_set(audio_, "wave", tuning.wave, "freq", tuning.freq, "volume", tuning.volume, nullptr);
}

TvSource::Tuning TvSource::PendingTuning() {
  std::lock_guard lock(tuningMutex_);
  return tuning_;
}

void TvSource::Retune() {
  // A capture card is tuned through its driver; its picture follows by itself.
  if (!pipeline_ || !tuner_) return;
  std::lock_guard lock(tuningMutex_);
  tuning_ = TuningNow();
  ++tuningSerial_;
}

bool TvSource::ShowsCurrentTuning(const VideoFrameI420& frame) const {
  if (!tuner_) return true;
  // False until the picture probe has applied the latest serial, then true only for frames later
  // than the last old frame. −1 means that frame had no time, so any pts from 0 up counts.
  if (shownSerial_.load() != tuningSerial_.load()) return false;
  return frame.ptsNs > lastOldFramePts_.load();
}

int TvSource::AddVideoConsumer(VideoConsumer consumer) {
  std::lock_guard lock(mutex_);
  // One counter serves both lists, so RemoveConsumer erases the id from both without knowing its
  // kind.
  videoConsumers_.emplace_back(nextId_, std::move(consumer));
  return nextId_++;
}

int TvSource::AddAudioConsumer(AudioConsumer consumer) {
  std::lock_guard lock(mutex_);
  audioConsumers_.emplace_back(nextId_, std::move(consumer));
  return nextId_++;
}

void TvSource::RemoveConsumer(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(videoConsumers_, [id](const auto& c) { return c.first == id; });
  std::erase_if(audioConsumers_, [id](const auto& c) { return c.first == id; });
}

int TvSource::OnVideoSample(GstElement* sink, void* self) {
  auto* source = static_cast<TvSource*>(self);
  return UseAppSinkSample(sink, false, [source](GstSample* sample) {
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstVideoInfo info;
    GstVideoFrame vframe;
    if (!buffer || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
        !gst_video_frame_map(&vframe, &info, buffer, GST_MAP_READ))
      return;
    VideoFrameI420 frame = PackI420(info, vframe);
    // A frame without a pts gets 0.
    frame.ptsNs = GST_BUFFER_PTS_IS_VALID(buffer) ? static_cast<std::int64_t>(GST_BUFFER_PTS(buffer)) : 0;
    gst_video_frame_unmap(&vframe);
    std::lock_guard lock(source->mutex_);
    // Consumers run on the streaming thread with mutex_ held, so adding or removing a consumer
    // waits until they return.
    for (const auto& [id, consumer] : source->videoConsumers_) consumer(frame);
  });
}

int TvSource::OnAudioSample(GstElement* sink, void* self) {
  auto* source = static_cast<TvSource*>(self);
  return UseAppSinkSample(sink, false, [source](GstSample* sample) {
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    GstMapInfo map;
    if (!buffer || !gst_buffer_map(buffer, &map, GST_MAP_READ)) return;
    AudioChunk chunk;
    chunk.ptsNs = GST_BUFFER_PTS_IS_VALID(buffer) ? static_cast<std::int64_t>(GST_BUFFER_PTS(buffer)) : 0;
    // Bytes become 16-bit samples, rounded down, e.g. 7680 bytes give 3840 samples, 1920 stereo
    // pairs.
    chunk.samples.resize(map.size / sizeof(std::int16_t));
    std::memcpy(chunk.samples.data(), map.data, chunk.samples.size() * sizeof(std::int16_t));
    gst_buffer_unmap(buffer, &map);
    std::lock_guard lock(source->mutex_);
    for (const auto& [id, consumer] : source->audioConsumers_) consumer(chunk);
  });
}

}  // namespace tvrec
