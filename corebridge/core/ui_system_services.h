// What the system core object takes from its surroundings: the core object's
// maker, the machine's power, sleep, notice and desktop services, the clock,
// free space, the country code, message boxes and the media framework's start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "corebridge/core/desktop_state.h"
#include "platform/com/unknown.h"
#include "platform/sys/event_sources.h"
#include "platform/sys/system_events.h"

class ILocalClock;

// What the object takes from its surroundings; tests replace each part.
struct CUISystemServices {
  // Creates the core object; defaults to CoCreateInstance of its class.
  std::function<plat::HRESULT(plat::IUnknown** out)> createCoreObject;
  std::shared_ptr<plat::ProcessorPowerScheme> powerScheme;
  std::shared_ptr<plat::SleepInhibitor> sleepInhibitor;
  // The live notice sources, started with the object; none in tests.
  std::shared_ptr<plat::SystemEventSource> eventSources;
  std::shared_ptr<IDesktopBackend> desktop;
  const ILocalClock* clock = nullptr;  // schedule times; the machine's when null
  // Free bytes of the file system holding a folder; false when unknown.
  // Defaults to GetDiskFreeSpaceExA.
  std::function<bool(const std::string& folder, std::uint64_t& freeBytes)> freeSpace;
  // The user's country calling code (1, 81, ...); defaults to the locale's.
  std::function<int()> countryCode;
  // Shows a message box with an OK button over the frame; defaults to the
  // platform's modal box.
  std::function<void(const std::string& text)> messageBox;
  int scheduleTimerPeriodMs = 1000;
  // Begins the media framework's start on a worker and calls `done` there
  // when it is over, so that neither the deferred DVD query nor a module's
  // entry waits for it on the UI thread; none in tests.
  std::function<std::jthread(std::function<void()> done)> startMediaInBackground;
  // How long after the start-up's messages and first frame that start (and
  // the deferred DVD query) waits, so that GStreamer is not mapped before the
  // home page shows and is ready before a user's first key can ask for Radio
  // or a film.
  unsigned mediaStartDelayMs = 300;
};
