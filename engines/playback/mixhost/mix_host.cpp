/*
 * Implements CMixHost on top of one CMixerEngine. Each call finds its mixer line afresh through
 * the engine. The speakers line is the first speakers destination, a source is a connection of
 * that destination, and a recording line is a connection of the wave-in destination. The call then
 * reads or sets that line's mute, volume or selection by its line ID. The host's hidden window is
 * handed to the engine as its notify window, and the window procedure passes line changes on to
 * the registered sink.
 */
#include "engines/playback/mixhost/mix_host.h"

#include <cstring>

#include "platform/sys/last_error.h"
#include "platform/win/owned_window.h"
#include "platform/win/window.h"

using namespace plat;

namespace {

// Every engine result, whether bool or MMRESULT, is reduced to S_OK or E_FAIL here.
HRESULT Result(bool ok) { return ok ? S_OK : E_FAIL; }
HRESULT Result(MMRESULT err) { return err == MMSYSERR_NOERROR ? S_OK : E_FAIL; }

// Copies a fixed name field into the caller's buffer, when one is given.
template <std::size_t N>
void CopyName(char** buffer, const char (&name)[N]) {
  // Copies all N bytes of the field, so the caller's buffer must hold at least N chars. A null
  // pointer or a null buffer is skipped, and the caller still gets success.
  if (buffer && *buffer) std::memcpy(*buffer, name, N);
}

}  // namespace

CMixHost::CMixHost() : m_pEngine(std::make_unique<CMixerEngine>()) {
  // Another object may have registered the class already; it serves us too.
  if (!RegisterSharedWindowClass(kProcWindowClass, &CMixHost::ProcWndProc, CS_VREDRAW | CS_HREDRAW)) return;
  // Notices find their object through its window, whichever object is newest.
  m_hProcWnd = CreateOwnedWindow(kProcWindowClass, this);
  if (!m_hProcWnd) return;
  // The engine reopens its current device to take this window.
  m_pEngine->SetNotifyWindow(m_hProcWnd);
}

// The engine first drops the window and is destroyed before the window goes, so no engine notice
// targets a window being destroyed.
CMixHost::~CMixHost() {
  m_pEngine->SetNotifyWindow(nullptr);
  m_pEngine.reset();
  if (m_hProcWnd) {
    DestroyOwnedWindow(m_hProcWnd);
    // Refused while another object's window still uses the class.
    UnregisterClass(kProcWindowClass, nullptr);
  }
}

// The object is read from the window's user data. A line change that arrives with no sink set is
// dropped, and every message, handled or not, goes on to DefWindowProc.
LRESULT CMixHost::ProcWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == MM_MIXM_LINE_CHANGE) {
    auto* host = reinterpret_cast<CMixHost*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (host && host->m_pSink) host->m_pSink->OnMixerChange();
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// When no destination matches, line is left holding the last line read.
bool CMixHost::FindDestination(DWORD componentType, MIXERLINEA* line) {
  for (DWORD i = 0; m_pEngine->GetDestination(i, line); ++i) {
    if (line->dwComponentType == componentType) return true;
  }
  return false;
}

// A source index counts connections of the speakers destination. Negative indexes are refused
// before the unsigned cast.
bool CMixHost::SourceLine(int index, MIXERLINEA* line) {
  MIXERLINEA speakers;
  if (index < 0 || !FindDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, &speakers)) return false;
  return m_pEngine->GetSource(speakers.dwDestination, static_cast<DWORD>(index), line) != 0;
}

bool CMixHost::RecordingLine(int index, MIXERLINEA* line) {
  MIXERLINEA recording;
  if (index < 0 || !FindDestination(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, &recording)) return false;
  // An index past the wave-in destination's connections is refused here rather than passed to the
  // engine.
  if (static_cast<DWORD>(index) >= recording.cConnections) return false;
  // A single connection: the destination line stands for its source.
  if (recording.cConnections == 1) {
    *line = recording;
    return true;
  }
  return m_pEngine->GetSource(recording.dwDestination, static_cast<DWORD>(index), line) != 0;
}

bool CMixHost::FindLine(Line kind, int index, MIXERLINEA* line) {
  switch (kind) {
    case Line::kSpeakers: return FindDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, line);
    case Line::kSource: return SourceLine(index, line);
    case Line::kRecording: return RecordingLine(index, line);
  }
  // Reached only for a kind value outside the enum.
  return false;
}

HRESULT CMixHost::LineName(Line kind, int index, char** buffer) {
  MIXERLINEA line;
  if (!FindLine(kind, index, &line)) return E_FAIL;
  CopyName(buffer, line.szName);
  return S_OK;
}

HRESULT CMixHost::SetLineVolume(Line kind, int index, float volume) {
  MIXERLINEA line;
  if (!FindLine(kind, index, &line)) return E_FAIL;
  return Result(m_pEngine->SetVolume(line.dwLineID, volume));
}

HRESULT CMixHost::SetLineMute(Line kind, int index, int mute) {
  MIXERLINEA line;
  if (!FindLine(kind, index, &line)) return E_FAIL;
  return Result(m_pEngine->SetMute(line.dwLineID, mute));
}

