// The Movie controller's audio, subtitle, angle and closed-caption choices:
// the stream name lists, the automatic choice by the default languages, the
// handlers that step through the streams during playback, and the default
// language lists built when the module is entered.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/movie/movie_controller.h"
#include "corebridge/modules/movie/movie_locales.h"
#include "platform/com/hresult.h"

using plat::SUCCEEDED;

namespace {

// Disc type 4 is the DVD type. The playback handlers below act only on discs of this type.
constexpr int kDvd = 4;

std::string Compose(const std::string& label, const std::string& value) { return label + " : " + value; }

std::string Numbered(const std::string& name, int n) { return name + " [" + std::to_string(n) + "]"; }

// Names that occur more than once get " [k]", k counting their occurrences
// from 1 in stream order.
void NumberDuplicates(std::vector<std::string>& names) {
  // The first pass counts each name and the second numbers the repeats. For example, ["English",
  // "French", "English"] becomes ["English [1]", "French", "English [2]"].
  std::map<std::string, int> total, seen;
  for (const auto& name : names) ++total[name];
  for (auto& name : names) {
    if (total[name] > 1) name = Numbered(name, ++seen[name]);
  }
}

const std::string* EntryAt(const std::list<std::string>& list, int index) {
  // Negative or too-large indexes give nullptr. Otherwise the list is walked linearly to the
  // entry.
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return &*std::next(list.begin(), index);
}

// Index of the first entry that `text` contains; -1 when none does.
int FirstContained(const std::list<std::string>& list, const std::string& text) {
  int index = 0;
  for (const auto& entry : list) {
    // Empty entries are skipped because an empty string would be found in any text.
    if (!entry.empty() && text.find(entry) != std::string::npos) return index;
    ++index;
  }
  return -1;
}

// Keeps the text before the first space, or the whole text when there is none. For example,
// "English [2]" gives "English".
std::string CutAtBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

// Index of the first stream name containing `wanted`; -1 when none does or
// nothing is wanted.
int FirstNameWith(const std::vector<std::string>& names, const std::string& wanted) {
  for (std::size_t i = 0; !wanted.empty() && i < names.size(); ++i) {
    if (names[i].find(wanted) != std::string::npos) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// --- Name lists ---------------------------------------------------------------------

void CMovieController::MovieRebuildAudioNames(IDiscRunner& dvd) {
  CMovieConfig& movie = MovieState();
  // Exactly m_nAudioStreams names are pushed, so name i always belongs to stream i. A failed
  // lookup leaves an empty name in that slot.
  movie.m_arrAudioNames.clear();
  for (int i = 0; i < movie.m_nAudioStreams; ++i) {
    char text[kDiscRunnerTextChars] = {};
    if (!SUCCEEDED(dvd.GetAudioStreamLanguageText(i, text))) text[0] = 0;
    movie.m_arrAudioNames.emplace_back(text);
  }
  NumberDuplicates(movie.m_arrAudioNames);
}

void CMovieController::MovieRebuildSubtitleNames(IDiscRunner& dvd) {
  CMovieConfig& movie = MovieState();
  movie.m_arrSubtitleNames.clear();
  const std::string unnamed = MovieString("MULTITILE");
  int unnamedCount = 0;
  for (int i = 0; i < movie.m_nSubtitleStreams; ++i) {
    char text[kDiscRunnerTextChars] = {};
    // Streams with failed or empty text get "<MULTITILE> [k]", numbered on their own. These names
    // are already distinct, so NumberDuplicates leaves them alone.
    if (!SUCCEEDED(dvd.GetSubtitleLanguageText(i, text)) || !text[0]) {
      movie.m_arrSubtitleNames.push_back(Numbered(unnamed, ++unnamedCount));
    } else {
      movie.m_arrSubtitleNames.emplace_back(text);
    }
  }
  NumberDuplicates(movie.m_arrSubtitleNames);
}

// --- Automatic choice ---------------------------------------------------------------

int CMovieController::MovieSelectDefaultAudio() {
  auto dvd = MovieEngine();
  if (!dvd || !m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // The flag is set before anything can fail, so MovieOnChapterChange does not retry the automatic
  // choice even when nothing matches.
  movie.m_nAudioChosen = 1;
  MovieRebuildAudioNames(*dvd);
  const std::string titleDefault = MovieString("TITLEDEFAULT");
  const std::string* entry = EntryAt(movie.m_listLanguageProfiles, movie.m_nLanguageProfileIdx);
  // A missing or out-of-range profile index falls back to the title default.
  std::string wanted = entry ? *entry : titleDefault;
  if (wanted == titleDefault) {
    char text[kDiscRunnerTextChars] = {};
    wanted = SUCCEEDED(dvd->GetDefaultLanguageName(text)) ? text : "";  // the title's default audio language
  }
  // If the engine could not report a default language, wanted is empty and no stream matches. In
  // that case nothing is selected and the text shows the title default.
  const int found = FirstNameWith(movie.m_arrAudioNames, wanted);
  if (found >= 0) dvd->SelectAudioStream(found);
  movie.m_strAudioText = found >= 0 ? movie.m_arrAudioNames[static_cast<std::size_t>(found)] : titleDefault;
  return 1;
}

int CMovieController::MovieSelectDefaultSubtitle() {
  auto dvd = MovieEngine();
  if (!dvd || !m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  movie.m_nSubtitleChosen = 1;
  MovieRebuildSubtitleNames(*dvd);
  const std::string off = MovieString("OFF");
  const std::string titleDefault = MovieString("TITLEDEFAULT");
  const std::string* entry = EntryAt(movie.m_listSubtitleProfiles, movie.m_nSubtitleProfileIdx);
  std::string wanted = entry ? *entry : off;
  // Choosing "OFF", or having no profile at all, switches subtitles off without looking at the
  // streams.
  if (wanted == off) {
    dvd->SetSubtitleOn(plat::FALSE);
    movie.m_strSubtitleText = off;
    return 1;
  }
  if (wanted == titleDefault) {
    char text[kDiscRunnerTextChars] = {};
    wanted = SUCCEEDED(dvd->GetDefaultLanguageNameLocal(text)) ? text : "";  // the title's default subtitle language
  }
  const int found = FirstNameWith(movie.m_arrSubtitleNames, wanted);
  // When no stream matches, the engine's subtitle state is left untouched, yet the text reads
  // "OFF".
  if (found >= 0) {
    dvd->SelectSubtitleStream(found);
    dvd->SetSubtitleOn(plat::TRUE);
  }
  movie.m_strSubtitleText = found >= 0 ? movie.m_arrSubtitleNames[static_cast<std::size_t>(found)] : off;
  return 1;
}

// The stream texts and the language selectors follow the engine at a chapter start.
void CMovieController::MovieOnChapterChange(int chapter) {
  CMovieConfig& movie = MovieState();
  // Automatic choices run only while a title is active and the chapter number has changed. Each
  // one is skipped once its chosen flag is set, either by an earlier automatic choice or by the
  // user stepping.
  if (movie.m_nTitleState != 0 && chapter != movie.m_nChapterNumber) {
    if ((movie.m_dwDiscCaps & MOVIE_CAP_SUBTITLE) && movie.m_nSubtitleChosen == 0) MovieSelectDefaultSubtitle();
    if ((movie.m_dwDiscCaps & MOVIE_CAP_AUDIO_LANGUAGE) && movie.m_nAudioChosen == 0) MovieSelectDefaultAudio();
    movie.m_nChapterNumber = chapter;
  }
  auto dvd = MovieEngine();
  if (dvd && movie.m_nSubtitleStreams > 0) {
    int index = 0, on = 0;
    dvd->GetSubtitleState(&index, &on);
    // Names are rebuilt before the engine's index is used, so the index maps onto the current
    // list.
    MovieRebuildSubtitleNames(*dvd);
    const bool inside = index >= 0 && index < static_cast<int>(movie.m_arrSubtitleNames.size());
    // The text is empty when subtitles are off or the reported index lies outside the name list.
    movie.m_strSubtitleText = on && inside ? movie.m_arrSubtitleNames[static_cast<std::size_t>(index)] : "";
    if (movie.m_strSubtitleText.empty() || movie.m_strSubtitleText == MovieString("OFF")) {
      // Off resets the selector to 0, which is the "OFF" entry when EnumDvdLocales built the list.
      movie.m_nSubtitleProfileIdx = 0;
    } else if (const int found = FirstContained(movie.m_listSubtitleProfiles, movie.m_strSubtitleText); found >= 0) {
      movie.m_nSubtitleProfileIdx = found;
    }
  }
  if (dvd && movie.m_nAudioStreams > 0) {
    int stream = 0;
    dvd->GetCurrentAudioStream(&stream);
    MovieRebuildAudioNames(*dvd);
    if (stream >= 0 && stream < static_cast<int>(movie.m_arrAudioNames.size())) {
      movie.m_strAudioText = movie.m_arrAudioNames[static_cast<std::size_t>(stream)];
      // Only the audio name up to its first blank is compared, which drops any " [k]" suffix.
      const int found = FirstContained(movie.m_listLanguageProfiles, CutAtBlank(movie.m_strAudioText));
      if (found >= 0) movie.m_nLanguageProfileIdx = found;
    }
  }
  MoviePageRedraw(0);
}

// --- Handlers during playback --------------------------------------------------------

template <class Step>
int CMovieController::MovieStepOnDvd(Step step) {
  // Returns 0 without a config or an engine. Otherwise it redraws and returns 1, even when the
  // disc is not a DVD and step never ran.
  if (!m_pConfig) return 0;
  auto dvd = MovieEngine();
  if (!dvd) return 0;
  CMovieConfig& movie = MovieState();
  if (movie.m_nDiscType == kDvd) step(*dvd, movie);
  MoviePageRedraw(0);
  return 1;
}

int CMovieController::OnMovieLanguage(std::intptr_t, std::intptr_t) {
  return MovieStepOnDvd([&](IDiscRunner& dvd, CMovieConfig& movie) {
    if (movie.m_nAudioStreams <= 0) return;
    movie.m_nAudioChosen = 1;
    int current = 0;
    dvd.GetCurrentAudioStream(&current);
    // The stream index wraps around. With 3 streams, current 2 steps to 0.
    const int next = current + 1 >= movie.m_nAudioStreams ? 0 : current + 1;
    dvd.SelectAudioStream(next);
    MovieRebuildAudioNames(dvd);
    // Indexing is in range because next is below m_nAudioStreams and the rebuild pushes exactly
    // that many names.
    const std::string name = movie.m_arrAudioNames[static_cast<std::size_t>(next)];
    m_system.SetNamedItemState(Compose(MovieString("LANGUAGE"), name), 0);
    const int found = FirstContained(movie.m_listLanguageProfiles, CutAtBlank(name));
    if (found >= 0) movie.m_nLanguageProfileIdx = found;
  });
}

int CMovieController::OnMovieSubtitle(std::intptr_t, std::intptr_t) {
  return MovieStepOnDvd([&](IDiscRunner& dvd, CMovieConfig& movie) {
    if (movie.m_nSubtitleStreams <= 0) return;
    movie.m_nSubtitleChosen = 1;
    int index = 0, on = 0;
    dvd.GetSubtitleState(&index, &on);
    // The cycle runs: off → on at the current index → next index → off after the last one. With 2
    // streams that is off → 0 → 1 → off, and off resets the index to 0.
    if (index < 0 || index >= movie.m_nSubtitleStreams) index = 0;
    if (!on) {
      on = 1;
    } else if (index == movie.m_nSubtitleStreams - 1) {
      on = 0;
      index = 0;
    } else {
      ++index;
    }
    dvd.SelectSubtitleStream(index);
    dvd.SetSubtitleOn(on ? plat::TRUE : plat::FALSE);
    MovieRebuildSubtitleNames(dvd);
    const std::string name = on ? movie.m_arrSubtitleNames[static_cast<std::size_t>(index)] : "";
    movie.m_strSubtitleText = name;
    m_system.SetNamedItemState(Compose(MovieString("SUBTITLE"), on ? name : MovieString("OFF")), 0);
    if (!on) {
      movie.m_nSubtitleProfileIdx = 0;
    } else if (const int found = FirstContained(movie.m_listSubtitleProfiles, name); found >= 0) {
      movie.m_nSubtitleProfileIdx = found;
    }
  });
}

int CMovieController::OnMovieAngle(std::intptr_t, std::intptr_t) {
  return MovieStepOnDvd([&](IDiscRunner& dvd, CMovieConfig& movie) {
    int angle = 0;
    dvd.GetAngle(&angle);
    // Angles count from 1 and wrap after m_nAngles. For example, with 3 angles, 3 steps to 1.
    const int next = angle + 1 > movie.m_nAngles ? 1 : angle + 1;
    dvd.SetAngle(next);
    // The angle is read back so the display shows the angle the engine actually took. On failure
    // the old number and status stay.
    if (SUCCEEDED(dvd.GetAngle(&angle))) {
      movie.m_nAngleNumber = angle;
      char text[300];
      std::snprintf(text, sizeof text, "%s : %d", MovieString("ANGLE").c_str(), movie.m_nAngleNumber);
      m_system.SetNamedItemState(text, 0);
    }
  });
}

int CMovieController::OnMovieClosedCaption(std::intptr_t, std::intptr_t) {
  return MovieStepOnDvd([&](IDiscRunner& dvd, CMovieConfig& movie) {
    // Off, then reverse, then normal, then off again.
    const char* key = "OFF";
    // The state value 1 means off, 3 means reverse and 2 means normal. Every other value,
    // including 2, falls to the default branch and switches captions off.
    switch (movie.m_bClosedCaptionOn) {
      case 1:
        movie.m_bClosedCaptionOn = 3;
        dvd.SetClosedCaptionMode(0x10001);
        key = "REVERSE";
        break;
      case 3:
        movie.m_bClosedCaptionOn = 2;
        dvd.SetClosedCaptionMode(1);
        key = "NORMAL";
        break;
      default:
        movie.m_bClosedCaptionOn = 1;
        dvd.SetClosedCaptionMode(0);
        break;
    }
    m_system.SetNamedItemState(Compose(MovieString("CLOSEDCAPTION"), MovieString(key)), 0);
  });
}

// --- Default language lists --------------------------------------------------------------

int CMovieController::EnumDvdLocales() {
  if (!m_pConfig) return 0;
  CMovieConfig& movie = MovieState();
  // The lists are filled only while both are empty, so later calls just apply the DXVA setting.
  if (movie.m_listSubtitleProfiles.empty() && movie.m_listLanguageProfiles.empty()) {
    movie.m_listSubtitleProfiles.push_back(MovieString("OFF"));
    const std::string titleDefault = MovieString("TITLEDEFAULT");
    movie.m_listSubtitleProfiles.push_back(titleDefault);
    movie.m_listLanguageProfiles.push_back(titleDefault);
    const int vendor = m_system.VendorId();
    // Vendor 0 gets no user-language entry.
    if (vendor != 0) {
      const std::string user = movie_locales::UserLanguage();
      if (!user.empty()) {
        movie.m_listSubtitleProfiles.push_back(user);
        movie.m_listLanguageProfiles.push_back(user);
      }
    }
    // Vendor 1 gets no installed locales. For other vendors, each sorted locale language is added
    // to the third list if it is not already there, and then the whole third list is appended to
    // both profile lists.
    if (vendor != 1) {
      for (auto& language : movie_locales::SortedLanguages(movie_locales::InstalledLocaleNames())) {
        if (std::find(movie.m_listThirdProfiles.begin(), movie.m_listThirdProfiles.end(), language) ==
            movie.m_listThirdProfiles.end()) {
          movie.m_listThirdProfiles.push_back(language);
        }
      }
      movie.m_listSubtitleProfiles.insert(movie.m_listSubtitleProfiles.end(), movie.m_listThirdProfiles.begin(),
                                          movie.m_listThirdProfiles.end());
      movie.m_listLanguageProfiles.insert(movie.m_listLanguageProfiles.end(), movie.m_listThirdProfiles.begin(),
                                          movie.m_listThirdProfiles.end());
    }
  }
  // Runs on every call, whether or not the lists were built just now.
  MovieSetDxva(movie.m_bUseDxva);
  return 1;
}
