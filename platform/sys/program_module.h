// The program's own libraries that are loaded on first use rather than with
// the program: the code behind them links large media and device libraries
// (dozens of shared objects, megabytes of resident memory) that most runs
// never touch.
#pragma once

#include <dlfcn.h>

#include <string>

namespace plat {

// Loads `fileName` (e.g. "libplat_videothumb.so") from the program's library
// folder: beside this platform library, beside the executable, or in
// $MARIVEL_BIN_DIR (tests run from their own folder). The library stays
// loaded for the rest of the process. Null with the reason in `error` (the
// paths tried and the loader's message) when it cannot be loaded.
void* LoadProgramModule(const std::string& fileName, std::string* error);

// The function `name` of a loaded module, or null with the reason in `error`.
template <class F>
F ProgramModuleFunction(void* module, const char* name, const std::string& fileName, std::string* error) {
  auto function = reinterpret_cast<F>(::dlsym(module, name));
  if (!function && error) *error = fileName + " lacks the function " + name;
  return function;
}

// A function a module is to provide: the variable it goes to and its name.
template <class F>
struct ModuleEntry {
  F& slot;
  const char* name;
};
template <class F>
ModuleEntry(F&, const char*) -> ModuleEntry<F>;

// Loads `fileName` and looks up every entry; true when all were found.
// Otherwise every entry is null (a module missing a part is not used at
// all) and `error` says why (the last reason found).
template <class... F>
bool LoadProgramFunctions(const std::string& fileName, std::string* error, ModuleEntry<F>... entries) {
  if (void* module = LoadProgramModule(fileName, error)) {
    ((entries.slot = ProgramModuleFunction<F>(module, entries.name, fileName, error)), ...);
    if (((entries.slot != nullptr) && ...)) return true;
  }
  ((entries.slot = nullptr), ...);
  return false;
}

}  // namespace plat
