// The recorder's live source: the pictures it serves, recording, time shift
// and watching a recording while it is made.
#include "outside/tvrecorder/sys_recorder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include "outside/tvrecorder/picture_convert.h"
#include "platform/gdi/bmp_codec.h"
#include "platform/gdi/jpeg_codec.h"
#include "platform/media/tv/v4l2_tuner.h"
#include "platform/media/tv/virtual_tuner.h"
#include "platform/core/system_time.h"
#include "platform/registry/registry.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/clock.h"

using namespace plat;
using plat::tv::ChannelFrequencyKHz;
using plat::tv::ChannelNumbers;
using plat::tv::PictureControl;

namespace {

// A card's sound: the sound card on the same device, else the machine's
// "TVAudioDevice" setting.
std::string CaptureAudioFor(const std::string& videoNode) {
  // The card's own sound device comes first; an empty result means there is none.
  std::string audio = plat::tv::TunerAudioDevice(videoNode);
  if (!audio.empty()) return audio;
  // On an open failure the function returns before reaching RegCloseKey, so only a key that opened
  // is closed.
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SoftWare\\Kestrovia\\Marivel", 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  char text[256] = {};
  DWORD type = 0;
  // One byte less than the buffer is offered, so the zeroed last byte always terminates the text.
  DWORD size = sizeof text - 1;
  if (RegQueryValueExA(key, "TVAudioDevice", nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
      type == REG_SZ) {
    // strnlen stops at the first NUL, so a terminator stored with the value is not copied. A
    // failed query or a value that is not a string leaves `audio` empty.
    audio.assign(text, strnlen(text, sizeof text));
  }
  RegCloseKey(key);
  return audio;
}

}  // namespace

// --- Live source, pictures and recording -------------------------------------------

std::shared_ptr<plat::tv::VirtualTuner> CSysRecorder::VirtualDevice() const {
  // This is null when there is no device or the device is not a virtual tuner.
  return std::dynamic_pointer_cast<plat::tv::VirtualTuner>(Device());
}

bool CSysRecorder::EnsureSource() {
  // A running source is reused. A source that exists but has stopped is replaced below; if no
  // device fits, m_source is left as it is.
  if (m_source && m_source->running()) return true;
  // The standard is copied under m_mutex and the lock is released before the slower device work.
  int standard = 0x10;
  {
    std::lock_guard lock(m_mutex);
    standard = m_nStandard;
  }
  if (const auto tuner = VirtualDevice()) {
    m_source = std::make_unique<tvrec::TvSource>(tuner);
  } else if (const auto card = std::dynamic_pointer_cast<plat::tv::V4l2Tuner>(Device())) {
    // A tuner card gets its sound through CaptureAudioFor and its teletext through OpenVbi. Both
    // are set up before the source starts.
    if (card->HasTuner()) {
      m_source = std::make_unique<tvrec::TvSource>(tvrec::TvSource::CaptureDevice{card->path(), CaptureAudioFor(card->path())});
      OpenVbi(card->path());
    } else {
      // A web camera: its own microphone when it has one, else silence; no teletext.
      m_source = std::make_unique<tvrec::TvSource>(
          tvrec::TvSource::CaptureDevice{card->path(), plat::tv::TunerAudioDevice(card->path())});
    }
  } else {
    return false;
  }
  // The consumer is added before Start so the first frame reaches OnFrame. The source pointer is
  // captured to ask whether a frame shows the current tuning.
  m_nFrameConsumer = m_source->AddVideoConsumer(
      [this, source = m_source.get()](const tvrec::VideoFrameI420& f) { OnFrame(f, source->ShowsCurrentTuning(f)); });
  // On failure the VBI reader and the source are both dropped, so the next call tries afresh.
  if (!m_source->Start(tvrec::FormatForStandard(standard))) {
    m_vbi.reset();
    m_source.reset();
    return false;
  }
  return true;
}

// The card's VBI device, when it has one that gives teletext.
void CSysRecorder::OpenVbi(const std::string& videoNode) {
  // Any earlier reader is dropped first, so a card without a usable VBI device ends with no reader
  // and no teletext.
  m_vbi.reset();
  const std::string node = plat::tv::TunerVbiDevice(videoNode);
  if (node.empty()) return;
  auto io = plat::tv::OpenV4l2Device(node);
  if (!io) return;
  auto vbi = std::make_unique<plat::tv::V4l2Vbi>(std::move(io));
  if (!vbi->ok()) return;
  // The reader feeds the shared decoder and redraws the teletext window through the callback.
  m_vbi = std::make_unique<tvrec::VbiReader>(std::move(vbi), m_teletext, [this] { m_teletextWindow.Refresh(); });
}

void CSysRecorder::StopSourceIfIdle() {
  // The source keeps running for a preview, a recording, a time shift or an open time-shift
  // source.
  if (!m_source || m_bPreview || m_recording || m_shift || m_bSourceOpen) return;
  {
    // A picture still asked for keeps the source running.
    std::lock_guard lock(m_pictureMutex);
    if (!m_snapshotPath.empty() || m_bWallRequest) return;
  }
  // The VBI reader is dropped before the source stops.
  m_vbi.reset();
  m_source->Stop();
  m_source.reset();
}

// Streaming thread: serves the picture requests with the newest frame, once
// frames show the channel tuned last (a wall cell or a snapshot taken right
// after a channel change would otherwise show the station before).
void CSysRecorder::OnFrame(const tvrec::VideoFrameI420& frame, bool showsCurrentTuning) {
  // A request is taken only from frames that show the current tuning; until then it waits. The
  // swap and exchange clear each request under the lock, so it is served once.
  std::string snapshot;
  bool wall = false;
  if (showsCurrentTuning) {
    std::lock_guard lock(m_pictureMutex);
    snapshot.swap(m_snapshotPath);
    wall = std::exchange(m_bWallRequest, false);
  }
  {
    // The lock keeps m_shift and m_watch from being destroyed during the check. While a replay is
    // shown, the replay's own callback presents its frames and live frames are skipped.
    std::lock_guard lock(m_shiftMutex);
    const bool replaying = (m_shift && m_shift->replaying()) || (m_watch && m_watch->replaying());
    if ((m_bPreview || m_bShowRecording) && !replaying) m_video.Present(frame);
  }
  // A station with teletext sends a field's lines with every picture.
  if (const auto tuner = VirtualDevice()) {
    if (const auto station = tuner->Station(); station && station->teletext && tuner->Signal() > 0) {
      const int before = m_teletext->pagesReceived();
      m_feeder.NextField(station->name, static_cast<double>(frame.ptsNs) / 1e9);
      if (m_teletext->pagesReceived() != before) m_teletextWindow.Refresh();
    }
  }
  // The event fires only after the JPEG is written. A failed encode or write is silent, and the
  // request is already cleared.
  if (!snapshot.empty()) {
    const auto surface = tvrec::FrameToSurface(frame);
    const std::vector<std::uint8_t> jpeg = surface ? plat::gdi::EncodeJpeg(*surface) : std::vector<std::uint8_t>{};
    if (!jpeg.empty() &&
        plat::WriteFileAtomically(snapshot, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()))) {
      Fire(tvevent::kPictureReady);
    }
  }
  // The wall picture is 160x120 BGR with a stride of 160*3 = 480 bytes. `bgr` lives only until the
  // end of this block, so the sink must copy the pixels during Fire.
  if (wall) {
    constexpr int kWallWidth = 160;
    constexpr int kWallHeight = 120;
    const std::vector<std::uint8_t> bgr = tvrec::FrameToBgr24(frame, kWallWidth, kWallHeight);
    if (!bgr.empty()) {
      const TvPicture picture{kWallWidth, kWallHeight, kWallWidth * 3, bgr.data()};
      Fire(tvevent::kPictureReady, 0, 0, &picture);
    }
  }
}

