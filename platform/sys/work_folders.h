// What the program's writers leave when they are killed, and how the next
// start finds it without touching anything else.
//
// A long job works in a folder of its own inside one of the program's work
// folders, named "job-<pid>-<n>" after its process; the job removes it when
// it ends. Files written over a long time go to the temporary and partial
// names of atomic_file.h, which carry their writer's process id as well. So
// whatever a killed process left is told apart from the work of a process
// that still runs (never touched), and from the user's own files: only
// those names are ever removed.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace plat {

// A fresh name for a work folder of this process: "job-<pid>-<n>".
std::string NewWorkFolderName();

// The process id in a work folder's name, 0 for any other name.
pid_t WorkFolderOwner(std::string_view name);

// In the program's own work folder `parent`: removes, with everything in
// them, the work folders and the temporary and partial files or folders of
// processes that no longer run. Returns how many entries went.
int RemoveStaleWorkFoldersIn(const std::string& parent);

// Below `folder`, through its sub-folders up to `maxDepth` levels down,
// without following links or entering another file system: removes the
// temporary and partial files of processes that no longer run (the files a
// killed rip or copy left in the folders it made). Returns how many went.
int RemoveStaleTemporaryFilesBelow(const std::string& folder, int maxDepth);

}  // namespace plat
