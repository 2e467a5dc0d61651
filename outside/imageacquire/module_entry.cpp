// The entry of the image acquisition library that the core object loads on
// first use (outside/imageacquire/image_acquire_module.h).
#include "outside/imageacquire/image_acquire.h"
#include "outside/imageacquire/image_acquire_module.h"

extern "C" MARIVEL_IMAGEACQUIRE_EXPORT plat::HRESULT MarivelCreateImageAcquire(std::function<void()> onDevicesChanged,
                                                                                plat::IUnknown** created) {
  return plat::CreateComObject<CImageAcquire>(nullptr, plat::IID_IUnknown, reinterpret_cast<void**>(created),
                                              std::move(onDevicesChanged));
}
