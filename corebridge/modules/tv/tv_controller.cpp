// The TV controller: entering and leaving the TV module, its pages, live
// preview, recording, time shift, channels, settings and teletext. Engine
// events are tv_events.cpp, snapshots tv_snapshot.cpp.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <numeric>
#include <string>

#include "corebridge/core/music_config.h"
#include "corebridge/modules/tv/tv_controller_internal.h"
#include "platform/core/checked_format.h"

namespace tv_controller {

namespace {

// Country indices that GeneralCountryOrder puts first, in this exact order. Every other index then
// follows in ascending order.
constexpr int kGeneralHead[] = {219, 95, 26, 186, 107, 53, 1, 2};
// The complete country order used when the vendor id is 4. The only country RebuildCountries can
// add to it is the engine's current country, and only when that country is missing from this list.
constexpr int kVendor4[] = {123, 87, 113, 121, 125, 103, 98, 88, 129, 85, 100, 93, 232, 117,
                            102, 101, 92, 159, 127, 128, 91, 118, 114, 89, 126, 120, 216, 124};
// Fixes the table at 28 entries, so adding or dropping one without updating this check fails the
// build.
static_assert(std::size(kVendor4) == 28);

}  // namespace

// The table is built once, on the first call, and kept in a function-local static, so the returned
// span stays valid afterwards. Head entries are copied as they are. Then each index from 0 up to
// kCountryCount-1 that is not in the head is appended once, ascending, so 0 comes right after the
// head, then 3, 4 and so on.
std::span<const int> GeneralCountryOrder() {
  // The first entries in their display order, then every other index once.
  static const std::vector<int> table = [] {
    std::vector<int> order(std::begin(kGeneralHead), std::end(kGeneralHead));
    for (int i = 0; i < kCountryCount; ++i)
      if (std::find(std::begin(kGeneralHead), std::end(kGeneralHead), i) == std::end(kGeneralHead)) order.push_back(i);
    return order;
  }();
  return table;
}

std::span<const int> Vendor4CountryOrder() { return kVendor4; }

// Maps a notice type to the string key that Notice looks up. For example, 5 gives STOPBURN. Type
// 10 and any type outside 0..12 give an empty key.
const char* NoticeKey(int type) {
  static constexpr const char* kKeys[] = {"TV_RECORD", "REPLAY",   "BURN",           "STOPRECORD",  "STOPREPLAY",
                                          "STOPBURN",  "PLAY",     "PAUSE",          "TV_REWIND",   "TV_FASTFORWARD",
                                          "",          "PREPAREBURNING", "BURNINGREADY"};
  return type >= 0 && type < static_cast<int>(std::size(kKeys)) ? kKeys[type] : "";
}

// Null when the system has no config, so every caller checks the result before use.
CTVConfig* Section(CUISystem& system) {
  CConfig* config = system.Config();
  return config ? config->m_pTV.get() : nullptr;
}

plat::ComPtr<IGrabber> Engine(CUISystem& system) { return system.CoreService<IGrabber>(); }

ITvPageEvents* Page(CUISystem& system) { return system.TVPageCallback(); }

// Type 10 skips the string lookup and shows the current channel name directly. Every other type
// shows the text found for its key, and shows nothing when the lookup fails.
void Notice(CUISystem& system, int type) {
  IFrameServices* frame = system.UICallback();
  CTVConfig* tv = Section(system);
  if (!frame || !tv) return;
  if (type == 10) {
    frame->ShowOsdText(tv->m_strChannelName);
    return;
  }
  std::string text;
  if (!frame->LookupString(NoticeKey(type), text)) return;
  // Types 8 and 9 are the rewind and fast-forward notices.
  if (type == 8 || type == 9) {
    // The looked-up text is a format for the step in seconds.
    const auto filled = CheckedFormat(text, {15});
    if (!filled) return;
    text = *filled;
  }
  frame->ShowOsdText(text);
}

// Shows the burn notice (type 2) while burning, otherwise the record notice (type 0). The option
// value read before showing is put back afterwards, so later notices keep the duration they had.
void ShowRecordingMark(CUISystem& system, const CTVConfig& tv) {
  IFrameServices* frame = system.UICallback();
  if (!frame) return;
  // Shown without a time limit: it stands until something else is shown.
  const int shownMs = frame->GetOsdOption();
  frame->SetOsdOption2(0);
  Notice(system, tv.m_bBurn ? 2 : 0);
  frame->SetOsdOption2(shownMs);
}

// Walks at most 32 source lines and stops at the first index the audio core rejects. Only line-in
// and CD lines are muted or unmuted; other lines keep their state.
void MuteSourceLines(CUISystem& system, int mute) {
  auto audio = system.CoreService<ICoreAudio>();
  if (!audio) return;
  for (int index = 0; index < 32; ++index) {
    int lineMute = 0;
    float volume = 0.0f;
    plat::DWORD type = 0;
    if (FAILED(audio->GetSourceLineState(index, &lineMute, &volume, &type))) break;
    if (type == kLineInType || type == kCdLineType) audio->SetSourceMute(index, mute);
  }
}

// m_bMutedByTV records that the TV itself muted the output. Unmuting only undoes that mute and
// clears the flag once the core accepts it.
void MuteOutput(CUISystem& system, bool mute) {
  CTVConfig* tv = Section(system);
  if (!tv) return;
  if (mute) {
    int current = 0;
    float volume = 0.0f;
    // A failed volume read also leaves the output and the flag untouched.
    if (!system.ReadVolume(current, volume) || current) return;  // already muted: not the TV's to undo
    if (system.SetCoreMute(1)) tv->m_bMutedByTV = 1;
    return;
  }
  if (tv->m_bMutedByTV && system.SetCoreMute(0)) tv->m_bMutedByTV = 0;
}

// Keeps the previous key colour when the engine cannot report one. The OSD receives the colour
// either way.
void ReadKeyColour(CUISystem& system, IGrabber& engine) {
  CTVConfig* tv = Section(system);
  plat::COLORREF colour = 0;
  if (SUCCEEDED(engine.GetTeletextKeyColour(&colour))) tv->m_crKey = colour;
  if (system.UICallback()) system.UICallback()->SetOsdOption(static_cast<int>(tv->m_crKey));
}

// Replay state is reset even when the preview fails to start. Only a successful start refreshes
// the channel name, teletext availability and key colour from the engine, then marks the mode
// live.
int PreviewOn(CUISystem& system) {
  auto engine = Engine(system);
  CTVConfig* tv = Section(system);
  if (!engine || !tv) return 0;
  tv->m_nReplayState = 0;
  if (FAILED(engine->Preview(1))) return 0;
  char name[kGrabberTextChars] = {};
  if (SUCCEEDED(engine->GetChannelName(name, 0))) tv->m_strChannelName = name;
  tv->m_bTeletext = SUCCEEDED(engine->GetTeletextAvailable()) ? 1 : 0;
  ReadKeyColour(system, *engine);
  tv->m_nTVMode = kModeLive;
  if (system.UICallback()) system.UICallback()->SuspendPowerSaving();
  return 1;
}

// The mode and teletext flag are cleared even when stopping the preview fails. Only the return
// value and the power-saving call depend on success.
int PreviewOff(CUISystem& system) {
  auto engine = Engine(system);
  CTVConfig* tv = Section(system);
  if (!engine || !tv) return 0;
  tv->m_nReplayState = 0;
  // A stopped preview leaves its window on the screen with the last picture,
  // over whatever page comes next: the picture goes first.
  engine->ShowVideo(0);
  engine->ShowTeletext(0);
  const bool ok = SUCCEEDED(engine->Preview(0));
  tv->m_bTeletext = 0;
  tv->m_nTVMode = kModeOff;
  if (ok && system.UICallback()) system.UICallback()->SuspendPowerSaving();
  return ok ? 1 : 0;
}

// From one minute up, the value is truncated to whole minutes, so 12.9 gives 12. Below that it
// shows one decimal, so 0.46 gives 0.5. When the engine call fails, the previous text stays.
void RemainingTime(CUISystem& system) {
  auto engine = Engine(system);
  CTVConfig* tv = Section(system);
  if (!engine || !tv) return;
  float minutes = 0.0f;
  if (FAILED(engine->GetRemainingRecordTime(tv->m_strWorkingFolder.c_str(), tv->m_nProfileIndex, &minutes))) return;
  char text[64];
  if (minutes >= 1.0f) std::snprintf(text, sizeof(text), "%d", static_cast<int>(minutes));
  else std::snprintf(text, sizeof(text), "%0.1f", static_cast<double>(minutes));
  tv->m_strRemainingTime = text;
}

// The signal list and its enable flags are read from the engine again only after a scan or when
// the list is empty. Otherwise the existing list is kept, and only the derived lists and the names
// are rebuilt from it.
void RebuildChannels(CUISystem& system, bool afterScan) {
  auto engine = Engine(system);
  CTVConfig* tv = Section(system);
  if (!engine || !tv) return;
  if (afterScan || tv->m_signalChannels.empty()) {
    // The channels of the band where the scan found a station; a new scan
    // enables every one of them.
    tv->m_signalChannels.clear();
    tv->m_channelEnable.clear();
    int first = 0;
    int last = -1;
    if (SUCCEEDED(engine->GetChannelRange(&first, &last))) {
      // Channels are clamped to 0..1023, whatever range the engine reports, and only a status of 1
      // counts as found.
      for (int channel = std::max(first, 0); channel <= last && channel < 1024; ++channel) {
        int signal = 0;
        int status = 0;
        if (FAILED(engine->GetChannelSignal(channel, &signal, &status)) || status != 1) continue;
        // Only a scan stores the found channels in the engine. Filling an empty list just reads
        // them and enables each one locally.
        if (afterScan) engine->SetChannelStored(channel, 1);
        tv->m_signalChannels.push_back(static_cast<std::uint32_t>(channel));
        tv->m_channelEnable.push_back(1);
      }
    }
  }
  tv->m_arrAllChannels = tv->m_signalChannels;
  tv->m_arrEnabledChannels.clear();
  tv->m_channelNames.clear();
  for (std::size_t i = 0; i < tv->m_signalChannels.size(); ++i) {
    const std::uint32_t number = tv->m_signalChannels[i];
    // A channel with no enable flag of its own counts as enabled, so a flag list shorter than the
    // channel list never hides channels.
    if (i >= tv->m_channelEnable.size() || tv->m_channelEnable[i]) tv->m_arrEnabledChannels.push_back(number);
    char name[kGrabberTextChars] = {};
    // Names are keyed by channel number. A channel whose name cannot be read has no entry in the
    // map.
    if (SUCCEEDED(engine->GetChannelName(name, static_cast<int>(number)))) tv->m_channelNames[number] = name;
  }
  // The count covers all found channels, disabled ones included.
  tv->m_nChannelCount = static_cast<int>(tv->m_arrAllChannels.size());
}

// Lists the engine's names in the vendor's country order, skipping any code the engine has no name
// for. It also records the list position where the current country lands, or -1 until it is found.
void RebuildCountries(CUISystem& system) {
  auto engine = Engine(system);
  CTVConfig* tv = Section(system);
  if (!engine || !tv) return;
  const auto order = system.VendorId() == 4 ? Vendor4CountryOrder() : GeneralCountryOrder();
  tv->m_arrCountryNames.clear();
  tv->m_arrCountryCodes.clear();
  tv->m_nCountryListIndex = -1;
  char name[kGrabberTextChars] = {};
  for (const int code : order) {
    name[0] = '\0';
    if (FAILED(engine->GetCountryName(code, name))) continue;
    if (code == tv->m_nCountryIndex) tv->m_nCountryListIndex = static_cast<int>(tv->m_arrCountryNames.size());
    tv->m_arrCountryNames.emplace_back(name);
    tv->m_arrCountryCodes.push_back(code);
  }
  // When the current country was not listed, it is appended at the end so the list can still
  // select it, even with an empty name if the lookup fails again. For example, with vendor 4 and
  // all 28 names read, an unlisted current country becomes entry 28.
  if (tv->m_nCountryListIndex < 0 && tv->m_nCountryIndex >= 0) {
    name[0] = '\0';
    engine->GetCountryName(tv->m_nCountryIndex, name);
    tv->m_nCountryListIndex = static_cast<int>(tv->m_arrCountryNames.size());
    tv->m_arrCountryNames.emplace_back(name);
    tv->m_arrCountryCodes.push_back(tv->m_nCountryIndex);
  }
  tv->m_nCountryCount = static_cast<int>(tv->m_arrCountryNames.size());
}

// Reads names until the engine fails or 256 have been read. The profile index ends as the last
// index whose name equals the current profile name, or -1 when none does. The country list is
// rebuilt afterwards in every case.
void RebuildProfiles(CUISystem& system) {
  auto engine = Engine(system);
  CTVConfig* tv = Section(system);
  if (!engine || !tv) return;
  tv->m_arrProfileNames.clear();
  tv->m_nProfileIndex = -1;
  for (int index = 0; index < 256; ++index) {
    char name[128] = {};
    if (FAILED(engine->GetProfileNameAt(index, name))) break;
    if (tv->m_strCurrentProfileName == name) tv->m_nProfileIndex = index;
    tv->m_arrProfileNames.emplace_back(name);
  }
  RebuildCountries(system);
}

// The buffer is cleared before each call, so a failed call cannot pass on the previous text. The
// output folder is only taken when it is non-empty.
void ReadEngineNames(CUISystem& system, IGrabber& engine) {
  CTVConfig* tv = Section(system);
  char text[kGrabberTextChars] = {};
  if (SUCCEEDED(engine.GetSelectedProfileName(text))) tv->m_strProfileName = tv->m_strCurrentProfileName = text;
  text[0] = '\0';
  if (SUCCEEDED(engine.GetOutputFolder(text)) && text[0]) tv->m_strWorkingFolder = text;
  text[0] = '\0';
  if (SUCCEEDED(engine.GetVideoDeviceName(text))) tv->m_strVideoDevice = text;
  text[0] = '\0';
  if (SUCCEEDED(engine.GetAudioDeviceName(text))) tv->m_strAudioDevice = text;
  tv->m_nCountryIndex = engine.GetCountry();
  tv->m_nTunerType = engine.GetInputKind();
  tv->m_nVideoSource = engine.GetTunerInput();
  int channel = 0;
  if (SUCCEEDED(engine.GetTunedChannel(&channel))) tv->m_nChannel = channel;
}

// Profile family 2 sets m_bPal; any other family clears it.
void ReadPal(CUISystem& system, IGrabber& engine) { Section(system)->m_bPal = engine.GetProfileFamily() == 2 ? 1 : 0; }

// Hides video and teletext first, then shows them again in the display window's rectangle, or in
// the given one when passed. Display mode 2 trims an eighth of the width from each side: 800 wide
// from left 0 becomes left 100, right 700, width 600.
void Resize(CUISystem& system, const plat::RECT* given) {
  auto engine = Engine(system);
  CTVConfig* tv = Section(system);
  ITvPageEvents* page = Page(system);
  if (!engine || !tv) return;
  engine->ShowVideo(0);
  engine->ShowTeletext(0);
  plat::HWND owner = nullptr;
  plat::RECT rect{};
  if (page) page->GetDisplayWindow(&owner, &rect);
  if (given) rect = *given;
  if (system.Config()->m_nDisplayMode == 2) {
    const int cut = (rect.right - rect.left) / 8;
    rect.left += cut;
    rect.right -= cut;
  }
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const int type = tv->m_nPageType;
  const int display = tv->m_nTeletextDisplay;
  // Video shows on every page except teletext, and on the preview only with teletext display 0 or
  // 2. Teletext shows only when available, on its own page or on the preview with display 1 or 2.
  // So display 2 shows both, in the same rectangle.
  if (type != kPageTeletext && (type != kPagePreview || display == 0 || display == 2)) {
    engine->SetVideoOwner(owner);
    engine->SetVideoOrigin(rect.left, rect.top);
    engine->SetVideoSize(width, height);
    engine->ShowVideo(1);
  }
  if (tv->m_bTeletext && (type == kPageTeletext || (type == kPagePreview && (display == 1 || display == 2)))) {
    engine->RecorderOp97(owner);
    engine->RecorderOp98(rect.left, rect.top, width, height);
    engine->ShowTeletext(1);
  }
}

// Repositions only when the page reports a display window. The rectangle read here is not passed
// on, so Resize reads it again.
void PlaceVideoAgain(CUISystem& system) {
  ITvPageEvents* page = Page(system);
  plat::HWND owner = nullptr;
  plat::RECT rect{};
  if (page && page->GetDisplayWindow(&owner, &rect)) Resize(system, nullptr);
}

}  // namespace tv_controller