HRESULT CSysRecorder::Preview(int on) {
  if (on) {
    // Turning preview on needs a source; turning it off stops the source only if nothing else
    // needs it.
    if (!EnsureSource()) return E_FAIL;
    m_bPreview = true;
    return S_OK;
  }
  m_bPreview = false;
  StopSourceIfIdle();
  return S_OK;
}

HRESULT CSysRecorder::SaveSnapshot(const char* path) {
  // The path is only stored here; OnFrame writes the file later. A second call before a suitable
  // frame replaces the path, so only the latest is written.
  if (!path || !*path || !EnsureSource()) return E_FAIL;
  std::lock_guard lock(m_pictureMutex);
  m_snapshotPath = path;
  return S_OK;
}

HRESULT CSysRecorder::RequestWallPicture() {
  // Requests made before a suitable frame arrives merge into a single picture.
  if (!EnsureSource()) return E_FAIL;
  std::lock_guard lock(m_pictureMutex);
  m_bWallRequest = true;
  return S_OK;
}

HRESULT CSysRecorder::StartRecording(const char* file, int, const EncoderBlock* block, int) {
  // The start and flag arguments are ignored. Only one recording can run at a time.
  if (!file || !block || m_recording || !EnsureSource()) return E_FAIL;
  tvrec::EncodeSettings settings = tvrec::SettingsFromBlock(*block, m_source->format());
  {
    std::lock_guard lock(m_mutex);
    if (settings.avi) {
      // Zero keeps the block's own value.
      if (m_aviKeyInterval > 0) settings.gopLength = std::min(m_aviKeyInterval, 300);
      if (m_aviBitRate > 0) settings.videoBitRate = std::clamp(m_aviBitRate, 100000, 15000000);
    }
    if (m_frameSize[0] > 0 && m_frameSize[1] > 0) {
      // Adding 1 and clearing the low bit rounds odd sizes up and leaves even sizes unchanged.
      settings.width = (m_frameSize[0] + 1) & ~1;
      settings.height = (m_frameSize[1] + 1) & ~1;
    }
  }
  std::unique_ptr<tvrec::AvRecorder> recording = tvrec::CreateAvRecorder();
  if (!recording || !recording->Open(file, settings, nullptr)) {
    // A source that EnsureSource started just for this recording stops again unless something else
    // uses it.
    StopSourceIfIdle();
    return E_FAIL;
  }
  tvrec::AvRecorder* r = recording.get();
  m_recording = std::move(recording);
  // The consumers capture the raw pointer `r`; StopRecordingNow removes them before resetting
  // m_recording.
  m_recordConsumers[0] = m_source->AddVideoConsumer([r](const tvrec::VideoFrameI420& f) { r->AddVideo(f); });
  m_recordConsumers[1] = m_source->AddAudioConsumer([r](const tvrec::AudioChunk& c) { r->AddAudio(c); });
  m_recordingFile = file;
  // The recording is shown even with the preview off, because OnFrame checks m_bShowRecording.
  m_bShowRecording = true;
  m_recordStart = std::chrono::duration_cast<std::chrono::seconds>(GetClock().wall_now().time_since_epoch()).count();
  m_recordStartSteady = GetClock().steady_ms();
  return S_OK;
}

