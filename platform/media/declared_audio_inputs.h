// The virtual audio inputs declared in the registry, read without GStreamer:
// the start-up asks for their names while GStreamer is not loaded yet.
#pragma once

#include <string>
#include <vector>

#include "platform/win/win_types.h"

namespace plat::media {

// HKEY_LOCAL_MACHINE\SoftWare\Kestrovia\Marivel\VirtualAudioInputs\<name>:
// a DWORD "Tone" (a live sine tone of that many Hz) or a string "File" (an
// audio file played in a loop at the clock's pace).
inline constexpr const char *kVirtualAudioInputsKey =
    "SoftWare\\Kestrovia\\Marivel\\VirtualAudioInputs";

struct DeclaredAudioInput {
  std::string name;    // the key's name
  DWORD toneHertz = 0; // a tone when positive
  std::string file;    // otherwise the looped file
};

// The declarations that name a tone or a file, in key order; the others are
// left out.
std::vector<DeclaredAudioInput> ReadDeclaredAudioInputs();

// The names a recording sees for the virtual inputs, in the order the media
// library lists them: the declared inputs, then the virtual radio's line when
// a virtual radio is declared.
std::vector<std::string> VirtualAudioInputNames();

} // namespace plat::media
