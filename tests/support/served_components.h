// The components a test's core object hands out, each made on first use and
// kept for the rest of the test.
#pragma once

#include "platform/com/com.h"

namespace test_support {

// A component built into the test.
template <class Made>
plat::HRESULT ServeMade(plat::ComPtr<plat::ComObject<Made>>& held, const plat::IID& iid, void** out) {
  if (!held) held = plat::MakeComObject<Made>();
  return held->QueryInterface(iid, out);
}

// A component server as the build registered it, created as `clsid` for
// its interface `made`.
template <class Interface>
plat::HRESULT ServeRegistered(plat::ComPtr<Interface>& held, const plat::CLSID& clsid, const plat::IID& made,
                              const plat::IID& iid, void** out) {
  if (!held) {
    const plat::HRESULT hr = plat::CoCreateInstance(clsid, nullptr, plat::CLSCTX_INPROC_SERVER, made,
                                                    reinterpret_cast<void**>(held.ReleaseAndGetAddressOf()));
    if (plat::FAILED(hr)) return hr;
  }
  return held->QueryInterface(iid, out);
}

}  // namespace test_support
