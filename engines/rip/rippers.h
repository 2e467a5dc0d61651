// The two ripper classes: CCdToWma ("Kestrovia WMA Ripper", ICdToWma) and
// CCdToMp3 ("Kestrovia MP3 Ripper", ICdToMp3), each a COM object over one
// rip engine of its variant.
#pragma once

#include "engines/rip/rip_engine.h"
#include "interfaces/cdtomp3.h"
#include "interfaces/cdtowma.h"
#include "interfaces/last_failure.h"
#include "platform/com/object.h"

namespace rip {

// Opens a source for a ripper: E_POINTER without a path.
plat::HRESULT OpenRipSource(RipEngine& engine, const plat::WCHAR* path);
plat::HRESULT OpenRipSource(RipEngine& engine, const char* path);

// What the two ripper interfaces share, served by the engine alike: all but
// building the output branch (and the MP3 encoder's check).
template <class RipperInterface, Variant kVariant>
class CdRipper : public RipperInterface, public ILastFailure {
 public:
  using Interfaces = plat::InterfaceList<RipperInterface, ILastFailure>;

  plat::HRESULT Initialize() override { return engine_.Initialize(); }
  plat::HRESULT Uninitialize() override { return engine_.Uninitialize(); }
  plat::HRESULT SetEventSink(IRipperEventSink* sink) override { return engine_.SetEventSink(sink); }
  plat::HRESULT FindCaptureFilter(const char* name) override { return engine_.FindCaptureFilter(name); }
  plat::HRESULT OpenSourceW(const plat::WCHAR* path) override { return OpenRipSource(engine_, path); }
  plat::HRESULT OpenSource(const char* path) override { return OpenRipSource(engine_, path); }
  plat::HRESULT GetDuration(std::int64_t* duration) override { return engine_.GetDuration(duration); }
  plat::HRESULT GetPosition(std::int64_t* position) override { return engine_.GetPosition(position); }
  plat::HRESULT Run() override { return engine_.Run(); }
  plat::HRESULT Pause() override { return engine_.Pause(); }
  plat::HRESULT Stop() override { return engine_.Stop(); }
  plat::HRESULT SetVideoOwner(plat::HWND owner) override { return engine_.SetVideoOwner(owner); }
  plat::HRESULT SetVideoPosition(int l, int t, int w, int h) override { return engine_.SetVideoPosition(l, t, w, h); }
  plat::HRESULT GetVideoPosition(int* l, int* t, int* w, int* h) override {
    return engine_.GetVideoPosition(l, t, w, h);
  }
  plat::HRESULT ShowVideo(int show) override { return engine_.ShowVideo(show); }
  // ILastFailure: why the last rip failed to build or was aborted.
  plat::HRESULT GetLastFailure(char* text, std::int32_t size) override {
    return CopyLastFailure(engine_.FailureCause(), text, size);
  }

 protected:
  RipEngine engine_{kVariant};
};

}  // namespace rip

class CCdToWma : public rip::CdRipper<ICdToWma, rip::Variant::Wma> {
 public:
  plat::HRESULT BuildRipGraph(const char* path, int bitRate, int preview) override {
    return engine_.BuildWmaGraph(path, bitRate, preview);
  }
};

class CCdToMp3 : public rip::CdRipper<ICdToMp3, rip::Variant::Mp3> {
 public:
  plat::HRESULT BuildRipGraph(const char* path, int preview) override { return engine_.BuildMp3Graph(path, preview); }
  int IsEncoderAvailable() override { return engine_.IsEncoderAvailable(); }
};
