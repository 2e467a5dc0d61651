// The Photo page with the real system core and picture component on the
// headless display, in a scratch home and registry: the frame window hands
// the page's thumbnail messages to the page, as the main frame does.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "corebridge/core/config.h"
#include "corebridge/core/photo_config.h"
#include "corebridge/core/ui_system_object.h"
#include "corebridge/modules/photo/photo_controller.h"
#include "engines/picture/imagefx/image_fx.h"
#include "platform/picture/picture_file.h"
#include "interfaces/core_object.h"
#include "lounge/pages/photo/photo_page.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/string_table.h"
#include "platform/com/object.h"
#include "platform/display/display.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/corebridge/photo/picture_only_core.h"
#include "tests/lounge/pages/photo/photo_page_screen.h"
#include "tests/lounge/shell/fake_shell_frame.h"
#include "tests/support/page_screen.h"
#include "tests/support/scratch_home.h"

namespace photo_page_env {

namespace fs = std::filesystem;

inline void Pump() { test_support::PageScreen::PumpMessages(100000, true); }

// The frame: actions go to the system core.
class SystemFrame : public pages::FakeShellFrame {
 public:
  IUISystem* system = nullptr;
  IUISystem* UISystem() override { return system; }
  int ExecuteAction(const std::string& name, long a, long b) override {
    FakeShellFrame::ExecuteAction(name, a, b);
    return plat::SUCCEEDED(system->ExecuteAction(name.c_str(), a, b)) ? 1 : 0;
  }
};

inline void WriteJpeg(const std::string& path, std::uint32_t colour, int width = 320, int height = 240) {
  const plat::Surface pixels(width, height, colour);
  picture::SaveOptions options;
  options.format = picture::kFormatJpeg;
  const auto bytes = picture::EncodePicture(pixels, options);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class Env {
 public:
  Env() {
    std::string pattern = (fs::temp_directory_path() / "photo-page-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return;
    dir = pattern;
    test_support::UseScratchHome(dir);
    system = plat::MakeComObject<CUISystem>(photo_test::PictureOnlyServices());
    if (system->Start() != plat::S_OK) return;

    if (!screen.Start(&error)) return;
    window = screen.window;
    frame.window = window;
    frame.config = system->Config();
    frame.system = system.Get();
    page = std::make_unique<CPhotoPage>(frame);
    page->AttachWindow(window);
    page->Create();
    photo_page_screen::Route(screen, page.get());
    ok = true;
  }
  ~Env() {
    screen.Unroute();
    page.reset();
    if (system) {
      system->Photo().DestroyPhotoCaches();
      system->Stop();
      system.Reset();
    }
    screen.Stop();
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;

  CPhotoConfig& Photo() { return *system->Config()->m_pPhoto; }
  // The thumbnail browser on `folder`, drawn once (thumbnails asked for,
  // not made); the folder's listing, made away from the page, waited for.
  void OpenBrowser(const std::string& folder) {
    Photo().m_nPhotoState = 0;
    page->ShowPage("Photo\\PhotoBrowser");
    page->OpenPhotoFolder(folder.c_str(), folder.c_str());
    photo_page_screen::WaitForListing(*page);
    page->RefreshBrowserList(0, 1);
    page->Redraw(1);
  }

  bool ok = false;
  std::string dir, error;
  test_support::PageScreen screen;
  plat::ComPtr<plat::ComObject<CUISystem>> system;
  SystemFrame frame;
  std::unique_ptr<CPhotoPage> page;
  plat::HWND window = nullptr;
};

}  // namespace photo_page_env
