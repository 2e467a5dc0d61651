/*
 * Implements the audio service entirely in memory: each setter changes a field of CMemoryAudio and
 * each getter reads it back, with no device behind it. Every indexed call looks its line up
 * through At, so a bad index fails with E_FAIL instead of touching the vectors. Line's own methods
 * hold the volume and mute rules shared by the speakers, source and recording lines.
 */
#include "outside/coreobject/memory_audio.h"

#include <algorithm>
#include <cstring>

#include "outside/coreobject/service_text.h"

using plat::E_FAIL;
using plat::HRESULT;
using plat::S_OK;

namespace {

// Inclusive 0..1; a NaN fails both comparisons and is rejected.
bool ValidVolume(float volume) { return volume >= 0.0f && volume <= 1.0f; }

}  // namespace

HRESULT CMemoryAudio::SetNotifyTarget(ICoreAudioEventSink* sink) {
  sink_ = sink;
  return S_OK;
}

HRESULT CMemoryAudio::GetDeviceName(int index, char** buffer) {
  // There is exactly one device, at index 0.
  if (index != 0) return E_FAIL;
  return CopyServiceText(kDeviceName, buffer);
}

HRESULT CMemoryAudio::SelectDeviceByName(const char* name) {
  // Only the exact device name, compared case-sensitively, selects it.
  if (!name || std::strcmp(name, kDeviceName) != 0) return E_FAIL;
  selected_ = true;
  return S_OK;
}

// Accepted and ignored.
HRESULT CMemoryAudio::SetNotifyWindow(plat::HWND) { return S_OK; }

HRESULT CMemoryAudio::GetSpeakersLineName(char** buffer) { return CopyServiceText(speakers_.name, buffer); }

HRESULT CMemoryAudio::Line::Read(int* muteOut, float* volumeOut, plat::DWORD* typeOut) const {
  // Null outputs are skipped, so a caller can ask for only the parts it wants.
  if (muteOut) *muteOut = mute;
  if (volumeOut) *volumeOut = volume;
  if (typeOut) *typeOut = type;
  return S_OK;
}

HRESULT CMemoryAudio::Line::SetVolume(float value) {
  if (!ValidVolume(value)) return E_FAIL;
  volume = value;
  return S_OK;
}

HRESULT CMemoryAudio::Line::SetMute(int value) {
  // Any non-zero value is stored as 1.
  mute = value ? 1 : 0;
  return S_OK;
}

CMemoryAudio::Line* CMemoryAudio::At(std::vector<Line>& lines, int index) {
  // Negative and past-the-end indices both give null.
  return index < 0 || index >= static_cast<int>(lines.size()) ? nullptr : &lines[static_cast<std::size_t>(index)];
}

// The line number is ignored: there is only the one speakers line.
HRESULT CMemoryAudio::GetSpeakersLineState(int, int* mute, float* volume, plat::DWORD* type) {
  return speakers_.Read(mute, volume, type);
}

HRESULT CMemoryAudio::SetSpeakersVolume(int, float volume) { return speakers_.SetVolume(volume); }

HRESULT CMemoryAudio::SetSpeakersMute(int, int mute) { return speakers_.SetMute(mute); }

HRESULT CMemoryAudio::GetSourceLineName(int index, char** buffer) {
  const Line* line = At(sources_, index);
  return line ? CopyServiceText(line->name, buffer) : E_FAIL;
}

HRESULT CMemoryAudio::GetSourceLineState(int index, int* mute, float* volume, plat::DWORD* type) {
  const Line* line = At(sources_, index);
  return line ? line->Read(mute, volume, type) : E_FAIL;
}

HRESULT CMemoryAudio::SetSourceVolume(int index, float volume) {
  Line* line = At(sources_, index);
  return line ? line->SetVolume(volume) : E_FAIL;
}

HRESULT CMemoryAudio::SetSourceMute(int index, int mute) {
  Line* line = At(sources_, index);
  return line ? line->SetMute(mute) : E_FAIL;
}

HRESULT CMemoryAudio::GetRecordingLineName(int index, char** buffer) {
  const Line* line = At(recording_, index);
  return line ? CopyServiceText(line->name, buffer) : E_FAIL;
}

HRESULT CMemoryAudio::GetRecordingLineState(int index, int* selected, int* mute, float* volume, plat::DWORD* type) {
  const Line* line = At(recording_, index);
  if (!line) return E_FAIL;
  // A line reads as selected when its index matches the one SelectRecordingSource last accepted.
  if (selected) *selected = index == selectedRecording_ ? 1 : 0;
  return line->Read(mute, volume, type);
}

HRESULT CMemoryAudio::SetRecordingVolume(int index, float volume) {
  Line* line = At(recording_, index);
  return line ? line->SetVolume(volume) : E_FAIL;
}

HRESULT CMemoryAudio::SelectRecordingSource(int index) {
  // An invalid index leaves the selection unchanged.
  if (!At(recording_, index)) return E_FAIL;
  selectedRecording_ = index;
  return S_OK;
}

HRESULT CMemoryAudio::SetRecordingMute(int index, int mute) {
  Line* line = At(recording_, index);
  return line ? line->SetMute(mute) : E_FAIL;
}
