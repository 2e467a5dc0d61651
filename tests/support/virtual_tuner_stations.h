// Stations of the virtual TV tuner, declared in the machine's registry hive
// by tests that tune it.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/media/tv/virtual_tuner.h"
#include "tests/support/registry_values.h"

namespace test_support {

// Declares station `key` at `kHz` named `name`, with or without teletext; a
// `pattern` picks the test picture it shows instead of the default.
inline void SetTunerStation(const char* key, plat::DWORD kHz, const char* name, plat::DWORD teletext,
                            std::optional<plat::DWORD> pattern = std::nullopt) {
  const std::string path = std::string(plat::tv::kVirtualTunerKey) + "\\Stations\\" + key;
  plat::HKEY k = nullptr;
  ASSERT_EQ(plat::RegCreateKeyExA(plat::HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, plat::KEY_ALL_ACCESS, nullptr,
                                  &k, nullptr),
            plat::ERROR_SUCCESS);
  SetKeyDword(k, "Frequency", kHz);
  SetKeyText(k, "Name", name);
  if (pattern) SetKeyDword(k, "Pattern", *pattern);
  SetKeyDword(k, "Teletext", teletext);
  plat::RegCloseKey(k);
}

}  // namespace test_support
