/*
 * Gathers every folder the configuration says the program writes to, in three groups, and sweeps
 * each group with a different platform cleaner. The cleaner looks at a flat folder's own files
 * only, at a tree down to kLeftoverSearchDepth levels, and at a work folder's stale sub-folders.
 * Sections missing from the configuration add no folders. Each group is normalised, sorted and
 * de-duplicated. Flat folders that are also trees are then dropped, so no folder is swept twice.
 */
#include "corebridge/core/leftover_files.h"

#include <algorithm>
#include <filesystem>

#include "corebridge/core/authoring_config.h"
#include "corebridge/core/config.h"
#include "corebridge/core/movie_config.h"
#include "corebridge/core/music_config.h"
#include "corebridge/core/photo_config.h"
#include "corebridge/core/radio_config.h"
#include "corebridge/core/tv_config.h"
#include "corebridge/core/video_config.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/drive_table.h"
#include "platform/sys/work_folders.h"

namespace {

// Without empty names and repeats, each folder once in its plain form.
void Tidy(std::vector<std::string>& folders) {
  // Empty names are removed before normalising and are never swept.
  std::erase_if(folders, [](const std::string& folder) { return folder.empty(); });
  // For example, "/a/./b/" becomes "/a/b/" and merges with "/a/b/" below, while "/a/b" without a
  // trailing separator stays a separate entry.
  for (std::string& folder : folders) folder = std::filesystem::path(folder).lexically_normal().string();
  // Sorting puts duplicates next to each other for std::unique and lets FoldersWrittenTo
  // binary-search the trees.
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
}

}  // namespace

WrittenFolders FoldersWrittenTo(const CConfig& config) {
  WrittenFolders folders;
  std::vector<std::string>& flat = folders.flat;
  std::vector<std::string>& trees = folders.trees;
  flat.push_back(config.m_strSettingsFolder);
  trees = {config.m_strPicturesFolder, config.m_strMusicFolder, config.m_strVideoFolder, config.m_strRadioFolder,
           config.m_strSnapshotFolder};
  if (config.m_pMovie) trees.push_back(config.m_pMovie->m_strSnapshotFolder);
  if (config.m_pMusic) {
    // Rips make an album folder in the default folder; the record hub's
    // copies of music go there too.
    trees.push_back(config.m_pMusic->m_strDefaultFolder);
    flat.push_back(config.m_pMusic->m_strBrowseFolder);
  }
  if (config.m_pPhoto) {
    // The record hub copies a card's folders into the browse folder.
    trees.push_back(config.m_pPhoto->m_strBrowseFolder);
    trees.push_back(config.m_pPhoto->m_strAcquiredImageFolder);
    flat.push_back(config.m_pPhoto->m_strCurrentFolder);
  }
  if (config.m_pRadio) trees.push_back(config.m_pRadio->m_strRecordFolder);
  if (config.m_pTV) {
    trees.push_back(config.m_pTV->m_strWorkingFolder);
    trees.push_back(config.m_pTV->m_strSnapshotFolder);
  }
  if (config.m_pVideo) {
    trees.push_back(config.m_pVideo->m_strCapturedFolder);
    trees.push_back(config.m_pVideo->m_strSnapshotFolder);
    flat.push_back(config.m_pVideo->m_strCurrentFolder);
  }
  for (const plat::VirtualWriter& writer : plat::ReadVirtualWriters()) {
    // Only the parent folder of each virtual writer's path is added; writers with an empty path
    // add nothing.
    if (!writer.path.empty()) trees.push_back(std::filesystem::path(writer.path).parent_path().string());
  }
  // Work folders come from the authoring helpers, not from the configuration.
  folders.work = {AuthoringWorkFolder(), AuthoringDvdFolder(), AuthoringStagingFolder()};
  Tidy(flat);
  Tidy(trees);
  Tidy(folders.work);
  // A folder looked at with its sub-folders needs no look of its own.
  std::erase_if(flat, [&](const std::string& f) { return std::binary_search(trees.begin(), trees.end(), f); });
  return folders;
}

int RemoveLeftoversOfKilledWriters(const CConfig& config) {
  // The folders are worked out afresh on each call, so the sweep follows the configuration as it
  // stands now.
  const WrittenFolders folders = FoldersWrittenTo(config);
  int removed = 0;
  for (const std::string& folder : folders.flat) removed += plat::RemoveStaleTemporaryFilesIn(folder);
  for (const std::string& folder : folders.trees)
    removed += plat::RemoveStaleTemporaryFilesBelow(folder, kLeftoverSearchDepth);
  for (const std::string& folder : folders.work) removed += plat::RemoveStaleWorkFoldersIn(folder);
  return removed;
}
