/*
 * Simulates a tuner or a single-picture camera whose stations come from the machine registry. The
 * read functions build a VirtualTunerConfig, which the VirtualTuner constructor takes by value and
 * keeps constant. After that, only the input, standard, frequency, picture controls and audio mode
 * change, each written through Store and read through CopyLocked under one mutex. Station picks
 * the configured station nearest the tuned frequency, and Signal and StationName derive from that
 * pick on every call, so nothing about reception is cached.
 */
#include "platform/media/tv/virtual_tuner.h"

#include <cstdlib>
#include <cstring>

#include "platform/core/copy_locked.h"
#include "platform/registry/declared_devices.h"

namespace plat::tv {

namespace {

// Used twice: as the distance at which SignalAtDistance reaches zero, and as the starting limit of
// the nearest-station search, so a station is picked only when its signal would be above zero.
constexpr int kFadeKHz = 1500;
// Must match the length of controls_; GetControl and SetControl reject any control whose index
// falls outside 0..3.
constexpr int kControlCount = 4;

// The longest text a declaration value may hold.
constexpr std::size_t kTextBytes = 511;

// The test pictures videotestsrc draws are numbered 0 to 25; a number beyond
// them falls back to the first rather than reaching the element.
constexpr DWORD kLastPattern = 25;
// A tone is heard between these, as the virtual radio's are.
constexpr DWORD kLowestToneHz = 20;
constexpr DWORD kHighestToneHz = 20000;

// A station's picture and sound as declared, checked: the defaults stand for
// values out of range.
void ReadPictureAndSound(const DeclarationKey& key, VirtualStation& station) {
  const DWORD pattern = key.Dword("Pattern").value_or(0);
  station.pattern = pattern <= kLastPattern ? static_cast<int>(pattern) : 0;
  const DWORD tone = key.Dword("Tone").value_or(440);
  // A missing tone, or one outside 20..20000 such as 15, becomes 440 Hz.
  station.toneHz = tone >= kLowestToneHz && tone <= kHighestToneHz ? static_cast<int>(tone) : 440;
}

}  // namespace

std::vector<VirtualStation> DefaultVirtualStations() {
  // On E5, E21 and E30 (channels 7, 14 and 26 of the American plan).
  return {{175250, "Marivel One", 0, 440, true},
          {471250, "Marivel Two", 18, 660, true},
          {543250, "Marivel Three", 13, 880, false}};
}

VirtualTunerConfig ReadVirtualTunerConfig() {
  VirtualTunerConfig config;
  const DeclarationKey root(HKEY_LOCAL_MACHINE, kVirtualTunerKey);
  if (auto name = root.Text("Name", kTextBytes); name && !name->empty()) config.name = *name;
  config.prefer = root.Dword("Prefer").value_or(0) == 1;
  const auto addStation = [&](const std::string& sub, const DeclarationKey& station) {
    VirtualStation s;
    const auto frequency = station.Dword("Frequency");
    // A station with no frequency, with zero, or with more than 1000000 kHz is dropped, and the
    // rest of its declaration is not read.
    if (!frequency || *frequency == 0 || *frequency > 1000000) return;  // no usable carrier
    s.frequencyKHz = static_cast<int>(*frequency);
    // A station that declares no name is named after its subkey.
    s.name = station.Text("Name", kTextBytes).value_or(sub);
    ReadPictureAndSound(station, s);
    s.teletext = station.Dword("Teletext").value_or(0) == 1;
    config.stations.push_back(std::move(s));
  };
  ForEachDeclaredDevice(std::string(kVirtualTunerKey) + "\\Stations", addStation);
  // The defaults replace the list only when no declared station passed the checks, so one valid
  // station hides all three defaults.
  if (config.stations.empty()) config.stations = DefaultVirtualStations();
  return config;
}

std::optional<VirtualTunerConfig> ReadVirtualWebcamConfig() {
  const DeclarationKey root(HKEY_LOCAL_MACHINE, kVirtualWebcamKey);
  if (!root) return std::nullopt;
  VirtualTunerConfig config;
  config.webcam = true;
  config.name = root.Text("Name", kTextBytes).value_or("");
  if (config.name.empty()) config.name = "Virtual Webcam";
  VirtualStation picture;
  // The one station carries the camera name and keeps frequencyKHz at 0, which is harmless because
  // Station ignores frequencies for a webcam.
  picture.name = config.name;
  ReadPictureAndSound(root, picture);
  config.stations.push_back(std::move(picture));
  return config;
}

int SignalAtDistance(int distanceKHz) {
  const int d = std::abs(distanceKHz);
  if (d >= kFadeKHz) return 0;
  // The fall-off is computed in 64 bits so the product cannot overflow; 750 kHz away gives
  // 65535*750/1500 = 32767, and 0 kHz gives 65535.
  return static_cast<int>(65535LL * (kFadeKHz - d) / kFadeKHz);
}

VirtualTuner::VirtualTuner(VirtualTunerConfig config) : config_(std::move(config)) {}

std::vector<std::string> VirtualTuner::Inputs() const {
  if (config_.webcam) return {"Camera"};
  return {"Television", "Composite", "S-Video"};
}

bool VirtualTuner::Store(int& setting, int value, bool valid) {
  if (!valid) return false;
  std::lock_guard lock(mutex_);
  setting = value;
  return true;
}

bool VirtualTuner::SetInput(int index) {
  // Valid indices are 0..2 for a tuner and only 0 for a webcam, following the list Inputs returns.
  return Store(input_, index, index >= 0 && index < static_cast<int>(Inputs().size()));
}

int VirtualTuner::Input() const { return CopyLocked(mutex_, input_); }

bool VirtualTuner::SetStandard(int standardFlag) { return Store(standard_, standardFlag, standardFlag > 0); }

int VirtualTuner::Standard() const { return CopyLocked(mutex_, standard_); }

bool VirtualTuner::SetFrequencyKHz(int kHz) { return Store(frequencyKHz_, kHz, kHz > 0); }

int VirtualTuner::FrequencyKHz() const { return CopyLocked(mutex_, frequencyKHz_); }

std::optional<VirtualStation> VirtualTuner::Station() const {
  if (config_.webcam) return config_.stations.empty() ? std::nullopt : std::optional(config_.stations.front());
  const int tuned = FrequencyKHz();
  std::optional<VirtualStation> best;
  int bestDistance = kFadeKHz;
  for (const VirtualStation& s : config_.stations) {
    const int d = std::abs(s.frequencyKHz - tuned);
    // The comparison is strict, so a station exactly 1500 kHz away is never chosen, and of two
    // stations at equal distance the first in the list wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = s;
    }
  }
  return best;
}

