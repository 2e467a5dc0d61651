// A core object that serves only the picture component, ready as the Photo
// module's start leaves it: enough for the Photo drawing services.
#pragma once

#include "corebridge/core/ui_system_object.h"
#include "engines/picture/imagefx/image_fx.h"
#include "interfaces/core_object.h"
#include "platform/com/object.h"

namespace photo_test {

class PictureOnlyCore : public ICoreObject {
 public:
  using Interfaces = plat::InterfaceList<ICoreObject>;
  plat::HRESULT FallbackQueryInterface(const plat::IID& iid, void** out) {
    if (iid != IID_IImageFx && iid != IID_IImageFxProps) return plat::E_NOINTERFACE;
    if (!pictures) {
      pictures = plat::MakeComObject<CImageFx>();
      plat::ComPtr<IImageFx> fx;
      pictures->QueryInterface(IID_IImageFx, reinterpret_cast<void**>(&fx));
      fx->Initialize();
    }
    return pictures->QueryInterface(iid, out);
  }
  plat::ComPtr<plat::ComObject<CImageFx>> pictures;
};

// UI system services whose core object is a PictureOnlyCore.
inline CUISystemServices PictureOnlyServices() {
  CUISystemServices services;
  services.createCoreObject = [](plat::IUnknown** out) {
    auto core = plat::MakeComObject<PictureOnlyCore>();
    *out = core->NonDelegatingUnknown();
    (*out)->AddRef();
    return plat::S_OK;
  };
  return services;
}

}  // namespace photo_test
