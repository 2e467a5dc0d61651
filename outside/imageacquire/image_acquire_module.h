// The seam between the core object and the image acquisition library:
// cameras (libgphoto2) and scanners (SANE) bring their own libraries and
// drivers, so the core object loads the library that drives them with the
// first request for image acquisition rather than with the program.
#pragma once

#include <functional>

#include "platform/com/unknown.h"

#define MARIVEL_IMAGEACQUIRE_EXPORT __attribute__((visibility("default")))

inline constexpr const char* kImageAcquireModule = "libimageacquire.so";
inline constexpr const char* kImageAcquireEntry = "MarivelCreateImageAcquire";

// The library's one entry: a new image acquisition object (IUnknown in
// `created`); `onDevicesChanged` runs on a watcher thread when a camera or
// scanner comes or goes.
using CreateImageAcquireFn = plat::HRESULT (*)(std::function<void()> onDevicesChanged, plat::IUnknown** created);

// Loads the library (once per process) and makes the object. Fails with
// CO_E_ERRORINDLL, and says why on standard error, when the library cannot
// be loaded.
plat::HRESULT CreateImageAcquireFromModule(std::function<void()> onDevicesChanged, plat::IUnknown** created);