int VirtualTuner::Signal() const {
  // Only input 0 (Television, or Camera for a webcam) has a signal; every other input reports 0.
  if (Input() != 0) return 0;
  const auto station = Station();
  if (config_.webcam) return station ? 65535 : 0;
  return station ? SignalAtDistance(station->frequencyKHz - FrequencyKHz()) : 0;
}

std::string VirtualTuner::StationName() const {
  const auto station = Station();
  // A non-zero input blanks the name even when a station is in range, because Signal is then 0.
  return station && Signal() > 0 ? station->name : std::string();
}

bool VirtualTuner::ControlRangeOf(PictureControl control, ControlRange& range) const {
  (void)control;
  // Every control shares the range 0..255 with default 128, matching the initial values of
  // controls_ and the check in SetControl.
  range = ControlRange{0, 255, 128};
  return true;
}

bool VirtualTuner::GetControl(PictureControl control, int& value) const {
  const int i = static_cast<int>(control);
  if (i < 0 || i >= kControlCount) return false;
  value = CopyLocked(mutex_, controls_[i]);
  return true;
}

bool VirtualTuner::SetControl(PictureControl control, int value) {
  const int i = static_cast<int>(control);
  if (i < 0 || i >= kControlCount) return false;
  return Store(controls_[i], value, value >= 0 && value <= 255);
}

// Mono and stereo only.
bool VirtualTuner::SetAudioMode(int mode) { return Store(audioMode_, mode, mode == 0 || mode == 1); }

int VirtualTuner::AudioMode() const { return CopyLocked(mutex_, audioMode_); }

}  // namespace plat::tv
