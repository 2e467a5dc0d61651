// The Radio controller's page actions: each page action sets the page id
// and has the Radio page show it; "Radio Menu", the sorting and the way back.
#include <string>

#include "corebridge/core/schedule_list.h"
#include "corebridge/modules/radio/radio_controller_internal.h"

namespace radio_controller {

namespace {

// Page actions that only show a page; kMainPage and every other id give kPageNone, which
// PageAction answers with 0.
int PageOf(int id) {
  switch (id) {
    case kRadioTextPage: return kPageRadioText;
    case kSchedulePage: return kPageSchedule;
    case kSettingPage: return kPageSetting;
    case kBurnMaterialPage: return kPageBurnMaterial;
    case kAddStationPage: return kPageAddStation;
    case kSchedulePriorityPage: return kPageSchedulePriority;
    case kScheduleHistoryPage: return kPageScheduleHistory;
    case kRadioSettingPage: return kPageRadioSetting;
    case kFrequencySettingPage: return kPageFrequencySetting;
    case kRecordSettingPage: return kPageRecordSetting;
    case kGeneralStationPage: return kPageGeneralStation;
    case kFavoriteStationPage: return kPageFavoriteStation;
    case kMainStationPage: return kPageMainStation;
    default: return kPageNone;
  }
}

bool IsListPage(int page) {
  return page == kPageSchedule || page == kPageGeneralStation || page == kPageFavoriteStation ||
         page == kPageFrequencySetting || page == kPageMainStation || page == kPageScheduleHistory ||
         page == kPageSchedulePriority;
}

// The id is stored before the page calls; list pages also get their list refilled and focus
// restored, then every page redraws with flag 0. The result is always 1.
int ShowPage(Ctx& c, int page) {
  c.SetPage(page);
  c.ShowCurrent();
  if (IsListPage(page)) {
    c.RefreshList();
    c.RestoreFocus();
  }
  c.Redraw(0);
  return 1;
}

int MainPage(Ctx& c) {
  CRadioConfig& radio = c.radio;
  const int state = radio.m_nRecordState;
  // A running recording or scan keeps going behind the main page; any other state (playback, the
  // recorded list) is stopped, the player halted and the sound unmuted.
  if (state != RADIO_RECORDING && state != RADIO_SCHEDULED_RECORDING && state != RADIO_SCANNING) {
    StopAll(c);
    if (IWMPlayer* player = c.sys.WMPlayer()) player->Stop();
    Mute(c, 0);
    radio.m_nRecordState = RADIO_LISTENING;
  }
  c.SetPage(kPageMain);
  c.ShowCurrent();
  c.RefreshList();
  c.Redraw(0);
  return 1;
}

int Sort(Ctx& c, int id) {
  CRadioConfig& radio = c.radio;
  // Sorting depends on the page: recorded files by name or date, schedules by date (Sort 2) or
  // frequency (Sort 1), and stations of the frequency setting page by frequency only; any other
  // pair returns 0 without a redraw.
  switch (radio.m_nPage) {
    case kPageRecorded:
      if (id == kSortByName) radio.SortRadioStationsByName(CRadioConfig::kRecordedSortName, 0);
      else if (id == kSortByDate) radio.SortRadioStationsByName(CRadioConfig::kRecordedSortDate, 0);
      else return 0;
      break;
    case kPageSchedule: {
      CScheduleList* list = nullptr;
      if (FAILED(c.sys.GetScheduleList(&list)) || !list) return 0;
      if (id == kSortByDate) list->Sort(2);
      else if (id == kSortByFrequency) list->Sort(1);
      else return 0;
      break;
    }
    case kPageFrequencySetting:
      if (id != kSortByFrequency) return 0;
      radio.SortRadioStations(1, 0);
      break;
    default: return 0;
  }
  c.Redraw(1);
  return 1;
}

}  // namespace

int PageAction(Ctx& c, int id) {
  CRadioConfig& radio = c.radio;
  switch (id) {
    case kMainPage: return MainPage(c);
    case kMenu:
      // On the schedule page, Menu leaves the chosen sub-mode for choosing; on the main station
      // page it opens the main page; elsewhere it is refused.
      if (radio.m_nPage == kPageSchedule && SubMode(radio) == kSubChosen) {
        SetSubMode(radio, kSubChoosing);
        c.RefreshList();
        c.Redraw(0);
        return 1;
      }
      if (radio.m_nPage == kPageMainStation) return MainPage(c);
      return 0;
    case kSortByName:
    case kSortByDate:
    case kSortByFrequency: return Sort(c, id);
    // Whatever records, scans or plays is stopped before the burn page shows.
    case kBurnMaterialPage: StopAll(c); break;
    // The schedule page opens in the chosen sub-mode, which Menu and Back leave for choosing.
    case kSchedulePage: SetSubMode(radio, kSubChosen); break;
    case kGeneralStationPage:
    case kFavoriteStationPage:
      // A station is chosen on these pages before it is edited.
      RebuildFavorites(radio);
      SetSubMode(radio, kSubChoosing);
      break;
    default: break;
  }
  // Cases that break out reach here; for example, kSettingPage becomes kPageSetting and is shown
  // by ShowPage.
  const int page = PageOf(id);
  return page == kPageNone ? 0 : ShowPage(c, page);
}

int Back(Ctx& c) {
  CRadioConfig& radio = c.radio;
  const int page = radio.m_nPage;
  // The shown list's own back: a move in progress (made step by step on
  // the page) is carried out, a selection is cancelled.
  if (page == kPageSchedule || page == kPageGeneralStation || page == kPageFavoriteStation) {
    const int sub = SubMode(radio);
    // A move in progress marks the presets changed, and a choice with a selected station is
    // cancelled; both return to choosing. Any other sub-mode falls through to the page's own way
    // back.
    if (sub == kSubMoving || (sub == kSubChosen && radio.m_nSelectedStation >= 0)) {
      if (sub == kSubMoving) radio.m_bPresetsChanged = 1;
      SetSubMode(radio, kSubChoosing);
      RebuildFavorites(radio);
      c.RefreshList();
      c.Redraw(0);
      c.RestoreFocus();
      return 1;
    }
  }
  // Each page goes back to the page it is opened from.
  switch (page) {
    case kPageNone:
    case kPagePresetStore:
    // The module's top pages leave the radio through the system's home action.
    case kPageMainStation: return c.sys.OnHome(0, 0);
    // Back from the main page opens the main station page, not the home screen.
    case kPageMain: return PageAction(c, kMainStationPage);
    case kPageRecorded: {
      // Undoes RecordedPage: the player stops, the radio becomes the active module again and is
      // re-entered, and the playback bar it hid is shown after MainPage.
      if (IWMPlayer* player = c.sys.WMPlayer()) player->Stop();
      // The music browser made itself the active module for the list.
      if (CConfig* config = c.sys.Config()) config->m_nActiveModule = MODULE_RADIO;
      if (c.page) c.page->EnterModule();
      const int result = MainPage(c);
      if (c.frame) c.frame->SetPlaybackBarVisible(1, 0);
      return result;
    }
    case kPageBurnMaterial: return RecordingAction(c, kRecordedRadioPage);
    // The station and favourite lists are opened from the main page's menu.
    case kPageRadioText:
    case kPageSchedule:
    case kPageSetting:
    case kPageGeneralStation:
    case kPageFavoriteStation: return MainPage(c);
    case kPageSetSchedule:
    case kPageScheduleHistory:
    case kPageSchedulePriority:
    case kPageEditSchedule: return PageAction(c, kSchedulePage);
    case kPageRadioSetting:
    case kPageFrequencySetting:
    case kPageRecordSetting: return PageAction(c, kSettingPage);
    case kPageAddStation: return PageAction(c, kFrequencySettingPage);
    case kPageConflict:
      // The conflict page returns to the page stored in m_nConflictReturnPage, without a list
      // refresh or a focus restore.
      c.SetPage(radio.m_nConflictReturnPage);
      c.ShowCurrent();
      c.Redraw(0);
      return 1;
    case kPageRename: {
      // Rename goes back to the favourite page only when m_nPrevPage says so; every other origin
      // lands on the general station page.
      const int from = radio.m_nPrevPage == kPageFavoriteStation ? kPageFavoriteStation : kPageGeneralStation;
      return ShowPage(c, from);
    }
    default: return 0;
  }
}

}  // namespace radio_controller
