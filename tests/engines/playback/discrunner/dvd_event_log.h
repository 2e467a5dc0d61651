// A DVD event sink that writes each event into `log` as "Name(value)" (the
// time as "Time(event,current)"); tests that want fewer events override the
// ones to leave out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interfaces/discrunner.h"

namespace discrunner_test {

// Each handler appends exactly one entry in call order, so a test can compare the whole `log`
// against an expected vector of strings.
class DvdEventLog : public IDvdEventSink {
 public:
  void OnDomainChange(std::int32_t v) override { Add("Domain", v); }
  void OnTitleChange(std::int32_t v) override { Add("Title", v); }
  void OnChapterStart(std::int32_t v) override { Add("Chapter", v); }
  void OnAudioChange(std::int32_t v) override { Add("Audio", v); }
  void OnSubtitleChange(std::int32_t v) override { Add("Subtitle", v); }
  void OnAngleChange(std::int32_t v) override { Add("Angle", v); }
  void OnButtonChange(std::int32_t v) override { Add("Button", v); }
  // Both pointers are dereferenced with no null check, so the caller must pass valid ones; values
  // 5 and 7 log "Time(5,7)".
  void OnTimeChange(const std::uint32_t* event, const std::uint32_t* current) override {
    log.push_back("Time(" + std::to_string(*event) + "," + std::to_string(*current) + ")");
  }
  // The unsigned mask is widened to 64 bits before `Add`, so 4294967295 logs as
  // "ValidOps(4294967295)" and never as a negative number.
  void OnValidOperationsChange(std::uint32_t v) override { Add("ValidOps", static_cast<std::int64_t>(v)); }
  void OnInvalidRegion(std::int32_t v) override { Add("InvalidRegion", v); }
  // Events that carry no value log a bare name with no parentheses.
  void Reserved10() override { log.push_back("Reserved10"); }
  void OnParentalLevelChange(std::int32_t v) override { Add("ParentalChange", v); }
  void OnParentalLevelTooLow() override { log.push_back("ParentalTooLow"); }
  void OnDiscEjected() override { log.push_back("Ejected"); }
  void OnDiscInserted() override { log.push_back("Inserted"); }
  void OnComplete() override { log.push_back("Complete"); }
  void OnStopped() override { log.push_back("Stopped"); }
  void OnLibraryNotice() override { log.push_back("Notice"); }
  void OnRateChange(std::int32_t v) override { Add("Rate", v); }

  std::vector<std::string> log;

 private:
  // The value is printed in decimal, so `Add("Rate", -2)` gives "Rate(-2)".
  void Add(const char* name, std::int64_t v) { log.push_back(std::string(name) + "(" + std::to_string(v) + ")"); }
};

}  // namespace discrunner_test
