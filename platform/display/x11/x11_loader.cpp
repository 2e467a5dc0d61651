/*
 * Registers the x11 backend with a factory that loads the X display library lazily, resolving its
 * one create entry once and keeping it for the process.
 */
#include "platform/display/module_backend.h"
#include "platform/display/x11/x11_module.h"
#include "platform/sys/program_module.h"

namespace plat::display {
namespace {

using X11DisplayLibrary = ProgramFunctions<CreateX11BackendFn>;

const X11DisplayLibrary& Library() {
  static const X11DisplayLibrary library = LoadProgramFunctionSet<CreateX11BackendFn>(
      kX11DisplayModule, {kCreateX11BackendEntry}, "the X display is unavailable", MissingModule::kQuiet);
  return library;
}

}  // namespace

void RegisterX11BackendOnFirstUse() { RegisterBackendFactory("x11", ModuleBackendFactory(&Library)); }

}  // namespace plat::display