using namespace tv_controller;

int CTvController::TVStart(std::intptr_t, std::intptr_t) {
  m_system.RunStep("TVStart");
  // Two minutes before a scheduled recording: the TV opens on its main menu
  // and waits for the recording's start; a TV already open stays as it is.
  CConfig* config = m_system.Config();
  if (!config) return 0;
  if (config->m_nActiveModule == MODULE_TV) return 1;
  // The main menu page is shown, and its action run, only after entry has succeeded.
  if (!TVRun(kEntry, 0, 0)) return 0;
  if (ITvPageEvents* page = Page(m_system)) page->ShowPage("TV\\MainMenu");
  return TVRun(kMainMenuPage, 0, 0);
}

// Acts only while the TV module is active and in recording mode, so a live preview is left
// running.
int CTvController::TVScheduleStop() {
  m_system.RunStep("TVScheduleStop");
  CTVConfig* tv = Section(m_system);
  if (!m_system.Config() || !tv || m_system.Config()->m_nActiveModule != MODULE_TV || tv->m_nTVMode != kModeRecording) return 0;
  return TVRun(kStop, 0, 0);
}

// Runs in this order: stop any activity, detach the event target so no engine events arrive during
// teardown, stop a running scan, then turn off the preview. Wall bitmaps are deleted and nulled so
// a later stop does not delete them again. The output is unmuted only if the TV muted it.
int CTvController::TVStopModule(std::intptr_t, std::intptr_t) {
  m_system.RunStep("TVStopModule");
  CTVConfig* tv = Section(m_system);
  if (auto engine = Engine(m_system); engine && tv) {
    TVRun(kStop, 0, 0);
    engine->SetNotifyTarget(nullptr);
    if (tv->m_nPageType == kPageAutoScan) engine->AutoScan(0);
    PreviewOff(m_system);
  }
  if (tv) {
    for (auto& cell : tv->m_tvWallCells) {
      if (cell.hBitmap) plat::DeleteObject(cell.hBitmap);
      cell.hBitmap = nullptr;
    }
  }
  MuteOutput(m_system, false);
  if (ITvPageEvents* page = Page(m_system)) page->OnDisplayResize();
  if (m_system.UICallback()) m_system.UICallback()->RestorePowerSaving();
  if (m_system.Config()) m_system.Config()->m_nActiveModule = MODULE_NONE;
  return 1;
}

