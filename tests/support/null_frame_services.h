// Frame services that accept every call: they answer 1, find no strings,
// have no window, and keep the OSD time, vendor and feature flags they are
// given. Test fakes derive from it and override only what they record.
#pragma once

#include <cstdint>
#include <string>

#include "interfaces/ui_system.h"

namespace test_support {

class NullFrameServices : public IFrameServices {
 public:
  int LookupString(const std::string&, std::string&) override { return 0; }
  int SetDisplayRect(const plat::RECT&) override { return 1; }
  int SetOsdOption(int) override { return 1; }
  int NotifyCaptionBar(int) override { return 1; }
  int SetCaptionBarVisible(int, int) override { return 1; }
  int NotifyPlaybackBar(int) override { return 1; }
  int SetPlaybackBarVisible(int, int) override { return 1; }
  int SetBarsTopmost(int) override { return 1; }
  int HideCursor() override { return 1; }
  int SuspendPowerSaving() override { return 1; }
  int RestorePowerSaving() override { return 1; }
  int PostRemoteMode(int) override { return 1; }
  int KeepDisplayOn(int) override { return 1; }
  int EnableScreenSaver(int) override { return 1; }
  int EnableMonitorPowerOff(int) override { return 1; }
  plat::HWND GetFrameWnd() override { return nullptr; }
  int ShowOsdTextW(const std::u16string&) override { return 1; }
  int ShowOsdText(const std::string&) override { return 1; }
  int ShowOsdStringId(const std::string&) override { return 1; }
  int SetOsdOption2(int ms) override {
    osd = ms;
    return 1;
  }
  int GetOsdOption() override { return osd; }
  int HideOsd() override { return 1; }
  int SetOsdOwner(std::intptr_t) override { return 1; }
  int GetVendorId() override { return vendor; }
  int GetAppFlags() override { return flags; }
  int MinimizeFrame() override { return 1; }
  int QuitApplication() override { return 1; }

  int vendor = 0;
  int flags = 0;
  int osd = 2000;  // the OSD time in ms

 protected:
  ~NullFrameServices() = default;
};

}  // namespace test_support
