/*
 * Provides one process-wide clock that reads local time, falling back to a conversion of the raw
 * seconds when the platform's local conversion yields nothing.
 */
#include "corebridge/core/local_clock.h"

#include <ctime>

#include "corebridge/core/civil_time.h"

namespace {

class SystemClock final : public ILocalClock {
 public:
  plat::SYSTEMTIME Now() const override {
    const std::time_t now = std::time(nullptr);
    return plat::LocalSystemTime(now).value_or(civil_time::FromSeconds(now));
  }
};

}  // namespace

const ILocalClock& SystemLocalClock() {
  static const SystemClock clock;
  return clock;
}
