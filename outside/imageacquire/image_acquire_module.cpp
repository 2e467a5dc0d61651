/*
 * Loads the image-acquisition entry point from a separate program module and creates components
 * through it. A load failure is printed once, and from then on every call returns CO_E_ERRORINDLL.
 */
#include "outside/imageacquire/image_acquire_module.h"

#include <cstdio>
#include <string>

#include "platform/com/hresult.h"
#include "platform/sys/program_module.h"

namespace {

struct AcquireLibrary {
  CreateImageAcquireFn create = nullptr;
  std::string error;
};

AcquireLibrary LoadAcquireLibrary() {
  AcquireLibrary library;
  // Said once: cameras and scanners stay unlisted for the rest of the run.
  if (!plat::LoadProgramFunctions(kImageAcquireModule, &library.error,
                                  plat::ModuleEntry{library.create, kImageAcquireEntry}))
    std::fprintf(stderr, "image acquisition is unavailable: %s\n", library.error.c_str());
  return library;
}

}  // namespace

plat::HRESULT CreateImageAcquireFromModule(std::function<void()> onDevicesChanged, plat::IUnknown** created) {
  // Loaded on the first call only. C++ runs a function-local static's initialization once, even
  // when callers race.
  static const AcquireLibrary library = LoadAcquireLibrary();
  if (!created) return plat::E_POINTER;
  *created = nullptr;
  // The out pointer is nulled before this check, so callers get null on every failure.
  if (!library.create) return plat::CO_E_ERRORINDLL;
  return library.create(std::move(onDevicesChanged), created);
}
