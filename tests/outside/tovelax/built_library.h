// The built playback library, loaded as the DVD engine loads it, with its
// three entry points.
#pragma once

#include <dlfcn.h>

#include <string>

#include "outside/tovelax/tovelax_api.h"

namespace tovelax_test {

// Loads libtovelax.so from the test binary folder's Movie directory. RTLD_NOW makes unresolved
// symbols fail at load time. Copying is deleted because a copy would dlclose the same handle
// twice.
class Library {
 public:
  Library() {
    const std::string path = std::string(MARIVEL_TEST_BIN_DIR) + "/Movie/libtovelax.so";
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return;
    version = reinterpret_cast<tovelax::GetMMAPIVersionFn>(dlsym(handle_, tovelax::kVersionEntry));
    get = reinterpret_cast<tovelax::GetMMAPIFn>(dlsym(handle_, tovelax::kApiEntry));
    release = reinterpret_cast<tovelax::ReleaseMMAPIFn>(dlsym(handle_, tovelax::kReleaseEntry));
  }
  ~Library() {
    if (handle_) dlclose(handle_);
  }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // The entry pointers stay null if dlopen fails, so this is true only when the library loaded and
  // all three entries resolved.
  bool loaded() const { return handle_ && version && get && release; }
  tovelax::GetMMAPIVersionFn version = nullptr;
  tovelax::GetMMAPIFn get = nullptr;
  tovelax::ReleaseMMAPIFn release = nullptr;

 private:
  void* handle_ = nullptr;
};

}  // namespace tovelax_test
