// The screen a page benchmark draws on: the headless display with a visible
// frame window, the build's default skin and its strings, and the fake
// shell frame on a configuration with one module active.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "corebridge/core/config.h"
#include "lounge/shell/app_services.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/string_table.h"
#include "platform/win/window.h"
#include "tests/lounge/shell/fake_shell_frame.h"
#include "tests/support/headless_window.h"

struct PageBenchScreen {
  // The display of `size`; the frame window of the class `windowClass`.
  PageBenchScreen(plat::SIZE size, const char* windowClass, int module) {
    std::string error;
    test_support::StartHeadlessDisplay(size, &error);
    window = test_support::CreateVisiblePopup(windowClass, plat::DefWindowProc, 0, 0, size);
    SetSkinBaseFolder(MARIVEL_TEST_BIN_DIR);
    strings = std::make_unique<CStringTable>(std::filesystem::path(MARIVEL_TEST_BIN_DIR));
    SetUIStringTable(strings.get());
    config.m_nActiveModule = module;
    frame.window = window;
    frame.config = &config;
  }

  plat::HWND window = nullptr;
  std::unique_ptr<CStringTable> strings;
  CConfig config;
  pages::FakeShellFrame frame;
};
