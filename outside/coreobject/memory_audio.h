// An in-memory audio service with one device: a speakers line with two
// source lines and two recording lines, each with mute and volume.
#pragma once

#include <string>
#include <vector>

#include "interfaces/core_object.h"
#include "platform/com/object.h"

// Serves ICoreAudio from in-memory state; the core object creates it when the mixer component
// cannot be created.
class CMemoryAudio : public ICoreAudio {
 public:
  using Interfaces = plat::InterfaceList<ICoreAudio>;
  // The only name GetDeviceName reports and SelectDeviceByName accepts.
  static constexpr const char* kDeviceName = "Marivel Audio";

  plat::HRESULT SetNotifyTarget(ICoreAudioEventSink* sink) override;
  plat::HRESULT GetDeviceName(int index, char** buffer) override;
  plat::HRESULT SelectDeviceByName(const char* name) override;
  plat::HRESULT SetNotifyWindow(plat::HWND window) override;
  plat::HRESULT GetSpeakersLineName(char** buffer) override;
  plat::HRESULT GetSpeakersLineState(int line, int* mute, float* volume, plat::DWORD* type) override;
  plat::HRESULT SetSpeakersVolume(int line, float volume) override;
  plat::HRESULT SetSpeakersMute(int line, int mute) override;
  plat::HRESULT GetSourceLineName(int index, char** buffer) override;
  plat::HRESULT GetSourceLineState(int index, int* mute, float* volume, plat::DWORD* type) override;
  plat::HRESULT SetSourceVolume(int index, float volume) override;
  plat::HRESULT SetSourceMute(int index, int mute) override;
  plat::HRESULT GetRecordingLineName(int index, char** buffer) override;
  plat::HRESULT GetRecordingLineState(int index, int* selected, int* mute, float* volume, plat::DWORD* type) override;
  plat::HRESULT SetRecordingVolume(int index, float volume) override;
  plat::HRESULT SelectRecordingSource(int index) override;
  plat::HRESULT SetRecordingMute(int index, int mute) override;

 private:
  // One mixer line; its type is stored and handed back unchanged, and its volume starts at half.
  struct Line {
    std::string name;
    plat::DWORD type;
    int mute = 0;
    float volume = 0.5f;

    // Each part where asked for.
    plat::HRESULT Read(int* muteOut, float* volumeOut, plat::DWORD* typeOut) const;
    // E_FAIL for a volume outside 0..1.
    plat::HRESULT SetVolume(float value);
    plat::HRESULT SetMute(int value);
  };
  // The line at `index`, or null.
  static Line* At(std::vector<Line>& lines, int index);
  // The single speakers line that every speakers call uses, whatever line number is passed.
  Line speakers_{"Master Volume", 4};
  // Source lines reached by index 0 and 1; each starts unmuted at half volume.
  std::vector<Line> sources_{{"Wave", 0x1008}, {"CD Audio", 0x1005}};
  std::vector<Line> recording_{{"Line In", 0x1002}, {"Microphone", 0x1003}};
  // Index into recording_ of the selected recording line; starts at the first.
  int selectedRecording_ = 0;
  // Set once a device is selected by name; nothing here clears it.
  bool selected_ = false;
  // Stored by SetNotifyTarget as a raw pointer, with no reference taken.
  ICoreAudioEventSink* sink_ = nullptr;
};
