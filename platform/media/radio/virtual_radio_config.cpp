#include "platform/media/radio/virtual_radio_config.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/registry/declared_devices.h"

namespace plat::radio {
namespace {

// The longest text a declaration value may hold.
constexpr std::size_t kTextBytes = 511;

bool MentionsAm(std::string bands) {
  std::transform(bands.begin(), bands.end(), bands.begin(), [](unsigned char c) { return std::toupper(c); });
  return bands.find("AM") != std::string::npos;
}

}  // namespace

std::optional<VirtualRadioConfig> ReadVirtualRadioConfig() {
  const DeclarationKey root(HKEY_LOCAL_MACHINE, kVirtualRadioKey);
  if (!root) return std::nullopt;
  VirtualRadioConfig config;
  if (auto name = root.Text("Name", kTextBytes); name && !name->empty()) config.name = *name;
  config.am = MentionsAm(root.Text("Bands", kTextBytes).value_or("FM"));
  config.prefer = root.Dword("Prefer").value_or(0) == 1;
  const auto addStation = [&](const std::string&, const DeclarationKey& station) {
    const auto frequency = station.Dword("Frequency");
    if (!frequency || *frequency == 0) return;  // no usable carrier
    VirtualRadioStation s;
    s.frequencyHz = *frequency;
    s.name = station.Text("Name", kTextBytes).value_or("");
    if (s.name.size() > 8) s.name.resize(8);
    s.radioText = station.Text("RadioText", kTextBytes).value_or("");
    if (s.radioText.size() > 64) s.radioText.resize(64);
    s.programType = static_cast<int>(station.Dword("ProgramType").value_or(0) & 0x1F);
    s.toneHz = static_cast<int>(std::clamp<DWORD>(station.Dword("Tone").value_or(440), 20, 20000));
    s.pi = static_cast<int>(station.Dword("PI").value_or(0) & 0xFFFF);
    config.stations.push_back(std::move(s));
  };
  ForEachDeclaredDevice(std::string(kVirtualRadioKey) + "\\Stations", addStation);
  return config;
}

std::string VirtualRadioInputName(const VirtualRadioConfig& config) { return config.name + " Radio"; }

}  // namespace plat::radio
