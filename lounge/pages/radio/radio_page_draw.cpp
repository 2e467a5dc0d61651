// CRadioPage: what the rows, value texts, the current-schedule button, the
// RDS block and the signal bar show, all from the Radio section. Names,
// words in capitals and units are string-table keys.
#include <algorithm>
#include <cstdio>
#include <vector>
#include <ctime>
#include <string>

#include "corebridge/core/civil_time.h"
#include "corebridge/core/config.h"
#include "corebridge/core/radio_config.h"
#include "corebridge/core/schedule_item.h"
#include "corebridge/core/schedule_list.h"
#include "engines/playback/wmhost/library/tag_reader.h"
#include "lounge/pages/common/file_paths.h"
#include "lounge/pages/common/shell_files.h"
#include "lounge/pages/radio/radio_frequency_text.h"
#include "lounge/pages/radio/radio_programme_type.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/pages/radio/radio_page.h"
#include "lounge/pages/radio/radio_schedule_text.h"
#include "lounge/shell/app_services.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_bitmaps.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/skin_text.h"
#include "platform/core/file_time.h"
#include "platform/core/system_time.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/gdi.h"

namespace {

// Drawn over the row plates whatever the scheme colour is: the RDS list_texts and the schedule
// text on the current-schedule button use it.
constexpr plat::COLORREF kWhite = 0xFFFFFF;
// Skin-relative paths with backslashes; SkinFile converts them and resolves them against the
// application's skin folder before they are loaded.
constexpr const char* kAerial = "Layout\\Img\\Radio\\aerial.bmp";
constexpr const char* kChecked = "Layout\\Img\\Music\\st_check.BMP";
constexpr const char* kUnchecked = "Layout\\Img\\Music\\st_uncheck.BMP";
// A prefix, not a full name: DrawListText matches "Radio ScheduleTitle1 Text" to "Radio
// ScheduleTitle9 Text" against it and reads the row digit just after it.
constexpr const char* kScheduleTitle = "Radio ScheduleTitle";

// The RDS list_texts and the frequency, redrawn by DrawRadioText.
constexpr const char* kLiveTexts[] = {"RadioTxt TopStationName Text", "RadioTxt StationName Text",
                                      "RadioTxt StationType Text",    "RadioTxt CurrentDateTime Text",
                                      "RadioTxt RadioText Text",      "Radio Frequency Text",
                                      "Radio SignalLevel Position",   "Radio Autoscan Progress Text"};

// RDS fills its fields to their length with spaces (a station name always
// has eight characters): the padding would push a centred text aside.
std::string WithoutPadding(const std::string& text) {
  // Only trailing spaces and carriage returns are cut, so leading blanks stay. For example, "ABC
  // " gives "ABC", and a field of blanks only gives an empty string, which the callers treat as
  // nothing to draw.
  const auto end = text.find_last_not_of(" \r");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Row templates: the page moves them into each row; never drawn where they lie.
bool IsRowTemplate(const std::string& name) {
  // DrawListText returns 1 for these without drawing anything. DrawListItem and DrawFileText read
  // their rectangles and draw the row values at each row's height instead.
  return name == "Radio Title Position" || name == "Radio Duration Position" ||
         name == "Radio Station PresetId Position" || name == "Radio Station Frequency Position" ||
         name == "Radio Station Name Position" || name == "Radio InputFrequency Position";
}

// Returns an empty string for an index out of range. ValueText's keyed lambda passes an empty key
// through unlooked, so the skin's default text shows instead.
std::string At(const char* const* names, int count, int i) {
  return i >= 0 && i < count ? names[i] : "";
}

// True for a zero or negative width or height. A list item with such a text rectangle falls back
// to the whole item rectangle, and a level-0 signal bar draws nothing.
bool IsEmpty(const plat::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// A list text's colour for a row drawn in `state` (normal, focused, pressed
// or chosen, disabled): the row's plate changes with it.
plat::COLORREF ColourInState(const LayoutText& element, int state) {
  // Any state other than the three named ones, including normal, uses the normal colour.
  switch (state) {
    case STATE_HIGHLIGHTED: return element.highlightColor;
    case STATE_PRESSED: return element.pressedColor;
    case STATE_DISABLED: return element.disabledColor;
    default: return element.normalColor;
  }
}

// The local date and time of a file time.
plat::SYSTEMTIME LocalTimeOf(std::uint64_t ticks) {
  // Shifts seconds from the file-time epoch to the Unix epoch, which std::time_t uses.
  constexpr std::int64_t kUnixEpochSeconds = 11644473600;
  // File times count 100-nanosecond ticks, so dividing by 10000000 gives whole seconds before the
  // epoch shift.
  const std::time_t seconds = static_cast<std::time_t>(static_cast<std::int64_t>(ticks / 10000000) - kUnixEpochSeconds);
  // When the local conversion fails, an all-zero SYSTEMTIME is formatted instead.
  return plat::LocalSystemTime(seconds).value_or(plat::SYSTEMTIME{});
}

}  // namespace

std::string CRadioPage::SkinFile(const std::string& relative) {
  std::string application;
  // The application's skin folder comes from the recordings source. The relative part is made
  // POSIX-style and appended to it before the path is resolved.
  m_recordings->MakeSkinPath(application);
  return ResolveSkinPath(application + SkinNameToPosix(relative));
}

std::string CRadioPage::CurrentScheduleText() {
  const CRadioConfig* radio = Radio();
  const CScheduleList* list = Schedules();
  // An empty result means no schedule is being edited, and DrawButton then draws nothing over the
  // button.
  if (!radio || !radio->m_pEditSchedule) return {};
  // Times are taken from the schedule list's clock when there is one, so the button agrees with
  // the rows of the schedule pages. Without a list, the system's local clock is used.
  const plat::SYSTEMTIME now = list ? list->Clock().Now() : SystemLocalClock().Now();
  return radio_text::ScheduleText(*radio->m_pEditSchedule, false, now, m_locale,
                                  [this](const std::string& key) { return Lookup(key); });
}

std::string CRadioPage::ValueText(const std::string& name) {
  const CRadioConfig* radio = Radio();
  if (!radio) return {};
  const std::string& point = m_locale.DecimalPoint();
  const std::string mhz = Lookup("RADIO_MHZ");
  const std::string khz = Lookup("RADIO_KHZ");
  const int band = radio->m_nCurBand;
  // The fine-tune step follows the current band. AM uses the AM scale, and every other band uses
  // the FM scale.
  const int fine = band == RADIO_BAND_AM ? radio->m_nAMFineTuneScale : radio->m_nFMFineTuneScale;
  if (name == "Radio Finetune Down Text") return radio_text::FineTune('-', band, fine, point, mhz, khz);
  if (name == "Radio Finetune Up Text") return radio_text::FineTune('+', band, fine, point, mhz, khz);
  if (name == "Radio Frequency Text") {
    const int current = band == RADIO_BAND_AM ? radio->m_nCurAMFrequency : radio->m_nCurFMFrequency;
    return radio_text::WithUnit(band, current, point, mhz, khz);
  }
  if (name == "Radio Source Text" || name == "Radio LineIn Text") {
    // Source and line-in texts need a valid source device index into the first profile set.
    // Otherwise they stay empty and the skin default is drawn.
    if (!radio->m_pProfiles1) return {};
    const auto& sources = radio->m_pProfiles1->m_profiles;
    const int i = radio->m_nSourceDevice;
    if (i < 0 || i >= static_cast<int>(sources.size())) return {};
    const CAudioProfile& source = sources[static_cast<std::size_t>(i)];
    return name == "Radio Source Text" ? source.m_strName : LineInText(source, radio->m_nSourceLine);
  }
  static constexpr const char* kAreas[] = {"OTHERS", "USA", "JAPAN"};
  static constexpr const char* kPrecisions[] = {"LOW", "NORMAL", "HIGH"};
  static constexpr const char* kFormats[] = {"WAV", "MP3", "WMA32K", "WMA64K", "WMA128K"};
  static constexpr const char* kTargets[] = {"HARDDISK"};
  static constexpr const char* kDiscFormats[] = {"MP3CD", "AUDIOCD"};
  auto keyed = [this](const std::string& key) { return key.empty() ? key : Lookup(key); };
  // m_nCurArea counts from 1. Area 2, for example, gives index 1, the key "USA", and that key's
  // string-table text. Area 0 or an area above 3 gives an empty text.
  if (name == "Radio Area Text") return keyed(At(kAreas, 3, radio->m_nCurArea - 1));
  if (name == "Radio ScanPrecision Text") return keyed(At(kPrecisions, 3, radio->m_nScanPrecision));
  if (name == "Radio FMFinetunescale Text")
    return radio_text::Scale(RADIO_BAND_FM, radio->m_nFMFineTuneScale, point, mhz, khz);
  if (name == "Radio FMScanfreqscale Text")
    return radio_text::Scale(RADIO_BAND_FM, radio->m_nFMAutoScanScale, point, mhz, khz);
  if (name == "Radio AMFinetunescale Text")
    return radio_text::Scale(RADIO_BAND_AM, radio->m_nAMFineTuneScale, point, mhz, khz);
  if (name == "Radio AMScanfreqscale Text")
    return radio_text::Scale(RADIO_BAND_AM, radio->m_nAMAutoScanScale, point, mhz, khz);
  if (name == "Radio RecordFormat Text") return keyed(At(kFormats, 5, radio->m_nRecordFormat));
  if (name == "Radio RecordTo Text") return keyed(At(kTargets, 1, radio->m_nRecordTo));
  if (name == "Radio RecordDiscFormat Text") return keyed(At(kDiscFormats, 2, radio->m_nRecordDiscFormat));
  // The percentage shows only while a scan runs. For example, progress 42 gives "42%", and an
  // empty text in any other state hides it.
  if (name == "Radio Autoscan Progress Text")
    return radio->m_nRecordState == RADIO_SCANNING ? std::to_string(radio->m_nScanProgress) + "%" : std::string();
  if (name == "RadioTxt TopStationName Text" || name == "RadioTxt StationName Text")
    return WithoutPadding(radio->m_strRdsStation);
  // The padded RDS programme type is trimmed first and then turned into its name by the
  // programme-type table.
  if (name == "RadioTxt StationType Text") return radio_text::ProgrammeTypeName(WithoutPadding(radio->m_strRdsType));
  if (name == "RadioTxt CurrentDateTime Text") return WithoutPadding(radio->m_strRdsDateTime);
  if (name == "RadioTxt RadioText Text") return WithoutPadding(radio->m_strRdsText);
  if (name == "Radio ConfirmSchedule Status Text") return m_confirmStatus;
  if (name == "Radio Active FileName Text" || name == "Radio Active FileDate Text") {
    const int i = radio->m_nCurRecorded;
    if (i < 0 || i >= static_cast<int>(radio->m_recordedFiles.size())) return {};
    const RadioRecordedFile& file = radio->m_recordedFiles[static_cast<std::size_t>(i)];
    if (name == "Radio Active FileName Text") return std::string(file_list::FileNamePart(file.strPath));
    // The date is the recording file's last write time, in local time.
    return m_locale.FormatTime("%b %d, %Y", LocalTimeOf(file.ftLastWrite));
  }
  if (name == "Rename Source EditText") {
    int index = -1;
    // The previous page decides the index. On the general station list the selected value is
    // already a station index, while on favourites it is a preset id that is mapped to the
    // station.
    if (radio->m_nPrevPage == RADIO_ID_GENERAL_STATIONS) index = radio->m_nSelectedStation;
    if (radio->m_nPrevPage == RADIO_ID_FAVORITES) index = StationOfPreset(radio->m_nSelectedStation);
    RadioStation station;
    return index >= 0 && radio->GetRadioStation(index, station, RADIO_BAND_CURRENT) ? station.strName : std::string();
  }
  // The schedule being edited.
  if (name.compare(0, 10, "Radio Sch ") != 0 || !radio->m_pEditSchedule) return {};
  const CScheduleItem& schedule = *radio->m_pEditSchedule;
  if (name == "Radio Sch SelectRadioStation Text") {
    const int frequency = schedule.GetRadioFrequency();
    // The band is derived from the schedule's own frequency, not from the current band, so a
    // schedule on the other band shows its own unit.
    return radio_text::WithUnit(radio_text::ScheduleBand(frequency), frequency, point, mhz, khz);
  }
  if (name == "Radio Sch RepeatMode Text") return keyed(radio_text::RepeatKey(schedule.GetRepeatMode()));
  const CScheduleList* list = Schedules();
  const plat::SYSTEMTIME now = list ? list->Clock().Now() : SystemLocalClock().Now();
  // The times shown are those of the schedule's next start after now, not a stored date.
  const plat::SYSTEMTIME start = schedule.GetNextStart(now);
  plat::SYSTEMTIME end = start;
  // The end is the start plus the duration in minutes. For example, a 20:30 start with 90 minutes
  // gives 22:00. When the start cannot be turned into seconds, the end stays equal to the start.
  if (const auto seconds = civil_time::ToSeconds(start))
    end = civil_time::FromSeconds(*seconds + std::int64_t{schedule.GetDuration()} * 60);
  // Vendor 4 gets a 24-hour hour followed by "00" (14 h shows "1400"), and every other vendor gets
  // the 12-hour hour, shown next to the AM/PM text.
  const char* hour = Vendor() == 4 ? "%H00" : "%I";
  if (name == "Radio Sch BeginDate Text") return m_locale.FormatTime("%b %d, %y", start);
  if (name == "Radio Sch StartTime Hour Text") return m_locale.FormatTime(hour, start);
  if (name == "Radio Sch StartTime Minute Text") return m_locale.FormatTime("%M", start);
  if (name == "Radio Sch StartTime APM Text") return m_locale.FormatTime("%p", start);
  if (name == "Radio Sch EndTime Hour Text") return m_locale.FormatTime(hour, end);
  if (name == "Radio Sch EndTime Minute Text") return m_locale.FormatTime("%M", end);
  if (name == "Radio Sch EndTime APM Text") return m_locale.FormatTime("%p", end);
  return {};
}

std::string CRadioPage::RowText(int item) {
  const CRadioConfig* radio = Radio();
  if (!radio || item < 0) return {};
  char prefix[16];
  switch (radio->m_nPage) {
    case RADIO_ID_MAIN:
    case RADIO_ID_FREQUENCY_SETTING:
    case RADIO_ID_MAIN_STATIONS: {
      // On the main-stations page the row's item is taken as a preset id and mapped to its
      // station. On pages 2 and 13 the item is the station index itself.
      const int index = radio->m_nPage == RADIO_ID_MAIN_STATIONS ? StationOfPreset(item) : item;
      RadioStation station;
      if (index < 0 || !radio->GetRadioStation(index, station, RADIO_BAND_CURRENT)) return {};
      // The item number is 1-based and padded to two places, so item 0 gives " 1. " and item 11
      // gives "12. ", which keeps names aligned up to 99 rows.
      std::snprintf(prefix, sizeof prefix, "%2d. ", item + 1);
      return prefix + station.strName;
    }
    case RADIO_ID_SCHEDULES:
    case RADIO_ID_SCHEDULE_HISTORY:
    case RADIO_ID_CONFLICTS: {
      CScheduleItem schedule;
      if (!ScheduleOfRow(item, schedule)) return {};
      const CScheduleList* list = Schedules();
      const plat::SYSTEMTIME now = list ? list->Clock().Now() : SystemLocalClock().Now();
      // Conflict rows are written with the conflict flag set, while list and history rows are not.
      return radio_text::ScheduleText(schedule, radio->m_nPage == RADIO_ID_CONFLICTS, now, m_locale,
                                      [this](const std::string& key) { return Lookup(key); });
    }
    default: return {};
  }
}

std::string CRadioPage::StationRowText(int item, const std::string& name) {
  const CRadioConfig* radio = Radio();
  const int index = StationIndexOfItem(item);
  RadioStation station;
  // Every field is empty when the row maps to no station, so such a row draws no texts at all.
  if (!radio || index < 0 || !radio->GetRadioStation(index, station, RADIO_BAND_CURRENT)) return {};
  // The preset id shown is the row's 1-based position, not a stored id.
  if (name == "Radio Station PresetId Position") return std::to_string(item + 1);
  if (name == "Radio Station Frequency Position")
    return radio_text::Number(radio->m_nCurBand, station.nFrequency, m_locale.DecimalPoint());
  if (name == "Radio Station Name Position") return station.strName;
  return {};
}

// ---- drawing hooks ----

int CRadioPage::DrawButton(int i, plat::HDC dc, const plat::RECT& rect) {
  // The skin draws the button first. For the current-schedule button only, the schedule text is
  // then written over it and the skin's result is passed on.
  const int drawn = CSkinPage::DrawButton(i, dc, rect);
  const CLayoutReader* layout = Layout();
  if (!layout || i < 0 || i >= static_cast<int>(layout->Buttons().size()) ||
      layout->Buttons()[static_cast<std::size_t>(i)].action != "Radio CurrentSettingSchedule")
    return drawn;
  const std::string text = CurrentScheduleText();
  if (!text.empty())
    DrawSkinTextDefaultFont(dc, rect.left, rect.top, rect.right, rect.bottom, text, ALIGN_LEFT, kWhite,
                            SKIN_FIT_ELLIPSIS);
  return drawn;
}

int CRadioPage::DrawTextElement(int i, plat::HDC dc, const plat::RECT& rect, plat::COLORREF colour) {
  const LayoutText* found = TextElementAt(i);
  if (!found) return CSkinPage::DrawTextElement(i, dc, rect, colour);
  const LayoutText& element = *found;
  const std::string text = ValueText(element.name);
  // An empty value leaves the skin's own text for this element.
  if (text.empty()) return CSkinPage::DrawTextElement(i, dc, rect, colour);
  DrawSkinTextDefaultFont(dc, rect.left, rect.top, rect.right, rect.bottom, text, element.align, colour,
                          SKIN_FIT_ELLIPSIS);
  return 1;
}

int CRadioPage::DrawListItem(int item, plat::HDC dc, const plat::RECT& rect, int list) {
  // The base class draws the row's plate first, and the page's texts go on top of it.
  const int drawn = CSkinPage::DrawListItem(item, dc, rect, list);
  const CRadioConfig* radio = Radio();
  // Only rows of "Radio Display Area" get page texts. Other lists keep what the base class drew.
  if (!radio || list < 0 || list != DisplayList()) return drawn;
  // A row that shows no data item keeps the base drawing only.
  const int index = ItemOfRow(item);
  if (index < 0) return drawn;
  plat::RECT text{};
  GetListItemTextScreenRect(item, list, &text);
  if (IsEmpty(text)) text = rect;
  // Texts in the colour that reads on the row's plate in its state.
  const int state = ListItemStateCode(item, list);
  // One colour is taken from the scheme for the row's state, so the texts of a focused or pressed
  // row read on its plate.
  const plat::COLORREF colour = GetSchemeColor(state);
  const int page = radio->m_nPage;
  if (page == RADIO_ID_RECORDED || page == RADIO_ID_BURN) {
    FileListDrawRecord record;
    record.index = index;
    record.text = text;
    GetListItemIconScreenRect(item, list, &record.icon);
    record.dc = dc;
    record.textColour = record.secondColour = colour;
    // Recording rows, on both the recorded and the burn page, are drawn by the file list source
    // from this record, with one colour for both of its texts.
    m_recordings->DrawEntry(record);
    return 1;
  }
  if (page == RADIO_ID_GENERAL_STATIONS || page == RADIO_ID_FAVORITES) {
    const CLayoutList& layoutList = Layout()->Lists()[static_cast<std::size_t>(list)];
    // Each list_text of the layout is a column template. Its rectangle supplies the column's left
    // and right edges, and the row supplies the top and bottom.
    for (int j = 0; j < static_cast<int>(layoutList.texts.size()); ++j) {
      const LayoutText& element = layoutList.texts[static_cast<std::size_t>(j)];
      const std::string value = StationRowText(index, element.name);
      plat::RECT r{};
      // Columns with no value, or whose rectangle cannot be found, are skipped, not drawn empty.
      if (value.empty() || !GetListTextScreenRect(j, list, &r)) continue;
      // The template lies in the first row: moved to this row's height.
      r.top = text.top;
      r.bottom = text.bottom;
      DrawSkinTextDefaultFont(dc, r.left, r.top, r.right, r.bottom, value, element.align,
                              ColourInState(element, state), SKIN_FIT_ELLIPSIS);
    }
    return 1;
  }
  const std::string value = RowText(index);
  if (value.empty()) return drawn;
  DrawSkinTextDefaultFont(dc, text.left, text.top, text.right, text.bottom, value, ALIGN_LEFT, colour,
                          SKIN_FIT_ELLIPSIS);
  return 1;
}

int CRadioPage::DrawListText(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour) {
  const CRadioConfig* radio = Radio();
  const LayoutText* found = ListTextElementAt(text, list);
  if (!found) return CSkinPage::DrawListText(text, dc, rect, list, colour);
  const LayoutText& element = *found;
  const std::string& name = element.name;
  // Templates are reported as drawn so that nothing appears where they lie in the layout.
  if (IsRowTemplate(name)) return 1;
  // Without a Radio section, the remaining names draw nothing and report 0.
  if (!radio) return 0;
  if (name == "Radio SignalLevel Position") {
    DrawSignalBar(dc, rect, radio->m_nSignalLevel);
    return 1;
  }
  if (name.compare(0, std::char_traits<char>::length(kScheduleTitle), kScheduleTitle) == 0) {
    // "Radio ScheduleTitleN Text": the frequency of the schedule in row N.
    const int slot = name.size() > 20 ? name[19] - '1' : -1;
    CScheduleItem schedule;
    // Slots 0 to 8 match rows 1 to 9. The slot is a row, so it goes through ItemOfRow to reach the
    // scrolled data item. An empty row returns 1, so the template's default text is not shown.
    if (slot < 0 || slot > 8 || !ScheduleOfRow(ItemOfRow(slot), schedule)) return 1;
    const std::string value = radio_text::ScheduleFrequency(schedule.GetRadioFrequency(), m_locale.DecimalPoint(),
                                                            Lookup("RADIO_MHZ"), Lookup("RADIO_KHZ"));
    // It stands on the row's plate: in the colour of the row's state.
    DrawSkinTextDefaultFont(dc, rect.left, rect.top, rect.right, rect.bottom, value, element.align,
                            ColourInState(element, ListItemStateCode(slot, list)), SKIN_FIT_ELLIPSIS);
    return 1;
  }
  // RDS texts are drawn in white and never fall back to the skin default. When a field is empty,
  // nothing is drawn, so no default text stands in for missing broadcast data.
  const bool rds = name.compare(0, 9, "RadioTxt ") == 0;
  const std::string value = ValueText(name);
  if (value.empty()) return rds ? 1 : CSkinPage::DrawListText(text, dc, rect, list, colour);
  int align = element.align;
  // The top station name is centred whatever the layout says, because the trimmed eight-character
  // name would otherwise sit off-centre.
  if (name == "RadioTxt TopStationName Text") align = ALIGN_CENTER;
  if (name == "RadioTxt RadioText Text") align = ALIGN_MULTIPLELINETOP;
  DrawSkinTextDefaultFont(dc, rect.left, rect.top, rect.right, rect.bottom, value, align, rds ? kWhite : colour,
                          SKIN_FIT_ELLIPSIS);
  return 1;
}

plat::RECT CRadioPage::SignalBarRect(const plat::RECT& bar, int level) {
  // The level is clamped to 0..5. For example, with a bar from x=10 to x=110, level 3 fills to
  // 10+100*3/5=70, and level 7 fills the whole bar.
  const int clamped = level < 0 ? 0 : level > 5 ? 5 : level;
  plat::RECT filled = bar;
  filled.right = bar.left + (bar.right - bar.left) * clamped / 5;
  return filled;
}

void CRadioPage::DrawSignalBar(plat::HDC dc, const plat::RECT& rect, int level) {
  const plat::RECT filled = SignalBarRect(rect, level);
  // Level 0 gives an empty fill, so the bitmap is not even loaded.
  if (IsEmpty(filled)) return;
  // The bitmap is stretched over the whole bar and shown up to the level.
  const BitmapPtr bitmap(LoadSharedBitmapFile(SkinFile(kAerial)));
  int width = 0, height = 0;
  if (!bitmap || !GetBitmapSize(bitmap.get(), width, height)) return;
  MemoryDC source;
  if (!source.SelectBitmap(bitmap.get())) return;
  const int barWidth = rect.right - rect.left;
  // The same share of the bitmap as of the bar is copied. For example, a 50-pixel bitmap on a
  // 100-pixel bar filled to 60 takes 30 source pixels, so the bitmap looks cut off, not squeezed.
  const int sourceWidth = barWidth > 0 ? width * (filled.right - filled.left) / barWidth : 0;
  plat::SetStretchBltMode(dc, plat::HALFTONE);
  plat::StretchBlt(dc, filled.left, filled.top, filled.right - filled.left, filled.bottom - filled.top, source.get(), 0,
                   0, sourceWidth, height, plat::SRCCOPY);
}

plat::HBITMAP CRadioPage::PageBackground(plat::HDC dc) {
  std::string path;
  const CLayoutReader* layout = Layout();
  if (!layout || !layout->GetBackgroundImage(path)) return nullptr;
  const plat::RECT& buffer = BackBufferRect();
  if (buffer.right <= 0 || buffer.bottom <= 0) return nullptr;
  // The cache key joins the background path and the back-buffer size. For example,
  // "bg.bmp|1280x720" becomes a different key after a resize or on a page with another background.
  const std::string key = path + "|" + std::to_string(buffer.right) + "x" + std::to_string(buffer.bottom);
  if (key == m_backgroundKey && m_background) return m_background.get();
  // A background painted for the first time is drawn from its file: the
  // window-sized copy is made once a page paints the same background again
  // (a station found, the module entered again), so a first entry costs no
  // window-sized bitmap.
  const bool again = IsPainted() || key == m_lastBackgroundKey;
  // Every call records the last background asked for, so a second paint of the same one, even
  // after a first paint drawn from file, builds the cached copy.
  m_lastBackgroundKey = key;
  if (!again) return nullptr;
  // The key is cleared before redrawing, so a failed redraw below leaves no key that would later
  // return a half-drawn bitmap.
  m_backgroundKey.clear();
  int width = 0, height = 0;
  // An existing bitmap is reused when its size still matches the back buffer, and is made again
  // only for a new size.
  if (!m_background || !GetBitmapSize(m_background.get(), width, height) || width != buffer.right ||
      height != buffer.bottom)
    m_background.reset(plat::CreateCompatibleBitmap(dc, buffer.right, buffer.bottom));
  {
    // The memory DC is closed at the end of this block, before the bitmap is returned. In GDI a
    // bitmap can be selected into only one DC at a time, and DrawBackground selects it again.
    MemoryDC whole;
    if (!whole || !m_background || !whole.SelectBitmap(m_background.get()) || !CShellPage::DrawBackground(whole.get()))
      return nullptr;
  }
  // The key is stored only after the base class has drawn the whole background into the bitmap.
  m_backgroundKey = key;
  return m_background.get();
}

int CRadioPage::DrawBackground(plat::HDC dc) {
  const plat::HBITMAP background = PageBackground(dc);
  MemoryDC source;
  // When there is no cached bitmap, or it cannot be selected, the base class draws the background
  // directly.
  if (!background || !source || !source.SelectBitmap(background)) return CShellPage::DrawBackground(dc);
  const plat::RECT& buffer = BackBufferRect();
  // The cached bitmap already has the back buffer's size, so a plain copy from 0,0 covers the
  // buffer.
  return plat::BitBlt(dc, 0, 0, buffer.right, buffer.bottom, source.get(), 0, 0, plat::SRCCOPY) ? 1 : 0;
}

int CRadioPage::DrawRadioText() {
  const int list = DisplayList();
  if (list < 0 || !BackBuffer() || !Radio()) return 0;
  // Only the rectangles of the live texts are refreshed, not the whole page, and names missing
  // from the current layout are skipped.
  for (const char* name : kLiveTexts) {
    int text = -1;
    plat::RECT rect{};
    if (!Layout()->FindListText(name, text, list) || !GetListTextScreenRect(text, list, &rect)) continue;
    RefreshTextsInRect(rect, list);
  }
  // The bar shows the frequency too: it follows each step of a seek.
  Frame().RefreshPlaybackBarText("Radio Frequency Text");
  return 1;
}

// ---- recording rows ----

double CRadioPage::RecordedSeconds(const std::string& path, std::uint64_t lastWrite) {
  if (path.empty()) return -1.0;
  const auto known = m_lengths.find(path);
  // A cached length is reused while the file's last write time is unchanged. Unreadable files are
  // cached too, as -1, so they are not opened again until they are written.
  if (known != m_lengths.end() && known->second.lastWrite == lastWrite) return known->second.seconds;
  // The path is resolved to its drive form before the audio tags are read. A file with no tags
  // gets -1.
  const auto tags = wmhost::ReadAudioTags(file_list::ResolveDrivePath(path));
  const double seconds = tags ? tags->duration : -1.0;
  m_lengths[path] = {lastWrite, seconds};
  return seconds;
}

int CRadioPage::DrawFileText(int, int fileIndex, const plat::RECT& text, plat::HDC dc, plat::COLORREF colour) {
  const CRadioConfig* radio = Radio();
  const int list = DisplayList();
  if (!radio || list < 0 || fileIndex < 0 || fileIndex >= static_cast<int>(radio->m_recordedFiles.size())) return 0;
  const RadioRecordedFile& file = radio->m_recordedFiles[static_cast<std::size_t>(fileIndex)];
  const bool burn = radio->m_nPage == RADIO_ID_BURN;
  // Recordings without a path take their name from the third text field. On the burn page the bare
  // file name shows, while other pages turn it into a recording title.
  std::string title(file_list::FileNamePart(file.strPath.empty() ? file.strText3 : file.strPath));
  if (!burn) title = radio_text::RecordFileTitle(title);
  int j = -1;
  plat::RECT r{};
  // The title column comes from the "Radio Title Position" template at the row's height. Without
  // that template, the title fills the whole text rectangle.
  if (Layout()->FindListText("Radio Title Position", j, list) && GetListTextScreenRect(j, list, &r)) {
    r.top = text.top;
    r.bottom = text.bottom;
  } else {
    r = text;
  }
  DrawSkinTextDefaultFont(dc, r.left, r.top, r.right, r.bottom, title, ALIGN_LEFT, colour, SKIN_FIT_ELLIPSIS);
  plat::RECT d{};
  if (Layout()->FindListText("Radio Duration Position", j, list) && GetListTextScreenRect(j, list, &d)) {
    const double seconds = RecordedSeconds(file.strPath, file.ftLastWrite);
    d.top = text.top;
    d.bottom = text.bottom;
    // The duration is drawn only when the file's length could be read, so unreadable files leave
    // the column blank.
    if (seconds >= 0)
      DrawSkinTextDefaultFont(dc, d.left, d.top, d.right, d.bottom, FormatDuration(seconds),
                              Layout()->Lists()[static_cast<std::size_t>(list)].texts[static_cast<std::size_t>(j)].align,
                              colour, SKIN_FIT_ELLIPSIS);
  }
  if (burn) {
    // The check box sits in the check rectangle of the row showing the file.
    const int item = fileIndex + m_recordings->GetFolderCount() + (m_recordings->GetShowUpLevel() ? 1 : 0);
    int row = -1;
    plat::RECT check{};
    // The check box is drawn only when that item is on a visible row and the row has a non-empty
    // check rectangle. The file's flag chooses between the checked and the unchecked bitmap.
    if (ElementIndex().ItemToRow(list, item, &row) && row >= 0 && GetListItemCheckScreenRect(row, list, &check) &&
        !IsEmpty(check))
      DrawBitmapFile(SkinFile(file.nFlag ? kChecked : kUnchecked), dc, check);
  }
  return 1;
}
