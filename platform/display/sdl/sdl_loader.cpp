/*
 * Loads the SDL display library on first use: the first call to Library() loads both entries once,
 * then sets g_loaded, which LoadedSdlVideoDriver checks so that asking for the driver never loads
 * the library itself.
 */
#include <atomic>
#include <mutex>

#include "platform/display/module_backend.h"
#include "platform/display/sdl/sdl_module.h"
#include "platform/sys/program_module.h"

namespace plat::display {
namespace {

using SdlDisplayLibrary = ProgramFunctions<CreateSdlBackendFn, SdlVideoDriverFn>;

std::atomic<bool> g_loaded{false};

const SdlDisplayLibrary& Library() {
  static const SdlDisplayLibrary library = [] {
    SdlDisplayLibrary loaded = LoadProgramFunctionSet<CreateSdlBackendFn, SdlVideoDriverFn>(
        kSdlDisplayModule, {kCreateSdlBackendEntry, kSdlVideoDriverEntry}, "the SDL display is unavailable",
        MissingModule::kQuiet);
    g_loaded = true;
    return loaded;
  }();
  return library;
}

}  // namespace

void RegisterSdlBackendOnFirstUse() { RegisterBackendFactory("sdl", ModuleBackendFactory(&Library)); }

const char* LoadedSdlVideoDriver() {
  if (!g_loaded) return nullptr;
  const SdlVideoDriverFn videoDriver = std::get<1>(Library().functions);
  // The entry may be null; the answer is then null too.
  return videoDriver ? videoDriver() : nullptr;
}

}  // namespace plat::display
