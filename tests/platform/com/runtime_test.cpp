// The runtime against a real server library: registration by regsvr into a
// hive of the test's own, creation by class id, aggregation across the
// library boundary, unloading, and the failures of broken registrations.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>
#include <atomic>

#include "platform/com/com.h"
#include "platform/com/registry_keys.h"
#include "tests/platform/com/test_interfaces.h"
#include "tests/platform/com/hive_suite.h"
#include "tests/platform/com/ref_count.h"
#include "tests/platform/com/tool_runner.h"

namespace {

namespace fs = std::filesystem;
using plat::ComPtr;
using plat::HRESULT;
using plat::com_detail::DeleteKeyTree;
using plat::com_detail::RegKey;
using testing::HasSubstr;

// Paths of the tools and libraries under test, supplied by the build as macros.
const std::string kRegsvr = COM_TEST_REGSVR;
const std::string kSelfcheck = COM_TEST_SELFCHECK;
const std::string kServer = COM_TEST_SERVER;
const std::string kNoEntryLibrary = COM_TEST_NO_ENTRY;

// Never registered anywhere, so creating it must fail with REGDB_E_CLASSNOTREG.
inline constexpr plat::CLSID CLSID_Unregistered = plat::MakeGuid("{6B1D7C20-4E1A-4C3B-9F51-2A7E0C1D3C01}");
// Written by hand in single tests, which remove or overwrite it afterwards.
inline constexpr plat::CLSID CLSID_Scratch = plat::MakeGuid("{6B1D7C20-4E1A-4C3B-9F51-2A7E0C1D3C02}");

// Registry path of a class, "CLSID\\" followed by the braced GUID string.
std::string ClassKey(const plat::CLSID& clsid) { return "CLSID\\" + plat::GuidToString(clsid); }

// Registers `clsid` by hand with `libraryPath`; empty path: the class key only.
void WriteRegistration(const plat::CLSID& clsid, const std::string& libraryPath) {
  RegKey key;
  // Creates the class key, whether or not a server path follows.
  ASSERT_EQ(key.Create(plat::HKEY_CLASSES_ROOT, ClassKey(clsid)), plat::ERROR_SUCCESS);
  // Leaves the class registered without InprocServer32, the case the runtime reports as not
  // registered.
  if (libraryPath.empty()) return;
  RegKey server;
  ASSERT_EQ(server.Create(key.Get(), "InprocServer32"), plat::ERROR_SUCCESS);
  // The key's default value holds the library path, either absolute or a bare file name.
  ASSERT_EQ(server.SetString("", libraryPath), plat::ERROR_SUCCESS);
  ASSERT_EQ(server.SetString("ThreadingModel", "Both"), plat::ERROR_SUCCESS);
}

std::optional<std::string> ReadDefault(const std::string& path) {
  RegKey key;
  // A key that cannot be opened reads as nullopt, so callers can check that it is absent.
  if (key.Open(plat::HKEY_CLASSES_ROOT, path) != plat::ERROR_SUCCESS) return std::nullopt;
  return key.QueryString("");
}

bool ServerIsLoaded() {
  // RTLD_NOLOAD returns a handle only when the library is already in the process and never loads
  // it. The dlclose gives back the reference that this lookup took.
  void* handle = dlopen(kServer.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

HRESULT Create(const plat::CLSID& clsid, plat::IUnknown* outer, const plat::IID& iid, void** out) {
  // Always asks for an in-process server, the only kind the runtime supports.
  return plat::CoCreateInstance(clsid, outer, plat::CLSCTX_INPROC_SERVER, iid, out);
}

// The adder answers `a` + `b` = `sum`.
template <typename Adder>
void ExpectSum(Adder& adder, int a, int b, int sum) {
  int answer = 0;
  // Asserts, so callers wrap ExpectSum in ASSERT_NO_FATAL_FAILURE to stop their own test too.
  ASSERT_EQ(adder->Add(a, b, &answer), plat::S_OK);
  EXPECT_EQ(answer, sum);
}

using com_test::RefCount;

class ComRuntime : public com_test::HiveSuite {
 protected:
  // All tests of the suite share one fresh hive folder.
  static void SetUpTestSuite() { UseFreshHives("marivel-com-test"); }

  void SetUp() override {
    // HiveSuite::SetUp asserts the apartment; its fatal failure has to stop this SetUp as well.
    ASSERT_NO_FATAL_FAILURE(HiveSuite::SetUp());
    // Registration runs again before every test, so a test that unregisters or overwrites classes
    // does not break the ones after it.
    const ToolResult registered = RunTool(kRegsvr, {kServer});
    ASSERT_EQ(registered.exitCode, 0) << registered.output;
  }
};

TEST_F(ComRuntime, RegsvrWritesEveryClass) {
  plat::InprocServerInfo info;
  ASSERT_EQ(plat::QueryInprocServer(CLSID_TestTwoFaces, &info), plat::S_OK);
  // The library does not lie beside regsvr: its absolute path is recorded.
  EXPECT_EQ(info.path, fs::canonical(kServer).string());
  EXPECT_EQ(info.threadingModel, "Both");
  ASSERT_EQ(plat::QueryInprocServer(CLSID_TestNested, &info), plat::S_OK);
  EXPECT_EQ(info.threadingModel, "Apartment");
  EXPECT_EQ(ReadDefault(ClassKey(CLSID_TestAggregatable)), "Test Aggregatable");

  EXPECT_EQ(ReadDefault(ClassKey(CLSID_TestTwoFaces) + "\\ProgID"), kTwoFacesProgId);
  EXPECT_EQ(ReadDefault(std::string(kTwoFacesProgId)), "Test TwoFaces");
  EXPECT_EQ(ReadDefault(std::string(kTwoFacesProgId) + "\\CLSID"), plat::GuidToString(CLSID_TestTwoFaces));

  // Registering again replaces, and leaves the hive as it was.
  const std::string hive = hiveDir_ + "/machine.reg";
  std::ifstream before(hive);
  const std::string first((std::istreambuf_iterator<char>(before)), {});
  ASSERT_EQ(RunTool(kRegsvr, {kServer}).exitCode, 0);
  std::ifstream after(hive);
  // The hive must be byte for byte the same after a second registration.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), first);
}

TEST_F(ComRuntime, CreatesByClassIdAndAnswersItsInterfaces) {
  ComPtr<ITestAdder> adder;
  ASSERT_EQ(Create(CLSID_TestTwoFaces, nullptr, IID_PPV_ARGS(&adder)), plat::S_OK);
  ASSERT_NO_FATAL_FAILURE(ExpectSum(adder, 2, 3, 5));

  // As queries the same object for another interface and yields null when it is not supported.
  ComPtr<ITestValue> value = adder.As<ITestValue>();
  ASSERT_TRUE(value);
  value->SetValue(11);
  int read = 0;
  value->GetValue(&read);
  EXPECT_EQ(read, 11);

  // A non-null start value proves that the failing call writes null into `out`.
  void* missing = reinterpret_cast<void*>(1);
  EXPECT_EQ(adder->QueryInterface(plat::IID_IClassFactory, &missing), plat::E_NOINTERFACE);
  EXPECT_EQ(missing, nullptr);
  // Both interfaces must lead to the same IUnknown, which is the object's identity.
  EXPECT_EQ(adder.As<plat::IUnknown>(), value.As<plat::IUnknown>());

  // Asking for an interface the class lacks fails at creation.
  ComPtr<ITestAdder> noAdder;
  // The aggregatable class has no adder, so creation fails and leaves the pointer empty.
  EXPECT_EQ(Create(CLSID_TestAggregatable, nullptr, IID_PPV_ARGS(&noAdder)), plat::E_NOINTERFACE);
  EXPECT_FALSE(noAdder);
  // A null output pointer is rejected with E_POINTER before any object is made.
  EXPECT_EQ(Create(CLSID_TestTwoFaces, nullptr, IID_ITestAdder, nullptr), plat::E_POINTER);
}

TEST_F(ComRuntime, ServerCreatesObjectsThroughTheProcessRuntime) {
  // The nested class calls CoCreateInstance from inside the library: it only
  // works when the library uses this process's initialisation and registry.
  ComPtr<ITestAdder> nested;
  ASSERT_EQ(Create(CLSID_TestNested, nullptr, IID_PPV_ARGS(&nested)), plat::S_OK);
  ASSERT_NO_FATAL_FAILURE(ExpectSum(nested, 40, 2, 42));
}

// An outer object that aggregates the library's value object.
inline constexpr plat::IID IID_ITestOuter = plat::MakeGuid("{6B1D7C20-4E1A-4C3B-9F51-2A7E0C1D3D01}");
struct ITestOuter : plat::IUnknown {
  virtual int Outer() = 0;
};
PLAT_BIND_IID(ITestOuter, IID_ITestOuter);

// COuter objects constructed and not yet destroyed, used to check that the last release frees the
// outer.
int liveOuters = 0;

// Exposes ITestOuter itself and hands every other interface request to the aggregated inner object
// through FallbackQueryInterface.
class COuter : public ITestOuter {
 public:
  using Interfaces = plat::InterfaceList<ITestOuter>;
  COuter() { ++liveOuters; }
  ~COuter() { --liveOuters; }

  HRESULT FinalConstruct() {
    // Passes itself as the controlling outer and asks for IUnknown, the only interface allowed
    // when aggregating (see AggregationIsRefusedWhereItMust). `inner_` then holds the inner's own
    // unknown.
    return Create(CLSID_TestAggregatable, static_cast<ITestOuter*>(this), IID_PPV_ARGS(&inner_));
  }
  // What the outer lacks, the inner may have.
  HRESULT FallbackQueryInterface(plat::REFIID iid, void** out) { return inner_->QueryInterface(iid, out); }
  int Outer() override { return 1; }
  plat::IUnknown* Inner() const { return inner_.Get(); }

 private:
  ComPtr<plat::IUnknown> inner_;
};

TEST_F(ComRuntime, AggregatedObjectDelegatesToItsOuter) {
  {
    auto object = plat::MakeComObject<COuter>();
    ASSERT_TRUE(object);
    ComPtr<ITestOuter> outer = object;
    const ComPtr<plat::IUnknown> identity = outer.As<plat::IUnknown>();
    // The outer holds the inner's own unknown, which is not the object's identity.
    EXPECT_NE(object->Inner(), identity.Get());
    // `outer` still holds a reference, so the object stays alive.
    object.Reset();

    // The outer answers with the inner's interface.
    ComPtr<ITestValue> value = outer.As<ITestValue>();
    ASSERT_TRUE(value);
    int read = 0;
    ASSERT_EQ(value->GetValue(&read), plat::S_OK);
    // The library's value object reports 42 before any SetValue.
    EXPECT_EQ(read, 42);

    // The inner's interface answers for the whole object.
    EXPECT_EQ(value.As<ITestOuter>(), outer);
    EXPECT_EQ(value.As<plat::IUnknown>(), identity);

    // References taken through the inner's interface count on the outer.
    const plat::ULONG outerCount = RefCount(outer.Get());
    // The inner's interface reports the outer's count because AddRef and Release are delegated to
    // it.
    EXPECT_EQ(RefCount(value.Get()), outerCount);
    value->AddRef();
    EXPECT_EQ(RefCount(outer.Get()), outerCount + 1);
    value->Release();
    EXPECT_EQ(RefCount(outer.Get()), outerCount);

    EXPECT_EQ(liveOuters, 1);
  }
  // The last reference to the outer frees both objects and the library.
  EXPECT_EQ(liveOuters, 0);
  plat::CoFreeUnusedLibraries();
  // With no objects left from the library, CoFreeUnusedLibraries closes it.
  EXPECT_FALSE(ServerIsLoaded());
}

TEST_F(ComRuntime, AggregationIsRefusedWhereItMust) {
  auto outer = plat::MakeComObject<COuter>();
  ASSERT_TRUE(outer);
  ITestOuter* controlling = outer.Get();
  void* out = reinterpret_cast<void*>(1);
  // The class refuses any outer object.
  EXPECT_EQ(Create(CLSID_TestSolitary, controlling, plat::IID_IUnknown, &out), plat::CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  // With an outer object only IUnknown may be asked for.
  EXPECT_EQ(Create(CLSID_TestAggregatable, controlling, IID_ITestValue, &out), plat::CLASS_E_NOAGGREGATION);
  EXPECT_EQ(out, nullptr);
  // Without an outer the solitary class is fine.
  ComPtr<ITestValue> solitary;
  EXPECT_EQ(Create(CLSID_TestSolitary, nullptr, IID_PPV_ARGS(&solitary)), plat::S_OK);
}

TEST_F(ComRuntime, ThreadsMustInitialiseFirst) {
  // A new thread is not initialised by the test's apartment, so creation must first fail.
  std::thread([] {
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(Create(CLSID_TestTwoFaces, nullptr, plat::IID_IUnknown, &out), plat::CO_E_NOTINITIALIZED);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(plat::CoInitializeEx(nullptr, plat::COINIT_MULTITHREADED), plat::S_OK);
    // A second initialisation returns S_FALSE and still counts, so it needs its own
    // CoUninitialize.
    EXPECT_EQ(plat::CoInitialize(nullptr), plat::S_FALSE);
    ComPtr<plat::IUnknown> object;
    EXPECT_EQ(Create(CLSID_TestTwoFaces, nullptr, IID_PPV_ARGS(&object)), plat::S_OK);
    object.Reset();
    plat::CoUninitialize();
    // Still initialised once.
    EXPECT_EQ(Create(CLSID_TestTwoFaces, nullptr, IID_PPV_ARGS(&object)), plat::S_OK);
    object.Reset();
    plat::CoUninitialize();
    EXPECT_EQ(Create(CLSID_TestTwoFaces, nullptr, IID_PPV_ARGS(&object)), plat::CO_E_NOTINITIALIZED);
    plat::CoUninitialize();  // unbalanced: ignored
  }).join();
}

TEST_F(ComRuntime, LibraryStaysWhileObjectsOrLocksLive) {
  // Starts from a state where nothing is held, so the later checks on loading see only what this
  // test does.
  plat::CoFreeUnusedLibraries();
  ComPtr<plat::IClassFactory> factory;
  ASSERT_EQ(plat::CoGetClassObject(CLSID_TestTwoFaces, plat::CLSCTX_ALL, nullptr, IID_PPV_ARGS(&factory)),
            plat::S_OK);
  ComPtr<ITestAdder> adder;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_PPV_ARGS(&adder)), plat::S_OK);
  // A lock keeps the library loaded with no factory or object alive.
  ASSERT_EQ(factory->LockServer(plat::TRUE), plat::S_OK);
  factory.Reset();
  adder.Reset();
  plat::CoFreeUnusedLibraries();
  EXPECT_TRUE(ServerIsLoaded());  // locked

  ASSERT_EQ(plat::CoGetClassObject(CLSID_TestTwoFaces, plat::CLSCTX_INPROC_SERVER, nullptr,
                                   IID_PPV_ARGS(&factory)),
            plat::S_OK);
  ASSERT_EQ(factory->LockServer(plat::FALSE), plat::S_OK);
  plat::CoFreeUnusedLibraries();
  // Unlocked, but the factory still holds the library because it is a live object itself.
  EXPECT_TRUE(ServerIsLoaded());  // the factory is an object too
  factory.Reset();
  plat::CoFreeUnusedLibraries();
  // No objects and no locks remain, so the library is unloaded.
  EXPECT_FALSE(ServerIsLoaded());

  // And it comes back on demand.
  ASSERT_EQ(Create(CLSID_TestTwoFaces, nullptr, IID_PPV_ARGS(&adder)), plat::S_OK);
  // Creation reloads the library that was closed.
  EXPECT_TRUE(ServerIsLoaded());
}

TEST_F(ComRuntime, CreationAndUnloadingRaceSafelyAcrossThreads) {
  // Threads create and drop objects while others unload unused libraries:
  // a library must never be closed under a call into it.
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  // Four threads, each creating, using and dropping 40 objects, with an unload attempt after every
  // drop.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&failures] {
      // Each thread must initialise itself, as ThreadsMustInitialiseFirst shows.
      plat::CoInitializeEx(nullptr, plat::COINIT_MULTITHREADED);
      for (int i = 0; i < 40; ++i) {
        ComPtr<ITestAdder> adder;
        int sum = 0;
        // Short-circuiting keeps Add from being called on a null adder when creation fails.
        if (plat::FAILED(Create(CLSID_TestTwoFaces, nullptr, IID_PPV_ARGS(&adder))) ||
            plat::FAILED(adder->Add(i, 1, &sum)) ||
            sum != i + 1) {
          // Counted atomically, since several threads may fail at the same time.
          ++failures;
        }
        adder.Reset();
        plat::CoFreeUnusedLibraries();
      }
      plat::CoUninitialize();
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

TEST_F(ComRuntime, BrokenRegistrationsGiveClearErrors) {
  const fs::path notALibrary = fs::path(hiveDir_) / "not-a-library.so";
  // A text file given a library name, so loading fails for a reason other than a missing file.
  std::ofstream(notALibrary) << "plain text\n";
  const std::string missingLibrary = hiveDir_ + "/missing.so";

  struct Case {
    const char* what;
    std::string libraryPath;  // empty: class key without InprocServer32
    plat::CLSID clsid;
    HRESULT expected;
    std::string detail;
  };
  const Case cases[] = {
      {"library file missing", missingLibrary, CLSID_Scratch, plat::CO_E_DLLNOTFOUND, missingLibrary},
      {"no DllGetClassObject", kNoEntryLibrary, CLSID_Scratch, plat::CO_E_ERRORINDLL, "DllGetClassObject"},
      {"not a library", notALibrary.string(), CLSID_Scratch, plat::CO_E_ERRORINDLL, "cannot load"},
      {"no InprocServer32", "", CLSID_Scratch, plat::REGDB_E_CLASSNOTREG, "not registered"},
      {"class not in the library", kServer, CLSID_TestNotInLibrary, plat::CLASS_E_CLASSNOTAVAILABLE,
       "DllGetClassObject"},
  };
  // Each case writes its registration, expects the result code, a nulled output and an explanation
  // containing `detail`, and then deletes the class key. Most cases share CLSID_Scratch, so the
  // deletion gives every case a clean start.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteRegistration(c.clsid, c.libraryPath);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(Create(c.clsid, nullptr, plat::IID_IUnknown, &out), c.expected);
    EXPECT_EQ(out, nullptr);
    EXPECT_THAT(plat::CoLastErrorDetail(), HasSubstr(c.detail));
    ASSERT_EQ(DeleteKeyTree(plat::HKEY_CLASSES_ROOT, ClassKey(c.clsid)), plat::ERROR_SUCCESS);
  }

  void* out = reinterpret_cast<void*>(1);
  EXPECT_EQ(Create(CLSID_Unregistered, nullptr, plat::IID_IUnknown, &out), plat::REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
  // Only in-process servers exist.
  EXPECT_EQ(plat::CoCreateInstance(CLSID_TestTwoFaces, nullptr, plat::CLSCTX_LOCAL_SERVER, plat::IID_IUnknown, &out),
            plat::REGDB_E_CLASSNOTREG);
  // Success leaves no stale explanation behind.
  ComPtr<plat::IUnknown> object;
  EXPECT_EQ(Create(CLSID_TestTwoFaces, nullptr, IID_PPV_ARGS(&object)), plat::S_OK);
  // A successful creation clears the explanation left by the earlier failures.
  EXPECT_EQ(plat::CoLastErrorDetail(), "");
}

TEST_F(ComRuntime, RelativePathIsFoundBesideTheExecutable) {
  // The test server is built beside this test executable.
  WriteRegistration(CLSID_TestTwoFaces, fs::path(kServer).filename().string());
  ComPtr<ITestAdder> adder;
  EXPECT_EQ(Create(CLSID_TestTwoFaces, nullptr, IID_PPV_ARGS(&adder)), plat::S_OK)
      << plat::CoLastErrorDetail();
}

TEST_F(ComRuntime, UnregisterRemovesTheClasses) {
  // "-u" unregisters every class of the library.
  const ToolResult removed = RunTool(kRegsvr, {"-u", kServer});
  ASSERT_EQ(removed.exitCode, 0) << removed.output;
  void* out = reinterpret_cast<void*>(1);
  for (const plat::CLSID& clsid : {CLSID_TestTwoFaces, CLSID_TestAggregatable, CLSID_TestSolitary}) {
    EXPECT_EQ(Create(clsid, nullptr, plat::IID_IUnknown, &out), plat::REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
  }
  // The ProgID key goes along with the classes.
  EXPECT_FALSE(ReadDefault(std::string(kTwoFacesProgId)));
  // Unregistering what is not registered is no error.
  EXPECT_EQ(RunTool(kRegsvr, {"-u", kServer}).exitCode, 0);
}

TEST_F(ComRuntime, UnregisterKeepsAProgIdThatAnotherClassTookOver) {
  RegKey progIdClass;
  ASSERT_EQ(progIdClass.Create(plat::HKEY_CLASSES_ROOT, std::string(kTwoFacesProgId) + "\\CLSID"),
            plat::ERROR_SUCCESS);
  // Points the ProgID at another class; unregistering then has to leave it in place.
  ASSERT_EQ(progIdClass.SetString("", plat::GuidToString(CLSID_Scratch)), plat::ERROR_SUCCESS);
  ASSERT_EQ(RunTool(kRegsvr, {"-u", kServer}).exitCode, 0);
  EXPECT_EQ(ReadDefault(std::string(kTwoFacesProgId) + "\\CLSID"), plat::GuidToString(CLSID_Scratch));
}

TEST_F(ComRuntime, RegsvrReportsFailures) {
  // A missing argument or an unknown option gives exit code 1, a library that cannot be loaded
  // gives 2, and a missing export gives 3.
  ToolResult result = RunTool(kRegsvr, {});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_THAT(result.output, HasSubstr("usage"));
  result = RunTool(kRegsvr, {"-x", kServer});
  EXPECT_EQ(result.exitCode, 1);

  result = RunTool(kRegsvr, {hiveDir_ + "/missing.so"});
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_THAT(result.output, HasSubstr("cannot load"));

  result = RunTool(kRegsvr, {kNoEntryLibrary});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_THAT(result.output, HasSubstr("does not export DllRegisterServer"));
  result = RunTool(kRegsvr, {"-u", kNoEntryLibrary});
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_THAT(result.output, HasSubstr("DllUnregisterServer"));
}

TEST_F(ComRuntime, RegsvrRecordsABareNameForALibraryBesideIt) {
  const fs::path bin = fs::path(hiveDir_) / "bin";
  fs::create_directory(bin);
  const fs::path regsvr = bin / "regsvr";
  const fs::path server = bin / fs::path(kServer).filename();
  // With regsvr copied beside the library, it records the bare file name rather than an absolute
  // path.
  fs::copy_file(kRegsvr, regsvr);
  fs::copy_file(kServer, server);
  const ToolResult result = RunTool(regsvr.string(), {server.string()});
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(ReadDefault(ClassKey(CLSID_TestTwoFaces) + "\\InprocServer32"), server.filename().string());
}

TEST_F(ComRuntime, SelfcheckReportsEveryClass) {
  ToolResult result = RunTool(kSelfcheck, {});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_THAT(result.output, HasSubstr(plat::GuidToString(CLSID_TestTwoFaces) + " Test TwoFaces: ok"));
  EXPECT_THAT(result.output, HasSubstr(plat::GuidToString(CLSID_TestNested) + " Test Nested: ok"));
  // The four classes that regsvr registered all pass.
  EXPECT_THAT(result.output, HasSubstr("4 classes, 0 failed"));

  // A fifth class, pointing at a library that does not exist, makes selfcheck fail with exit code
  // 1 and name the error for that class.
  WriteRegistration(CLSID_Scratch, hiveDir_ + "/missing.so");
  result = RunTool(kSelfcheck, {});
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_THAT(result.output, HasSubstr(plat::GuidToString(CLSID_Scratch) + ": 0x800401F8 (CO_E_DLLNOTFOUND)"));
  EXPECT_THAT(result.output, HasSubstr("5 classes, 1 failed"));
}

}  // namespace
