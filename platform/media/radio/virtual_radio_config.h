// The virtual radio's declaration in the machine registry (see
// virtual_radio.h), read without GStreamer: the mixer names its device after
// the radio's audio input without loading the media libraries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::radio {

struct VirtualRadioStation {
  std::int64_t frequencyHz = 0;
  std::string name;
  std::string radioText;
  int programType = 0;
  int toneHz = 440;
  int pi = 0;
  bool operator==(const VirtualRadioStation&) const = default;
};

struct VirtualRadioConfig {
  std::string name = "Virtual";
  bool am = false;
  bool prefer = false;
  std::vector<VirtualRadioStation> stations;
  bool operator==(const VirtualRadioConfig&) const = default;
};

inline constexpr const char* kVirtualRadioKey = "SoftWare\\Kestrovia\\Marivel\\VirtualRadio";

// The declaration; none when the key is absent.
std::optional<VirtualRadioConfig> ReadVirtualRadioConfig();

// The audio input's name for the virtual radio: "<Name> Radio".
std::string VirtualRadioInputName(const VirtualRadioConfig& config);

}  // namespace plat::radio
