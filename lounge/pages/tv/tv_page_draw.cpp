// CTvPage: what the texts, list texts and list items show, and which of them
// are shown, all from the TV section of the configuration.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include "corebridge/core/civil_time.h"
#include "corebridge/core/config.h"
#include "corebridge/core/schedule_list.h"
#include "corebridge/core/tv_config.h"
#include "lounge/pages/tv/tv_page.h"
#include "lounge/shell/app_services.h"
#include "platform/core/checked_format.h"
#include "lounge/shell/shell_frame.h"
#include "lounge/skin/layout_reader.h"
#include "lounge/skin/page_element_index.h"
#include "lounge/skin/skin_text.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/objects.h"

namespace {

// A disabled channel's name on a row at rest: muted, still readable on the
// row's dark plate. In the other states every row text takes the colour the
// skin gives captions in that state, which reads on that state's plate.
constexpr plat::COLORREF kDisabledChannel = 0xB0A49A;

// The name of entry `i` of the kind `entries` (actions, links) of list
// `list`; nullptr when the layout has no such list or entry.
template <class Entry>
const std::string* EntryName(const CLayoutReader* layout, int list, std::vector<Entry> CLayoutList::*entries, int i) {
  // Returns nullptr for a null layout or a list index outside the layout's lists. The member
  // pointer picks which vector of that list, actions or links, the entry index is checked against.
  if (!layout || list < 0 || list >= static_cast<int>(layout->Lists().size())) return nullptr;
  const std::vector<Entry>& all = layout->Lists()[static_cast<std::size_t>(list)].*entries;
  if (i < 0 || i >= static_cast<int>(all.size())) return nullptr;
  return &all[static_cast<std::size_t>(i)].name;
}

// A string-table format with one "%s", filled without handing it to printf.
std::string FormatOne(const std::string& key, const std::string& value) {
  // When CheckedFormat yields nothing, the bare value is returned, so an unusable format still
  // shows the value itself.
  const auto filled = CheckedFormat(UIStringOrEmpty(key), {value});
  return filled ? *filled : value;
}

// A rectangle with zero or negative width or height counts as empty, so the all-zero RECT the
// column members start with is empty.
bool IsEmpty(const plat::RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The string-table key of a repeat kind; empty outside 1..11.
std::string RepeatKey(int mode) {
  static constexpr const char* kKeys[] = {"EVERYDAY",      "EVERYMONDAY",   "EVERYTUESDAY",   "EVERYWEDNESDAY",
                                          "EVERYTHURSDAY", "EVERYFRIDAY",   "EVERYSATURDAY",  "EVERYSUNDAY",
                                          "MONDAYTOFRIDAY", "MONDAYTOSATURDAY", "SPECIFICDAY"};
  // Mode 1 maps to "EVERYDAY" and 11 to "SPECIFICDAY"; any other mode gives an empty key.
  return mode >= 1 && mode <= 11 ? kKeys[mode - 1] : "";
}

std::string TwoDigits(int value) {
  char text[16];
  // The "%02d" format pads single digits, so 5 becomes "05".
  std::snprintf(text, sizeof(text), "%02d", value);
  return text;
}

// "2026-03-02 20:00" of a civil time.
std::string DateTimeText(const plat::SYSTEMTIME& t) {
  char text[48];
  // The fixed-width fields put the date in the first ten characters, which ScheduleFieldText cuts
  // out for the date text.
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
  return text;
}

// A TV schedule's row: its channel, its next start and end, its repeat kind.
std::string ScheduleRowText(const CScheduleItem& item, const plat::SYSTEMTIME& now) {
  // The row shows the schedule's next occurrence after now, not its first one.
  const plat::SYSTEMTIME start = item.GetNextStart(now);
  const auto startSeconds = civil_time::ToSeconds(start);
  std::string when = DateTimeText(start);
  // The end is added only when the start converts to seconds; otherwise the row shows just the
  // start. The duration is in minutes: a 20:00 start with 90 minutes adds " - 21:30".
  if (startSeconds) {
    const plat::SYSTEMTIME end = civil_time::FromSeconds(*startSeconds + std::int64_t{item.GetDuration()} * 60);
    when += " - " + TwoDigits(end.wHour) + ":" + TwoDigits(end.wMinute);
  }
  // The first field is the item's recording file name; the fields are separated by four spaces.
  return item.GetRecFileName() + "    " + when + "    " + UIStringOrEmpty(RepeatKey(item.GetRepeatMode()));
}

}  // namespace

std::string CTvPage::TextFor(const std::string& name) const {
  const CTVConfig* tv = TV();
  // An empty result makes DrawTextElement fall back to the skin page's drawing, which is what
  // unknown names and a missing TV config get.
  if (!tv) return {};
  const bool vendor4 = Frame().Services().GetVendorId() == 4;
  if (name == "TV AutoScan Channel Name") return tv->m_strChannelName;
  // Between stations, before any channel is stored, there is no name to show.
  if (name == "TV Channel Name") return tv->m_signalChannels.empty() ? std::string() : tv->m_strChannelName;
  if (name == "TV Page Number") return tv->m_strTeletextPage;
  if (name == "TV NoChannel Message") return UIStringOrEmpty("NOCHANNEL");
  if (name == "TV NoGuide Message") return UIStringOrEmpty("NOGUIDE");
  if (name == "TV NoSchedule Message") return UIStringOrEmpty("TVSCHEDULE_NONE");
  // The config holds a string-table key, not the text. With no key set, nothing is looked up and
  // the text stays empty.
  if (name == "TV Schedule Message") return tv->m_strScheduleMessage.empty() ? std::string() : UIStringOrEmpty(tv->m_strScheduleMessage);
  // Vendor 4 shows the controller's progress text as it is; other vendors get it filled into the
  // "AUTOSCANINFO" format.
  if (name == "TV AutoScan Percentage") return vendor4 ? tv->m_strProgressText : FormatOne("AUTOSCANINFO", tv->m_strProgressText);
  return {};
}

std::string CTvPage::ListTextFor(const std::string& name) const {
  const CTVConfig* tv = TV();
  if (!tv) return {};
  auto at = [](const std::vector<std::string>& names, int index) {
    // The lambda turns any index outside the vector into an empty text.
    return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(index)] : std::string();
  };
  // A non-zero video source reads as antenna, and zero as cable.
  if (name == "TV Source") return UIStringOrEmpty(tv->m_nVideoSource ? "ANTENNA" : "CABLE");
  if (name == "TV Country") return at(tv->m_arrCountryNames, tv->m_nCountryListIndex);
  if (name == "TV Record Quality") return at(tv->m_arrProfileNames, tv->m_nProfileIndex);
  if (name == "TV Estimate Time") return FormatOne("TVESTIMATETIME", tv->m_strRemainingTime);
  if (name == "TV Disable") {
    // With no selection, or an index past the flags, the action reads "DISABLE". Only a stored
    // zero flag makes it "ENABLE".
    const int i = m_selectedChannel;
    const bool disabled = i >= 0 && i < static_cast<int>(tv->m_channelEnable.size()) &&
                          !tv->m_channelEnable[static_cast<std::size_t>(i)];
    return UIStringOrEmpty(disabled ? "ENABLE" : "DISABLE");
  }
  if (name == "TV NextView Channel") {
    // The guide channel is one-based: 1 names the first entry of m_arrAllChannels, and 0 or less
    // gives no text. A channel with no stored name also gives an empty text.
    const int i = tv->m_nGuideChannel - 1;
    if (i < 0 || i >= static_cast<int>(tv->m_arrAllChannels.size())) return {};
    const auto it = tv->m_channelNames.find(tv->m_arrAllChannels[static_cast<std::size_t>(i)]);
    return it == tv->m_channelNames.end() ? std::string() : it->second;
  }
  // This is a prefix test, so every name starting with "TV Schedule " goes to ScheduleFieldText,
  // which returns empty for names it does not know.
  if (name.rfind("TV Schedule ", 0) == 0) return ScheduleFieldText(name);
  if (name == "TV NextView Date") {
    // The controller keeps the guide's day as the time of its midnight.
    const std::time_t day = static_cast<std::time_t>(tv->m_nGuideRange);
    std::tm local{};
    // Zero, a negative value, or a time localtime_r cannot convert gives no text. The date is
    // shown in local time as the year, then a two-digit month and day, separated by " / ".
    if (day <= 0 || !localtime_r(&day, &local)) return {};
    char text[48];
    std::snprintf(text, sizeof(text), "%d / %02d / %02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
  }
  return {};
}

std::string CTvPage::ScheduleFieldText(const std::string& name) const {
  const CTVConfig* tv = TV();
  if (!tv) return {};
  const TVScheduleDraft& d = tv->m_scheduleDraft;
  if (name == "TV Schedule Channel Text") {
    const auto& channels = tv->m_arrEnabledChannels;
    // The draft's channel index points into the enabled channels, not all channels; an index out
    // of range gives an empty text.
    if (d.channelIndex < 0 || d.channelIndex >= static_cast<int>(channels.size())) return {};
    const std::uint32_t channel = channels[static_cast<std::size_t>(d.channelIndex)];
    const auto it = tv->m_channelNames.find(channel);
    // A channel with no stored name shows its number instead.
    return it == tv->m_channelNames.end() ? std::to_string(channel) : it->second;
  }
  if (name == "TV Schedule RepeatMode Text") return UIStringOrEmpty(RepeatKey(d.repeatMode));
  if (name == "TV Schedule Quality Text") {
    const auto& names = tv->m_arrProfileNames;
    return d.profileIndex >= 0 && d.profileIndex < static_cast<int>(names.size())
               ? names[static_cast<std::size_t>(d.profileIndex)]
               : std::string();
  }
  // The draft day is held in seconds, and only the date part of DateTimeText is kept.
  if (name == "TV Schedule Date Text") return DateTimeText(civil_time::FromSeconds(d.day)).substr(0, 10);
  // The start hour is shown on a 12-hour clock: 0 shows "12" with AM, 13 shows "01" with PM, and
  // 12 shows "12" with PM.
  if (name == "TV Schedule StartHour Text") return TwoDigits(d.startHour % 12 == 0 ? 12 : d.startHour % 12);
  if (name == "TV Schedule StartMinute Text") return TwoDigits(d.startMinute);
  if (name == "TV Schedule StartAPM Text") return UIStringOrEmpty(d.startHour < 12 ? "TVSCHEDULE_AM" : "TVSCHEDULE_PM");
  // The stop fields show the recording's length, not an end time. Hours are unpadded and minutes
  // padded to two digits, both inside their string-table formats.
  if (name == "TV Schedule StopHour Text") return FormatOne("TVSCHEDULE_HOURS", std::to_string(d.lengthHours));
  if (name == "TV Schedule StopMinute Text") return FormatOne("TVSCHEDULE_MINUTES", TwoDigits(d.lengthMinutes));
  return {};
}

int CTvPage::TvScheduleCount() const {
  const CScheduleList* list = Frame().GetScheduleList();
  // Without a schedule list the count is 0, which hides the schedule list and shows the "none"
  // message.
  return list ? list->Count(SCHEDULE_TV) : 0;
}

void CTvPage::FetchChannelColumns() {
  // The spans are cleared first, so a layout without the channel list leaves all three empty.
  // DrawChannelColumns then fetches again on each row it draws.
  m_presetColumn = m_nameColumn = m_numberColumn = plat::RECT{};
  if (ListIndex("TV Channel List") < 0) return;
  GetListTextScreenRectByName("PRESET", "TV Channel List", &m_presetColumn);
  GetListTextScreenRectByName("CHNAME", "TV Channel List", &m_nameColumn);
  GetListTextScreenRectByName("CHNUMBER", "TV Channel List", &m_numberColumn);
}

void CTvPage::DrawChannelColumns(int index, plat::HDC dc, const plat::RECT& item, plat::COLORREF colour) {
  const CTVConfig* tv = TV();
  if (!tv) return;
  // The column spans are fetched lazily, when a row is drawn while all three are empty.
  if (IsEmpty(m_presetColumn) && IsEmpty(m_nameColumn) && IsEmpty(m_numberColumn)) FetchChannelColumns();
  // The caller must keep index below the sizes of both m_signalChannels and m_channelEnable;
  // DrawListItem checks it against the smaller of the two.
  const std::size_t at = static_cast<std::size_t>(index);
  const std::uint32_t number = tv->m_signalChannels[at];
  // The preset is the channel's position among the enabled channels.
  std::string preset;
  if (tv->m_channelEnable[at]) {
    // This counts the enabled flags up to and including this row. With flags {1,0,1}, row 2 gets
    // preset "2" and the disabled row 1 gets no preset.
    const auto enabled = std::count_if(tv->m_channelEnable.begin(), tv->m_channelEnable.begin() + index + 1,
                                       [](int flag) { return flag != 0; });
    preset = std::to_string(enabled);
  }
  const auto it = tv->m_channelNames.find(number);
  const std::string name = it == tv->m_channelNames.end() ? std::string() : it->second;
  const std::pair<const plat::RECT*, std::string> columns[] = {
      {&m_presetColumn, preset}, {&m_nameColumn, name}, {&m_numberColumn, std::to_string(number)}};
  for (const auto& [column, text] : columns) {
    // A column the layout lacks is skipped, and so is an empty text, such as a disabled channel's
    // preset or an unnamed channel. Each column spans the item's full height.
    if (IsEmpty(*column) || text.empty()) continue;
    DrawSkinTextDefaultFont(dc, column->left, item.top, column->right, item.bottom, text, ALIGN_CENTER, colour,
                            SKIN_FIT_ELLIPSIS);
  }
}

void CTvPage::DrawGuideRow(int row, plat::HDC dc, const plat::RECT& check, const plat::RECT& text,
                           plat::COLORREF colour) {
  const CTVConfig* tv = TV();
  if (!tv || row < 0 || row >= static_cast<int>(tv->m_guideRows.size())) return;
  const TVGuideRow& entry = tv->m_guideRows[static_cast<std::size_t>(row)];
  if (!entry.bPresent) return;
  // The span reads as the start then the end, each as two-digit hours and minutes.
  char times[64];
  std::snprintf(times, sizeof(times), "%02d:%02d -- %02d:%02d", entry.nStartHour, entry.nStartMinute, entry.nEndHour,
                entry.nEndMinute);
  // The check rectangle carries the time span, and the text rectangle carries the title.
  if (!IsEmpty(check))
    DrawSkinTextDefaultFont(dc, check.left, check.top, check.right, check.bottom, times, ALIGN_CENTER, colour,
                            SKIN_FIT_ELLIPSIS);
  std::string title = entry.strTitle;
  // Line breaks in the title become spaces, so it stays on one line and can be cut with an
  // ellipsis.
  std::replace(title.begin(), title.end(), '\n', ' ');
  std::replace(title.begin(), title.end(), '\r', ' ');
  if (!IsEmpty(text))
    DrawSkinTextDefaultFont(dc, text.left, text.top, text.right, text.bottom, title, ALIGN_LEFT, colour,
                            SKIN_FIT_ELLIPSIS);
}

int CTvPage::DrawTextElement(int i, plat::HDC dc, const plat::RECT& rect, plat::COLORREF colour) {
  const LayoutText* found = TextElementAt(i);
  const std::string text = found ? TextFor(found->name) : std::string();
  // Names this page does not fill, or that are empty now, are drawn by the skin page as usual.
  if (text.empty()) return CSkinPage::DrawTextElement(i, dc, rect, colour);
  const LayoutText& element = *found;
  int align = element.align;
  // The channel name and the page number are forced to the left whatever the layout says.
  if (element.name == "TV Channel Name" || element.name == "TV Page Number") align = ALIGN_LEFT;
  // The auto-scan texts: centred, or as vendor 4 lays them out (name left,
  // progress right).
  const bool vendor4 = Frame().Services().GetVendorId() == 4;
  if (element.name == "TV AutoScan Channel Name") align = vendor4 ? ALIGN_LEFT : ALIGN_CENTER;
  if (element.name == "TV AutoScan Percentage") align = vendor4 ? ALIGN_RIGHT : ALIGN_CENTER;
  // A text laid out to fit its rectangle (a wrapped message) shrinks its
  // font until it does; the others are cut with an ellipsis.
  DrawSkinTextDefaultFont(dc, rect.left, rect.top, rect.right, rect.bottom, text, align, colour,
                          element.dynamicFit ? SKIN_FIT_SHRINK : SKIN_FIT_ELLIPSIS);
  return 1;
}

int CTvPage::DrawListText(int text, plat::HDC dc, const plat::RECT& rect, int list, plat::COLORREF colour) {
  const LayoutText* element = ListTextElementAt(text, list);
  // The label of a disabled pill or link takes its disabled colour, focused
  // or not: the plate under it is the disabled one.
  if (element && !element->dependency.empty() && Layout()) {
    // These defaults leave the label enabled when its dependency names neither an action nor a
    // link of this list, or when the query does not answer for that entry.
    int entry = -1, shown = 1, enabled = 1, checked = 0;
    if (Layout()->FindListAction(element->dependency, entry, list))
      QueryListActionState(list, entry, &shown, &enabled, &checked);
    else if (Layout()->FindListLink(element->dependency, entry, list))
      QueryListLinkState(list, entry, &shown, &enabled, &checked);
    // Only the enabled answer is used; shown and checked are ignored here.
    if (!enabled) colour = element->disabledColor;
  }
  const std::string value = element ? ListTextFor(element->name) : std::string();
  // An empty value defers to the skin page. Filled values shrink to fit rather than being cut.
  if (value.empty()) return CSkinPage::DrawListText(text, dc, rect, list, colour);
  DrawSkinTextDefaultFont(dc, rect.left, rect.top, rect.right, rect.bottom, value, element->align, colour,
                          SKIN_FIT_SHRINK);
  return 1;
}

int CTvPage::DrawListItem(int item, plat::HDC dc, const plat::RECT& rect, int list) {
  // The skin page draws first and the TV content goes over it. Every path that adds nothing
  // returns the skin page's result unchanged.
  const int drawn = CSkinPage::DrawListItem(item, dc, rect, list);
  const CLayoutReader* layout = Layout();
  const CTVConfig* tv = TV();
  if (!layout || !tv || list < 0 || list >= static_cast<int>(layout->Lists().size())) return drawn;
  const std::string& name = layout->Lists()[static_cast<std::size_t>(list)].name;
  plat::RECT textRect{};
  GetListItemTextScreenRect(item, list, &textRect);
  plat::RECT checkRect{};
  GetListItemCheckScreenRect(item, list, &checkRect);
  // A layout without a check area gets one from the item's left edge to the text area's left edge.
  // When there is no text area either, it gets the whole item.
  if (IsEmpty(checkRect)) checkRect = plat::RECT{rect.left, rect.top, IsEmpty(textRect) ? rect.right : textRect.left, rect.bottom};
  // The guide's eight rows are its eight slots: it never scrolls.
  if (name == "TV NextView List") {
    // The visible row number is used as the guide slot directly, without RowToItem.
    DrawGuideRow(item, dc, checkRect, textRect, GetSchemeColor(ListItemStateCode(item, list)));
    return 1;
  }
  int index = -1;
  // The other lists map the visible row to a data index through the element index; a failed
  // mapping leaves only the skin page's drawing.
  if (!ElementIndex().RowToItem(list, item, &index) || index < 0) return drawn;
  if (name == "TV Schedule List") {
    const CScheduleList* schedules = Frame().GetScheduleList();
    CScheduleItem schedule;
    // The index counts TV schedules only. A missing schedule or a missing text area adds nothing.
    if (!schedules || !schedules->GetAt(index, schedule, SCHEDULE_TV) || IsEmpty(textRect)) return drawn;
    DrawSkinTextDefaultFont(dc, textRect.left, textRect.top, textRect.right, textRect.bottom,
                            ScheduleRowText(schedule, schedules->Clock().Now()), ALIGN_LEFT,
                            GetSchemeColor(ListItemStateCode(item, list)), SKIN_FIT_ELLIPSIS);
    return 1;
  }
  if (name == "TV Channel List") {
    // The smaller of the channel and flag vectors bounds the index, so both can be read below.
    const int count = static_cast<int>(std::min(tv->m_signalChannels.size(), tv->m_channelEnable.size()));
    if (index >= count) return drawn;
    // Vendor 4 draws preset, name and number columns in place of the name and the toggle label.
    if (Frame().Services().GetVendorId() == 4) {
      DrawChannelColumns(index, dc, rect, GetSchemeColor(ListItemStateCode(item, list)));
      return 1;
    }
    const std::uint32_t number = tv->m_signalChannels[static_cast<std::size_t>(index)];
    const bool enabled = tv->m_channelEnable[static_cast<std::size_t>(index)] != 0;
    const auto it = tv->m_channelNames.find(number);
    const std::string channelName = it == tv->m_channelNames.end() ? std::to_string(number) : it->second;
    const int state = ListItemStateCode(item, list);
    // A disabled channel takes the muted colour only in the normal state.
    const plat::COLORREF colour = !enabled && state == STATE_NORMAL ? kDisabledChannel : GetSchemeColor(state);
    DrawSkinTextDefaultFont(dc, checkRect.left, checkRect.top, checkRect.right, checkRect.bottom, channelName,
                            ALIGN_CENTER, colour, SKIN_FIT_ELLIPSIS);
    // The text area labels the toggle: an enabled channel offers "DISABLE" and a disabled one
    // "ENABLE".
    if (!IsEmpty(textRect)) {
      DrawSkinTextDefaultFont(dc, textRect.left, textRect.top, textRect.right, textRect.bottom,
                              UIStringOrEmpty(enabled ? "DISABLE" : "ENABLE"), ALIGN_CENTER, colour,
                              SKIN_FIT_ELLIPSIS);
    }
    return 1;
  }
  if (name == "TV TVWall List") {
    if (index >= static_cast<int>(tv->m_tvWallCells.size())) return drawn;
    const TVWallCell& cell = tv->m_tvWallCells[static_cast<std::size_t>(index)];
    // A cell whose channel is 0 is left to the skin page's drawing.
    if (cell.nChannel == 0) return drawn;
    if (cell.hBitmap) {
      const plat::RECT& r = rect;
      plat::HDC memory = plat::CreateCompatibleDC(dc);
      plat::HGDIOBJ old = plat::SelectObject(memory, cell.hBitmap);
      plat::BITMAP info{};
      plat::GetObject(cell.hBitmap, sizeof(info), &info);
      plat::SetStretchBltMode(dc, plat::HALFTONE);
      // The snapshot is stretched into the item, inset 8 pixels on the left, top and right, and
      // ending 48 pixels above the bottom. A 200×180 item gives a 184×124 picture at offset (8,
      // 8). HALFTONE mode smooths the scaling.
      plat::StretchBlt(dc, r.left + 8, r.top + 8, r.right - r.left - 16, r.bottom - r.top - 56, memory, 0, 0,
                       info.bmWidth, info.bmHeight, plat::SRCCOPY);
      // The previous object is selected back before the memory DC is deleted; the cell's bitmap
      // itself is not deleted here.
      plat::SelectObject(memory, old);
      plat::DeleteDC(memory);
    }
    if (!IsEmpty(textRect))
      DrawSkinTextDefaultFont(dc, textRect.left, textRect.top, textRect.right, textRect.bottom, cell.strName,
                              ALIGN_CENTER, GetSchemeColor(ListItemStateCode(item, list)), SKIN_FIT_ELLIPSIS);
    return 1;
  }
  return drawn;
}

int CTvPage::QueryTextShown(const std::string& name, int* shown) {
  const CTVConfig* tv = TV();
  if (!tv) return 0;
  // Each message answers only for itself. NoGuide is shown when no guide row is present, which
  // includes an empty guide.
  if (name == "TV NoChannel Message") {
    *shown = tv->m_signalChannels.empty() ? 1 : 0;
  } else if (name == "TV NoGuide Message") {
    *shown = std::none_of(tv->m_guideRows.begin(), tv->m_guideRows.end(), [](const TVGuideRow& r) { return r.bPresent; });
  } else if (name == "TV NoSchedule Message") {
    *shown = TvScheduleCount() == 0 ? 1 : 0;
  } else {
    // Returning 0 leaves texts not named here without an answer from this page.
    return 0;
  }
  return 1;
}

int CTvPage::QueryListShown(const std::string& name, int* shown) {
  const CTVConfig* tv = TV();
  // The schedule list is checked before the channel lists, and it is shown only while a TV
  // schedule exists.
  if (tv && name == "TV Schedule List") {
    *shown = TvScheduleCount() > 0 ? 1 : 0;
    return 1;
  }
  // Both channel lists stay hidden while there are no channels.
  if (!tv || (name != "TV Channel List" && name != "TV Channel Control List")) return 0;
  *shown = tv->m_signalChannels.empty() ? 0 : 1;
  return 1;
}

int CTvPage::QueryListItemState(int list, int item, int* shown, int* enabled, int* checked) {
  const CLayoutReader* layout = Layout();
  const CTVConfig* tv = TV();
  if (!layout || !tv || list < 0 || list >= static_cast<int>(layout->Lists().size())) return 0;
  // Only the guide list is answered. Unmarked rows, and rows past the guide, are hidden and
  // disabled.
  if (layout->Lists()[static_cast<std::size_t>(list)].name != "TV NextView List") return 0;
  // Only the programmes the guide marks can be chosen.
  const bool marked = item >= 0 && item < static_cast<int>(tv->m_guideRows.size()) &&
                      tv->m_guideRows[static_cast<std::size_t>(item)].bMarked;
  *shown = marked ? 1 : 0, *enabled = marked ? 1 : 0, *checked = 0;
  return 1;
}

int CTvPage::QueryListActionState(int list, int action, int* shown, int* enabled, int* checked) {
  const CTVConfig* tv = TV();
  const std::string* named = tv ? EntryName(Layout(), list, &CLayoutList::actions, action) : nullptr;
  if (!named) return 0;
  const std::string& name = *named;
  // Disable is enabled only in edit mode 1. Move is enabled in modes 1 and 2, and shown checked in
  // mode 2. Rename is always shown disabled.
  const int mode = tv->m_nChannelEditMode;
  if (name == "TV Disable") {
    *shown = 1, *enabled = mode == 1 ? 1 : 0, *checked = 0;
  } else if (name == "TV Rename") {
    *shown = 1, *enabled = 0, *checked = 0;
  } else if (name == "TV Move") {
    *shown = 1, *enabled = mode == 1 || mode == 2 ? 1 : 0, *checked = mode == 2 ? 1 : 0;
  } else if (name == "TV Schedule Channel Left" || name == "TV Schedule Channel Right") {
    // One channel, or none before a scan, leaves the arrows nothing to step to.
    *shown = 1, *enabled = tv->m_arrEnabledChannels.size() > 1 ? 1 : 0, *checked = 0;
  } else if (name == "TV Schedule Quality Left" || name == "TV Schedule Quality Right" ||
             name == "TV Record Quality Left" || name == "TV Record Quality Right") {
    *shown = 1, *enabled = tv->m_arrProfileNames.size() > 1 ? 1 : 0, *checked = 0;
  } else {
    return 0;
  }
  return 1;
}

int CTvPage::QueryListLinkState(int list, int link, int* shown, int* enabled, int* checked) {
  const CTVConfig* tv = TV();
  const std::string* name = tv ? EntryName(Layout(), list, &CLayoutList::links, link) : nullptr;
  // Only the teletext link is answered; it is enabled while the config's teletext flag is set.
  if (!name || *name != "TV Teletext Page") return 0;
  *shown = 1, *enabled = tv->m_bTeletext ? 1 : 0, *checked = 0;
  return 1;
}
