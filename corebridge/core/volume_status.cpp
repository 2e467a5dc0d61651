// Volume and mute actions, and the short status texts shown on the
// program's on-screen display.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "corebridge/core/config.h"
#include "corebridge/core/ui_system_object.h"

using namespace plat;

namespace {

// Puts `value` where the first "%s" of a string-table text stands. The text
// comes from a file, so it is never used as a format itself.
std::string FillPlaceholder(const std::string& pattern, const std::string& value) {
  // Only the first "%s" is replaced, so "a %s b %s" filled with "2" gives "a 2 b %s"; a pattern
  // without "%s" comes back as it is.
  const size_t at = pattern.find("%s");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

std::string Utf16ToUtf8(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // A high surrogate followed by a low one forms one code point; for example, 0xD83D then 0xDE00
    // give 0x1F600. A lone surrogate is written as a three-byte sequence.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    // The code point's range picks the output length: 1 byte below 0x80, 2 below 0x800, 3 below
    // 0x10000, otherwise 4.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t c = b;
    int extra = 0;
    // The lead byte sets how many continuation bytes follow, and only its low payload bits are
    // kept.
    if (b >= 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else if (b >= 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if (b >= 0xC0) {
      c = b & 0x1F;
      extra = 1;
    }
    ++i;
    // A sequence cut off at the end of the text uses only the bytes that are present.
    for (int k = 0; k < extra && i < text.size(); ++k, ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    // Code points above the 16-bit range are split into a surrogate pair, the reverse of the join
    // at the top of Utf16ToUtf8.
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

// Selects the first audio device; the service is null when it cannot be
// reached or has no device.
ComPtr<ICoreAudio> FirstDevice(const CUISystem& system) {
  auto audio = system.CoreService<ICoreAudio>();
  if (!audio) return audio;
  char name[kServiceNameBytes] = {};
  char* buffer = name;
  // Device 0's name is read into the buffer, and then the device is selected by that name; a
  // failure at either step gives a null service.
  if (FAILED(audio->GetDeviceName(0, &buffer)) || FAILED(audio->SelectDeviceByName(name))) return {};
  return audio;
}

}  // namespace

int CUISystem::ReadVolume(int& mute, float& volume) {
  auto audio = FirstDevice(*this);
  if (!audio) return 0;
  DWORD type = 0;
  return SUCCEEDED(audio->GetSpeakersLineState(0, &mute, &volume, &type)) ? 1 : 0;
}

int CUISystem::SetVolumeQuiet(int mute, float volume) {
  auto audio = FirstDevice(*this);
  if (!audio) return 0;
  // Mute is set first; if that fails, the volume is left unchanged.
  const bool ok = SUCCEEDED(audio->SetSpeakersMute(0, mute)) && SUCCEEDED(audio->SetSpeakersVolume(0, volume));
  return ok ? 1 : 0;
}

int CUISystem::SetCoreMute(int mute) {
  auto audio = FirstDevice(*this);
  if (!audio) return 0;
  return SUCCEEDED(audio->SetSpeakersMute(0, mute ? 1 : 0)) ? 1 : 0;
}

namespace {

// The first audio device and its speakers' mute and volume; `read` is false
// when the device could not report them (mute and volume stay 0 then).
struct Speakers {
  ComPtr<ICoreAudio> audio;
  int mute = 0;
  float volume = 0.0f;
  bool read = false;
};

Speakers ReadSpeakers(const CUISystem& system) {
  Speakers speakers{FirstDevice(system)};
  DWORD type = 0;
  if (speakers.audio) {
    speakers.read = SUCCEEDED(speakers.audio->GetSpeakersLineState(0, &speakers.mute, &speakers.volume, &type));
  }
  return speakers;
}

int StepVolume(CUISystem& system, bool up) {
  const Speakers speakers = ReadSpeakers(system);
  if (!speakers.read) return 0;
  const auto& audio = speakers.audio;
  // A step count out of 1..100 (a bad registry value) would divide by zero
  // or make no step at all.
  const int step = 100 / std::clamp(system.VolumeSteps(), 1, 100);
  // For example, 20 steps give a step of 5; a volume of 0.42 gives 42 percent, which moves up to 5
  // * 9 = 45 or down to 5 * 7 = 35.
  const int percent = static_cast<int>(std::lround(speakers.volume * 100.0f));
  int target = up ? step * (percent / step + 1) : step * (percent / step - 1);
  // Keeps the ends in range; stepping down from 0 would otherwise give -5.
  target = std::clamp(target, 0, 100);
  if (FAILED(audio->SetSpeakersVolume(0, static_cast<float>(target) * 0.01f))) return 0;
  CConfig* config = system.Config();
  // Adjusting the volume unmutes only if the speakers were muted and the option is set.
  const bool unmute = speakers.mute && config && config->m_bUnmuteWhenVolAdjusted;
  // Stepping down unmutes before the on-screen text is shown, while stepping up unmutes after it.
  if (unmute && !up) audio->SetSpeakersMute(0, 0);
  if (config && config->m_bVolumeOsd && system.UICallback()) {
    std::string label;
    system.UICallback()->LookupString(up ? "INCREASEVOL" : "DECREASEVOL", label);
    char text[600];
    // For example, label "Volume" and target 45 give "Volume:  45% ".
    std::snprintf(text, sizeof(text), "%s: %3d%% ", label.c_str(), target);
    // Flag 0 shows the text as it is, not as a string id.
    system.SetNamedItemState(text, 0);
  }
  if (unmute && up) audio->SetSpeakersMute(0, 0);
  return 1;
}

// Shows what `show` shows with the OSD option cleared, then puts the option
// back: a named item is shown the plain way whatever the option says.
template <class Show>
int ShowWithOsdOptionCleared(IFrameServices& ui, Show show) {
  const int saved = ui.GetOsdOption();
  // The saved value is read with GetOsdOption and restored with SetOsdOption2 after the show.
  ui.SetOsdOption2(0);
  const int result = show(ui);
  ui.SetOsdOption2(saved);
  return result;
}

}  // namespace

int CUISystem::OnVolUp(std::intptr_t, std::intptr_t) { return StepVolume(*this, true); }
int CUISystem::OnVolDown(std::intptr_t, std::intptr_t) { return StepVolume(*this, false); }

namespace {

int SetMute(CUISystem& system, int mode) {
  const Speakers speakers = ReadSpeakers(system);
  if (!speakers.audio) return 0;
  // Mode 2 toggles the current mute state; modes 0 and 1 set it directly.
  const int wanted = mode == 2 ? !speakers.mute : mode;
  speakers.audio->SetSpeakersMute(0, wanted);
  CConfig* config = system.Config();
  if (config && config->m_bVolumeOsd) {
    if (wanted) {
      // With the keep-mute option set, "MUTEON" is shown through ShowNamedItem, with the OSD
      // option cleared.
      if (config->m_bKeepMuteOsd) system.ShowNamedItem("MUTEON");
      else system.SetNamedItemState("MUTEON", 1);
    } else {
      system.SetNamedItemState("MUTEOFF", 1);
    }
  }
  return 1;
}

}  // namespace

int CUISystem::OnVolMute(std::intptr_t, std::intptr_t) { return SetMute(*this, 1); }
int CUISystem::OnVolUnmute(std::intptr_t, std::intptr_t) { return SetMute(*this, 0); }
int CUISystem::OnVolMuteUnmute(std::intptr_t, std::intptr_t) { return SetMute(*this, 2); }

int CUISystem::SetNamedItemState(const std::string& text, int flag) {
  if (!m_pUICallback) return 0;
  // Flag 1 treats the text as a string-table id; any other flag shows it literally.
  return flag == 1 ? m_pUICallback->ShowOsdStringId(text) : m_pUICallback->ShowOsdText(text);
}

int CUISystem::ShowNamedItem(const std::string& key) {
  if (!m_pUICallback) return 0;
  return ShowWithOsdOptionCleared(*m_pUICallback, [&](IFrameServices& ui) { return ui.ShowOsdStringId(key); });
}

int CUISystem::ShowNamedText(const std::string& text) {
  if (!m_pUICallback) return 0;
  return ShowWithOsdOptionCleared(*m_pUICallback, [&](IFrameServices& ui) { return ui.ShowOsdText(text); });
}

int CUISystem::LookupUIStringWide(const std::u16string& key) {
  if (!m_pUICallback) return 0;
  std::string text;
  // The key is converted to UTF-8 for the lookup, and non-empty found text is converted back;
  // otherwise the key itself is shown.
  if (m_pUICallback->LookupString(Utf16ToUtf8(key), text) && !text.empty()) {
    return m_pUICallback->ShowOsdTextW(Utf8ToUtf16(text));
  }
  return m_pUICallback->ShowOsdTextW(key);
}

std::string CUISystem::SpeedText(int speed) {
  // Speed 0 returns the literal "PAUSE" without any lookup.
  if (speed == 0) return "PAUSE";
  std::string pattern;
  // Without a UI callback the pattern stays empty, and so the result is an empty string.
  if (m_pUICallback) m_pUICallback->LookupString(speed > 0 ? "FF_STRINGSPEED" : "FB_STRINGSPEED", pattern);
  const long magnitude = std::labs(static_cast<long>(speed));
  char number[32];
  // 10000 is normal speed: 15000 gives "1.5", 20000 gives " 2", and -30000 gives " 3" in the
  // backward pattern.
  if (magnitude % 10000 != 0) {
    std::snprintf(number, sizeof(number), "%2.1f", static_cast<double>(magnitude) / 10000.0);
  } else {
    std::snprintf(number, sizeof(number), "%2ld", magnitude / 10000);
  }
  return FillPlaceholder(pattern, number);
}

int CUISystem::ShowStatusText(int speed) {
  // Pause is shown as the "PAUSE" string id, not as text.
  if (speed == 0) return SetNamedItemState("PAUSE", 1);
  const std::string text = SpeedText(speed);
  // With the keep-scan option set, any speed other than normal (10000) is shown through
  // ShowNamedText, with the OSD option cleared.
  if (m_pConfig && m_pConfig->m_bKeepScanOsd && speed != 10000) return ShowNamedText(text);
  return SetNamedItemState(text, 0);
}
