/*
 * Keeps a process-wide library folder and message reporter behind one mutex, and loads and
 * releases libtovelax.so for LibraryBinding. Bind always unbinds first; a missing entry point or a
 * wrong version unbinds again and returns E_FAIL. Unbind undoes the steps in reverse: it closes
 * the source, gives the API object back, then closes the module.
 */
#include "engines/playback/discrunner/library_binding.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "platform/com/hresult.h"
#include "platform/com/module_path.h"

namespace discrunner {

namespace {
// This one mutex guards both the folder override and the reporter.
std::mutex g_mutex;
std::string g_folder;
MessageReporter g_reporter;
}  // namespace

std::string LibraryFolder() {
  std::lock_guard lock(g_mutex);
  // An empty override means the default folder beside the executable.
  if (!g_folder.empty()) return g_folder;
  return plat::com_detail::ExecutableDirectory() + "/Movie";
}

void SetLibraryFolder(std::string folder) {
  std::lock_guard lock(g_mutex);
  g_folder = std::move(folder);
}

bool LibraryPresent() { return ::access((LibraryFolder() + "/libtovelax.so").c_str(), R_OK) == 0; }

void SetMessageReporter(MessageReporter reporter) {
  std::lock_guard lock(g_mutex);
  g_reporter = std::move(reporter);
}

void ReportMessage(const std::string& text) {
  // The reporter is copied under the lock and called outside it, so a reporter that itself calls
  // SetMessageReporter or ReportMessage cannot deadlock on the non-recursive mutex.
  MessageReporter reporter;
  {
    std::lock_guard lock(g_mutex);
    reporter = g_reporter;
  }
  if (reporter) {
    reporter(text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

LibraryBinding::~LibraryBinding() { Unbind(); }

plat::HRESULT LibraryBinding::Bind(const std::string& folder) {
  Unbind();
  const std::string path = folder + "/libtovelax.so";
  // RTLD_NOW resolves every symbol at load, so unresolved symbols fail here rather than at a first
  // call; RTLD_LOCAL keeps the library's symbols out of later lookups.
  module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module_) return plat::E_FAIL;
  auto version = reinterpret_cast<tovelax::GetMMAPIVersionFn>(dlsym(module_, tovelax::kVersionEntry));
  auto get = reinterpret_cast<tovelax::GetMMAPIFn>(dlsym(module_, tovelax::kApiEntry));
  release_ = reinterpret_cast<tovelax::ReleaseMMAPIFn>(dlsym(module_, tovelax::kReleaseEntry));
  // release_ stays in the member so that Unbind can call it; when any entry point is missing,
  // Unbind clears it together with the module.
  if (!version || !get || !release_) {
    Unbind();
    return plat::E_FAIL;
  }
  const std::uint32_t found = version();
  if (found != tovelax::kMMAPIVersion) {
    char text[128];
    std::snprintf(text, sizeof text, "GetMMAPIVersion() = 0x%08x, but it should be 0x%08x !!!",
                  static_cast<unsigned>(found), static_cast<unsigned>(tovelax::kMMAPIVersion));
    ReportMessage(text);
    Unbind();
    return plat::E_FAIL;
  }
  // A null API object leaves the module loaded; Unbind or the destructor frees it.
  api_ = get();
  return api_ ? plat::S_OK : plat::E_FAIL;
}

void LibraryBinding::Unbind() {
  // The source is closed and the object released only when an object was taken. release_ is
  // cleared in every case before the module goes, since its code lives in that module.
  if (api_) {
    if (auto* source = api_->Source()) source->Close();
    if (release_) release_();
    api_ = nullptr;
  }
  release_ = nullptr;
  if (module_) dlclose(module_);
  module_ = nullptr;
}

}  // namespace discrunner