// Both reads are made even when the first fails, so each output that can be filled is filled.
// Success needs both reads.
HRESULT CMixHost::ReadState(DWORD lineId, int* mute, float* volume) {
  const MMRESULT muteErr = m_pEngine->GetMute(lineId, mute);
  const MMRESULT volumeErr = m_pEngine->GetVolume(lineId, volume);
  return Result(muteErr == MMSYSERR_NOERROR && volumeErr == MMSYSERR_NOERROR);
}

// Only the pointer is kept, and ProcWndProc calls it on every line change, so the sink must
// outlive its registration.
HRESULT CMixHost::SetNotifyTarget(IMixHostEventSink* sink) {
  m_pSink = sink;
  return S_OK;
}

// Negative indexes are refused before the unsigned cast. The caller gets all MAXPNAMELEN bytes of
// the zero-filled name.
HRESULT CMixHost::GetDeviceName(int index, char** buffer) {
  if (index < 0) return E_FAIL;
  char name[MAXPNAMELEN] = {};
  if (!m_pEngine->GetDeviceName(static_cast<UINT>(index), name)) return E_FAIL;
  CopyName(buffer, name);
  return S_OK;
}

// Walks device names from index 0 until GetDeviceName returns 0, which it also does for a device
// without destinations. The name of the device already selected succeeds without reopening, and
// m_nDevice changes only after SelectDevice succeeds.
HRESULT CMixHost::SelectDeviceByName(const char* name) {
  if (!name) return E_FAIL;
  char found[260] = {};
  for (UINT i = 0; m_pEngine->GetDeviceName(i, found); ++i) {
    if (std::strcmp(found, name) != 0) continue;
    if (static_cast<int>(i) == m_nDevice) return S_OK;
    if (!m_pEngine->SelectDevice(i)) return E_FAIL;
    m_nDevice = static_cast<int>(i);
    return S_OK;
  }
  return E_FAIL;
}

HRESULT CMixHost::SetNotifyWindow(HWND window) { return Result(m_pEngine->SetNotifyWindow(window) != 0); }

HRESULT CMixHost::GetSpeakersLineName(char** buffer) { return LineName(Line::kSpeakers, 0, buffer); }

// The first argument is unused. Unlike the source and recording getters, a missing mute or volume
// control fails the whole call here.
HRESULT CMixHost::GetSpeakersLineState(int, int* mute, float* volume, DWORD* componentType) {
  MIXERLINEA line;
  if (!componentType || !FindDestination(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, &line)) return E_FAIL;
  if (FAILED(ReadState(line.dwLineID, mute, volume))) return E_FAIL;
  *componentType = line.dwComponentType;
  return S_OK;
}

HRESULT CMixHost::SetSpeakersVolume(int, float volume) { return SetLineVolume(Line::kSpeakers, 0, volume); }

HRESULT CMixHost::SetSpeakersMute(int, int mute) { return SetLineMute(Line::kSpeakers, 0, mute); }

HRESULT CMixHost::GetSourceLineName(int index, char** buffer) { return LineName(Line::kSource, index, buffer); }

HRESULT CMixHost::GetSourceLineState(int index, int* mute, float* volume, DWORD* componentType) {
  MIXERLINEA line;
  if (!componentType || !SourceLine(index, &line)) return E_FAIL;
  // A source without a mute or volume control still reports its type.
  ReadState(line.dwLineID, mute, volume);
  *componentType = line.dwComponentType;
  return S_OK;
}

HRESULT CMixHost::SetSourceVolume(int index, float volume) { return SetLineVolume(Line::kSource, index, volume); }

HRESULT CMixHost::SetSourceMute(int index, int mute) { return SetLineMute(Line::kSource, index, mute); }

HRESULT CMixHost::GetRecordingLineName(int index, char** buffer) { return LineName(Line::kRecording, index, buffer); }

HRESULT CMixHost::GetRecordingLineState(int index, int* selected, int* mute, float* volume, DWORD* componentType) {
  MIXERLINEA line;
  if (!selected || !componentType || !RecordingLine(index, &line)) return E_FAIL;
  // As for a source: a recording line without a mute or volume control (a
  // card's capture lines often have no switch) is still a line to record from.
  ReadState(line.dwLineID, mute, volume);
  *selected = m_pEngine->IsLineSelected(line.dwLineID);
  *componentType = line.dwComponentType;
  return S_OK;
}

HRESULT CMixHost::SetRecordingVolume(int index, float volume) {
  return SetLineVolume(Line::kRecording, index, volume);
}

// The engine uses the wave-in destination's list control when there is one, and otherwise unmutes
// the line.
HRESULT CMixHost::SelectRecordingSource(int index) {
  MIXERLINEA line;
  if (!RecordingLine(index, &line)) return E_FAIL;
  return Result(m_pEngine->SelectRecordingSource(line.dwLineID, 1));
}

HRESULT CMixHost::SetRecordingMute(int index, int mute) { return SetLineMute(Line::kRecording, index, mute); }
