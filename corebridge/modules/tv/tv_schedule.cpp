// TV schedules: the "TV\SetSchedule" page's fields (channel, repeat, quality,
// date, start, length) and their confirmation into the schedule list, and
// the schedule tick's part for TV: the recording of a TV schedule starts at
// its time (also when the program starts while the schedule runs) and stops
// at its end.
#include <algorithm>
#include <cstdio>
#include <string>

#include "corebridge/core/civil_time.h"
#include "corebridge/core/schedule_list.h"
#include "corebridge/modules/tv/tv_controller_internal.h"

namespace tv_controller {

namespace {

constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 60 * kMinute;
constexpr int kRepeatModes = SPECIFICDAY;  // 1 .. SPECIFICDAY

const ILocalClock& Clock(const CUISystem& system) {
  return system.Services().clock ? *system.Services().clock : SystemLocalClock();
}

std::int64_t NowSeconds(const CUISystem& system) { return civil_time::ToSeconds(Clock(system).Now()).value_or(0); }

CScheduleList* Schedules(CUISystem& system) {
  CScheduleList* list = nullptr;
  return SUCCEEDED(system.GetScheduleList(&list)) ? list : nullptr;
}

int Wrap(int value, int count) { return count > 0 ? ((value % count) + count) % count : 0; }

void PageRedraw(CUISystem& system) {
  if (ITvPageEvents* page = Page(system)) page->Redraw(0);
}

}  // namespace

void NewScheduleDraft(CUISystem& system, CTVConfig& tv) {
  TVScheduleDraft draft;
  // The current channel, else the first one.
  const auto& channels = tv.m_arrEnabledChannels;
  const auto at = std::find(channels.begin(), channels.end(), static_cast<std::uint32_t>(tv.m_nChannel));
  draft.channelIndex = at == channels.end() ? 0 : static_cast<int>(at - channels.begin());
  draft.profileIndex = std::max(tv.m_nProfileIndex, 0);
  // The next whole minute, once, for half an hour.
  const std::int64_t now = NowSeconds(system);
  const std::int64_t start = now - now % kMinute + kMinute;
  draft.day = civil_time::StartOfDay(start);
  const std::int64_t time = civil_time::TimeOfDay(start);
  draft.startHour = static_cast<int>(time / kHour);
  draft.startMinute = static_cast<int>(time % kHour / kMinute);
  tv.m_scheduleDraft = draft;
  tv.m_strScheduleMessage.clear();
}

// The draft as a schedule of the list; the channel's name names it.
CScheduleItem ScheduleFromDraft(const CTVConfig& tv) {
  const TVScheduleDraft& d = tv.m_scheduleDraft;
  CScheduleItem item(SCHEDULE_TV);
  item.SetRepeatMode(d.repeatMode);
  item.SetBeginDate(civil_time::FromSeconds(d.day + d.startHour * kHour + d.startMinute * kMinute));
  item.SetDuration(d.lengthHours * 60 + d.lengthMinutes);
  if (d.channelIndex >= 0 && d.channelIndex < static_cast<int>(tv.m_arrEnabledChannels.size())) {
    const std::uint32_t channel = tv.m_arrEnabledChannels[static_cast<std::size_t>(d.channelIndex)];
    item.SetTvChannel(static_cast<int>(channel));
    const auto name = tv.m_channelNames.find(channel);
    item.SetRecFileName(name != tv.m_channelNames.end() ? name->second : std::to_string(channel));
  }
  if (d.profileIndex >= 0 && d.profileIndex < static_cast<int>(tv.m_arrProfileNames.size()))
    item.SetTvProfile(tv.m_arrProfileNames[static_cast<std::size_t>(d.profileIndex)]);
  return item;
}

int ScheduleAction(CUISystem& system, CTVConfig& tv, int id) {
  TVScheduleDraft& d = tv.m_scheduleDraft;
  const int step = (id - kScheduleChannelLeft) % 2 == 0 ? -1 : 1;
  tv.m_strScheduleMessage.clear();
  switch (id) {
    case kConfirmSchedule: return ConfirmSchedule(system, tv);
    case kCancelSchedule:
      if (ITvPageEvents* page = Page(system)) page->ShowPage("TV\\Schedule");
      return system.Tv().TVRun(kSchedulePage, 0, 0);
    case kScheduleChannelLeft:
    case kScheduleChannelRight:
      d.channelIndex = Wrap(d.channelIndex + step, static_cast<int>(tv.m_arrEnabledChannels.size()));
      break;
    case kScheduleRepeatLeft:
    case kScheduleRepeatRight: d.repeatMode = Wrap(d.repeatMode - 1 + step, kRepeatModes) + 1; break;
    case kScheduleQualityLeft:
    case kScheduleQualityRight:
      d.profileIndex = Wrap(d.profileIndex + step, static_cast<int>(tv.m_arrProfileNames.size()));
      break;
    case kScheduleDateLeft:
    case kScheduleDateRight: {
      // Never before today.
      const std::int64_t today = civil_time::StartOfDay(NowSeconds(system));
      d.day = std::max(today, d.day + step * civil_time::kSecondsPerDay);
      break;
    }
    case kScheduleStartHourLeft:
    case kScheduleStartHourRight:
      // The hour within its half of the day; the AM/PM field crosses halves.
      d.startHour = d.startHour / 12 * 12 + Wrap(d.startHour % 12 + step, 12);
      break;
    case kScheduleStartMinuteLeft:
    case kScheduleStartMinuteRight: d.startMinute = Wrap(d.startMinute + step, 60); break;
    case kScheduleStartAPMLeft:
    case kScheduleStartAPMRight: d.startHour = (d.startHour + 12) % 24; break;
    case kScheduleStopHourLeft:
    case kScheduleStopHourRight: d.lengthHours = Wrap(d.lengthHours + step, 24); break;
    case kScheduleStopMinuteLeft:
    case kScheduleStopMinuteRight: d.lengthMinutes = Wrap(d.lengthMinutes + step, 60); break;
    default: return 0;
  }
  PageRedraw(system);
  return 1;
}

int ConfirmSchedule(CUISystem& system, CTVConfig& tv) {
  CScheduleList* list = Schedules(system);
  CConfig* config = system.Config();
  if (!list || !config) return 0;
  // The file is where the schedules live (the timer reloads it every
  // second): the schedule joins what it holds now.
  list->LoadSave(config->m_strSettingsFolder, 1);
  const CScheduleItem item = ScheduleFromDraft(tv);
  const plat::SYSTEMTIME now = Clock(system).Now();
  const char* refusal = nullptr;
  if (tv.m_arrEnabledChannels.empty()) refusal = "NOCHANNEL";
  else if (item.GetDuration() <= 0) refusal = "TVSCHEDULE_NOLENGTH";
  else if (item.IsExpired(now)) refusal = "TVSCHEDULE_PASSED";
  else if (list->CountConflicts(item, 0) > 0) refusal = "CONFLICTWITHSCHEDULE";
  if (refusal) {
    tv.m_strScheduleMessage = refusal;
    PageRedraw(system);
    return 0;
  }
  // The timer reloads the file every second: the schedule is kept once it is
  // written there.
  list->Add(item);
  if (!list->LoadSave(config->m_strSettingsFolder, 0)) {
    list->Remove(list->Count(0) - 1, 0);
    tv.m_strScheduleMessage = "TVSCHEDULE_NOTSAVED";
    PageRedraw(system);
    return 0;
  }
  if (ITvPageEvents* page = Page(system)) page->ShowPage("TV\\Schedule");
  return system.Tv().TVRun(kSchedulePage, 0, 0);
}

}  // namespace tv_controller

