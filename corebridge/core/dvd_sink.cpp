// The DVD engine's one event table: the engine holds this table whichever
// module opened the disc, and each event goes on to the table of the module
// that drives the engine now.
#include "corebridge/core/config.h"
#include "corebridge/core/ui_system_object.h"

IDvdEventSink* CDvdSink::Target() const {
  switch (owner_.m_pConfig ? owner_.m_pConfig->m_nActiveModule : MODULE_NONE) {
    case MODULE_VIDEO: return owner_.VideoDvdEventSink();
    default: return owner_.MovieDvdEventSink();
  }
}

void CDvdSink::OnDomainChange(std::int32_t value) { Target()->OnDomainChange(value); }
void CDvdSink::OnTitleChange(std::int32_t value) { Target()->OnTitleChange(value); }
void CDvdSink::OnChapterStart(std::int32_t chapter) { Target()->OnChapterStart(chapter); }
void CDvdSink::OnAudioChange(std::int32_t count) { Target()->OnAudioChange(count); }
void CDvdSink::OnSubtitleChange(std::int32_t count) { Target()->OnSubtitleChange(count); }
void CDvdSink::OnAngleChange(std::int32_t count) { Target()->OnAngleChange(count); }
void CDvdSink::OnButtonChange(std::int32_t count) { Target()->OnButtonChange(count); }
void CDvdSink::OnTimeChange(const std::uint32_t* eventTime, const std::uint32_t* currentTime) {
  Target()->OnTimeChange(eventTime, currentTime);
}
void CDvdSink::OnValidOperationsChange(std::uint32_t prohibited) {
  Target()->OnValidOperationsChange(prohibited);
}
void CDvdSink::OnInvalidRegion(std::int32_t discRegionMask) { Target()->OnInvalidRegion(discRegionMask); }
void CDvdSink::Reserved10() { Target()->Reserved10(); }
void CDvdSink::OnParentalLevelChange(std::int32_t level) { Target()->OnParentalLevelChange(level); }
void CDvdSink::OnParentalLevelTooLow() { Target()->OnParentalLevelTooLow(); }
void CDvdSink::OnDiscEjected() { Target()->OnDiscEjected(); }
void CDvdSink::OnDiscInserted() { Target()->OnDiscInserted(); }
void CDvdSink::OnComplete() { Target()->OnComplete(); }
void CDvdSink::OnStopped() { Target()->OnStopped(); }
void CDvdSink::OnLibraryNotice() { Target()->OnLibraryNotice(); }
void CDvdSink::OnRateChange(std::int32_t speed) { Target()->OnRateChange(speed); }