void CSysRecorder::StopRecordingNow(bool report) {
  if (!m_recording) return;
  // Watching stops first because it reads the file that is about to be closed.
  StopWatchNow();
  m_bShowRecording = false;
  // Once the consumers are gone no frame reaches the file; then it is completed.
  if (m_source) {
    m_source->RemoveConsumer(m_recordConsumers[0]);
    m_source->RemoveConsumer(m_recordConsumers[1]);
  }
  // The consumers are removed before Close, so no frame arrives while the file is being completed.
  m_recording->Close();
  m_recording.reset();
  if (report) Fire(tvevent::kRecordingFinalised);
  StopSourceIfIdle();
}

HRESULT CSysRecorder::StopRecording(int) {
  if (!m_recording) return E_FAIL;
  // This reports kRecordingFinalised; it fails when no recording runs.
  StopRecordingNow(true);
  return S_OK;
}

HRESULT CSysRecorder::GetRecordedSize(std::int64_t* kilobytes) {
  if (!kilobytes || !m_recording) return E_FAIL;
  *kilobytes = m_recording->bytesWritten() / 1024;
  return S_OK;
}

HRESULT CSysRecorder::GetRecordTimes(std::int64_t* startTime, std::int64_t* elapsedSeconds) {
  if (!m_recording) return E_FAIL;
  if (startTime) *startTime = m_recordStart;
  // Either output pointer may be null. Steady ms are truncated to seconds: 61,999 ms gives 61.
  if (elapsedSeconds) *elapsedSeconds = static_cast<std::int64_t>((GetClock().steady_ms() - m_recordStartSteady) / 1000);
  return S_OK;
}

// --- Time shift -------------------------------------------------------------------------

HRESULT CSysRecorder::CanTimeShift() {
  // Time shift is refused with no device, during a recording, while a time shift already runs, or
  // with no folder set.
  if (!Device() || m_recording || m_shift) return E_FAIL;
  std::lock_guard lock(m_mutex);
  return m_timeShiftFolder.empty() ? E_FAIL : S_OK;
}

