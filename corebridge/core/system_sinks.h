// The system core's own callback tables, each a sub-object of CUISystem that
// forwards to it: the core audio's mixer notice, the DVD engine's one event
// table, the remote keys, the photo media notices and the Music status flags.
#pragma once

#include <cstdint>

#include "interfaces/core_object.h"
#include "interfaces/discrunner.h"
#include "interfaces/event_sinks.h"

class CUISystem;

class CCoreAudioSinkTable final : public ICoreAudioEventSink {
 public:
  explicit CCoreAudioSinkTable(CUISystem& owner) : owner_(owner) {}
  int OnMixerChange() override;

 private:
  CUISystem& owner_;
};
// The DVD engine's one event table: each event goes to the table of the
// module that drives the engine (dvd_sink.cpp).
class CDvdSink final : public IDvdEventSink {
 public:
  explicit CDvdSink(CUISystem& owner) : owner_(owner) {}
  void OnDomainChange(std::int32_t value) override;
  void OnTitleChange(std::int32_t value) override;
  void OnChapterStart(std::int32_t chapter) override;
  void OnAudioChange(std::int32_t count) override;
  void OnSubtitleChange(std::int32_t count) override;
  void OnAngleChange(std::int32_t count) override;
  void OnButtonChange(std::int32_t count) override;
  void OnTimeChange(const std::uint32_t* eventTime, const std::uint32_t* currentTime) override;
  void OnValidOperationsChange(std::uint32_t prohibited) override;
  void OnInvalidRegion(std::int32_t discRegionMask) override;
  void Reserved10() override;
  void OnParentalLevelChange(std::int32_t level) override;
  void OnParentalLevelTooLow() override;
  void OnDiscEjected() override;
  void OnDiscInserted() override;
  void OnComplete() override;
  void OnStopped() override;
  void OnLibraryNotice() override;
  void OnRateChange(std::int32_t speed) override;

 private:
  IDvdEventSink* Target() const;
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
