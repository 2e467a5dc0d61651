/*
 * Reads the declaration from the local machine's registry through a small wrapper that opens a key
 * read-only and closes it on destruction. Lookups on a key that did not open, or on values of the
 * wrong type, give nothing. Stations are enumerated from the Stations subkey, and each value is
 * defaulted, truncated or masked into range.
 */
#include "platform/media/radio/virtual_radio_config.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/registry/registry.h"

namespace plat::radio {
namespace {

class Key {
 public:
  // If the open fails, key_ stays null and every later lookup returns nullopt.
  Key(HKEY parent, const std::string& path) {
    if (RegOpenKeyExA(parent, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY get() const { return key_; }

  std::optional<DWORD> Dword(const char* name) const {
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    if (!key_ || RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
                     ERROR_SUCCESS || type != REG_DWORD) {
      return std::nullopt;
    }
    return value;
  }
  std::optional<std::string> Text(const char* name) const {
    char text[512] = {};
    DWORD type = 0;
    // One byte is held back so the text always ends in a NUL; strnlen then cuts at the first NUL.
    // A value too long for the buffer fails and reads as absent.
    DWORD size = sizeof text - 1;
    if (!key_ || RegQueryValueExA(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) !=
                     ERROR_SUCCESS || type != REG_SZ) {
      return std::nullopt;
    }
    return std::string(text, strnlen(text, sizeof text));
  }

 private:
  HKEY key_ = nullptr;
};

// Case-insensitive substring test, so "FM,AM" and "fm,am" both enable AM; a missing Bands value
// means FM only.
bool MentionsAm(std::string bands) {
  std::transform(bands.begin(), bands.end(), bands.begin(), [](unsigned char c) { return std::toupper(c); });
  return bands.find("AM") != std::string::npos;
}

}  // namespace

std::optional<VirtualRadioConfig> ReadVirtualRadioConfig() {
  const Key root(HKEY_LOCAL_MACHINE, kVirtualRadioKey);
  if (!root.get()) return std::nullopt;
  VirtualRadioConfig config;
  if (auto name = root.Text("Name"); name && !name->empty()) config.name = *name;
  config.am = MentionsAm(root.Text("Bands").value_or("FM"));
  // Prefer counts only when it is exactly 1.
  config.prefer = root.Dword("Prefer").value_or(0) == 1;
  const Key stations(HKEY_LOCAL_MACHINE, std::string(kVirtualRadioKey) + "\\Stations");
  // Stops at the first enumeration that fails, which ends the list, and runs not at all when
  // Stations is absent.
  for (DWORD i = 0; stations.get(); ++i) {
    char sub[256] = {};
    DWORD size = sizeof sub;
    if (RegEnumKeyExA(stations.get(), i, sub, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const Key station(stations.get(), sub);
    const auto frequency = station.Dword("Frequency");
    if (!frequency || *frequency == 0) continue;  // no usable carrier
    VirtualRadioStation s;
    s.frequencyHz = *frequency;
    s.name = station.Text("Name").value_or("");
    // The name keeps at most 8 characters and the radio text at most 64; the program type keeps
    // its low 5 bits, the tone is clamped to 20..20000 Hz, and PI keeps its low 16 bits.
    if (s.name.size() > 8) s.name.resize(8);
    s.radioText = station.Text("RadioText").value_or("");
    if (s.radioText.size() > 64) s.radioText.resize(64);
    s.programType = static_cast<int>(station.Dword("ProgramType").value_or(0) & 0x1F);
    s.toneHz = static_cast<int>(std::clamp<DWORD>(station.Dword("Tone").value_or(440), 20, 20000));
    s.pi = static_cast<int>(station.Dword("PI").value_or(0) & 0xFFFF);
    config.stations.push_back(std::move(s));
  }
  return config;
}

std::string VirtualRadioInputName(const VirtualRadioConfig& config) { return config.name + " Radio"; }

}  // namespace plat::radio
