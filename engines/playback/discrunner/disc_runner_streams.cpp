// Audio streams, subtitles, angles and the names of their languages.
#include "engines/playback/discrunner/disc_runner.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "engines/playback/discrunner/disc_runner_internal.h"
#include "engines/playback/discrunner/language_names.h"
#include "platform/com/hand_out.h"
#include "platform/com/hresult.h"

using plat::E_FAIL;
using plat::E_POINTER;
using plat::HRESULT;
using plat::S_OK;
using plat::FAILED;
using plat::SUCCEEDED;
using plat::TRUE;
using discrunner::kCmdFlags;

// Uses the first word of the local or English name. An empty name or null text gives E_FAIL, and
// the copy is cut to kDiscRunnerTextChars, terminator included.
HRESULT CDiscRunner::LanguageText(std::uint32_t languageId, bool local, char* text) {
  const std::string word =
      discrunner::FirstWord(local ? discrunner::LocalLanguageName(languageId) : discrunner::EnglishLanguageName(languageId));
  if (word.empty() || !text) return E_FAIL;
  std::snprintf(text, kDiscRunnerTextChars, "%s", word.c_str());
  return S_OK;
}

HRESULT CDiscRunner::GetDefaultLanguageName(char* text) {
  auto* i = info();
  std::uint32_t language = 0, iso = 0;
  // Names the default audio language in English.
  if (!i || FAILED(i->GetDefaultAudioLanguage(&language, &iso))) return E_FAIL;
  return LanguageText(language, false, text);
}

HRESULT CDiscRunner::GetDefaultLanguageNameLocal(char* text) {
  auto* i = info();
  std::uint32_t language = 0, iso = 0;
  // Unlike the English one, this names the default subtitle language, and in its local form.
  if (!i || FAILED(i->GetDefaultSubtitleLanguage(&language, &iso))) return E_FAIL;
  return LanguageText(language, true, text);
}

HRESULT CDiscRunner::GetSubtitleLanguageText(int index, char* text) {
  auto* i = info();
  tovelax::SubtitleAttributes attributes{};
  if (!i || FAILED(i->GetSubtitleAttributes(index, &attributes))) return E_FAIL;
  return LanguageText(attributes.language, true, text);
}

HRESULT CDiscRunner::GetAudioStreamLanguageText(int index, char* text) {
  auto* i = info();
  tovelax::AudioAttributes attributes{};
  if (!i || FAILED(i->GetAudioAttributes(index, &attributes))) return E_FAIL;
  return LanguageText(attributes.language, true, text);
}

// Gives the count from the last subtitle event, which counts only enabled streams.
HRESULT CDiscRunner::GetSubtitleCount(int* count) { return plat::HandOut(count, subtitleCount_); }

HRESULT CDiscRunner::GetSubtitleState(int* current, int* on) {
  auto* i = info();
  if (!i) return E_FAIL;
  std::int32_t count = 0, stream = 0, disabled = 0;
  const HRESULT hr = i->GetSubtitleState(&count, &stream, &disabled);
  if (SUCCEEDED(hr)) {
    if (current) *current = stream;
    // The library reports a disabled flag; on is its inverse.
    if (on) *on = disabled ? 0 : 1;
  }
  return hr;
}

HRESULT CDiscRunner::SelectSubtitleStream(int index) {
  auto* n = nav();
  if (!n) return E_FAIL;
  std::int32_t count = 0, current = 0, disabled = 0;
  if (auto* i = info(); i && SUCCEEDED(i->GetSubtitleState(&count, &current, &disabled)) && count > 0) {
    // From the requested stream (or 0 past the end), the first enabled one;
    // each stream is asked once, and with none enabled the start is kept.
    const auto total = static_cast<std::uint32_t>(count);
    // For example, with 3 streams and index 5, the search starts at 0; if stream 0 is disabled and
    // 1 enabled, 1 is chosen. Without a usable state, the index is sent as given.
    std::uint32_t start = static_cast<std::uint32_t>(index) >= total ? 0 : static_cast<std::uint32_t>(index);
    std::uint32_t candidate = start;
    for (std::uint32_t tried = 0; tried < total; ++tried) {
      if (i->IsSubtitleStreamEnabled(static_cast<std::int32_t>(candidate)) == tovelax::kOk) {
        start = candidate;
        break;
      }
      candidate = (candidate + 1) % total;
    }
    index = static_cast<int>(start);
  }
  const HRESULT hr = n->SelectSubtitleStream(index, kCmdFlags);
  // A successful selection also turns the subtitle display on.
  if (SUCCEEDED(hr)) SetSubtitleOn(TRUE);
  return hr;
}

HRESULT CDiscRunner::SetSubtitleOn(plat::BOOL on) {
  auto* n = nav();
  return n ? n->SetSubtitleDisplay(on ? 1 : 0, kCmdFlags) : E_FAIL;
}

HRESULT CDiscRunner::SetClosedCaptionMode(int mode) {
  auto* t = transport();
  return t ? t->SetClosedCaptionMode(static_cast<std::uint32_t>(mode)) : E_FAIL;
}

// Both angle values come from the last angle event or a successful SetAngle.
HRESULT CDiscRunner::GetAngleCount(int* count) { return plat::HandOut(count, angleCount_); }

HRESULT CDiscRunner::GetAngle(int* angle) { return plat::HandOut(angle, angleCurrent_); }

HRESULT CDiscRunner::SetAngle(int angle) {
  auto* t = transport();
  // The navigation interface is required here even though only transport is called.
  if (!t || !nav()) return E_FAIL;
  const HRESULT hr = t->SelectAngle(angle);
  if (SUCCEEDED(hr)) angleCurrent_ = angle;
  return hr;
}

HRESULT CDiscRunner::GetAudioCount(int* count) { return plat::HandOut(count, audioCount_); }

HRESULT CDiscRunner::GetCurrentAudioStream(int* stream) { return plat::HandOut(stream, audioCurrent_); }

HRESULT CDiscRunner::SelectAudioStream(int index) {
  auto* n = nav();
  if (!n) return E_FAIL;
  const HRESULT hr = n->SelectAudioStream(index, kCmdFlags);
  // Kept locally until the next audio or chapter event refreshes it from the library.
  if (SUCCEEDED(hr)) audioCurrent_ = index;
  return hr;
}
