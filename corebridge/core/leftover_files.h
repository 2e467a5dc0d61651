// What writers killed in an earlier run left behind: the temporary files of
// atomic saves (settings, presets, rotated pictures), the partial files of
// disc images, ripped tracks and copied photos, and the work folders of
// authoring jobs and of the burns the record hub gathers. They carry their
// writer's process id; at start the system removes those of ended
// processes from every folder it writes to, and nothing else.
#pragma once

#include <string>
#include <vector>

class CConfig;

// Where the system writes, as the configuration names the folders.
struct WrittenFolders {
  // Folders only written into (settings, the folders the pages browse):
  // their own files are looked at, not their sub-folders.
  std::vector<std::string> flat;
  // Media folders the system makes sub-folders in (ripped albums, copies
  // from a card, recordings) and the virtual writers' image folders: looked
  // at with their sub-folders.
  std::vector<std::string> trees;
  // The program's own work folders (authoring jobs, the DVD folder, the
  // burn's gathering): stale work folders go with everything in them.
  std::vector<std::string> work;
};
WrittenFolders FoldersWrittenTo(const CConfig& config);

// How deep below a media folder the start looks for leftovers.
inline constexpr int kLeftoverSearchDepth = 8;

// Removes the leftovers of ended processes from those folders; returns how
// many files and work folders went.
int RemoveLeftoversOfKilledWriters(const CConfig& config);