HRESULT CSysRecorder::StartTimeShift(int on, const EncoderBlock* block, int segmentMB, int segmentCount, int,
                                     int) {
  // on=0 stops the running time shift. The neededMB argument and the last argument are ignored.
  if (!on) {
    if (!m_shift) return E_FAIL;
    StopTimeShiftNow();
    return S_OK;
  }
  if (!block || m_shift || FAILED(CanTimeShift()) || !EnsureSource()) return E_FAIL;
  std::string folder;
  {
    std::lock_guard lock(m_mutex);
    folder = m_timeShiftFolder;
  }
  const tvrec::EncodeSettings settings = tvrec::SettingsFromBlock(*block, m_source->format());
  // The time shift presents its replayed frames to the video window itself.
  auto shift = std::make_unique<tvrec::TimeShift>(folder, settings, segmentMB, segmentCount,
                                                  [this](const tvrec::VideoFrameI420& f) { m_video.Present(f); });
  tvrec::TimeShift* s = shift.get();
  {
    // m_shift is published under m_shiftMutex before its consumers are added, because OnFrame
    // reads it.
    std::lock_guard lock(m_shiftMutex);
    m_shift = std::move(shift);
  }
  m_shiftConsumers[0] = m_source->AddVideoConsumer([s](const tvrec::VideoFrameI420& f) { s->AddVideo(f); });
  m_shiftConsumers[1] = m_source->AddAudioConsumer([s](const tvrec::AudioChunk& c) { s->AddAudio(c); });
  m_shiftStart = std::chrono::duration_cast<std::chrono::milliseconds>(GetClock().wall_now().time_since_epoch()).count();
  // Preview is switched on so the live picture shows until a replay takes over.
  m_bPreview = true;
  return S_OK;
}

void CSysRecorder::StopTimeShiftNow() {
  if (!m_shift) return;
  // The consumers are removed first, so no frame reaches the object being destroyed.
  if (m_source) {
    m_source->RemoveConsumer(m_shiftConsumers[0]);
    m_source->RemoveConsumer(m_shiftConsumers[1]);
  }
  std::unique_ptr<tvrec::TimeShift> shift;
  {
    std::lock_guard lock(m_shiftMutex);
    shift = std::move(m_shift);
  }
  // The object is destroyed after m_shiftMutex is released, so OnFrame never waits on its
  // teardown. m_bPreview is left as it is.
  shift.reset();
}

HRESULT CSysRecorder::ReplayPlay() {
  if (!Replayer()) return E_FAIL;
  Replayer()->Play();
  return S_OK;
}

HRESULT CSysRecorder::ReplayPause() {
  if (!Replayer()) return E_FAIL;
  Replayer()->Pause();
  return S_OK;
}

// The hold value is ignored; this only reports whether a replay exists.
HRESULT CSysRecorder::ReplayHold(int) { return Replayer() ? S_OK : E_FAIL; }

HRESULT CSysRecorder::GetReplayPosition(std::int64_t* ms) {
  if (!Replayer() || !ms) return E_FAIL;
  *ms = Replayer()->Position();
  return S_OK;
}

HRESULT CSysRecorder::SetReplayPosition(std::int64_t ms) {
  if (!Replayer()) return E_FAIL;
  return Replayer()->SetPosition(ms) ? S_OK : E_FAIL;
}

// Normal speed, or a scan forward or back at `rate` times it.
HRESULT CSysRecorder::SetReplayRate(int, double rate) {
  tvrec::TimeShift* r = Replayer();
  if (!r) return E_FAIL;
  // A rate that SetRate rejects gives E_INVALIDARG rather than E_FAIL.
  return r->SetRate(rate) ? S_OK : E_INVALIDARG;
}

// The time of day the replay shows.
HRESULT CSysRecorder::GetReplayClock(int* hour, int* minute, int* second) {
  if (!m_shift) return E_FAIL;
  // Only the time shift has a clock. The start in wall-clock ms plus the position in ms is divided
  // by 1000 to give a time_t; a position of 90,000 ms adds 90 s.
  LocalTimeOfDay(static_cast<std::time_t>((m_shiftStart + m_shift->Position()) / 1000), hour, minute, second);
  return S_OK;
}

// There is nothing to reset; this always reports S_OK.
HRESULT CSysRecorder::ResetReplay() { return S_OK; }

// --- Watching the recording, the time-shift source ------------------------------------

tvrec::TimeShift* CSysRecorder::Replayer() const { return m_shift ? m_shift.get() : m_watch.get(); }

// The watcher is moved out under the lock and destroyed when it goes out of scope, after the lock
// is released.
void CSysRecorder::StopWatchNow() {
  std::unique_ptr<tvrec::TimeShift> watch;
  {
    std::lock_guard lock(m_shiftMutex);
    watch = std::move(m_watch);
  }
}

