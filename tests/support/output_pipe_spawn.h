// Starting a child process from an argument vector (never a shell) with its
// standard output on a pipe the test reads.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace test_support {

struct SpawnedWithOutput {
  pid_t pid = -1;  // -1: the child did not start
  int out = -1;    // the read end of the pipe on its standard output; -1: none
};

enum class ProgramLookup { kPath, kSearchPath };
enum class ChildErrors { kInherited, kDiscarded };

// Starts `args` in the environment `envp`. args[0] is a path, or with
// kSearchPath a name looked up on PATH. The pipe is close-on-exec in this
// process, so no later child inherits it.
inline SpawnedWithOutput SpawnWithOutputPipe(const std::vector<std::string>& args, char* const* envp,
                                             ProgramLookup lookup = ProgramLookup::kPath,
                                             ChildErrors errors = ChildErrors::kInherited) {
  SpawnedWithOutput child;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return child;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  if (errors == ChildErrors::kDiscarded) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int failed = lookup == ProgramLookup::kSearchPath
                         ? posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), envp)
                         : posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp);
  if (failed != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  child.out = out[0];
  return child;
}

}  // namespace test_support
