// What a module controller's tests extend: a core object with the real media
// player (its library in the scratch home), a page stand-in's call log and
// headless display window, the message pump, and a UI-system object over the
// module's own core object with the fake frame and home page.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "corebridge/core/ui_system_object.h"
#include "engines/playback/wmhost/engine/wm_player.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/corebridge/bridge/bridge_test_support.h"
#include "tests/support/call_log.h"

namespace test_support {

// A core object that also serves the real media player.
class PlayerCoreObject : public bridge_test::TestCoreObject {
 public:
  plat::HRESULT FallbackQueryInterface(const plat::IID& iid, void** out) {
    if (iid == IID_IWMPlayer) {
      if (!player) {
        WMPlayerSetup setup;
        setup.libraryPath = libraryPath;
        player = plat::MakeComObject<CWMPlayer>(std::move(setup));
      }
      return player->QueryInterface(iid, out);
    }
    return bridge_test::TestCoreObject::FallbackQueryInterface(iid, out);
  }
  plat::ComPtr<plat::ComObject<CWMPlayer>> player;
  std::string libraryPath;
};

// A page stand-in's record of the calls it got, and its display window: a
// headless 160x120 window of class `displayClass`.
class RecordingPage : public test_support::CallLog {
 public:
  RecordingPage(const char* displayClass, bool shown) {
    plat::WNDCLASS wc{};
    wc.lpfnWndProc = &plat::DefWindowProc;
    wc.lpszClassName = displayClass;
    plat::RegisterClass(&wc);
    window = plat::CreateWindowEx(0, displayClass, "", plat::WS_POPUP, 0, 0, 160, 120, nullptr, nullptr, nullptr,
                                  nullptr);
    if (shown) plat::ShowWindow(window, plat::SW_SHOW);
  }
  ~RecordingPage() { plat::DestroyWindow(window); }
  RecordingPage(const RecordingPage&) = delete;
  RecordingPage& operator=(const RecordingPage&) = delete;

  plat::HWND window = nullptr;
  std::string chosenFolder;
};

// Runs messages until `done` holds or the limit passes.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    plat::MSG msg{};
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(&msg);
    if (done()) return true;
    plat::MsgWaitForMultipleObjects(0, nullptr, plat::FALSE, 10, plat::QS_ALLINPUT);
  }
  return false;
}

// A UI-system object over a `Core` (a PlayerCoreObject) made at Start, with
// the fixture's frame and home page; the module's page is the test's to hand.
template <class Core>
class ControllerTest : public bridge_test::BridgeTest {
 protected:
  void MakeSystem() {
    CUISystemServices services;
    services.createCoreObject = [this](plat::IUnknown** out) {
      auto core = plat::MakeComObject<Core>();
      core->drives = plat::MakeComObject<CDriveEnumerator>();
      core->libraryPath = env_.path("library.db");
      moduleCore_ = core.Get();
      *out = core->NonDelegatingUnknown();
      (*out)->AddRef();
      return plat::S_OK;
    };
    services.powerScheme = scheme_;
    services.clock = &clock_;
    services.scheduleTimerPeriodMs = timerPeriodMs_;
    services.desktop = desktop_;
    system_ = plat::MakeComObject<CUISystem>(std::move(services));
    system_->SetUICallback(&frame_);
    system_->SetHomePageCallback(&home_);
  }
  plat::HRESULT Act(const char* name, std::intptr_t a = 0, std::intptr_t b = 0) {
    return system_->ExecuteAction(name, a, b);
  }

  Core* moduleCore_ = nullptr;
};

}  // namespace test_support