// The recording so far, from its start, while it goes on recording.
HRESULT CSysRecorder::WatchRecording(int on) {
  if (!on) {
    if (!m_watch) return E_FAIL;
    StopWatchNow();
    return S_OK;
  }
  // Watching needs a recording, and only one watcher runs at a time.
  if (!m_recording || m_watch) return E_FAIL;
  const std::uint64_t started = m_recordStartSteady;
  // The clock gives the ms since the recording started, so the replay's live edge follows the
  // growing file. The start is captured by value.
  auto watch = std::make_unique<tvrec::TimeShift>(
      m_recordingFile, [started] { return static_cast<std::int64_t>(GetClock().steady_ms() - started); },
      [this](const tvrec::VideoFrameI420& f) { m_video.Present(f); });
  tvrec::TimeShift* w = watch.get();
  {
    std::lock_guard lock(m_shiftMutex);
    m_watch = std::move(watch);
  }
  w->PlayFrom(0);
  return S_OK;
}

// The time-shift source: the live picture kept running for recordings from it.
HRESULT CSysRecorder::OpenTimeShiftSource(int open) {
  if (!open) {
    if (!m_bSourceOpen) return E_FAIL;
    // Closing completes any recording made from the source, then stops the source if nothing else
    // needs it.
    StopRecordingNow(true);
    m_bSourceOpen = false;
    m_bSourcePaused = false;
    StopSourceIfIdle();
    return S_OK;
  }
  if (m_bSourceOpen || !EnsureSource()) return E_FAIL;
  m_bSourceOpen = true;
  return S_OK;
}

HRESULT CSysRecorder::ApplySourceBlock(const EncoderBlock* block) {
  // A block is kept only while the source is open; RecordSource reads it.
  if (!block || !m_bSourceOpen) return E_FAIL;
  std::lock_guard lock(m_mutex);
  m_sourceBlock = *block;
  m_bSourceBlock = true;
  return S_OK;
}

HRESULT CSysRecorder::RecordSource(const char* file) {
  if (!m_bSourceOpen || m_recording || !file) return E_FAIL;
  EncoderBlock block{};
  {
    std::lock_guard lock(m_mutex);
    if (m_bSourceBlock) block = m_sourceBlock;
  }
  // A zero video bit rate means no block was applied.
  if (block.videoBitRate == 0) {
    // Without a block of its own the source records as "DVD SP" would.
    block.format = 2;
    block.videoBitRate = 6000000;
    block.audioBitRate = 224;
  }
  // StartRecording ignores the 0 and the 1 passed here.
  return StartRecording(file, 0, &block, 1);
}

// The start argument is ignored, and any failure becomes E_FAIL.
HRESULT CSysRecorder::RecordSourceNamed(const char* file, int start) { return RecordSource(file) == S_OK ? S_OK : E_FAIL; }

// Pausing stops feeding the file; it stays open.
HRESULT CSysRecorder::PauseSource(int) {
  // Removing the consumers keeps m_recording, so the file and GetRecordedSize remain available. A
  // second pause fails.
  if (!m_recording || m_bSourcePaused || !m_source) return E_FAIL;
  m_source->RemoveConsumer(m_recordConsumers[0]);
  m_source->RemoveConsumer(m_recordConsumers[1]);
  m_bSourcePaused = true;
  return S_OK;
}

// Back to the running source: the recording from it is completed.
HRESULT CSysRecorder::ResumeSource() {
  if (!m_recording) return E_FAIL;
  m_bSourcePaused = false;
  // Resuming ends the recording and fires kRecordingFinalised.
  StopRecordingNow(true);
  return S_OK;
}

// Steps of `step` seconds on the replay shown.
HRESULT CSysRecorder::SourceSeek(int, double step) {
  tvrec::TimeShift* r = Replayer();
  if (!r) return E_FAIL;
  // Seconds are converted to ms with truncation toward zero: 2.5 becomes 2500 and -0.0009 becomes
  // 0.
  return r->SetPosition(r->Position() + static_cast<std::int64_t>(step * 1000)) ? S_OK : E_FAIL;
}

// The step is negated, so a positive step moves backward.
HRESULT CSysRecorder::SourceSeek2(int mode, double step) { return SourceSeek(mode, -step); }

HRESULT CSysRecorder::SetSourceRate(int, double rate) {
  tvrec::TimeShift* r = Replayer();
  if (!r) return E_FAIL;
  // A rate of exactly 1.0 resumes normal play instead of going through SetRate.
  if (rate == 1.0) {
    r->Play();
    return S_OK;
  }
  return r->SetRate(rate) ? S_OK : E_INVALIDARG;
}

// Back to live.
HRESULT CSysRecorder::SourceOp44() {
  tvrec::TimeShift* r = Replayer();
  if (!r) return E_FAIL;
  // Play resumes first, then the position jumps to the buffer's live edge.
  r->Play();
  return r->SetPosition(r->LivePosition()) ? S_OK : E_FAIL;
}