using namespace tv_controller;

int CTvController::TVPrepareRecording(const CScheduleItem& item) {
  m_system.RunStep("TVPrepareRecording");
  CConfig* config = m_system.Config();
  CTVConfig* tv = Section(m_system);
  if (!config || !tv) return 0;
  if (config->m_nActiveModule != MODULE_TV && !TVRun(kEntry, 0, 0)) return 0;
  auto engine = Engine(m_system);
  if (!engine) return 0;
  // One recording at a time; a time shift gives way to the schedule.
  if (tv->m_nTVMode == kModeRecording) return 0;
  if (tv->m_nTVMode == kModeReplay) TVRun(kStop, 0, 0);
  if (tv->m_nTVMode != kModeLive) return 0;
  if (item.GetTvChannel() > 0) engine->TuneChannel(item.GetTvChannel());
  // The schedule's quality for this recording only; the chosen one stays.
  const std::string chosen = tv->m_strCurrentProfileName;
  const std::string wanted = item.GetTvProfile();
  const bool other = !wanted.empty() && wanted != chosen &&
                     std::find(tv->m_arrProfileNames.begin(), tv->m_arrProfileNames.end(), wanted) !=
                         tv->m_arrProfileNames.end();
  if (other) tv->m_strCurrentProfileName = wanted;
  const int recording = TVRun(kRecord, 0, 0);
  if (other) {
    tv->m_strCurrentProfileName = chosen;
    engine->SelectRecordProfile(chosen.c_str());
  }
  return recording;
}

void CTvController::TVScheduleTick(const CScheduleList& list, std::int64_t now) {
  // The recording a schedule started ends with it.
  if (m_scheduledEnd > 0 && now >= m_scheduledEnd) {
    m_scheduledEnd = 0;
    TVScheduleStop();
  }
  const plat::SYSTEMTIME at = civil_time::FromSeconds(now);
  CScheduleItem item;
  for (int i = 0; list.GetAt(i, item, SCHEDULE_TV); ++i) {
    // Due now (0 or 1 second ahead), or running already: a late tick or a
    // start of the program in the middle of the schedule still records it.
    std::uint32_t seconds = 0;
    std::int64_t start = 0;
    if (item.SecondsToEnd(at, seconds)) start = now + seconds - std::int64_t{item.GetDuration()} * kMinute;
    else if (item.SecondsToStart(at, seconds) && seconds <= 1) start = now + seconds;
    else continue;
    const std::int64_t end = start + std::int64_t{item.GetDuration()} * kMinute;
    if (end - now <= 1) continue;
    const std::string occurrence = std::to_string(item.GetTvChannel()) + "|" + item.GetRecFileName() + "|" +
                                   std::to_string(start);
    if (occurrence == m_lastScheduled) continue;
    m_lastScheduled = occurrence;
    if (TVPrepareRecording(item)) m_scheduledEnd = end;
    return;
  }
}
