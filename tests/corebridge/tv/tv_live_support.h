// The TV controller on the real TV engine, recorder and virtual tuner
// (registered from the build's hive), for the live tests and the benchmark.
#pragma once

#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "platform/com/runtime.h"
#include "platform/gdi/bitmap.h"
#include "platform/media/tv/virtual_tuner.h"
#include "platform/registry/registry.h"
#include "tests/corebridge/tv/tv_test_support.h"
#include "tests/support/virtual_tuner_stations.h"
#include "tests/support/test_window.h"
#include "tests/support/message_pump.h"
#include "tests/support/served_components.h"

namespace tv_test {


namespace fs = std::filesystem;

// Dispatches this thread's messages until `done` holds or `ms` pass.
inline bool PumpUntil(const std::function<bool()>& done, int ms = 20000) { return test_support::PumpFor(ms, done); }
inline void PumpFor(int ms) { test_support::PumpFor(ms); }

inline void SetStation(const char* key, DWORD kHz, const char* name, DWORD pattern, DWORD teletext) {
  test_support::SetTunerStation(key, kHz, name, teletext, pattern);
}

inline LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// Mean of the blue, green and red bytes of a bitmap.
inline std::array<int, 3> MeanColour(HBITMAP bitmap) {
  auto surface = plat::GetBitmapSurface(bitmap);
  std::array<long long, 3> sum{};
  long long count = 0;
  if (!surface) return {};
  for (int y = 0; y < surface->height(); ++y) {
    const std::uint32_t* row = surface->row(y);
    for (int x = 0; x < surface->width(); ++x, ++count)
      for (int c = 0; c < 3; ++c) sum[static_cast<std::size_t>(c)] += (row[x] >> (8 * c)) & 0xFF;
  }
  if (count == 0) return {};
  return {static_cast<int>(sum[0] / count), static_cast<int>(sum[1] / count), static_cast<int>(sum[2] / count)};
}

class TvLiveTest : public TvTest {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(MARIVEL_TEST_BIN_DIR) / "registry" / "machine.reg",
                  fs::path(env_.dir()) / "registry" / "machine.reg", fs::copy_options::overwrite_existing);
    ::setenv("MARIVEL_BIN_DIR", MARIVEL_TEST_BIN_DIR, 1);
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    // Three stations on E5, E7 and E21 with distinct pictures; the second
    // carries teletext.
    SetStation("A", 175250, "Alpha", 0, 0);
    SetStation("B", 189250, "Bravo", 4, 1);  // red
    SetStation("C", 471250, "Charlie", 6, 0);  // blue
    TvTest::SetUp();
    core_->services = [this](const IID& iid, void** out) -> HRESULT {
      if (iid != IID_IGrabber) return E_NOINTERFACE;
      return test_support::ServeRegistered(grabber_, CLSID_Grabber, IID_IGrabber, iid, out);
    };
    owner_ = test_support::CreateTestWindow("TvLiveOwner", &OwnerProc, WS_POPUP | WS_VISIBLE, 640, 480, "TV");
    page_.displayWindow = owner_;
    TV().m_nCountryIndex = 129;  // Germany: PAL, the European plan
    TV().m_nVideoSource = 1;     // the antenna band, where E5, E7 and E21 are
    TV().m_strWorkingFolder = env_.path("recordings");
    fs::create_directories(TV().m_strWorkingFolder);
  }
  void TearDown() override {
    if (system_ && system_->IsStarted()) system_->Stop();
    grabber_.Reset();
    TvTest::TearDown();
    DestroyWindow(owner_);
    UnregisterClass("TvLiveOwner", nullptr);
    CoUninitialize();
  }

  // Enters the TV and scans: the stations become the channel list.
  void EnterAndScan(std::size_t stations = 3) {
    ASSERT_EQ(Enter(), 1);
    ASSERT_EQ(Run("TV AutoScan Page"), 1);
    ASSERT_TRUE(PumpUntil([&] { return TV().m_nPageType == 8; }, 60000)) << "the scan did not end";
    ASSERT_EQ(TV().m_arrEnabledChannels.size(), stations);
  }

  ComPtr<IGrabber> grabber_;
  HWND owner_ = nullptr;
};

}  // namespace tv_test
