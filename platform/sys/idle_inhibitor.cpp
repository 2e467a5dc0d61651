/*
 * Keeps the session from going idle while anything wants it: IdleInhibitor counts Hold and Drop
 * calls and asks its backend to Acquire on the first hold and to Release on the last drop or at
 * destruction. BusIdleInhibitBackend takes two independent holds: a screensaver cookie on the
 * session bus and a logind "idle" block descriptor on the system bus. Either one alone counts as
 * success.
 */
#include "platform/sys/idle_inhibitor.h"

#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

#include <utility>

#include "platform/sys/dbus_bus.h"

namespace plat {

namespace {

constexpr const char* kProgram = "Marivel";
constexpr std::uint64_t kCallTimeoutUsec = 2'000'000;

constexpr const char* kScreenSaver = "org.freedesktop.ScreenSaver";
constexpr const char* kScreenSaverPath = "/org/freedesktop/ScreenSaver";
constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kLogindPath = "/org/freedesktop/login1";
constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";

// Calls a method and hands its reply to `read`; false when the call fails.
template <typename Read, typename... Args>
bool Call(sd_bus* bus, const char* service, const char* path, const char* interface, const char* method,
          Read&& read, const char* signature, Args... args) {
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  // The reply is read only when the call succeeded; reply and error are freed whether the call or
  // the read failed.
  bool ok = sd_bus_call_method(bus, service, path, interface, method, &error, &reply, signature, args...) >= 0;
  if (ok) ok = read(reply);
  sd_bus_message_unref(reply);
  sd_bus_error_free(&error);
  return ok;
}

}  // namespace

IdleInhibitor::IdleInhibitor(std::unique_ptr<IdleInhibitBackend> backend, std::string why)
    : backend_(std::move(backend)), why_(std::move(why)) {}

IdleInhibitor::~IdleInhibitor() {
  // Destruction while held releases once, whatever the count.
  if (holders_ > 0 && backend_) backend_->Release();
}

void IdleInhibitor::Hold() {
  // The post-increment means only the zero-to-one step acquires; later holds just count.
  if (holders_++ == 0 && backend_) backend_->Acquire(why_);
}

void IdleInhibitor::Drop() {
  // An unmatched Drop is ignored, so the count cannot wrap and fire a stray Release.
  if (holders_ == 0) return;
  if (--holders_ == 0 && backend_) backend_->Release();
}

struct BusIdleInhibitBackend::SessionBus {
  BusPtr bus;
};

BusIdleInhibitBackend::BusIdleInhibitBackend(std::string sessionAddress, std::string systemAddress)
    : sessionAddress_(std::move(sessionAddress)), systemAddress_(std::move(systemAddress)) {}

BusIdleInhibitBackend::~BusIdleInhibitBackend() { Release(); }

bool BusIdleInhibitBackend::Acquire(const std::string& why) {
  // Each half is taken only when not yet held, so a repeated Acquire retries just the half that
  // failed before.
  if (cookie_ == 0) {
    if (BusPtr bus = OpenBus(sessionAddress_, BusKind::User, kCallTimeoutUsec)) {
      std::uint32_t cookie = 0;
      const bool ok = Call(
          bus.get(), kScreenSaver, kScreenSaverPath, kScreenSaver, "Inhibit",
          [&](sd_bus_message* reply) { return sd_bus_message_read(reply, "u", &cookie) >= 0; }, "ss", kProgram,
          why.c_str());
      // A zero cookie counts as no hold; the connection is kept with the cookie so Release can
      // send UnInhibit on it.
      if (ok && cookie != 0) {
        cookie_ = cookie;
        session_ = std::make_unique<SessionBus>(SessionBus{std::move(bus)});
      }
    }
  }
  if (fd_ < 0) {
    if (BusPtr bus = OpenBus(systemAddress_, BusKind::System, kCallTimeoutUsec)) {
      Call(
          bus.get(), kLogind, kLogindPath, kLogindManager, "Inhibit",
          [&](sd_bus_message* reply) {
            int fd = -1;
            // The reply owns its descriptor; our copy is the hold.
            if (sd_bus_message_read(reply, "h", &fd) < 0 || fd < 0) return false;
            // Duplicated to descriptor 3 or above with close-on-exec, because the reply's
            // descriptor goes with the reply once Call returns.
            fd_ = fcntl(fd, F_DUPFD_CLOEXEC, 3);
            return fd_ >= 0;
          },
          "ssss", "idle", kProgram, why.c_str(), "block");
    }
  }
  return cookie_ != 0 || fd_ >= 0;
}

void BusIdleInhibitBackend::Release() {
  if (cookie_ != 0 && session_) {
    Call(
        session_->bus.get(), kScreenSaver, kScreenSaverPath, kScreenSaver, "UnInhibit",
        [](sd_bus_message*) { return true; }, "u", cookie_);
  }
  // State is cleared even when UnInhibit failed, so a later Acquire starts afresh; closing the
  // descriptor ends the logind block.
  cookie_ = 0;
  session_.reset();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace plat