int CTvController::TVOnDeviceChange(int event, int drive) {
  m_system.RunStep(("TVOnDeviceChange " + std::to_string(event) + " " + std::to_string(drive)).c_str());
  // Volumes arrive as device-arrival events; an optical drive's disc marks
  // the music library for a rescan, other volumes go to the grabber (vendor 4).
  if (!m_system.Config() || m_system.Config()->m_nActiveModule != MODULE_TV || event != 0x8000)
    return 0;
  int kind = 0;
  if (m_system.GetDriveMediaKind(drive, kind) && kind == 1) {
    if (m_system.Config()->m_pMusic) m_system.Config()->m_pMusic->m_bRescan = 1;
  } else if (m_system.VendorId() == 4) {
    // The drive index counts from the letter A, so drive 2 is passed as C.
    if (auto engine = Engine(m_system)) engine->PrepareDisc('A' + drive);
  }
  return 1;
}

// kind is used as a string key. The result is 0 when there is no key, no frame or no text for it.
int CTvController::TVShowRecordStatus(const char* kind) {
  m_system.RunStep((std::string("TVShowRecordStatus ") + (kind ? kind : "")).c_str());
  if (!kind || !m_system.UICallback()) return 0;
  std::string text;
  if (!m_system.UICallback()->LookupString(kind, text)) return 0;
  m_system.UICallback()->ShowOsdText(text);
  return 1;
}

