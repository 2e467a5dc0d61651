/*
 * Keeps a time-shift buffer of live TV and replays from it. In ring mode AddVideo and AddAudio
 * write the stream into numbered segment files, start a new file once a segment reaches its byte
 * size, and drop the oldest beyond the segment count. In watch mode one existing recording is the
 * only segment, and live_ reports how far it reaches. The reader builds a GStreamer pipeline over
 * one segment and gives decoded I420 frames to presenter_, while a worker thread handles segment
 * ends and scan steps. writeMutex_ guards the segment list, readMutex_ the pipeline, and
 * wakeMutex_ the worker's flags.
 */
#include "outside/tvrecorder/time_shift.h"

#include <gst/app/gstappsink.h>
#include <gst/gst.h>
#include <gst/video/video.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>

#include "outside/tvrecorder/app_sink_sample.h"
#include "outside/tvrecorder/i420_copy.h"
#include "platform/core/quit_worker.h"

namespace tvrec {

namespace {

// Zero-padded six-digit names, e.g. n 7 gives folder + "/shift000007.mpg".
std::string SegmentName(const std::string& folder, int n) {
  char name[32];
  std::snprintf(name, sizeof name, "/shift%06d.mpg", n);
  return folder + name;
}

// Whether the system's sound output plays: tried once with a short tone.
bool SoundOutputWorks() {
  // Probed once per process: the probe pipeline must reach PAUSED within 2 s, or sound counts as
  // not working.
  static std::once_flag once;
  static bool works = false;
  std::call_once(once, [] {
    GstElement* probe = gst_parse_launch("audiotestsrc num-buffers=2 volume=0 ! autoaudiosink", nullptr);
    if (!probe) return;
    if (gst_element_set_state(probe, GST_STATE_PAUSED) != GST_STATE_CHANGE_FAILURE) {
      GstState state = GST_STATE_NULL;
      works = gst_element_get_state(probe, &state, nullptr, 2 * GST_SECOND) == GST_STATE_CHANGE_SUCCESS &&
              state == GST_STATE_PAUSED;
    }
    gst_element_set_state(probe, GST_STATE_NULL);
    gst_object_unref(probe);
  });
  return works;
}

// The system's output when it plays; else the sound is dropped in time.
GstElement* MakeAudioOut() {
  // Without working sound, a fakesink that syncs to the clock consumes the audio at playback
  // speed.
  GstElement* sink = SoundOutputWorks() ? gst_element_factory_make("autoaudiosink", nullptr) : nullptr;
  if (!sink) {
    sink = gst_element_factory_make("fakesink", nullptr);
    if (sink) g_object_set(sink, "sync", TRUE, nullptr);
  }
  return sink;
}

// decodebin adds its pads only once it knows the streams. Each pad is linked by its caps name to
// the element named vconv or aconv in the pipeline passed as data. A second pad of the same kind
// stays unlinked because that sink pad is already taken.
void OnPadAdded(GstElement*, GstPad* pad, gpointer data) {
  auto* bin = static_cast<GstElement*>(data);
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (!caps) caps = gst_pad_query_caps(pad, nullptr);
  const char* kind = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  const bool video = g_str_has_prefix(kind, "video/");
  gst_caps_unref(caps);
  // gst_bin_get_by_name returns a new reference, released below along with the pad's.
  GstElement* target = gst_bin_get_by_name(GST_BIN(bin), video ? "vconv" : "aconv");
  if (!target) return;
  GstPad* sinkPad = gst_element_get_static_pad(target, "sink");
  if (!gst_pad_is_linked(sinkPad)) gst_pad_link(pad, sinkPad);
  gst_object_unref(sinkPad);
  gst_object_unref(target);
}

}  // namespace

// Ring mode: a segmentMB of 0 or less becomes 1 MiB, and the count is at least 2, e.g. (50, 5)
// keeps up to five 50 MiB files. Folder creation errors are ignored. The worker starts last, once
// every field is set.
TimeShift::TimeShift(std::string folder, EncodeSettings settings, int segmentMB, int segmentCount,
                     Presenter presenter)
    : folder_(std::move(folder)),
      settings_(settings),
      segmentBytes_(std::int64_t{segmentMB > 0 ? segmentMB : 1} << 20),
      segmentCount_(segmentCount >= 2 ? segmentCount : 2),
      presenter_(std::move(presenter)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  worker_ = std::thread([this] { ReaderLoop(); });
}

// Watch mode: the file is a single segment from 0 to 0, which the last-segment rule in StartReader
// still matches for any position. live supplies LivePosition.
TimeShift::TimeShift(std::string file, std::function<std::int64_t()> live, Presenter presenter)
    : segmentBytes_(0), segmentCount_(1), presenter_(std::move(presenter)), live_(std::move(live)) {
  segments_.push_back(Segment{std::move(file), 0, 0});
  worker_ = std::thread([this] { ReaderLoop(); });
}

// Order matters: the worker quits first, so it cannot start a new reader. Then the reader pipeline
// is torn down, and the writer is closed under writeMutex_ before any files are removed.
TimeShift::~TimeShift() {
  plat::QuitWorker(wakeMutex_, quit_, wake_, worker_);
  StopReader();
  std::lock_guard lock(writeMutex_);
  if (writer_) writer_->Close();
  writer_.reset();
  // The ring's files go with it; a watched recording stays.
  std::error_code ec;
  if (!live_) {
    for (const Segment& s : segments_) std::filesystem::remove(s.path, ec);
  }
}

// Called with writeMutex_ held. Closing the previous writer sets its endMs to the new start, so
// segments tile the timeline, e.g. [0, 61000) then [61000, …). nextSegment_ advances even on
// failure, and a null writer_ makes the next AddVideo try again under a new name.
bool TimeShift::OpenSegment(std::int64_t startMs) {
  if (writer_) {
    writer_->Close();
    segments_.back().endMs = startMs;
  }
  writer_ = CreateAvRecorder();
  const std::string path = SegmentName(folder_, nextSegment_++);
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (!writer_ || !writer_->Open(path, settings_, nullptr)) {
    writer_.reset();
    return false;
  }
  segments_.push_back(Segment{path, startMs, startMs});
  // The ring: the oldest segment goes, unless the replay still reads it.
  while (static_cast<int>(segments_.size()) > segmentCount_) {
    std::filesystem::remove(segments_.front().path, ec);
    segments_.erase(segments_.begin());
  }
  return true;
}

// Positions are milliseconds since the first video pts: pts 5.040 s with a first pts of 5.000 s
// gives 40. The size check runs before the frame is written, so the frame that opens a segment is
// its first. If opening fails, the frame is dropped.
void TimeShift::AddVideo(const VideoFrameI420& frame) {
  std::lock_guard lock(writeMutex_);
  if (firstPtsNs_ < 0) firstPtsNs_ = frame.ptsNs;
  const std::int64_t ms = (frame.ptsNs - firstPtsNs_) / 1000000;
  liveMs_ = ms;
  if (!writer_ || writer_->bytesWritten() >= segmentBytes_) {
    if (!OpenSegment(ms)) return;
  }
  segments_.back().endMs = ms;
  writer_->AddVideo(frame);
}

void TimeShift::AddAudio(const AudioChunk& chunk) {
  std::lock_guard lock(writeMutex_);
  // Audio goes to whichever segment is open, and is dropped before the first video frame creates a
  // writer.
  if (writer_) writer_->AddAudio(chunk);
}

std::int64_t TimeShift::LivePosition() const {
  // Watch mode asks live_ without taking the lock; ring mode returns the last video frame's time.
  if (live_) return live_();
  std::lock_guard lock(writeMutex_);
  return liveMs_;
}

std::int64_t TimeShift::OldestPosition() const {
  std::lock_guard lock(writeMutex_);
  return segments_.empty() ? 0 : segments_.front().startMs;
}

int TimeShift::segments() const {
  std::lock_guard lock(writeMutex_);
  return static_cast<int>(segments_.size());
}

std::int64_t TimeShift::Position() const { return replaying_ ? positionMs_.load() : LivePosition(); }

// Encoded pictures reach the file a little after they were live.
constexpr std::int64_t kWriteLagMs = 1000;
// A scan jumps this often.
constexpr std::int64_t kScanStepMs = 200;

// Any scan ends here. A running reader just pauses. From live, a paused reader opens one second
// behind live, bounded by the oldest position, e.g. live 90000 and oldest 30000 give 89000.
void TimeShift::Pause() {
  rate_ = 1.0;
  if (paused_) return;
  paused_ = true;
  bool running = false;
  {
    std::lock_guard lock(readMutex_);
    running = pipeline_ != nullptr;
    if (running) gst_element_set_state(pipeline_, GST_STATE_PAUSED);
  }
  // From live: the replay waits, ready, where the picture stopped.
  if (!running) StartReader(std::max(OldestPosition(), LivePosition() - kWriteLagMs), true);
}

// A pipeline that reached its end while paused cannot resume, so a new reader starts at
// positionMs_. From live there is nothing to resume.
void TimeShift::Play() {
  rate_ = 1.0;
  if (!paused_) return;
  paused_ = false;
  bool ended = false;
  {
    std::lock_guard lock(wakeMutex_);
    ended = std::exchange(endedWhilePaused_, false);
  }
  bool running = false;
  {
    std::lock_guard lock(readMutex_);
    running = pipeline_ != nullptr && !ended;
    if (running) gst_element_set_state(pipeline_, GST_STATE_PLAYING);
  }
  if (!running && replaying_) StartReader(positionMs_, false);
}

bool TimeShift::SetPosition(std::int64_t ms) {
  const std::int64_t oldest = OldestPosition();
  const std::int64_t live = LivePosition();
  // Seeks stay inside what is buffered.
  ms = std::clamp(ms, oldest, live);
  // An unpaused seek within 200 ms of live returns to live and drops the reader, e.g. live 60000
  // and ms 59850. A paused seek always opens a paused reader. The result is true even when no
  // segment covers ms.
  if (ms >= live - 200 && !paused_) {
    StopReader();
    replaying_ = false;
    positionMs_ = live;
    return true;
  }
  StartReader(ms, paused_);
  return true;
}

bool TimeShift::SetRate(double rate) {
  // Refuses NaN, infinities and magnitudes below 1. Any other rate pauses the picture and lets the
  // worker step it by rate × 200 ms per beat, e.g. rate 4 moves 800 ms forward and rate −2 moves
  // 400 ms back.
  if (!std::isfinite(rate) || std::abs(rate) < 1.0) return false;
  if (rate == 1.0) {
    if (rate_ != 1.0) Play();
    return true;
  }
  // A scan from live starts where the picture is; a replay holds still.
  if (!replaying_) {
    StartReader(std::max(OldestPosition(), LivePosition() - kWriteLagMs), true);
    // StartReader leaves replaying_ false when no segment covers the position or the pipeline
    // cannot be built.
    if (!replaying_) return false;
  } else {
    std::lock_guard lock(readMutex_);
    if (pipeline_) gst_element_set_state(pipeline_, GST_STATE_PAUSED);
  }
  paused_ = true;
  {
    std::lock_guard lock(wakeMutex_);
    // Written under wakeMutex_ so the worker's wait predicate sees it, then notified.
    rate_ = rate;
  }
  wake_.notify_all();
  return true;
}

void TimeShift::ScanStep() {
  const double rate = rate_;
  if (rate == 1.0) return;
  const std::int64_t oldest = OldestPosition();
  const std::int64_t live = LivePosition();
  const std::int64_t target = positionMs_ + std::llround(rate * kScanStepMs);
  if (rate > 0 && target >= live - 200) {
    // Caught up: the live picture again.
    rate_ = 1.0;
    paused_ = false;
    StopReader();
    replaying_ = false;
    positionMs_ = live;
    return;
  }
  if (rate < 0 && target <= oldest) {
    // Back at the oldest picture kept: it plays from there.
    rate_ = 1.0;
    paused_ = false;
    StartReader(oldest, false);
    return;
  }
  // Within the segment being read the reader jumps; else another one opens.
  bool found = false;
  std::int64_t segmentStart = 0;
  {
    std::lock_guard write(writeMutex_);
    for (const Segment& s : segments_) {
      // A target at or past the last segment's endMs still maps to that segment.
      if (target >= s.startMs && (target < s.endMs || &s == &segments_.back())) {
        segmentStart = s.startMs;
        found = true;
        break;
      }
    }
  }
  bool jumped = false;
  if (found) {
    std::lock_guard read(readMutex_);
    // A seek inside the segment already open reuses its pipeline, and showPreroll_ presents the
    // frame it settles on. File time is readerBaseNs_ plus the offset: start 60000, target 61500
    // and base 0.5 s give 2.0 s.
    if (pipeline_ && readerSegmentStartMs_ == segmentStart) {
      showPreroll_ = true;
      jumped = gst_element_seek_simple(pipeline_, GST_FORMAT_TIME,
                                       static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                                       readerBaseNs_ + (target - segmentStart) * GST_MSECOND);
    }
  }
  if (!jumped) StartReader(target, true);
  // Set here because a paused reader's preroll does not update the position (Present with track
  // false).
  positionMs_ = target;
}

// Replaces any running reader. The covering segment is copied under writeMutex_. If no segment
// covers ms, nothing replays and replaying_ keeps its old value.
void TimeShift::StartReader(std::int64_t ms, bool paused) {
  StopReader();
  // Cleared so the preroll taken before the seek is not presented; it is set again once the reader
  // is in place.
  showPreroll_ = false;
  Segment segment;
  {
    std::lock_guard lock(writeMutex_);
    bool found = false;
    for (const Segment& s : segments_) {
      if (ms >= s.startMs && (ms < s.endMs || &s == &segments_.back())) {
        segment = s;
        found = true;
        break;
      }
    }
    if (!found) return;
  }
  GstElement* pipeline = gst_pipeline_new("time-shift");
  GstElement* src = gst_element_factory_make("filesrc", nullptr);
  GstElement* decode = gst_element_factory_make("decodebin", nullptr);
  GstElement* vconv = gst_element_factory_make("videoconvert", "vconv");
  GstElement* vcaps = gst_element_factory_make("capsfilter", nullptr);
  GstElement* vsink = gst_element_factory_make("appsink", nullptr);
  GstElement* aconv = gst_element_factory_make("audioconvert", "aconv");
  GstElement* ares = gst_element_factory_make("audioresample", nullptr);
  GstElement* asink = MakeAudioOut();
  // Nothing is in a bin yet, so if any element is missing, each created one is unreffed on its
  // own.
  GstElement* all[] = {src, decode, vconv, vcaps, vsink, aconv, ares, asink};
  bool complete = pipeline != nullptr;
  for (GstElement* e : all) complete = complete && e;
  if (!complete) {
    for (GstElement* e : all) {
      if (e) gst_object_unref(e);
    }
    if (pipeline) gst_object_unref(pipeline);
    return;
  }
  g_object_set(src, "location", segment.path.c_str(), nullptr);
  GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "I420", nullptr);
  g_object_set(vcaps, "caps", caps, nullptr);
  gst_caps_unref(caps);
  // sync paces frames by their times; max-buffers 4 bounds how far decoding runs ahead.
  g_object_set(vsink, "emit-signals", TRUE, "sync", TRUE, "max-buffers", 4u, nullptr);
  g_signal_connect(vsink, "new-sample", G_CALLBACK(&TimeShift::OnSample), this);
  g_signal_connect(vsink, "new-preroll", G_CALLBACK(&TimeShift::OnPreroll), this);
  g_signal_connect(vsink, "eos", G_CALLBACK(&TimeShift::OnEos), this);
  gst_bin_add_many(GST_BIN(pipeline), src, decode, vconv, vcaps, vsink, aconv, ares, asink, nullptr);
  gst_element_link(src, decode);
  gst_element_link_many(vconv, vcaps, vsink, nullptr);
  gst_element_link_many(aconv, ares, asink, nullptr);
  g_signal_connect(decode, "pad-added", G_CALLBACK(&OnPadAdded), pipeline);
  // Prerolled first, waiting up to 2 s, so the first picture's time is known before any seek.
  gst_element_set_state(pipeline, GST_STATE_PAUSED);
  gst_element_get_state(pipeline, nullptr, nullptr, 2 * GST_SECOND);
  // The file's times start a little after 0 (the muxer's lead): its first
  // picture is the segment's start.
  std::int64_t baseNs = 0;
  // A zero timeout takes the preroll without waiting; without one the base stays 0.
  if (GstSample* first = gst_app_sink_try_pull_preroll(GST_APP_SINK(vsink), 0)) {
    GstBuffer* b = gst_sample_get_buffer(first);
    if (b && GST_BUFFER_PTS_IS_VALID(b)) baseNs = static_cast<std::int64_t>(GST_BUFFER_PTS(b));
    gst_sample_unref(first);
  }
  readerBaseNs_ = baseNs;
  // E.g. ms 75000 in a segment starting at 60000 seeks to base + 15 s. At the segment start no
  // seek is needed.
  const std::int64_t within = ms - segment.startMs;
  if (within > 0) {
    gst_element_seek_simple(pipeline, GST_FORMAT_TIME,
                            static_cast<GstSeekFlags>(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            baseNs + within * GST_MSECOND);
    gst_element_get_state(pipeline, nullptr, nullptr, 2 * GST_SECOND);
  }
  {
    std::lock_guard lock(readMutex_);
    // Published only once prerolled and seeked, so Pause, Play and ScanStep see either no pipeline
    // or a ready one.
    pipeline_ = pipeline;
    readerSegmentStartMs_ = segment.startMs;
  }
  positionMs_ = ms;
  replaying_ = true;
  showPreroll_ = true;
  // A paused reader stays prerolled on the target frame.
  if (!paused) gst_element_set_state(pipeline, GST_STATE_PLAYING);
}

void TimeShift::StopReader() {
  GstElement* pipeline = nullptr;
  {
    std::lock_guard lock(readMutex_);
    pipeline = std::exchange(pipeline_, nullptr);
  }
  // The pipeline is taken under the lock and shut down after releasing it.
  if (!pipeline) return;
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
}

int TimeShift::OnSample(GstElement* sink, void* self) {
  auto* shift = static_cast<TimeShift*>(self);
  // Playing samples also move positionMs_ along.
  return UseAppSinkSample(sink, false, [shift](GstSample* sample) { shift->Present(sample, true); });
}

// The picture a paused replay settles on after a jump.
int TimeShift::OnPreroll(GstElement* sink, void* self) {
  auto* shift = static_cast<TimeShift*>(self);
  return UseAppSinkSample(sink, true, [shift](GstSample* sample) {
    if (shift->showPreroll_) shift->Present(sample, false);
  });
}

// With track, the position is the segment start plus (stream time − readerBaseNs_) in ms, floored
// at 0, e.g. stream 3.0 s, base 0.5 s and start 60000 give 62500. frame.ptsNs keeps the raw buffer
// pts.
void TimeShift::Present(GstSample* sample, bool track) {
  GstBuffer* buffer = gst_sample_get_buffer(sample);
  GstVideoInfo info;
  GstVideoFrame vframe;
  if (!buffer || !gst_video_info_from_caps(&info, gst_sample_get_caps(sample)) ||
      !gst_video_frame_map(&vframe, &info, buffer, GST_MAP_READ)) {
    return;
  }
  VideoFrameI420 frame = PackI420(info, vframe);
  if (GST_BUFFER_PTS_IS_VALID(buffer)) {
    GstSegment* segment = gst_sample_get_segment(sample);
    const guint64 stream = gst_segment_to_stream_time(segment, GST_FORMAT_TIME, GST_BUFFER_PTS(buffer));
    frame.ptsNs = static_cast<std::int64_t>(GST_BUFFER_PTS(buffer));
    if (track && stream != GST_CLOCK_TIME_NONE) {
      const std::int64_t into = (static_cast<std::int64_t>(stream) - readerBaseNs_) / 1000000;
      positionMs_ = readerSegmentStartMs_ + std::max<std::int64_t>(0, into);
    }
  }
  gst_video_frame_unmap(&vframe);
  if (presenter_) presenter_(frame);
}

// The end of a segment: the worker moves on to the next one.
void TimeShift::OnEos(GstElement*, void* self) {
  // Runs on a streaming thread and only raises a flag; the worker changes the pipeline.
  auto* shift = static_cast<TimeShift*>(self);
  {
    std::lock_guard lock(shift->wakeMutex_);
    shift->segmentEnded_ = true;
  }
  shift->wake_.notify_all();
}

// Holds wakeMutex_ except around ScanStep, StartReader and StopReader, which take the other locks.
// While scanning, each wait times out on the 200 ms beat, and a segment end is cleared and stepped
// past like a beat.
void TimeShift::ReaderLoop() {
  std::unique_lock lock(wakeMutex_);
  for (;;) {
    // A scan jumps on a beat; otherwise the worker waits for a segment's end.
    if (rate_ != 1.0) {
      wake_.wait_for(lock, std::chrono::milliseconds(kScanStepMs), [&] { return quit_ || segmentEnded_; });
    } else {
      wake_.wait(lock, [&] { return quit_ || segmentEnded_ || rate_ != 1.0; });
    }
    if (quit_) return;
    if (rate_ != 1.0) {
      segmentEnded_ = false;
      lock.unlock();
      ScanStep();
      lock.lock();
      continue;
    }
    if (!segmentEnded_) continue;
    segmentEnded_ = false;
    // Paused: the replay stays where it is; Play goes on from there.
    if (paused_) {
      endedWhilePaused_ = true;
      continue;
    }
    lock.unlock();
    // Continue just past where the ended segment stopped; at live, show live.
    const std::int64_t next = positionMs_ + 40;
    if (next >= LivePosition() - 200) {
      StopReader();
      replaying_ = false;
    } else {
      StartReader(next, paused_);
    }
    lock.lock();
  }
}

}  // namespace tvrec
