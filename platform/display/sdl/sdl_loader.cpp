#include <atomic>
#include <mutex>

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

void RegisterSdlBackendOnFirstUse() {
  RegisterBackendFactory("sdl", [](const DisplayOptions& options, std::string* error) -> std::unique_ptr<Backend> {
    const SdlDisplayLibrary& library = Library();
    const CreateSdlBackendFn create = std::get<0>(library.functions);
    if (!create) {
      if (error) *error = library.error;
      return nullptr;
    }
    std::unique_ptr<Backend> backend;
    create(options, error, &backend);
    return backend;
  });
}

const char* LoadedSdlVideoDriver() {
  if (!g_loaded) return nullptr;
  const SdlVideoDriverFn videoDriver = std::get<1>(Library().functions);
  return videoDriver ? videoDriver() : nullptr;
}

}  // namespace plat::display
