/*
 * Fills in the TV section's missing output folders, copies its profile, folders, tuner and device
 * settings into one zeroed init record, and starts the grabber engine. The TV section's ready flag
 * is the only state shared between callers. It is set after a successful Init, so later calls
 * return true without touching the engine.
 */
#include "corebridge/core/grabber_start.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "corebridge/core/config.h"
#include "corebridge/core/section_text.h"
#include "corebridge/core/tv_config.h"
#include "corebridge/core/video_config.h"
#include "interfaces/grabber.h"

namespace {

// The recordings go to "TV Shows" in the user's videos (made when missing);
// snapshots to the Video module's snapshot folder, else the common one.
void DefaultFolders(CConfig& config, CTVConfig& tv) {
  if (!section_text::FolderExists(tv.m_strWorkingFolder)) {
    char path[4096];
    // For example, a user videos folder "/home/a/Videos" gives "/home/a/Videos/TV Shows"; snprintf
    // cuts a longer path to fit the buffer.
    std::snprintf(path, sizeof(path), "%s/%s", config.m_strUserVideosFolder.c_str(), "TV Shows");
    tv.m_strWorkingFolder = path;
    ::mkdir(path, 0755);
  }
  if (!section_text::FolderExists(tv.m_strSnapshotFolder)) {
    // The Video section's folder wins only when it exists; without a Video section both candidates
    // are the common folder.
    const std::string& videoSnapshots =
        config.m_pVideo ? config.m_pVideo->m_strSnapshotFolder : config.m_strSnapshotFolder;
    tv.m_strSnapshotFolder = section_text::FolderExists(videoSnapshots) ? videoSnapshots : config.m_strSnapshotFolder;
  }
}

template <std::size_t N>
void CopyText(char (&out)[N], const std::string& text) {
  std::snprintf(out, N, "%s", text.c_str());
}

}  // namespace

bool StartGrabberEngine(CConfig& config, IGrabber& engine) {
  CTVConfig& tv = *config.m_pTV;
  if (tv.m_bEngineReady) return true;
  DefaultFolders(config, tv);
  // Value-initialised, so every field not set below stays zero.
  GrabberInitRecord record{};
  CopyText(record.profileName, tv.m_strProfileName);
  CopyText(record.outputFolder, tv.m_strWorkingFolder);
  record.country = tv.m_nCountryIndex;
  record.inputKind = tv.m_nTunerType;
  record.antenna = tv.m_nVideoSource;
  CopyText(record.videoDevice, tv.m_strVideoDevice);
  CopyText(record.audioDevice, tv.m_strAudioDevice);
  std::fill(std::begin(record.pictureLevels), std::end(record.pictureLevels), -1);
  record.startChannel = tv.m_nChannel;
  if (plat::FAILED(engine.Init(record))) return false;
  // Set only after Init succeeds, so a failed start is tried again on the next call; the folder
  // defaults chosen above are kept either way.
  tv.m_bEngineReady = 1;
  return true;
}
