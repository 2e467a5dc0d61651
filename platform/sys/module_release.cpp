#include "platform/sys/module_release.h"

#include <dlfcn.h>
#include <link.h>

#include <utility>
#include <vector>

#include "platform/core/callback_table.h"

namespace plat {
namespace {

CallbackTable<ModuleReleaser>& Table() {
  // Never destroyed: libraries unload (and deregister) during exit too.
  static auto* table = new CallbackTable<ModuleReleaser>;
  return *table;
}

}  // namespace

ModuleId ModuleOfAddress(const void* address) {
  if (!address) return nullptr;
  Dl_info info{};
  link_map* map = nullptr;
  if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP)) return nullptr;
  return map;
}

ModuleId ModuleOfHandle(void* dlHandle) {
  if (!dlHandle) return nullptr;
  link_map* map = nullptr;
  if (dlinfo(dlHandle, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

ModuleReleaserId AddModuleReleaser(ModuleReleaser releaser) { return Table().Add(std::move(releaser)); }

void RemoveModuleReleaser(ModuleReleaserId id) { Table().Remove(id); }

bool ReleaseModule(ModuleId module) {
  if (!module) return true;
  const std::vector<ModuleReleaser> releasers = Table().Snapshot();
  // Outside the lock: releasing destroys windows, whose procedures may load
  // or release other libraries.
  bool released = true;
  for (const ModuleReleaser& releaser : releasers) released = releaser(module) && released;
  return released;
}

}  // namespace plat
