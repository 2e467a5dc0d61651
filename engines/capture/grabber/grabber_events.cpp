// CGrabber: recorder events. They arrive on streaming and worker threads,
// are copied into a queue and handled on the engine's thread, where the
// client's sink is called.
#include <cstdio>
#include <cstring>

#include "engines/capture/grabber/grabber.h"
#include "platform/win/message.h"

using namespace plat;
using namespace grabber;

namespace {

// Waits before each of up to three name requests in HandleChannelFound: 1, 1 and 2 seconds, so a
// channel that is still unnamed costs 4 s in all before it gets a numbered name.
constexpr int kNameWaitsMs[3] = {1000, 1000, 2000};

}  // namespace

// Only copies and queues; events whose source is not kSysRecorderSource are dropped, and 1 is
// returned either way.
int CGrabber::OnRecorderEvent(const char* source, int code, std::int32_t a, std::int32_t b,
                              const TvPicture* picture) {
  if (!source || std::strcmp(source, kSysRecorderSource) != 0) return 1;
  QueuedEvent event;
  event.code = code;
  event.a = a;
  event.b = b;
  // A picture is copied only when it has pixels, a positive size and rows at least width*3 bytes
  // apart, so each row read stays inside its source row.
  if (picture && picture->bgr && picture->width > 0 && picture->height > 0 &&
      picture->stride >= picture->width * 3) {
    // The picture is only valid during this call: keep a copy, rows packed.
    const std::size_t row = static_cast<std::size_t>(picture->width) * 3;
    // Rows are packed without the source padding: width 720 with stride 2176 gives 2160-byte rows
    // and 2160*height bytes in all.
    event.pixels.resize(row * static_cast<std::size_t>(picture->height));
    for (int y = 0; y < picture->height; ++y) {
      std::memcpy(event.pixels.data() + row * static_cast<std::size_t>(y),
                  picture->bgr + static_cast<std::size_t>(picture->stride) * static_cast<std::size_t>(y), row);
    }
    event.hasPicture = true;
    // The stored stride is the packed row length; bgr stays null until DrainEvents points it at
    // the event's own pixels.
    event.picture = TvPicture{picture->width, picture->height, static_cast<std::int32_t>(row), nullptr};
  }
  Enqueue(std::move(event));
  return 1;
}

// Progress events carry their kind in code and the value in a; HandleEvent treats kind 0 as a
// value and kind 1 as the end.
int CGrabber::OnRecorderProgress(int kind, int value) {
  QueuedEvent event;
  event.progress = true;
  event.code = kind;
  event.a = value;
  Enqueue(std::move(event));
  return 1;
}

// Handling happens later, in DrainEvents, not on the thread that calls this.
void CGrabber::Enqueue(QueuedEvent event) { m_queue.Push(m_hWnd, kMsgRecorderEvents, std::move(event)); }

void CGrabber::DrainEvents() {
  while (std::optional<QueuedEvent> event = m_queue.Pop()) {
    // Set just before handling, so the pointer refers to the pixels vector of the event actually
    // being handled.
    if (event->hasPicture) event->picture.bgr = event->pixels.data();
    HandleEvent(*event);
  }
}

