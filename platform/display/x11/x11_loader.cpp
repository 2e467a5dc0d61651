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

void RegisterX11BackendOnFirstUse() {
  RegisterBackendFactory("x11", [](const DisplayOptions& options, std::string* error) -> std::unique_ptr<Backend> {
    const X11DisplayLibrary& library = Library();
    const CreateX11BackendFn create = std::get<0>(library.functions);
    if (!create) {
      if (error) *error = library.error;
      return nullptr;
    }
    std::unique_ptr<Backend> backend;
    create(options, error, &backend);
    return backend;
  });
}

}  // namespace plat::display
