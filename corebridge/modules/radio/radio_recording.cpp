// The Radio controller's recordings: the file names, the free-space rule,
// recording through the engine or through the sound card's line with a rip
// engine, the stop, and the recorded files played through the held player.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "corebridge/core/local_clock.h"
#include "corebridge/core/schedule_list.h"
#include "interfaces/cdtomp3.h"
#include "interfaces/cdtowma.h"
#include "platform/com/automation.h"
#include "platform/core/file_time.h"
#include "platform/sys/drive_table.h"
#include "corebridge/modules/radio/radio_controller_internal.h"

namespace radio_controller {

namespace {

// Period of the record monitor timer started with each recording: 10 s.
constexpr int kMonitorPeriodMs = 10000;
// Highest counter UniqueFileName tries before giving up with an empty name.
constexpr int kMaxNameCounter = 9999;

bool Exists(const std::string& path) {
  struct stat info{};
  // A path exists when stat succeeds on it; a path that stat cannot read counts as free.
  return ::stat(path.c_str(), &info) == 0;
}

const char* Extension(int format) {
  // Format 1 is MP3, 2 to 4 are WMA, and every other value (0 included) is WAV.
  if (format == 1) return ".mp3";
  if (format >= 2 && format <= 4) return ".wma";
  return ".wav";
}

// WAV and MP3 swap places between the settings and the engine.
int EngineFormat(int format) {
  // Settings 0 and 1 map to the engine's WAV and MP3 constants; WMA values pass through unchanged.
  if (format == 0) return kRadioRecordWav;
  if (format == 1) return kRadioRecordMp3;
  return format;
}

const ILocalClock& Clock(const CUISystem& system) {
  // Uses an injected clock when the services hold one, else the system's local clock.
  return system.Services().clock ? *system.Services().clock : SystemLocalClock();
}

// Makes the chosen line-in (the "Radio" line) the recording source, heard
// at full level.
void PrepareLine(Ctx& c) {
  const CAudioProfile* device = SourceDevice(c.radio);
  const int line = c.radio.m_nSourceLine;
  auto audio = c.sys.CoreService<ICoreAudio>();
  // Does nothing without the audio service or a source device, or when m_nSourceLine is outside
  // the device's line list.
  if (!audio || !device || line < 0 || static_cast<std::size_t>(line) >= device->m_wideItems.size()) return;
  audio->SelectDeviceByName(device->m_strName.c_str());
  audio->SelectRecordingSource(line);
  audio->SetRecordingMute(line, 0);
  audio->SetRecordingVolume(line, 1.0f);
}

// Records the sound card's line into `file` with the rip engine of the
// record format; 0 when any step fails (the engine is released again).
int StartLineRecording(Ctx& c, const std::string& file) {
  CRadioConfig& radio = c.radio;
  auto drives = c.sys.CoreService<IDriveEnumerator>();
  if (!drives) return 0;
  char name[kServiceNameBytes] = {};
  char* buffer = name;
  // The capture device of m_nSourceDevice names the filter the rip graph captures from.
  if (FAILED(drives->GetCaptureDeviceName(radio.m_nSourceDevice, &buffer))) return 0;
  // Formats 0 and 1 (WAV and MP3) go through the MP3 rip engine; 2 and up go through the WMA one.
  if (radio.m_nRecordFormat <= 1) {
    auto mp3 = c.sys.CoreService<ICdToMp3>();
    if (!mp3 || FAILED(mp3->Initialize())) return 0;
    if (FAILED(mp3->FindCaptureFilter(name)) || FAILED(mp3->BuildRipGraph(file.c_str(), 0)) || FAILED(mp3->Run())) {
      // An engine that initialized is uninitialized again on any later failure, so a refused start
      // leaves none running.
      mp3->Uninitialize();
      return 0;
    }
    return 1;
  }
  static constexpr int kBitRates[] = {32040, 64080, 128040};
  auto wma = c.sys.CoreService<ICdToWma>();
  if (!wma || FAILED(wma->Initialize())) return 0;
  // The bit rate comes from the format, clamped into the table: 2 takes the first entry, 3 the
  // second, and 4 and above the third.
  if (FAILED(wma->FindCaptureFilter(name)) ||
      FAILED(wma->BuildRipGraph(file.c_str(), kBitRates[std::clamp(radio.m_nRecordFormat - 2, 0, 2)], 0)) ||
      FAILED(wma->Run())) {
    wma->Uninitialize();
    return 0;
  }
  return 1;
}

void StopLineRecording(Ctx& c) {
  // Picks the engine by the same format rule as StartLineRecording, so m_nRecordFormat must still
  // hold the format the recording started with.
  if (c.radio.m_nRecordFormat <= 1) {
    if (auto mp3 = c.sys.CoreService<ICdToMp3>()) {
      mp3->ShowVideo(0);
      mp3->Stop();
      mp3->Uninitialize();
    }
  } else if (auto wma = c.sys.CoreService<ICdToWma>()) {
    wma->ShowVideo(0);
    wma->Stop();
    wma->Uninitialize();
  }
}

void RecordingStarted(Ctx& c, const std::string& file, int state) {
  // Vendor 4 switches to the main station page when a recording starts.
  if (c.Vendor4() && c.radio.m_nPage != kPageMainStation) {
    c.SetPage(kPageMainStation);
    c.ShowCurrent();
    c.RefreshList();
  }
  c.radio.m_nRecordState = state;
  c.Redraw(0);
  // The file name and the monitor timer are set after the redraw; StopRecording stops the timer
  // again.
  c.radio.m_strRecordingFile = file;
  c.sys.StartRecordMonitorTimer(kMonitorPeriodMs);
}

// The recorded files of the record folder, by name.
void ReadRecordedFiles(CRadioConfig& radio) {
  namespace fs = std::filesystem;
  // The list is rebuilt from scratch; a directory error ends the walk quietly and keeps what was
  // read so far.
  radio.m_recordedFiles.clear();
  std::error_code error;
  for (fs::directory_iterator it(radio.m_strRecordFolder, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    std::string extension = it->path().extension().string();
    // Extensions compare case-insensitively, so REC.MP3 is listed like rec.mp3.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (extension != ".mp3" && extension != ".wav" && extension != ".wma") continue;
    RadioRecordedFile entry;
    entry.strPath = it->path().string();
    entry.strName = it->path().filename().string();
    // The write time, for "Radio SortBy Date".
    struct stat info {};
    // When stat fails, the entry keeps its default write time.
    if (::stat(entry.strPath.c_str(), &info) == 0)
      entry.ftLastWrite = plat::FileTimeToTicks(plat::FileTimeFromUnix(info.st_mtim.tv_sec, info.st_mtim.tv_nsec));
    radio.m_recordedFiles.push_back(std::move(entry));
  }
  // Files are sorted by byte-wise name comparison, and no file is left selected.
  std::sort(radio.m_recordedFiles.begin(), radio.m_recordedFiles.end(),
            [](const RadioRecordedFile& a, const RadioRecordedFile& b) { return a.strName < b.strName; });
  radio.m_nCurRecorded = -1;
}

int RecordedPage(Ctx& c) {
  // The vendor's page refuses the recorded list: refused before anything
  // is muted or hidden.
  if (c.Vendor4()) return 0;
  CRadioConfig& radio = c.radio;
  // Back from the recorded page undoes the recorded list state, the mute and the hidden playback
  // bar.
  radio.m_nRecordState = RADIO_RECORDED_LIST;
  Mute(c, 1);
  c.SetPage(kPageRecorded);
  if (c.frame) c.frame->SetPlaybackBarVisible(0, 0);
  ReadRecordedFiles(radio);
  // The Radio page browses the record folder itself, on its recorded radio
  // page; the radio stays the active module and the music player plays what
  // is picked there. (Handing the folder to the Music page would make Music
  // the active module and its page the frame's, behind the radio's back.)
  const int opened = c.sys.Radio().RadioEnsurePlayer();
  c.ShowCurrent();
  c.RefreshList();
  if (IWMPlayer* player = c.sys.WMPlayer()) {
    plat::UINT index = 0;
    player->GetCurVisualizationIndex(&index);
  }
  return opened;
}

}  // namespace

std::string UniqueFileName(const std::string& path) {
  // A free path is kept as it is. For example, when /rec/a.mp3 exists, /rec/a(1).mp3,
  // /rec/a(2).mp3 and so on are tried. A dot counts as the extension only after the last slash, so
  // /rec.d/file becomes /rec.d/file(1).
  if (!Exists(path)) return path;
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExtension ? path.substr(0, dot) : path;
  const std::string extension = hasExtension ? path.substr(dot) : std::string{};
  for (int counter = 1; counter <= kMaxNameCounter; ++counter) {
    std::string name = stem + "(" + std::to_string(counter) + ")" + extension;
    if (!Exists(name)) return name;
  }
  // When all 9999 names are taken, the result is an empty name, which StartRecordingInto refuses.
  return {};
}

std::string RecordingFileName(const CUISystem& system, const CRadioConfig& radio, int frequency, int band) {
  const plat::SYSTEMTIME now = Clock(system).Now();
  // Trailing slashes are dropped, but a lone root slash is kept.
  std::string folder = radio.m_strRecordFolder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  char stem[1200];
  // frequency / 10000 is printed as five zero-padded digits, so 98,500,000 gives FM09850; only
  // RADIO_BAND_AM writes AM. The date is day, month and year, then hour and minute; snprintf
  // truncates a stem over 1199 bytes.
  std::snprintf(stem, sizeof stem, "%s/%s%05d_%02i%02i%04i_%02i%02i", folder.c_str(),
                band == RADIO_BAND_AM ? "AM" : "FM", frequency / 10000, now.wDay, now.wMonth, now.wYear, now.wHour,
                now.wMinute);
  return UniqueFileName(std::string(stem) + Extension(radio.m_nRecordFormat));
}

bool FreeSpace(const CUISystem& system, const std::string& folder, std::uint64_t& bytes) {
  // An injected free-space function is used when present; otherwise the result is the bytes free
  // to the caller, with an empty folder meaning the working directory. On false, bytes is left
  // untouched.
  if (system.Services().freeSpace) return system.Services().freeSpace(folder, bytes);
  plat::ULONGLONG available = 0;
  if (!plat::GetDiskFreeSpaceExA(folder.empty() ? "." : folder.c_str(), &available, nullptr, nullptr)) return false;
  bytes = available;
  return true;
}

int StartRecordingInto(Ctx& c, const std::string& file, int scheduled) {
  CRadioConfig& radio = c.radio;
  if (file.empty()) return 0;
  // An engine that records by itself takes the file directly; this path always sets
  // RADIO_RECORDING, whatever scheduled says.
  if (c.Has(kRecordsItself)) {
    if (FAILED(c.engine->StartRecord(file.c_str(), EngineFormat(radio.m_nRecordFormat), c.sys.RadioSink()))) return 0;
    RecordingStarted(c, file, RADIO_RECORDING);
    return 1;
  }
  // The line path needs m_nSourceDevice to index m_pProfiles1's profiles, and it prepares the line
  // only from the listening state.
  const int devices = radio.m_pProfiles1 ? static_cast<int>(radio.m_pProfiles1->m_profiles.size()) : 0;
  if (radio.m_nSourceDevice < 0 || radio.m_nSourceDevice >= devices) return 0;
  if (radio.m_nRecordState == RADIO_LISTENING) PrepareLine(c);
  if (!StartLineRecording(c, file)) return 0;
  RecordingStarted(c, file, scheduled ? RADIO_SCHEDULED_RECORDING : RADIO_RECORDING);
  return 1;
}

int StartManualRecording(Ctx& c) {
  CRadioConfig& radio = c.radio;
  // A second recording would replace the running one behind the monitor.
  if (radio.m_nRecordState == RADIO_RECORDING || radio.m_nRecordState == RADIO_SCHEDULED_RECORDING) return 0;
  std::uint64_t available = 0;
  // The recording is refused at or below 200 MiB (exactly 209,715,200 bytes free fails); unknown
  // free space does not block it.
  if (FreeSpace(c.sys, radio.m_strRecordFolder, available) && available <= kManualRecordMinFree) return 0;
  return StartRecordingInto(c, RecordingFileName(c.sys, radio, CurrentFrequency(radio), radio.m_nCurBand), 0);
}

int StopRecording(Ctx& c) {
  CRadioConfig& radio = c.radio;
  // Returns 0 when nothing records. The timer stops first, then the engine or the line engine,
  // picked by the same capability as at the start.
  if (radio.m_nRecordState != RADIO_RECORDING && radio.m_nRecordState != RADIO_SCHEDULED_RECORDING) return 0;
  c.sys.StopRecordMonitorTimer();
  if (c.Has(kRecordsItself)) c.engine->Stop();
  else StopLineRecording(c);
  radio.m_nRecordState = RADIO_LISTENING;
  return 1;
}

int EndScheduledRecording(Ctx& c, int status) {
  CRadioConfig& radio = c.radio;
  if (!radio.m_pRecordingSchedule) return 0;
  if (radio.m_nRecordState != RADIO_RECORDING && radio.m_nRecordState != RADIO_SCHEDULED_RECORDING) return 0;
  StopRecording(c);
  // The schedule is copied before the held one is released, so the history entry keeps it, with
  // the status set on the copy.
  CScheduleItem done = *radio.m_pRecordingSchedule;
  radio.m_pRecordingSchedule.reset();
  done.SetStatus(status);
  CScheduleList* list = nullptr;
  if (SUCCEEDED(c.sys.GetScheduleList(&list)) && list) {
    list->AddHistory(done);
    // The history entry is added even without a config; the list is saved only when the settings
    // folder is known.
    if (CConfig* config = c.sys.Config()) list->LoadSave(config->m_strSettingsFolder, 0);
  }
  return 1;
}

int StopPlayback(Ctx& c) {
  CRadioConfig& radio = c.radio;
  if (IWMPlayer* player = c.sys.WMPlayer()) player->Stop();
  c.Redraw(0);
  // Playback ends back on the recorded list at normal rate, with no file selected.
  radio.m_dPlaybackRate = 1.0;
  radio.m_nRecordState = RADIO_RECORDED_LIST;
  radio.m_nCurRecorded = -1;
  return 1;
}

int PlayRecorded(Ctx& c) {
  CRadioConfig& radio = c.radio;
  const int count = static_cast<int>(radio.m_recordedFiles.size());
  // With files and no selection, the first file is played; an empty list or an out-of-range index
  // returns 0.
  if (count > 0 && radio.m_nCurRecorded < 0) radio.m_nCurRecorded = 0;
  if (radio.m_nCurRecorded < 0 || radio.m_nCurRecorded >= count) return 0;
  IWMPlayer* player = c.sys.WMPlayer();
  if (!player) return 0;
  // A paused file resumes with Run instead of being reloaded.
  if (radio.m_nRecordState == RADIO_RECORDING_PAUSED) {
    if (FAILED(player->Run())) return 0;
    radio.m_nRecordState = RADIO_PLAYING_RECORDING;
    c.Redraw(0);
    return 1;
  }
  plat::Bstr file(radio.m_recordedFiles[static_cast<std::size_t>(radio.m_nCurRecorded)].strPath);
  if (FAILED(player->LoadFile(file.get()))) {
    // A file the player cannot load clears the selection.
    radio.m_nCurRecorded = -1;
    return 0;
  }
  radio.m_nRecordState = RADIO_PLAYING_RECORDING;
  c.Redraw(0);
  return 1;
}

int StopAll(Ctx& c) {
  CRadioConfig& radio = c.radio;
  int result = 1;
  // Listening, the recorded list and other states need no stop and give 1.
  switch (radio.m_nRecordState) {
    case RADIO_RECORDING:
    case RADIO_SCHEDULED_RECORDING:
      // A stop by the user ends a held schedule as stopped (status 3).
      result = radio.m_pRecordingSchedule ? EndScheduledRecording(c, 3) : StopRecording(c);
      break;
    case RADIO_SCANNING:
      if (c.engine) c.engine->Stop();
      radio.m_nRecordState = RADIO_LISTENING;
      break;
    case RADIO_PLAYING_RECORDING:
    case RADIO_RECORDING_PAUSED: result = StopPlayback(c); break;
    default: break;
  }
  return result;
}

int RecordingAction(Ctx& c, int id) {
  CRadioConfig& radio = c.radio;
  const int state = radio.m_nRecordState;
  switch (id) {
    case kRecordedRadioPage: return RecordedPage(c);
    case kRecord:
      // Record pressed again while a recording runs stops it.
      if (state == RADIO_RECORDING || state == RADIO_SCHEDULED_RECORDING) return c.sys.Radio().RadioStopRecording(0, 0);
      return c.sys.Radio().OnRadioRecord(0, 0);
    case kStop: return c.sys.Radio().RadioStopRecording(0, 0);
    case kPlay:
      if (radio.m_nPage != kPageRecorded) return 0;
      return PlayRecorded(c);
    case kPause: {
      IWMPlayer* player = c.sys.WMPlayer();
      if (state != RADIO_PLAYING_RECORDING || !player || FAILED(player->Pause())) return 0;
      radio.m_nRecordState = RADIO_RECORDING_PAUSED;
      c.Redraw(0);
      return 1;
    }
    case kFastforward:
    case kRewind: {
      // While listening, the scan keys fine-tune the radio through RadioRun; otherwise they act
      // only on a playing or paused recording.
      if (state == RADIO_LISTENING) return c.sys.Radio().RadioRun(id == kFastforward ? kFinetuneUp : kFinetuneDown, 0, 0);
      if (state != RADIO_PLAYING_RECORDING && state != RADIO_RECORDING_PAUSED) return 0;
      IWMPlayer* player = c.sys.WMPlayer();
      if (!player) return 0;
      if (id == kFastforward) {
        // Fast forward flips the stored rate between 1.0 and 2.0 before the player call; rewind
        // leaves the rate alone.
        radio.m_dPlaybackRate = radio.m_dPlaybackRate == 1.0 ? 2.0 : 1.0;
        return SUCCEEDED(player->FastForward()) ? 1 : 0;
      }
      return SUCCEEDED(player->BackwardScan()) ? 1 : 0;
    }
    default: return 0;
  }
}

}  // namespace radio_controller

using namespace radio_controller;

int CRadioController::OnRadioRecord(std::intptr_t, std::intptr_t) {
  RunStep("OnRadioRecord");
  auto c = MakeCtx(m_system);
  // An engine is required even when the recording would go through the line.
  if (!c || !c->engine) return 0;
  return StartManualRecording(*c);
}

// "Radio Stop": whatever runs stops, then the page redraws.
int CRadioController::RadioStopRecording(std::intptr_t, std::intptr_t) {
  RunStep("RadioStopRecording");
  auto c = MakeCtx(m_system);
  if (!c) return 0;
  // The page redraws even when nothing was running; the result is StopAll's.
  const int result = StopAll(*c);
  c->Redraw(0);
  return result;
}

// The held player comes from the system's music player setup.
int CRadioController::RadioEnsurePlayer() { return m_system.MusicEnsurePlayer(); }
