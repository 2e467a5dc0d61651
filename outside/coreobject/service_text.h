// Text that a core-object service hands out: into the caller's buffer of
// kServiceNameBytes, cut to fit and always terminated.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>

#include "interfaces/core_object.h"
#include "platform/com/hresult.h"

// Copies `text` into *buffer; nothing when there is no buffer.
inline plat::HRESULT CopyServiceText(const std::string& text, char** buffer) {
  if (buffer && *buffer) {
    const std::size_t n = std::min<std::size_t>(text.size(), kServiceNameBytes - 1);
    std::memcpy(*buffer, text.data(), n);
    (*buffer)[n] = 0;
  }
  return plat::S_OK;
}
