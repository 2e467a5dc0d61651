// What the disc and its source answer and keep: time, bookmarks, parental
// level, region, title and chapter counts, the media kind of a path.
#include "engines/playback/discrunner/disc_runner.h"

#include <cstdint>
#include <string>

#include "platform/com/hresult.h"

using plat::E_FAIL;
using plat::E_NOTIMPL;
using plat::E_POINTER;
using plat::HRESULT;
using plat::S_OK;
using plat::SUCCEEDED;

HRESULT CDiscRunner::GetTotalTime(int* total) {
  auto* i = info();
  if (!i) return E_FAIL;
  tovelax::TitleTimeRecord record{};
  const HRESULT hr = i->GetTotalTitleTime(&record);
  // Written only on success and to a non-null pointer; the record's total is narrowed to int.
  if (SUCCEEDED(hr) && total) *total = static_cast<int>(record.totalTime);
  return hr;
}

HRESULT CDiscRunner::GetCurrentTime(std::uint32_t* time) {
  auto* i = info();
  if (!i) return E_FAIL;
  std::uint32_t value = 0;
  const HRESULT hr = i->GetCurrentTime(&value);
  // Like the total time, left untouched on failure.
  if (SUCCEEDED(hr) && time) *time = value;
  return hr;
}

HRESULT CDiscRunner::GetResumeInfo(std::uint32_t* available, std::uint32_t* time) {
  auto* i = info();
  if (!i) return E_FAIL;
  std::uint32_t a = 0, t = 0;
  const HRESULT hr = i->GetResumeInfo(&a, &t);
  // Unlike the time getters, both outputs are written whatever the result, as 0 unless the library
  // set them.
  if (available) *available = a;
  if (time) *time = t;
  return hr;
}

HRESULT CDiscRunner::DvdOp49() {
  auto* t = transport();
  // The record is local and dropped after the call; the engine keeps no copy of the bookmark.
  tovelax::ResumeRecord record{};
  return t ? t->SaveBookmark(&record) : E_FAIL;
}

HRESULT CDiscRunner::DvdOp50() {
  auto* t = transport();
  tovelax::ResumeRecord record{};
  return t ? t->RestoreBookmark(&record) : E_FAIL;
}

HRESULT CDiscRunner::AcceptParentalLevelChange(int answer) {
  auto* t = transport();
  return t ? t->AcceptParentalLevelChange(static_cast<std::uint32_t>(answer)) : E_FAIL;
}

HRESULT CDiscRunner::GetTitleParentalLevel(int* level) {
  auto* t = transport();
  if (!t) return E_FAIL;
  std::uint32_t mask = 0;
  // title_ is the title number from the last title-change event.
  const HRESULT hr = t->GetTitleParentalLevels(title_, &mask);
  if (SUCCEEDED(hr) && level) {
    // Levels 1 to 8 map to mask bits 8 to 15, and the lowest set bit wins. For example, mask
    // 0x0400 (bit 10) gives level 3. With none of those bits set, *level is left unchanged.
    for (int l = 1; l <= 8; ++l) {
      if (mask & (1u << (7 + l))) {
        *level = l;
        break;
      }
    }
  }
  return hr;
}

HRESULT CDiscRunner::SetRegionCode(const std::uint8_t* record) {
  auto* s = source();
  if (!s) return E_FAIL;
  if (!record) return E_POINTER;
  // Only the first two bytes of the caller's record are read.
  const tovelax::RegionRecord region{record[0], record[1]};
  const HRESULT hr = s->SetProperty(tovelax::kPropRegion, &region, sizeof region);
  // Clears the ended flag, so PumpEvents reads events again after a wrong-region error stopped it.
  if (SUCCEEDED(hr)) ended_ = 0;
  return hr;
}

HRESULT CDiscRunner::DvdOp93(int value) {
  auto* s = source();
  const std::int32_t v = value;
  return s ? s->SetProperty(tovelax::kPropParentalLevel, &v, sizeof v) : E_NOTIMPL;
}

HRESULT CDiscRunner::DvdOp89(int* first, int* second) {
  auto* s = source();
  if (!s) return E_FAIL;
  // The defaults of one title and no chapters are what the caller gets when a property read fails;
  // those results are ignored, so this always returns S_OK.
  std::int32_t a = 1, b = 0;
  std::uint32_t size = sizeof a;
  s->GetProperty(tovelax::kPropTitleCount, &a, &size);
  size = sizeof b;
  s->GetProperty(tovelax::kPropChapterCount, &b, &size);
  if (first) *first = a;
  if (second) *second = b;
  return S_OK;
}

HRESULT CDiscRunner::DvdOp90(int number, int* value) {
  auto* s = source();
  if (!s) return E_FAIL;
  if (!value) return E_POINTER;
  // The number is used directly as the property id, and the pointed-to int is sent as the new
  // value.
  return s->SetProperty(static_cast<std::uint32_t>(number), value, sizeof *value);
}

HRESULT CDiscRunner::GetMediaKind(const char* path, std::uint32_t* bits) {
  auto* s = source();
  if (!s) return E_FAIL;
  if (!path || !bits) return E_POINTER;
  // When no source path can be made from the path, *bits is set to 0 and E_FAIL returned.
  const std::string source = SourcePath(path);
  if (source.empty()) {
    *bits = 0;
    return E_FAIL;
  }
  return s->GetMediaKind(source.c_str(), bits);
}

// Asked at the program's start: remembered for the binding when the library
// is not bound yet, so that the start does not load it. The answer without
// the library is what the binding would give: not implemented when there is
// no library to load.
HRESULT CDiscRunner::DvdOp102() {
  if (!binding_.api() && !bindTried_) {
    keepDisplayAwake_ = true;
    return discrunner::LibraryPresent() ? S_OK : E_NOTIMPL;
  }
  // Once the library is bound or a bind was tried, the request goes straight to the source, and
  // E_NOTIMPL is returned when there is none.
  auto* s = source();
  return s ? s->SetKeepDisplayAwake(1) : E_NOTIMPL;
}