void CGrabber::HandleEvent(const QueuedEvent& event) {
  // Progress is passed on even without a recorder; every other event is ignored while m_pRecorder
  // is null.
  if (event.progress) {
    if (event.code == 0) Notify([&](IGrabberEventSink& sink) { sink.OnProgressValue(event.a); });
    // Progress kinds other than 0 and 1 are dropped.
    if (event.code == 1) Notify([](IGrabberEventSink& sink) { sink.OnProgressEnd(); });
    return;
  }
  if (!m_pRecorder) return;
  switch (event.code) {
    case tvevent::kDiscReady: m_bDiscReady = true; return;
    case tvevent::kDiscNotReady: m_bDiscReady = false; return;
    case tvevent::kRecordingFinalised:
      // Acted on only while recording or watching a recording; afterwards the engine is idle.
      if (!InState({grabstate::kRecording, grabstate::kWatchingRecording})) return;
      ResetVideoSize();
      m_nState = grabstate::kIdle;
      // A named recording tuned to its own value in RecordNamed, so the engine goes back to
      // m_nChannel.
      if (m_bNamedRecording) {
        m_bNamedRecording = false;
        TuneChannel(m_nChannel);
      }
      Notify([this](IGrabberEventSink& sink) { sink.OnRecordingEnded(this); });
      return;
    case tvevent::kDiskNearlyFull: Notify([](IGrabberEventSink& sink) { sink.OnDiskFull(); }); return;
    case tvevent::kChannelTuned:
      // During an auto scan each tuned channel is a found one; HandleChannelFound names, stores
      // and reports it instead of the usual report below.
      if (m_nState == grabstate::kAutoScan) {
        HandleChannelFound(event.a, event.b);
        return;
      }
      {
        int mode = kDefaultTvAudioMode;
        // The mode is read only when the recorder reports TV audio; without it, or when the read
        // fails, the default stays.
        if (SUCCEEDED(m_pRecorder->HasTvAudio()) && FAILED(m_pRecorder->GetTvAudio(&mode))) {
          mode = kDefaultTvAudioMode;
        }
        m_nTvAudioMode = mode;
      }
      Notify([&](IGrabberEventSink& sink) { sink.OnTuning(event.a, event.b, 1); });
      return;
    case tvevent::kSearchFinished: {
      if (m_bNamedRecording) return;
      m_nState = grabstate::kSourceRunning;
      int channel = -1;
      int counted = 0;
      // Picks the first stored channel of the band: counted is 0 only at the first stored entry,
      // and the loop ends once channel is set or a query fails.
      for (int c = 0; c < kBandChannels && channel < 0; ++c) {
        TvChannelInfo info;
        if (FAILED(QueryChannel(c, info))) break;
        if (info.stored && counted++ == 0) channel = c;
      }
      // With no stored channel, the recorder's tuned channel is used, or m_nChannel if that query
      // fails.
      if (channel < 0 && FAILED(m_pRecorder->GetTunedChannel(&channel))) channel = m_nChannel;
      TuneChannel(channel);
      Notify([this](IGrabberEventSink& sink) { sink.OnSearchFinished(this); });
      return;
    }
    case tvevent::kTuningNotice:
      // Outside channel scans and multi-preview a tuning change resets the audio mode; OnTuning
      // gets 0 here and 1 for a completed tune.
      if (!InState({grabstate::kChannelScan, grabstate::kMultiPreview})) m_nTvAudioMode = kDefaultTvAudioMode;
      Notify([&](IGrabberEventSink& sink) { sink.OnTuning(event.a, event.b, 0); });
      return;
    case tvevent::kSearchPercent: Notify([&](IGrabberEventSink& sink) { sink.OnSearchPercent(event.a); }); return;
    case tvevent::kRecorderNotice:
      Notify([&](IGrabberEventSink& sink) { sink.OnRecorderNotice(event.a, event.b); });
      return;
    case tvevent::kPictureReady:
      if (m_nState == grabstate::kMultiPreview) {
        char name[kGrabberTextChars] = {};
        GetChannelName(name, m_nPreviewChannel);
        const int position = m_nScanPosition;
        const int channel = m_nPreviewChannel;
        const TvPicture* picture = event.hasPicture ? &event.picture : nullptr;
        Notify([&](IGrabberEventSink& sink) { sink.OnPreviewStep(position, channel, name, picture); });
        // Checked again after Notify: if multi-preview ended during the callback, the step timer
        // is not restarted.
        if (m_nState == grabstate::kMultiPreview) StartStepTimer(300);
        return;
      }
      // Outside multi-preview only the event code reaches the sink; the copied picture is not
      // passed on.
      Notify([&](IGrabberEventSink& sink) { sink.OnPictureReady(event.code); });
      return;
    case tvevent::kSignalLost: Notify([](IGrabberEventSink& sink) { sink.OnSignalLost(); }); return;
    case tvevent::kDeviceLost: Notify([](IGrabberEventSink& sink) { sink.OnDeviceLost(); }); return;
    case tvevent::kDiscNotice:
      // Notices 1 and 2 are acknowledged to the recorder, and 2 also returns the engine to idle;
      // every notice reaches the sink.
      if (event.a == 1 || event.a == 2) {
        m_pRecorder->AcknowledgeDisc(event.a);
        if (event.a == 2) m_nState = grabstate::kIdle;
      }
      Notify([&](IGrabberEventSink& sink) { sink.OnDiscNotice(event.a); });
      return;
    case tvevent::kSourceReopened: {
      m_nState = grabstate::kSourceRunning;
      // channel starts at m_nChannel, so that channel is tuned if the query leaves it unchanged;
      // the query's result is not checked.
      int channel = m_nChannel;
      m_pRecorder->GetTunedChannel(&channel);
      TuneChannel(channel);
      Notify([this](IGrabberEventSink& sink) { sink.OnSourceReopened(this); });
      return;
    }
    case tvevent::kSourceNotice: Notify([&](IGrabberEventSink& sink) { sink.OnSourceNotice(event.a); }); return;
    case tvevent::kSourceError: Notify([&](IGrabberEventSink& sink) { sink.OnSourceError(event.a); }); return;
    case tvevent::kSourceRestarted:
      m_nState = grabstate::kSourceRunning;
      Notify([](IGrabberEventSink& sink) { sink.OnSourceRestarted(); });
      return;
    case tvevent::kReplayAtLive:
      // The state is set first because ResetPlaybackRate only acts in kSourceRunning.
      m_nState = grabstate::kSourceRunning;
      ResetPlaybackRate();
      Notify([](IGrabberEventSink& sink) { sink.OnReplayAtLive(); });
      return;
    default: return;
  }
}

// A channel the recorder's search found: named, stored and reported.
void CGrabber::HandleChannelFound(int channel, int value) {
  char name[kGrabberTextChars] = {};
  bool named = false;
  // With profile family 1, the NTSC defaults set by LoadProfiles, no name is asked for and the
  // numbered name is used.
  if (m_nProfileFamily != 1) {
    for (const int wait : kNameWaitsMs) {
      if (m_hooks.sleep) m_hooks.sleep(wait);
      // A name counts only when the call succeeds and the text is non-empty.
      if (SUCCEEDED(m_pRecorder->GetFoundChannelName(channel, name)) && name[0] != '\0') {
        named = true;
        break;
      }
    }
  }
  // Channel 5 becomes "CH 5" with an antenna and "CATV 5" otherwise.
  if (!named) std::snprintf(name, sizeof name, m_nAntenna ? "CH %d" : "CATV %d", channel);
  std::memcpy(m_channelName, name, sizeof name);
  GetChannelStatus(channel, m_channelName);
  // The found value is stored for this channel under the current antenna setting before the sink
  // hears of it.
  m_pRecorder->SetChannelValue(m_nAntenna, channel, value);
  Notify([&](IGrabberEventSink& sink) { sink.OnTuning(channel, value, 1); });
}
