// The desktop portal's file chooser on a private bus with a fake portal: the
// request carries the token, the multiple flag and the filters; the chosen
// URIs come back as paths; a cancel, a missing portal and the time limit
// answer "cancelled". Also the filter and URI texts on their own.
#include "platform/win/portal_file_chooser.h"

#include <gtest/gtest.h>
#include <systemd/sd-bus.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "tests/support/bus_service.h"
#include "tests/support/private_bus.h"

namespace {

using Filters = std::vector<std::pair<std::string, std::vector<std::string>>>;

// ParseFileFilter reads pairs of a name and a pattern list, separated by '|' and closed by "||".
// The name is kept whole, including its parenthesised patterns, and the pattern list is split on
// ';'. Empty text and "|||" both give no filters.
TEST(PortalFileChooserText, FiltersAndFileUris) {
  EXPECT_EQ(plat::ParseFileFilter("Photo files (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp||"),
            (Filters{{"Photo files (*.jpg;*.jpeg;*.bmp)", {"*.jpg", "*.jpeg", "*.bmp"}}}));
  EXPECT_EQ(plat::ParseFileFilter("A|*.a|B|*.b;*.c||"), (Filters{{"A", {"*.a"}}, {"B", {"*.b", "*.c"}}}));
  EXPECT_TRUE(plat::ParseFileFilter("").empty());
  EXPECT_TRUE(plat::ParseFileFilter("|||").empty());

  // Percent escapes decode to raw bytes, so %C3%BC gives the two UTF-8 bytes of ü. An empty host
  // or "localhost" is accepted. Another host, another scheme, or a decoded NUL gives an empty
  // string, meaning no path.
  const struct {
    const char* uri;
    const char* path;
  } kUris[] = {{"file:///home/u/a%20b.jpg", "/home/u/a b.jpg"},
               {"file:///home/u/%C3%BC.jpg", "/home/u/\xC3\xBC.jpg"},
               {"file://localhost/x.jpg", "/x.jpg"},
               {"file:///100%.jpg", "/100%.jpg"},       // a lone percent stays
               {"file://elsewhere/x.jpg", ""},          // another machine's file
               {"https://example.org/x.jpg", ""},
               {"file:///a%00b", ""}};                  // no NUL in a path
  for (const auto& c : kUris) EXPECT_EQ(plat::PathFromFileUri(c.uri), c.path) << c.uri;
}

// A portal that answers OpenFile with its Response right away.
class FakePortal {
 public:
  // Claims the portal's well-known name on the bus at `address` and installs kVtable at the
  // desktop object path with `this` as userdata. That userdata is how the static OpenFile reaches
  // this instance.
  explicit FakePortal(const std::string& address)
      : service_(address, {"org.freedesktop.portal.Desktop"}, [this](sd_bus* bus) {
          return sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/portal/desktop",
                                          "org.freedesktop.portal.FileChooser", kVtable, this) >= 0;
        }) {}
  // Reports whether the service came up with its name and vtable; the tests assert this before
  // they make any request.
  bool ready() const { return service_.Ok(); }

  // The answer: 0 with `uris`, 1 cancelled; `silent` sends none.
  std::uint32_t code = 0;
  std::vector<std::string> uris;
  bool silent = false;
  // What the request carried.
  std::mutex mutex;
  std::string token;
  // -1 means the request carried no "multiple" option.
  int multiple = -1;
  Filters filters;

