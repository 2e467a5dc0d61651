// The factory of a backend that lives in a library of its own, loaded the
// first time the backend is asked for: the program maps a window system's
// libraries only when it shows on that system.
#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "platform/display/display.h"

namespace plat::display {

// `library` loads the module once and holds its entries, the backend's
// creation first (void (*)(const DisplayOptions&, std::string*,
// std::unique_ptr<Backend>*)), and why it could not be loaded.
template <class Library>
BackendFactory ModuleBackendFactory(const Library& (*library)()) {
  return [library](const DisplayOptions& options, std::string* error) -> std::unique_ptr<Backend> {
    const Library& loaded = library();
    const auto create = std::get<0>(loaded.functions);
    if (!create) {
      if (error) *error = loaded.error;
      return nullptr;
    }
    std::unique_ptr<Backend> backend;
    create(options, error, &backend);
    return backend;
  };
}

}  // namespace plat::display
