// The DVD engine's one event table, a sub-object of CUISystem: the engine
// holds this table whichever module opened the disc, and each event goes on
// to the table of the module that drives the engine now (dvd_sink.cpp).
#pragma once

#include <cstdint>

#include "interfaces/discrunner.h"

class CUISystem;

// Each event is passed on unchanged to whatever Target() returns at that moment, so switching
// modules mid-disc redirects later events without registering anything new with the engine.
class CDvdSink final : public IDvdEventSink {
 public:
  // Holds only a reference, so the owner must outlive the sink; CUISystem is incomplete here,
  // which is why Target() is defined in the source file.
  explicit CDvdSink(CUISystem& owner) : owner_(owner) {}
  void OnDomainChange(std::int32_t value) override { Target()->OnDomainChange(value); }
  void OnTitleChange(std::int32_t value) override { Target()->OnTitleChange(value); }
  void OnChapterStart(std::int32_t chapter) override { Target()->OnChapterStart(chapter); }
  void OnAudioChange(std::int32_t count) override { Target()->OnAudioChange(count); }
  void OnSubtitleChange(std::int32_t count) override { Target()->OnSubtitleChange(count); }
  void OnAngleChange(std::int32_t count) override { Target()->OnAngleChange(count); }
  void OnButtonChange(std::int32_t count) override { Target()->OnButtonChange(count); }
  // Both time pointers are handed on as received; the sink neither reads nor keeps them.
  void OnTimeChange(const std::uint32_t* eventTime, const std::uint32_t* currentTime) override {
    Target()->OnTimeChange(eventTime, currentTime);
  }
  void OnValidOperationsChange(std::uint32_t prohibited) override { Target()->OnValidOperationsChange(prohibited); }
  void OnInvalidRegion(std::int32_t discRegionMask) override { Target()->OnInvalidRegion(discRegionMask); }
  void Reserved10() override { Target()->Reserved10(); }
  void OnParentalLevelChange(std::int32_t level) override { Target()->OnParentalLevelChange(level); }
  void OnParentalLevelTooLow() override { Target()->OnParentalLevelTooLow(); }
  void OnDiscEjected() override { Target()->OnDiscEjected(); }
  void OnDiscInserted() override { Target()->OnDiscInserted(); }
  void OnComplete() override { Target()->OnComplete(); }
  void OnStopped() override { Target()->OnStopped(); }
  void OnLibraryNotice() override { Target()->OnLibraryNotice(); }
  void OnRateChange(std::int32_t speed) override { Target()->OnRateChange(speed); }

 private:
  // The result is dereferenced without a null check, so both of the owner's sink accessors must
  // return a live table whenever an event arrives.
  IDvdEventSink* Target() const;
  CUISystem& owner_;
};
