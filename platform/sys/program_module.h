// The program's own libraries that are loaded on first use rather than with
// the program: the code behind them links large media and device libraries
// (dozens of shared objects, megabytes of resident memory) that most runs
// never touch.
#pragma once

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>

namespace plat {

// Loads `fileName` (e.g. "libplat_videothumb.so") from the program's library
// folder: beside this platform library, beside the executable, or in
// $MARIVEL_BIN_DIR (tests run from their own folder). The library stays
// loaded for the rest of the process. Null with the reason in `error` (the
// paths tried and the loader's message) when it cannot be loaded.
void* LoadProgramModule(const std::string& fileName, std::string* error);

// The path of the program's file `fileName` (a library or a helper program)
// in the first of those folders that holds it; empty with the paths tried in
// `error` when none does.
std::string FindProgramFile(const std::string& fileName, std::string* error);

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

// The functions F... of one module, looked up together by
// LoadProgramFunctionSet: all null when the module or any of them is missing.
template <class... F>
struct ProgramFunctions {
  std::tuple<F...> functions{};
  std::string error;  // why they are missing; empty when they were found
};

// Whether a module that cannot be used is said on standard error (once, where
// the set is kept for the run) or only kept in ProgramFunctions::error.
enum class MissingModule { kQuiet, kReported };

// LoadProgramFunctions for the functions `names` of `fileName`. When
// something is missing, `error` reads "<unavailable>: <reason>", as in
// "sounds are unavailable: cannot find ...".
template <class... F>
ProgramFunctions<F...> LoadProgramFunctionSet(const std::string& fileName,
                                              const std::array<const char*, sizeof...(F)>& names,
                                              const std::string& unavailable, MissingModule missing) {
  ProgramFunctions<F...> set;
  const bool found = [&]<std::size_t... I>(std::index_sequence<I...>) {
    return LoadProgramFunctions(fileName, &set.error, ModuleEntry<F>{std::get<I>(set.functions), names[I]}...);
  }(std::index_sequence_for<F...>{});
  if (!found) {
    set.error = unavailable + ": " + set.error;
    if (missing == MissingModule::kReported) std::fprintf(stderr, "%s\n", set.error.c_str());
  }
  return set;
}

}  // namespace plat
