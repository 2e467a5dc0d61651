#include <atomic>
#include <mutex>

#include "platform/display/sdl/sdl_module.h"
#include "platform/sys/program_module.h"

namespace plat::display {
namespace {

struct SdlDisplayLibrary {
  CreateSdlBackendFn create = nullptr;
  SdlVideoDriverFn videoDriver = nullptr;
  std::string error;  // why SDL cannot be used; empty when it can
};

SdlDisplayLibrary LoadSdlDisplayLibrary() {
  SdlDisplayLibrary library;
  LoadProgramFunctions(kSdlDisplayModule, &library.error, ModuleEntry{library.create, kCreateSdlBackendEntry},
                       ModuleEntry{library.videoDriver, kSdlVideoDriverEntry});
  return library;
}

std::atomic<bool> g_loaded{false};

const SdlDisplayLibrary& Library() {
  static const SdlDisplayLibrary library = [] {
    SdlDisplayLibrary loaded = LoadSdlDisplayLibrary();
    g_loaded = true;
    return loaded;
  }();
  return library;
}

}  // namespace

void RegisterSdlBackendOnFirstUse() {
  RegisterBackendFactory("sdl", [](const DisplayOptions& options, std::string* error) -> std::unique_ptr<Backend> {
    const SdlDisplayLibrary& library = Library();
    if (!library.create) {
      if (error) *error = "the SDL display is unavailable: " + library.error;
      return nullptr;
    }
    std::unique_ptr<Backend> backend;
    library.create(options, error, &backend);
    return backend;
  });
}

const char* LoadedSdlVideoDriver() {
  if (!g_loaded) return nullptr;
  const SdlDisplayLibrary& library = Library();
  return library.videoDriver ? library.videoDriver() : nullptr;
}

}  // namespace plat::display
