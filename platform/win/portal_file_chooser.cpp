/*
 * Opens files through the desktop portal's FileChooser over D-Bus. MakePortalFileChooser returns a
 * closure that calls Choose. Choose opens a user bus and subscribes to the Response signal on a
 * request path it computes in advance. It then calls OpenFile with the options built by
 * AppendOptions and alternates between bus processing and this thread's window messages until the
 * answer comes or the time limit passes. OnResponse and ReadResults fill an Answer,
 * PathFromFileUri turns its URIs into local paths, and ParseFileFilter splits the filter string
 * into named pattern groups.
 */
#include "platform/win/portal_file_chooser.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <memory>
#include <utility>

#include "platform/sys/dbus_bus.h"
#include "platform/win/message.h"

namespace plat {

namespace {

constexpr const char* kPortal = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
// Five seconds in microseconds, used for opening the bus and for the OpenFile call itself; how
// long the dialog may stay open is bounded by the caller's limit instead.
constexpr std::uint64_t kCallTimeoutUsec = 5'000'000;

// Returns -1 for a non-hex character, which lets PathFromFileUri leave a malformed escape as
// literal text.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What the Response signal brought.
struct Answer {
  // arrived ends Choose's wait; code starts at 2 so that an answer whose code is never read counts
  // as a failure.
  bool arrived = false;
  std::uint32_t code = 2;  // 0 chosen, 1 cancelled, 2 ended otherwise
  std::vector<std::string> uris;
};

// Reads the "uris" entry of the results (a{sv}).
int ReadResults(sd_bus_message* m, Answer& answer) {
  int r = sd_bus_message_enter_container(m, 'a', "{sv}");
  if (r < 0) return r;
  // For the "uris" key it descends through the variant and the string array and appends every
  // string; any other entry has its variant skipped, so reading stays positioned for the next
  // entry.
  while ((r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
    const char* key = nullptr;
    if ((r = sd_bus_message_read(m, "s", &key)) < 0) return r;
    if (std::string(key) == "uris") {
      if ((r = sd_bus_message_enter_container(m, 'v', "as")) < 0) return r;
      if ((r = sd_bus_message_enter_container(m, 'a', "s")) < 0) return r;
      const char* uri = nullptr;
      while ((r = sd_bus_message_read(m, "s", &uri)) > 0) answer.uris.emplace_back(uri);
      if (r < 0) return r;
      // Two exits: first the string array, then the variant.
      sd_bus_message_exit_container(m);
      sd_bus_message_exit_container(m);
    } else if ((r = sd_bus_message_skip(m, "v")) < 0) {
      return r;
    }
    sd_bus_message_exit_container(m);
  }
  if (r < 0) return r;
  return sd_bus_message_exit_container(m);
}

int OnResponse(sd_bus_message* m, void* data, sd_bus_error*) {
  auto& answer = *static_cast<Answer*>(data);
  answer.arrived = true;
  // The answer is marked arrived even when parsing fails, with code forced to 2, so Choose stops
  // waiting either way.
  if (sd_bus_message_read(m, "u", &answer.code) < 0 || ReadResults(m, answer) < 0) answer.code = 2;
  return 0;
}

// The options of OpenFile: a token naming the request, multiple selection
// and the filters.
int AppendOptions(sd_bus_message* m, const OpenFileRequest& request, const std::string& token) {
  // handle_token must be the same token Choose put into the matched request path, and "multiple"
  // follows OFN_ALLOWMULTISELECT.
  int r = sd_bus_message_open_container(m, 'a', "{sv}");
  if (r < 0) return r;
  if ((r = sd_bus_message_append(m, "{sv}", "handle_token", "s", token.c_str())) < 0) return r;
  if ((r = sd_bus_message_append(m, "{sv}", "multiple", "b", (request.flags & OFN_ALLOWMULTISELECT) ? 1 : 0)) < 0)
    return r;
  // The filters entry is added only when the filter string yields at least one group; each group
  // becomes a (name, [(0, pattern), ...]) struct, 0 being the portal's tag for a glob pattern.
  const auto filters = ParseFileFilter(request.filter);
  if (!filters.empty()) {
    if ((r = sd_bus_message_open_container(m, 'e', "sv")) < 0) return r;
    if ((r = sd_bus_message_append(m, "s", "filters")) < 0) return r;
    if ((r = sd_bus_message_open_container(m, 'v', "a(sa(us))")) < 0) return r;
    if ((r = sd_bus_message_open_container(m, 'a', "(sa(us))")) < 0) return r;
    for (const auto& [name, patterns] : filters) {
      if ((r = sd_bus_message_open_container(m, 'r', "sa(us)")) < 0) return r;
      if ((r = sd_bus_message_append(m, "s", name.c_str())) < 0) return r;
      if ((r = sd_bus_message_open_container(m, 'a', "(us)")) < 0) return r;
      for (const std::string& pattern : patterns)
        if ((r = sd_bus_message_append(m, "(us)", 0u, pattern.c_str())) < 0) return r;
      // Closes this filter's pattern array and then its struct.
      for (int i = 0; i < 2; ++i)
        if ((r = sd_bus_message_close_container(m)) < 0) return r;
    }
    // Closes the filter array, the variant and the dict entry, in that order, leaving the final
    // close for the dictionary itself.
    for (int i = 0; i < 3; ++i)
      if ((r = sd_bus_message_close_container(m)) < 0) return r;
  }
  return sd_bus_message_close_container(m);
}

bool Choose(const std::string& address, std::chrono::seconds limit, const OpenFileRequest& request,
            std::vector<std::string>& paths) {
  // The bus is released by BusPtr on every return path; the match slot and the message below use
  // unique_ptr with the sd-bus unref functions for the same reason.
  BusPtr bus = OpenBus(address, BusKind::User, kCallTimeoutUsec);
  if (!bus) return false;
  const char* unique = nullptr;
  if (sd_bus_get_unique_name(bus.get(), &unique) < 0 || !unique) return false;
  // The request object's path is known before the call, so the answer
  // cannot slip past the match.
  static std::atomic<unsigned> counter{0};
  // A process-wide atomic counter keeps tokens distinct between calls, even from different
  // threads.
  const std::string token = "marivel" + std::to_string(++counter);
  // The sender part is the unique name without its leading colon and with dots turned into
  // underscores: unique name :1.42 with token number 3 gives a path ending in /request/1_42/
  // followed by the token.
  std::string sender = unique + (unique[0] == ':' ? 1 : 0);
  for (char& c : sender)
    if (c == '.') c = '_';
  const std::string handle = std::string(kPortalPath) + "/request/" + sender + "/" + token;
  Answer answer;
  sd_bus_slot* slot = nullptr;
  if (sd_bus_match_signal(bus.get(), &slot, kPortal, handle.c_str(), kRequest, "Response", &OnResponse, &answer) < 0)
    return false;
  // match is declared after answer, so the slot is released before the Answer its callback writes
  // to goes away.
  std::unique_ptr<sd_bus_slot, decltype(&sd_bus_slot_unref)> match(slot, &sd_bus_slot_unref);

  sd_bus_message* call = nullptr;
  if (sd_bus_message_new_method_call(bus.get(), &call, kPortal, kPortalPath, kFileChooser, "OpenFile") < 0)
    return false;
  std::unique_ptr<sd_bus_message, decltype(&sd_bus_message_unref)> message(call, &sd_bus_message_unref);
  const std::string title = (request.flags & OFN_ALLOWMULTISELECT) ? "Choose files" : "Choose a file";
  // The first argument, the parent window identifier, is empty; the title depends on the selection
  // mode.
  if (sd_bus_message_append(call, "ss", "", title.c_str()) < 0 || AppendOptions(call, request, token) < 0)
    return false;
  sd_bus_error error = SD_BUS_ERROR_NULL;
  sd_bus_message* reply = nullptr;
  // The reply is dropped unread: the wait below relies on the handle path computed above, and only
  // the call's success matters here.
  const int r = sd_bus_call(bus.get(), call, kCallTimeoutUsec, &error, &reply);
  sd_bus_error_free(&error);
  sd_bus_message_unref(reply);
  if (r < 0) return false;

  // The dialog is the desktop's: meanwhile this thread's windows still get
  // their messages.
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!answer.arrived && std::chrono::steady_clock::now() < until) {
    // Drains every queued bus message first, so an arrived answer is noticed before any window
    // message is dispatched.
    while (sd_bus_process(bus.get(), nullptr) > 0 && !answer.arrived) {
    }
    if (answer.arrived) break;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // WM_QUIT is posted again so the thread's own message loop still ends, and the choice is
      // abandoned.
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));
        return false;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
    // Waits at most 20 ms for bus traffic, so window messages keep being handled while the dialog
    // is open.
    sd_bus_wait(bus.get(), 20'000);
  }
  // Success needs code 0 and at least one URI that maps to a local path; non-local URIs are
  // dropped silently.
  if (!answer.arrived || answer.code != 0) return false;
  for (const std::string& uri : answer.uris) {
    std::string path = PathFromFileUri(uri);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return !paths.empty();
}

}  // namespace

// Example: "Images|*.png;*.jpg|All|*.*" splits into four parts and gives two groups, Images with
// *.png and *.jpg, and All with *.*. A final name with no pattern part is dropped by the i + 1
// bound, and empty patterns between semicolons are skipped.
std::vector<std::pair<std::string, std::vector<std::string>>> ParseFileFilter(const std::string& filter) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : filter) {
    if (c == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  // A trailing '|' leaves an empty part, which is not pushed.
  if (!part.empty()) parts.push_back(part);
  std::vector<std::pair<std::string, std::vector<std::string>>> filters;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;  // "||" ends the list
    std::vector<std::string> patterns;
    std::string pattern;
    // The appended ';' flushes the last pattern.
    for (char c : parts[i + 1] + ';') {
      if (c == ';') {
        if (!pattern.empty()) patterns.push_back(pattern);
        pattern.clear();
      } else {
        pattern += c;
      }
    }
    filters.emplace_back(parts[i], std::move(patterns));
  }
  return filters;
}

