// The last step of most getters: a value handed out through the caller's
// pointer.
#pragma once

#include "platform/com/hresult.h"

namespace plat {

// Hands `value` out through `out`; E_POINTER when it is null.
template <class T, class V>
constexpr HRESULT HandOut(T* out, const V& value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

}  // namespace plat
