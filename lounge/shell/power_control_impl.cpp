/*
 * Switches the screen saver and monitor power-off off, and holds the idle inhibitor, while any
 * claim on them is open. Each setting goes back to the value it was found at once its last claim
 * is given back. Each SavedSetting counts its claims: Take reads the current value on the first
 * claim and switches the setting off only if it was on, and Give writes the saved value back on
 * the last. Per-caller flags make a repeated claim or release by the same caller do nothing, so
 * each Hold on the inhibitor is matched by at most one Drop.
 */
#include "lounge/shell/power_control_impl.h"

#include "platform/sys/idle_inhibitor.h"
#include "platform/win/system.h"

CPowerControl::CPowerControl(plat::IdleInhibitor& inhibitor)
    : inhibitor_(inhibitor),
      screenSaver_{plat::SPI_GETSCREENSAVEACTIVE, plat::SPI_SETSCREENSAVEACTIVE},
      powerOff_{plat::SPI_GETPOWEROFFACTIVE, plat::SPI_SETPOWEROFFACTIVE} {}

// Gives back the application's claim first, then each frame claim. A call for a claim not held
// returns without touching the inhibitor or the settings.
CPowerControl::~CPowerControl() {
  RestorePowerSaving();
  EnableScreenSaver(1);
  EnableMonitorPowerOff(1);
  KeepDisplayOn(1);
}

plat::BOOL CPowerControl::Take(SavedSetting& setting) {
  // Only the first claim reads and switches. For example, a second Take moves claims from 1 to 2
  // and returns at once.
  if (setting.claims++ > 0) return 1;
  setting.saved = 0;
  plat::SystemParametersInfo(setting.get, 0, &setting.saved, 0);
  // A setting found already off is left alone, and Give later writes that off value back.
  if (setting.saved != 1) return 1;
  return plat::SystemParametersInfo(setting.set, 0, nullptr, 0);
}

plat::BOOL CPowerControl::Give(SavedSetting& setting) {
  // An extra release with no claims returns without writing. Otherwise only the release that
  // brings claims to 0 restores the saved value.
  if (setting.claims == 0 || --setting.claims > 0) return 1;
  return plat::SystemParametersInfo(setting.set, static_cast<plat::UINT>(setting.saved), nullptr, 0);
}

int CPowerControl::SuspendPowerSaving() {
  if (appSuspended_) return 1;
  appSuspended_ = true;
  Take(screenSaver_);
  inhibitor_.Hold();
  Take(powerOff_);
  return 1;
}

int CPowerControl::RestorePowerSaving() {
  if (!appSuspended_) return 1;
  appSuspended_ = false;
  Give(screenSaver_);
  inhibitor_.Drop();
  Give(powerOff_);
  return 1;
}

int CPowerControl::KeepDisplayOn(int release) {
  if (release == 0 && !frameDisplayOn_) {
    frameDisplayOn_ = true;
    inhibitor_.Hold();
  } else if (release != 0 && frameDisplayOn_) {
    frameDisplayOn_ = false;
    inhibitor_.Drop();
  }
  return 1;
}

int CPowerControl::EnableScreenSaver(int enable) { return EnableSetting(enable, frameScreenSaver_, screenSaver_); }

int CPowerControl::EnableMonitorPowerOff(int enable) { return EnableSetting(enable, framePowerOff_, powerOff_); }

int CPowerControl::EnableSetting(int enable, bool& frameClaim, SavedSetting& setting) {
  if (enable == 0) {
    if (frameClaim) return 1;
    frameClaim = true;
    inhibitor_.Hold();
    return Take(setting);
  }
  // Enabling when the frame holds no claim returns 0 and changes nothing.
  if (!frameClaim) return 0;
  frameClaim = false;
  inhibitor_.Drop();
  return Give(setting);
}