int CTvController::TVOnOsdHidden() {
  const CTVConfig* tv = Section(m_system);
  if (!tv || tv->m_nTVMode != kModeRecording || tv->m_nPageType != kPagePreview) return 0;
  ShowRecordingMark(m_system, *tv);
  return 1;
}

// Each page goes back to its parent: the parent page is shown first, then its action runs through
// TVRun. The preview leaves the module through Home, and any other page stays where it is and
// reports 1.
int CTvController::TVBack(std::intptr_t, std::intptr_t) {
  m_system.RunStep("TVBack");
  CTVConfig* tv = Section(m_system);
  if (!tv) return 0;
  ITvPageEvents* page = Page(m_system);
  auto show = [&](const char* path, int action) {
    if (page) page->ShowPage(path);
    return TVRun(action, 0, 0);
  };
  switch (tv->m_nPageType) {
    case kPagePreview: return m_system.OnHome(0, 0);
    case kPageMainMenu: return show("TV\\Preview", kPreviewPage);
    case kPageWall: return TVRun(kStopTVWall, 0, 0);
    case kPageSchedule:
    case kPageTeletext:
    case kPageSignal: return show("TV\\MainMenu", kMainMenuPage);
    case kPageSetSchedule: return show("TV\\Schedule", kSchedulePage);
    // The guide goes back to the menu it was opened from.
    case kPageGuide: return show("TV\\MainMenu", kMainMenuPage);
    case kPageChannels: return show("TV\\SignalSetting", kSignalSettingPage);
    case kPageAutoScan:
      // A running scan is stopped before its page is left.
      TVRun(kStopAutoScan, 0, 0);
      return show("TV\\ChannelSetting", kChannelSettingPage);
    default: return 1;
  }
}

// Entry needs only the TV section. Every other id also needs the engine and returns 0 without it;
// otherwise Dispatch handles the id with a and b passed through unchanged.
int CTvController::TVRun(int id, std::intptr_t a, std::intptr_t b) {
  CTVConfig* tv = Section(m_system);
  if (!m_system.Config() || !tv) return 0;
  if (id == kEntry) {
    // The recorded-TV list was left some other way than back to the TV menu
    // (Home, another module): the TV starts afresh on its live picture.
    if (tv->m_nPageType == kPageRecorded && m_system.Config()->m_nActiveModule != MODULE_TV)
      tv->m_nPageType = kPagePreview;
    return tv_controller::Entry(m_system);
  }
  auto engine = Engine(m_system);
  if (!engine) return 0;
  return tv_controller::Dispatch(m_system, *engine, *tv, id, a, b);
}
