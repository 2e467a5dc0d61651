// Libraries of the system that are opened by name the first time something
// needs them instead of being linked: a process that never needs one does
// not map and relocate it, nor the libraries it brings. Header-only, so that
// code compiled on its own (the fuzzers) can use it too.
#pragma once

#include <dlfcn.h>

#include <initializer_list>
#include <optional>
#include <string>

namespace plat {

// A function to look up: its name and the pointer it goes to.
struct SystemEntryPoint {
  const char* name;
  void** slot;
};

// Opens the library `soname` and fills each entry point by name. Null with
// the reason on failure (the library is then closed again).
inline void* OpenSystemLibrary(const char* soname, std::initializer_list<SystemEntryPoint> entries,
                               std::string* error) {
  void* handle = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    if (error) *error = std::string(soname) + " cannot be loaded: " + (why ? why : "unknown reason");
    return nullptr;
  }
  for (const SystemEntryPoint& entry : entries) {
    *entry.slot = ::dlsym(handle, entry.name);
    if (!*entry.slot) {
      if (error) *error = std::string(soname) + " lacks " + entry.name;
      ::dlclose(handle);
      return nullptr;
    }
  }
  return handle;
}

// A library's table of functions and why it is missing, made once per
// process (kept in a function's static) and kept for its life: the functions
// may be called from any thread for the rest of the process.
template <class Table>
struct LoadedSystemLibrary {
  std::optional<Table> table;
  std::string error;

  // The table, or null with why it is missing in `why` (may be null).
  const Table* Get(std::string* why) const {
    if (!table && why) *why = error;
    return table ? &*table : nullptr;
  }
};

// Opens `soname` and fills `table` through `entries`, which name its members
// with MARIVEL_SYSTEM_ENTRY; the table is kept only when all were found.
template <class Table>
LoadedSystemLibrary<Table> LoadSystemLibrary(const char* soname, Table& table,
                                             std::initializer_list<SystemEntryPoint> entries) {
  LoadedSystemLibrary<Table> loaded;
  if (OpenSystemLibrary(soname, entries, &loaded.error)) loaded.table = table;
  return loaded;
}

}  // namespace plat

// An entry point filling the member `name` of `table` with the function of
// the same name. POSIX lets a function pointer be filled through a void
// pointer's slot, which is how dlsym is meant to be used.
#define MARIVEL_SYSTEM_ENTRY(table, name) \
  ::plat::SystemEntryPoint { #name, reinterpret_cast<void**>(&(table).name) }
