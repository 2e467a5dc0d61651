// Fixtures for the Radio controller's tests: a recording Radio page and a
// started UI-system object whose core object hands out the scripted radio
// engine, with the free-space query and the country code in the test's hands.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "corebridge/core/radio_config.h"
#include "corebridge/modules/radio/radio_controller.h"
#include "tests/corebridge/bridge/bridge_test_support.h"
#include "tests/corebridge/radio/fake_radio_core.h"
#include "tests/support/call_log.h"

// Reaches the services the object was made with, so a started object's
// queries can be replaced.
class CUISystemTestAccess {
 public:
  static CUISystemServices& Services(CUISystem& system) { return system.m_services; }
};

namespace radio_test {

using namespace bridge_test;

// The Radio page's event table, each call recorded with the page id it saw.
class RecordingRadioPage final : public IRadioPageEvents, public test_support::CallLog {
 public:
  int EnterModule() override { return Log("EnterModule"); }
  int ShowPage(const char* path) override { return Log(std::string("ShowPage ") + (path ? path : "")); }
  int ShowCurrentPage() override { return Log("ShowCurrentPage " + std::to_string(radio ? radio->m_nPage : -1)); }
  int RestoreListFocus() override {
    Log("RestoreListFocus");
    return 0;
  }
  int Redraw(int flag) override { return Log("Redraw " + std::to_string(flag)); }
  int DrawRadioText() override { return Log("DrawRadioText"); }
  int RefreshStationList() override { return Log("RefreshStationList"); }
  int ResetDigitEntry() override { return Log("ResetDigitEntry"); }
  HWND GetWindowHandle() override { return nullptr; }

  // Index of the first call equal to `call`, -1 when none.
  int IndexOf(const std::string& call) const {
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i] == call) return static_cast<int>(i);
    return -1;
  }
  const CRadioConfig* radio = nullptr;
};

class RadioTest : public EngineBridgeTest<FakeRadioCore> {
 protected:
  void SetUp() override {
    BridgeTest::SetUp();
    CUISystemServices& services = CUISystemTestAccess::Services(*system_);
    services.freeSpace = [this](const std::string& folder, std::uint64_t& bytes) {
      freeQueries_.push_back(folder);
      if (!freeKnown_) return false;
      bytes = freeBytes_;
      return true;
    };
    services.countryCode = [this] { return country_; };
    system_->SetRadioPageCallback(&page_);
    StartWithEngine(IID_IRadioCore);
    Config().m_aFeatureWords[FEATURE_ROOT] = 2;
    Config().m_aFeatureWords[FEATURE_RADIO] = 2;
    page_.radio = &Radio();
    Radio().m_strRecordFolder = env_.path("My Radio");
    std::filesystem::create_directories(Radio().m_strRecordFolder);
  }
  CRadioConfig& Radio() { return *Config().m_pRadio; }
  int Enter() { return Run("Radio Entry"); }
  // Enters on the outside component's road with its capabilities.
  int EnterComponent() {
    frame_.vendor = 3;
    Engine().device = kRadioDeviceComponent;
    return Enter();
  }

  RecordingRadioPage page_;
  bool freeKnown_ = true;
  std::uint64_t freeBytes_ = 10ull << 30;
  std::vector<std::string> freeQueries_;
  int country_ = 49;
};

}  // namespace radio_test
