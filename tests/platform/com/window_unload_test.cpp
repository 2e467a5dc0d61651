// A server library's window classes and windows go with the library: after
// an unload and a reload, its class name names the new load's procedure.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/com/com.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/platform/com/tool_runner.h"
#include "tests/platform/com/hive_suite.h"
#include "tests/platform/com/window_server_interfaces.h"
#include "tests/support/test_window.h"

namespace {

namespace fs = std::filesystem;
using plat::ComPtr;
using plat::HWND;

// The registration tool and the server library paths come from the build as COM_TEST_REGSVR and
// COM_TEST_WINDOW_SERVER.
const std::string kRegsvr = COM_TEST_REGSVR;
const std::string kServer = COM_TEST_WINDOW_SERVER;

// With RTLD_NOLOAD, dlopen returns a handle only if the library is already in the process and
// never loads it; the reference it takes is dropped at once, so the probe itself does not keep the
// library loaded.
bool ServerIsLoaded() {
  void* handle = dlopen(kServer.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

bool ServerClassRegistered() {
  plat::WNDCLASS wc{};
  return plat::GetClassInfo(nullptr, kTestServerWindowClass, &wc) != 0;
}

// EXPECT is used rather than ASSERT because gtest's fatal assertions work only in functions
// returning void; callers check the returned pointer instead.
ComPtr<ITestWindowMaker> MakeMaker() {
  ComPtr<ITestWindowMaker> maker;
  EXPECT_EQ(plat::CoCreateInstance(CLSID_TestWindowMaker, nullptr, plat::CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&maker)),
            plat::S_OK)
      << plat::CoLastErrorDetail();
  return maker;
}

plat::LRESULT HostProc(HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  return plat::DefWindowProc(hwnd, msg, wParam, lParam);
}

// The host window runs this test's own procedure, so it should outlive the server's unload.
HWND MakeHostWindow() { return test_support::CreateTestWindow("Test Host Window", &HostProc, plat::WS_POPUP, 4, 4); }

class ServerWindows : public com_test::HiveSuite {
 protected:
  // Runs once for the suite: it sets up fresh registry hives, then runs the registration tool on
  // the server; a non-zero exit fails with the tool's output.
  static void SetUpTestSuite() {
    ASSERT_NO_FATAL_FAILURE(UseFreshHives("marivel-com-window-test"));
    const ToolResult registered = RunTool(kRegsvr, {kServer});
    ASSERT_EQ(registered.exitCode, 0) << registered.output;
  }
};

TEST_F(ServerWindows, UnloadTakesTheLibrarysWindowsAndClassesAndAReloadUsesItsOwnCode) {
  HWND left = nullptr;
  const HWND host = MakeHostWindow();
  const HWND subclassed = MakeHostWindow();
  ASSERT_TRUE(host && subclassed);
  {
    // The maker is released at the end of this block, so no server object is left when the library
    // is freed.
    ComPtr<ITestWindowMaker> maker = MakeMaker();
    ASSERT_TRUE(maker);
    ASSERT_EQ(maker->MakeWindow(&left), plat::S_OK);
    // The created-count message answers 1 because this is the first window of this load.
    EXPECT_EQ(plat::SendMessage(left, kTestMsgCreatedCount, 0, 0), 1);
    ASSERT_EQ(maker->Subclass(subclassed), plat::S_OK);
  }
  // No object of the server lives now, so this call is expected to unload it.
  plat::CoFreeUnusedLibraries();
  ASSERT_FALSE(ServerIsLoaded());
  // What held the library's procedures went before it; the host's own window stayed.
  EXPECT_FALSE(plat::IsWindow(left));
  EXPECT_FALSE(plat::IsWindow(subclassed));
  EXPECT_FALSE(ServerClassRegistered());
  EXPECT_TRUE(plat::IsWindow(host));

  // Loaded again, the server registers its class anew: the window runs the
  // new load's procedure (the first window of this load).
  ComPtr<ITestWindowMaker> maker = MakeMaker();
  ASSERT_TRUE(maker);
  ASSERT_TRUE(ServerIsLoaded());
  HWND fresh = nullptr;
  ASSERT_EQ(maker->MakeWindow(&fresh), plat::S_OK);
  EXPECT_EQ(plat::SendMessage(fresh, kTestMsgCreatedCount, 0, 0), 1);
  plat::WNDCLASS wc{};
  ASSERT_TRUE(plat::GetClassInfo(nullptr, kTestServerWindowClass, &wc));
  Dl_info info{};
  // dladdr maps the class procedure's address to the library that holds it; equal canonical paths
  // show the procedure comes from the reloaded server file.
  ASSERT_TRUE(dladdr(reinterpret_cast<const void*>(wc.lpfnWndProc), &info));
  EXPECT_EQ(fs::canonical(info.dli_fname), fs::canonical(kServer));

  plat::DestroyWindow(fresh);
  plat::DestroyWindow(host);
  // The last object is dropped before freeing, so the library can go again.
  maker.Reset();
  plat::CoFreeUnusedLibraries();
  EXPECT_FALSE(ServerIsLoaded());
}

TEST_F(ServerWindows, AnotherThreadsWindowKeepsTheLibraryLoaded) {
  std::mutex mutex;
  std::condition_variable changed;
  bool made = false;
  bool finish = false;
  // The owner thread makes its window, releases the maker, sets made, and keeps the window until
  // finish is set; then it destroys the window and leaves COM.
  std::thread owner([&] {
    plat::CoInitializeEx(nullptr, plat::COINIT_MULTITHREADED);
    HWND hwnd = nullptr;
    {
      ComPtr<ITestWindowMaker> maker = MakeMaker();
      if (maker) maker->MakeWindow(&hwnd);
    }
    std::unique_lock lock(mutex);
    made = true;
    changed.notify_all();
    changed.wait(lock, [&] { return finish; });
    plat::DestroyWindow(hwnd);
    plat::CoUninitialize();
  });
  {
    std::unique_lock lock(mutex);
    // Waits until the owner thread's window exists and its maker has been released.
    changed.wait(lock, [&] { return made; });
  }
  // No object lives, but a window of the owner thread runs the library's code.
  plat::CoFreeUnusedLibraries();
  EXPECT_TRUE(ServerIsLoaded());
  EXPECT_TRUE(ServerClassRegistered());
  {
    std::lock_guard lock(mutex);
    finish = true;
    changed.notify_all();
  }
  owner.join();
  // After the join, the window is gone and the owner thread has uninitialised COM, so the library
  // can unload.
  plat::CoFreeUnusedLibraries();
  EXPECT_FALSE(ServerIsLoaded());
  EXPECT_FALSE(ServerClassRegistered());
}

}  // namespace
