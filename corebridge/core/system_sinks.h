// The system core's own callback tables, each a sub-object of CUISystem that
// forwards to it: the core audio's mixer notice, the remote keys, the photo
// media notices and the Music status flags (the DVD engine's table is
// dvd_sink.h).
#pragma once

#include <cstdint>

#include "interfaces/core_object.h"
#include "interfaces/event_sinks.h"

class CUISystem;

class CCoreAudioSinkTable final : public ICoreAudioEventSink {
 public:
  explicit CCoreAudioSinkTable(CUISystem& owner) : owner_(owner) {}
  int OnMixerChange() override;

 private:
  CUISystem& owner_;
};
class CKeySink final : public IKeyDispatchSink {
 public:
  explicit CKeySink(CUISystem& owner) : owner_(owner) {}
  int HotkeyDispatch(std::intptr_t window, std::intptr_t code, std::intptr_t extra) override;

 private:
  CUISystem& owner_;
};
class CPhotoNoticeSink final : public IPhotoNotifySink {
 public:
  explicit CPhotoNoticeSink(CUISystem& owner) : owner_(owner) {}
  int OnMediaNotice(std::intptr_t item) override;

 private:
  CUISystem& owner_;
};
class CMusicStatusSink final : public IStatusSink {
 public:
  explicit CMusicStatusSink(CUISystem& owner) : owner_(owner) {}
  int ClearFirstFlag() override;
  int ClearSecondFlag() override;

 private:
  CUISystem& owner_;
};
