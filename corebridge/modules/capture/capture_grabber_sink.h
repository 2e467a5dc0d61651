// The grabber engine's events while the capture page records from an
// analogue input: each goes on to the TV controller's table, as it would
// without the capture page; a recording's end then puts the live picture
// back in its place on the page, which the engine sets back to its own size
// when a recording ends.
#pragma once

#include <functional>
#include <utility>

#include "interfaces/event_sinks.h"

class CCaptureGrabberSink final : public IGrabberEventSink {
 public:
  // `next` gives the table the events go on to; `recordingEnded` runs after
  // it heard of a recording's end.
  CCaptureGrabberSink(std::function<IGrabberEventSink*()> next, std::function<void()> recordingEnded)
      : next_(std::move(next)), recordingEnded_(std::move(recordingEnded)) {}

  int OnRecordingEnded(IGrabber* engine) override {
    const int done = Pass([&](IGrabberEventSink& s) { return s.OnRecordingEnded(engine); });
    if (recordingEnded_) recordingEnded_();
    return done;
  }
  int OnDiskFull() override { return Pass([](IGrabberEventSink& s) { return s.OnDiskFull(); }); }
  int OnSearchFinished(IGrabber* e) override { return Pass([&](IGrabberEventSink& s) { return s.OnSearchFinished(e); }); }
  int OnSearchPercent(int p) override { return Pass([&](IGrabberEventSink& s) { return s.OnSearchPercent(p); }); }
  int OnPictureReady(int c) override { return Pass([&](IGrabberEventSink& s) { return s.OnPictureReady(c); }); }
  int OnSignalLost() override { return Pass([](IGrabberEventSink& s) { return s.OnSignalLost(); }); }
  int OnScanStep(int p, int c, int st) override {
    return Pass([&](IGrabberEventSink& s) { return s.OnScanStep(p, c, st); });
  }
  int OnPreviewStep(int p, int c, const char* n, const TvPicture* pic) override {
    return Pass([&](IGrabberEventSink& s) { return s.OnPreviewStep(p, c, n, pic); });
  }
  int OnTuning(int a, int b, int isChannel) override {
    return Pass([&](IGrabberEventSink& s) { return s.OnTuning(a, b, isChannel); });
  }
  int OnTeletextPageChanged() override { return Pass([](IGrabberEventSink& s) { return s.OnTeletextPageChanged(); }); }
  int OnTimeShiftNoSpace() override { return Pass([](IGrabberEventSink& s) { return s.OnTimeShiftNoSpace(); }); }
  int OnDiscNotice(int v) override { return Pass([&](IGrabberEventSink& s) { return s.OnDiscNotice(v); }); }
  int OnDeviceLost() override { return Pass([](IGrabberEventSink& s) { return s.OnDeviceLost(); }); }
  int OnProgressValue(int v) override { return Pass([&](IGrabberEventSink& s) { return s.OnProgressValue(v); }); }
  int OnProgressEnd() override { return Pass([](IGrabberEventSink& s) { return s.OnProgressEnd(); }); }
  int OnBurnPreparation(int e) override { return Pass([&](IGrabberEventSink& s) { return s.OnBurnPreparation(e); }); }
  int OnSourceReopened(IGrabber* e) override { return Pass([&](IGrabberEventSink& s) { return s.OnSourceReopened(e); }); }
  int OnSourceNotice(int v) override { return Pass([&](IGrabberEventSink& s) { return s.OnSourceNotice(v); }); }
  int OnRecorderNotice(int c, int v) override {
    return Pass([&](IGrabberEventSink& s) { return s.OnRecorderNotice(c, v); });
  }
  int OnSourceError(int c) override { return Pass([&](IGrabberEventSink& s) { return s.OnSourceError(c); }); }
  int OnSourceRestarted() override { return Pass([](IGrabberEventSink& s) { return s.OnSourceRestarted(); }); }
  int OnReplayAtLive() override { return Pass([](IGrabberEventSink& s) { return s.OnReplayAtLive(); }); }

 private:
  template <class Call>
  int Pass(Call call) {
    IGrabberEventSink* next = next_ ? next_() : nullptr;
    return next ? call(*next) : 0;
  }

  std::function<IGrabberEventSink*()> next_;
  std::function<void()> recordingEnded_;
};