std::string PathFromFileUri(const std::string& uri) {
  constexpr std::string_view kScheme = "file://";
  if (uri.compare(0, kScheme.size(), kScheme) != 0) return {};
  std::string rest = uri.substr(kScheme.size());
  // "file://host/path": only this machine's files.
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return {};
  const std::string host = rest.substr(0, slash);
  if (!host.empty() && host != "localhost") return {};
  std::string path;
  for (std::size_t i = slash; i < rest.size(); ++i) {
    // A '%' is decoded only when two hex digits follow it; otherwise it is kept as is, so %zz
    // stays literal.
    if (rest[i] == '%' && i + 2 < rest.size() && HexValue(rest[i + 1]) >= 0 && HexValue(rest[i + 2]) >= 0) {
      path += static_cast<char>(HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  // An escaped NUL rejects the whole URI.
  if (path.find('\0') != std::string::npos) return {};
  return path;
}

FileChooser MakePortalFileChooser(std::string busAddress, std::chrono::seconds limit) {
  return [address = std::move(busAddress), limit](const OpenFileRequest& request, std::vector<std::string>& paths) {
    // Paths are cleared first, so a failed choice never leaves results from an earlier call.
    paths.clear();
    return Choose(address, limit, request, paths);
  };
}

}  // namespace plat
