/*
 * Turns each subkey under the virtual-inputs key into a declaration, and lists the names a
 * recording sees for them, with the virtual radio's line last.
 */
#include "platform/media/declared_audio_inputs.h"

#include "platform/media/radio/virtual_radio_config.h"
#include "platform/registry/declared_devices.h"

namespace plat::media {

std::vector<DeclaredAudioInput> ReadDeclaredAudioInputs() {
  std::vector<DeclaredAudioInput> inputs;
  ForEachDeclaredDevice(kVirtualAudioInputsKey, [&](const std::string &name,
                                                    const DeclarationKey &sub) {
    DeclaredAudioInput input;
    input.name = name;
    // A missing or zero Tone makes this a file input; the File value is read only then.
    input.toneHertz = sub.Dword("Tone").value_or(0);
    if (input.toneHertz == 0)
      input.file = sub.Text("File", 4095).value_or("");
    // A key that names neither a tone nor a file is left out.
    if (input.toneHertz > 0 || !input.file.empty())
      inputs.push_back(std::move(input));
  });
  return inputs;
}

std::vector<std::string> VirtualAudioInputNames() {
  std::vector<std::string> names;
  for (DeclaredAudioInput &input : ReadDeclaredAudioInputs())
    names.push_back(std::move(input.name));
  // The radio's name is added only when its configuration can be read.
  if (auto radio = radio::ReadVirtualRadioConfig())
    names.push_back(radio::VirtualRadioInputName(*radio));
  return names;
}

} // namespace plat::media