 private:
  // Reads the parent and title strings, then walks the a{sv} options, recording handle_token,
  // multiple and filters and skipping any other key. It replies with a request handle made from
  // the sender's name and the token. Unless `silent` is set, it then emits Response on that
  // handle.
  static int OpenFile(sd_bus_message* m, void* data, sd_bus_error*) {
    auto& self = *static_cast<FakePortal*>(data);
    const char* parent = nullptr;
    const char* title = nullptr;
    sd_bus_message_read(m, "ss", &parent, &title);
    std::lock_guard lock(self.mutex);
    sd_bus_message_enter_container(m, 'a', "{sv}");
    // Each dictionary entry is entered as an 'e' container; the exit at the loop's end leaves it
    // so the next entry can be read.
    while (sd_bus_message_enter_container(m, 'e', "sv") > 0) {
      const char* key = nullptr;
      sd_bus_message_read(m, "s", &key);
      const std::string name = key;
      if (name == "handle_token") {
        const char* t = nullptr;
        sd_bus_message_read(m, "v", "s", &t);
        self.token = t;
      } else if (name == "multiple") {
        int b = 0;
        sd_bus_message_read(m, "v", "b", &b);
        self.multiple = b;
      } else if (name == "filters") {
        // The variant holds a(sa(us)): each record is a name and (kind, pattern) pairs. Only the
        // patterns are kept.
        sd_bus_message_enter_container(m, 'v', "a(sa(us))");
        sd_bus_message_enter_container(m, 'a', "(sa(us))");
        while (sd_bus_message_enter_container(m, 'r', "sa(us)") > 0) {
          const char* filterName = nullptr;
          sd_bus_message_read(m, "s", &filterName);
          std::vector<std::string> patterns;
          sd_bus_message_enter_container(m, 'a', "(us)");
          std::uint32_t kind = 0;
          const char* pattern = nullptr;
          while (sd_bus_message_read(m, "(us)", &kind, &pattern) > 0) patterns.emplace_back(pattern);
          // The first exit leaves the (us) array, the second leaves the record.
          sd_bus_message_exit_container(m);
          sd_bus_message_exit_container(m);
          self.filters.emplace_back(filterName, std::move(patterns));
        }
        // Leaves the array of records, then the variant.
        sd_bus_message_exit_container(m);
        sd_bus_message_exit_container(m);
      } else {
        sd_bus_message_skip(m, "v");
      }
      sd_bus_message_exit_container(m);
    }
    // A unique name such as ":1.42" loses its colon and has its dots turned into underscores,
    // giving ".../request/1_42/<token>".
    std::string sender = sd_bus_message_get_sender(m) + 1;
    for (char& c : sender)
      if (c == '.') c = '_';
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + self.token;
    // The Response follows this reply at once. The chooser only receives it if it is already
    // listening on the handle it can work out from its own name and token.
    sd_bus_reply_method_return(m, "o", handle.c_str());
    // No Response is sent, so only the chooser's time limit can end the wait.
    if (self.silent) return 1;
    sd_bus_message* signal = nullptr;
    // The Response carries the code, then an a{sv} holding one "uris" entry of type as.
    sd_bus_message_new_signal(sd_bus_message_get_bus(m), &signal, handle.c_str(), "org.freedesktop.portal.Request",
                              "Response");
    sd_bus_message_append(signal, "u", self.code);
    sd_bus_message_open_container(signal, 'a', "{sv}");
    sd_bus_message_open_container(signal, 'e', "sv");
    sd_bus_message_append(signal, "s", "uris");
    sd_bus_message_open_container(signal, 'v', "as");
    sd_bus_message_open_container(signal, 'a', "s");
    for (const std::string& uri : self.uris) sd_bus_message_append(signal, "s", uri.c_str());
    // The four closes match the a, e, v and a containers opened above, in reverse order.
    for (int i = 0; i < 4; ++i) sd_bus_message_close_container(signal);
    // A null bus makes sd_bus_send use the message's own bus.
    sd_bus_send(nullptr, signal, nullptr);
    sd_bus_message_unref(signal);
    return 1;
  }
  // OpenFile is the only method, with signature ssa{sv} returning o. The unprivileged flag lets
  // any peer call it.
  static constexpr sd_bus_vtable kVtable[] = {
      SD_BUS_VTABLE_START(0),
      SD_BUS_METHOD("OpenFile", "ssa{sv}", "o", &FakePortal::OpenFile, SD_BUS_VTABLE_UNPRIVILEGED),
      SD_BUS_VTABLE_END,
  };

  test_support::BusService service_;
};

TEST(PortalFileChooser, TheDesktopsChoiceComesBackAsPaths) {
  test_support::PrivateBus bus;
  // The test is skipped when no private bus could be started.
  if (bus.Address().empty()) GTEST_SKIP() << "dbus-daemon is not available";
  FakePortal portal(bus.Address());
  ASSERT_TRUE(portal.ready());
  portal.uris = {"file:///media/stick/a%20b.jpg", "file:///media/stick/c.jpg"};
  const plat::FileChooser chooser = plat::MakePortalFileChooser(bus.Address(), std::chrono::seconds(10));
  // OFN_ALLOWMULTISELECT is what the portal records as multiple = 1.
  const plat::OpenFileRequest request{"Photo files (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp||",
                                      plat::OFN_ALLOWMULTISELECT | plat::OFN_FILEMUSTEXIST};
  std::vector<std::string> paths;
  // Code 0 with URIs is a success, and each URI passes through PathFromFileUri, so %20 becomes a
  // space.
  ASSERT_TRUE(chooser(request, paths));
  EXPECT_EQ(paths, (std::vector<std::string>{"/media/stick/a b.jpg", "/media/stick/c.jpg"}));
  {
    std::lock_guard lock(portal.mutex);
    EXPECT_FALSE(portal.token.empty());
    EXPECT_EQ(portal.multiple, 1);
    EXPECT_EQ(portal.filters, (Filters{{"Photo files (*.jpg;*.jpeg;*.bmp)", {"*.jpg", "*.jpeg", "*.bmp"}}}));
  }

  // Cancelled in the desktop's dialog; no answer within the limit.
  portal.code = 1;
  // A cancel returns false and clears `paths`, which still held the two paths from the call
  // before.
  EXPECT_FALSE(chooser(request, paths));
  EXPECT_TRUE(paths.empty());
  portal.code = 0;
  portal.silent = true;
  // The portal stays silent, so a chooser with a 1 s limit gives up and returns false.
  const plat::FileChooser impatient = plat::MakePortalFileChooser(bus.Address(), std::chrono::seconds(1));
  EXPECT_FALSE(impatient(request, paths));
}

TEST(PortalFileChooser, NoPortalOnTheBusIsACancel) {
  test_support::PrivateBus bus;
  if (bus.Address().empty()) GTEST_SKIP() << "dbus-daemon is not available";
  std::vector<std::string> paths;
  // Both a bus without a portal and an address that cannot be reached count as a cancel.
  EXPECT_FALSE(plat::MakePortalFileChooser(bus.Address())({"A|*.a||", 0}, paths));
  EXPECT_FALSE(plat::MakePortalFileChooser("unix:path=/nonexistent/bus")({"A|*.a||", 0}, paths));
}

}  // namespace
