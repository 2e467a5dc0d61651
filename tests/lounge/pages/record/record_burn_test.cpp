// The Record page in the hub's burning mode with the real authoring engine:
// the chosen files are gathered in the staging folder and burnt as a data
// disc to a virtual writer, whose new image holds the same names and bytes;
// with no writer the page shows its failure text and copies nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "corebridge/core/authoring_config.h"
#include "corebridge/core/config.h"
#include "corebridge/core/record_config.h"
#include "lounge/pages/record/record_page.h"
#include "lounge/skin/skin_paths.h"
#include "lounge/skin/string_table.h"
#include "outside/authoring/authoring_engine.h"
#include "platform/com/object.h"
#include "platform/display/display.h"
#include "platform/registry/registry.h"
#include "platform/sys/drive_table.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/corebridge/authoring/fake_authoring_engine.h"
#include "tests/lounge/shell/fake_shell_frame.h"
#include "tests/outside/authoring/iso_reader.h"
#include "tests/support/module_page_test.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_environment.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Writes a REG_SZ value; the length counts the terminating NUL that c_str supplies, so the stored
// string ends with it.
void SetString(plat::HKEY key, const char* name, const std::string& value) {
  plat::RegSetValueExA(key, name, 0, plat::REG_SZ, reinterpret_cast<const plat::BYTE*>(value.c_str()),
                       static_cast<plat::DWORD>(value.size() + 1));
}

// Registers a virtual drive under the config's VirtualDrives key: its image path, a cdrom type and
// a Writer DWORD of 1. The burn tests without this call run with no writer at all.
void DeclareWriter(char letter, const std::string& image) {
  const std::string path = std::string(CConfig::kRegistryKey) + "\\VirtualDrives\\" + letter;
  plat::HKEY key = nullptr;
  // ASSERT_EQ in a void helper returns only from this helper; the calling test goes on and fails
  // later, without the writer.
  ASSERT_EQ(plat::RegCreateKeyExA(plat::HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, plat::KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
            plat::ERROR_SUCCESS);
  SetString(key, "Path", image);
  SetString(key, "Type", "cdrom");
  const plat::DWORD one = 1;
  plat::RegSetValueExA(key, "Writer", 0, plat::REG_DWORD, reinterpret_cast<const plat::BYTE*>(&one), sizeof one);
  plat::RegCloseKey(key);
}

class RecordBurnTest : public test_support::ModulePageTest<CRecordPage, pages::FakeShellFrame> {
 protected:
  RecordBurnTest() : ModulePageTest(false) {}
  void SetUp() override {
    // The old XDG_CACHE_HOME is kept so TearDown can restore it, or unset it if there was none.
    // The cache location points into the scratch environment for the whole test.
    if (const char* old = std::getenv("XDG_CACHE_HOME")) oldCache_ = old;
    ::setenv("XDG_CACHE_HOME", env_.path("cache").c_str(), 1);
    // The fake volume source is installed before the screen starts. TearDown clears it with
    // nullptr only after StopScreen.
    plat::SetVolumeSource(std::make_shared<plat::FakeVolumeSource>());
    StartScreen(MODULE_BURNING);
    screen_.translateKeys = false;
    // Each call of the factory creates a new real CAuthoringEngine through COM. The stop-button
    // test replaces this factory with one that returns its fake engine.
    MakePage([](CRecordPage& made) {
      made.SetEngineFactory([] {
        plat::ComPtr<IAuthoringEngine> engine;
        plat::CreateComObject<CAuthoringEngine>(nullptr, IID_IAuthoringEngine,
                                                reinterpret_cast<void**>(engine.ReleaseAndGetAddressOf()));
        return engine;
      });
    });
  }
  void TearDown() override {
    StopScreen();
    plat::SetVolumeSource(nullptr);
    if (oldCache_) ::setenv("XDG_CACHE_HOME", oldCache_->c_str(), 1);
    else ::unsetenv("XDG_CACHE_HOME");
    config_.reset();  // while the scratch home still stands
  }

  // Dereferences config_, so it is valid only between SetUp and the reset in TearDown.
  CRecordConfig& Hub() { return *config_->m_pRecord; }
  template <typename Done>
  bool PumpUntil(Done done, std::chrono::milliseconds limit = 120s) {
    return screen_.PumpUntil(done, limit, 2ms);
  }
  // The files come back from a module: the page copies, then burns.
  void StartBurn(std::vector<std::string> files, const std::string& name) {
    Hub().m_arrFiles = std::move(files);
    Hub().m_strTargetPath = "E:\\";
    Hub().m_strSelectionName = name;
    Hub().m_nChosenKind = 2;
    Hub().m_nState = RECORD_SUBPAGE_RECORDING;
    // The work starts in ShowSubPage. Without a writer, the failure text is already shown when it
    // returns, before any pumping.
    ASSERT_EQ(page->ShowSubPage(), 1);
    ASSERT_EQ(page->CurrentPath(), "Record\\Recording");
  }

  // The scratch folder that every path in these tests lies under.
  test_support::TempEnvironment env_{"burn"};
  std::optional<std::string> oldCache_;
};

TEST_F(RecordBurnTest, ChosenFilesWithUtf8NamesBecomeADataDiscOnTheVirtualWriter) {
  const std::string image = env_.path("writer/disc.iso");
  fs::create_directories(env_.path("writer"));
  DeclareWriter('D', image);
  const fs::path source = env_.path("Mix ü");
  fs::create_directories(source);
  // 256 × 1024 + 3 = 262147 bytes, so the trailing "end" checks that the bytes past the first 256
  // KiB reach the disc.
  const std::string first = std::string(256 * 1024, 'a') + "end";
  const std::string second = "Grüße aus Köln";
  test_support::WriteFile((source / "Ünïcode – one.mp3").string(), first);
  test_support::WriteFile((source / "二.mp3").string(), second);
  // Neither listed in StartBurn nor matched by the filter; the two-file count on the disc shows it
  // stays out.
  test_support::WriteFile((source / "skip.txt").string(), "not music");
  Hub().m_strFilter = "|.mp3|";

  StartBurn({(source / "Ünïcode – one.mp3").string(), (source / "二.mp3").string()}, "Mix");
  // Right after StartBurn the page is still gathering, so the waiting texts belong to the copy
  // phase.
  EXPECT_TRUE(page->IsCopying());
  EXPECT_EQ(page->ListTextFor("Record Wait Message"), "Burning the disc, please wait...");
  EXPECT_EQ(page->ListTextFor("Record Stop Button"), "Stop burning");
  const std::string staging = page->StagingFolder();
  // Each burn gathers into its own folder, one level below the authoring staging folder.
  EXPECT_EQ(fs::path(staging).parent_path(), AuthoringStagingFolder());
  // Done: the page says the disc was written, its button leads back, and
  // the gathering is gone.
  ASSERT_TRUE(PumpUntil([&] { return page->Ended() != CRecordPage::End::None; })) << "the burn did not end";
  EXPECT_EQ(page->Ended(), CRecordPage::End::Written);
  EXPECT_FALSE(page->IsBurning());
  EXPECT_EQ(page->CurrentPath(), "Record\\Recording");
  EXPECT_EQ(page->ListTextFor("Record Wait Message"), "The disc was written.");
  EXPECT_EQ(page->ListTextFor("Record Stop Button"), "Back");
  EXPECT_FALSE(fs::exists(staging));
  EXPECT_EQ(page->OnAction("Record Return To Device Selection"), 1);
  EXPECT_EQ(page->CurrentPath(), "Record\\RecordDevice");

  // The disc holds the files under their source folder's name, "Mix ü", and not under the
  // selection name "Mix".
  const authoring_test::IsoContents disc = authoring_test::ReadIso(image);
  ASSERT_TRUE(disc.ok);
  EXPECT_EQ(disc.files.size(), 2u);
  EXPECT_EQ(disc.files.at("Mix ü/Ünïcode – one.mp3"), first);
  EXPECT_EQ(disc.files.at("Mix ü/二.mp3"), second);
}

TEST_F(RecordBurnTest, WithoutAWriterThePageShowsItsFailureAndCopiesNothing) {
  const fs::path source = env_.path("Stick");
  fs::create_directories(source);
  test_support::WriteFile((source / "a.mp3").string(), "abc");
  StartBurn({(source / "a.mp3").string()}, "Stick");
  // With no writer declared, the page fails before any copy starts, so no staging folder is made.
  EXPECT_FALSE(page->IsCopying());
  EXPECT_TRUE(page->BurnFailed());
  EXPECT_EQ(page->ListTextFor("Record Wait Message"), "The disc could not be burned. Check the writer and its disc.");
  EXPECT_TRUE(page->StagingFolder().empty());
  // The staging root either was never created or holds nothing.
  EXPECT_TRUE(!fs::exists(AuthoringStagingFolder()) || fs::is_empty(AuthoringStagingFolder()));
  // Leaving the page clears the failure for the next burn.
  EXPECT_EQ(page->OnAction("Record Return To Device Selection"), 1);
  EXPECT_EQ(page->CurrentPath(), "Record\\RecordDevice");
}

TEST_F(RecordBurnTest, AFailedBurnKeepsTheWritersOldImageAndRemovesTheStaging) {
  // A writer whose disc is too small for the files.
  const std::string image = env_.path("writer/disc.iso");
  fs::create_directories(env_.path("writer"));
  // Known contents, so the test can show the failed burn left the image as it was.
  test_support::WriteFile(image, "old image");
  DeclareWriter('D', image);
  {
    const std::string key = std::string(CConfig::kRegistryKey) + "\\VirtualDrives\\D";
    plat::HKEY k = nullptr;
    ASSERT_EQ(plat::RegOpenKeyExA(plat::HKEY_LOCAL_MACHINE, key.c_str(), 0, plat::KEY_ALL_ACCESS, &k),
              plat::ERROR_SUCCESS);
    // Added to the same key DeclareWriter made, beside Path, Type and Writer. With a 3 MiB file
    // the burn is expected to fail.
    const plat::DWORD capacity = 1;
    plat::RegSetValueExA(k, "Capacity", 0, plat::REG_DWORD, reinterpret_cast<const plat::BYTE*>(&capacity),
                         sizeof capacity);
    plat::RegCloseKey(k);
  }
  const fs::path source = env_.path("Big");
  fs::create_directories(source);
  test_support::WriteFile((source / "big.mp3").string(), std::string(3 * 1024 * 1024, 'x'));
  StartBurn({(source / "big.mp3").string()}, "Big");
  // Read before pumping, so after the failure the test can check that this exact folder was
  // removed.
  const std::string staging = page->StagingFolder();
  ASSERT_TRUE(PumpUntil([&] { return page->BurnFailed(); })) << "the burn did not fail";
  // A failed burn keeps the page on its recording sub-page and only changes the button to Back.
  EXPECT_EQ(Hub().m_nState, RECORD_SUBPAGE_RECORDING);
  EXPECT_EQ(page->ListTextFor("Record Stop Button"), "Back");
  EXPECT_EQ(test_support::ReadFile(image), "old image");
  EXPECT_FALSE(fs::exists(staging));
}

TEST_F(RecordBurnTest, AWriterWhoseImageFillsTheDiskSaysWhy) {
  // The virtual writer's image lies on a disk too small for the files.
  fs::create_directories(env_.path("writer"));
  test_support::SmallDisk disk;
  // 256 KiB of room for a 2 MiB file. Where the process may not mount, the test is skipped rather
  // than failed.
  if (!disk.Mount(env_.path("writer"), 256 * 1024)) GTEST_SKIP() << "no right to mount a disk here";
  const std::string image = env_.path("writer/disc.iso");
  DeclareWriter('D', image);
  const fs::path source = env_.path("Big");
  fs::create_directories(source);
  test_support::WriteFile((source / "big.mp3").string(), std::string(2 * 1024 * 1024, 'x'));
  ::testing::internal::CaptureStderr();
  StartBurn({(source / "big.mp3").string()}, "Big");
  ASSERT_TRUE(PumpUntil([&] { return page->BurnFailed(); })) << "the burn did not fail";
  // The captured stderr is attached to the text check, so a mismatch shows what the burn logged.
  const std::string log = ::testing::internal::GetCapturedStderr();
  // The failure text gets the reason appended in parentheses.
  EXPECT_EQ(page->ListTextFor("Record Wait Message"),
            "The disc could not be burned. Check the writer and its disc. (no space left on the disk)")
      << log;
  // No image is left behind on the full disk.
  EXPECT_FALSE(fs::exists(image));
}

TEST_F(RecordBurnTest, TheStopButtonCancelsTheBurnAndLetsTheEngineGo) {
  // An engine whose job runs until it is stopped.
  auto engine = plat::MakeComObject<authoring_test::FakeAuthoringEngine>();
  // The lambda captures engine by reference, and every call hands out that same fake object.
  page->SetEngineFactory([&] { return plat::ComPtr<IAuthoringEngine>(engine.Get()); });
  const fs::path source = env_.path("Stick");
  fs::create_directories(source);
  test_support::WriteFile((source / "a.mp3").string(), "abc");
  StartBurn({(source / "a.mp3").string()}, "Stick");
  // Unlike the real engine, the fake's job runs until stopped, so the burn stays in progress here.
  ASSERT_TRUE(PumpUntil([&] { return page->IsBurning(); })) << "the burn did not start";
  const std::string staging = page->StagingFolder();
  // The fake's call log in order. It includes the staging folder joined with the selection name
  // and the authoring work folder.
  const std::vector<std::string> started{"3", "146", "121 0 1", "142 4", "54 " + staging + "/Stick",
                                         "150 Stick", "5 sink", "84 " + AuthoringWorkFolder()};
  EXPECT_EQ(engine->calls, started);
  EXPECT_EQ(page->ListTextFor("Record Stop Button"), "Stop burning");

  // A status on the way shows as the burn's progress.
  engine->status.stage = kAuthoringStageWriting;
  engine->status.percent = 50;
  engine->status.totalBytes = 4 * 1024 * 1024;
  // The status struct is passed by address. The page's progress reflects it right after the call:
  // 50% of 4 MiB gives 4096 KiB in total and 2048 KiB finished.
  engine->sink->Notify7(reinterpret_cast<std::intptr_t>(&engine->status), 0);
  EXPECT_EQ(page->Progress().totalKiB, 4096);
  EXPECT_EQ(page->Progress().finishedKiB, 2048);

  // Cleared so the comparison below covers only what leaving the page does to the engine.
  engine->calls.clear();
  EXPECT_EQ(page->OnAction("Record Return To Device Selection"), 1);
  // Leaving during a burn makes exactly these two calls on the engine.
  EXPECT_EQ(engine->calls, (std::vector<std::string>{"85 other", "5 null"}));
  EXPECT_FALSE(page->IsBurning());
  // A cancel by the user does not count as a failed burn.
  EXPECT_FALSE(page->BurnFailed());
  EXPECT_EQ(page->CurrentPath(), "Record\\RecordDevice");
  EXPECT_FALSE(fs::exists(staging));
}

// Files that could not be gathered: nothing is burnt until the user says
// so, and then only what was gathered; with nothing gathered there is
// nothing to ask.
TEST_F(RecordBurnTest, APartialGatheringIsBurntOnlyWhenTheUserSaysSo) {
  const std::string image = env_.path("writer/disc.iso");
  fs::create_directories(env_.path("writer"));
  DeclareWriter('D', image);
  const fs::path source = env_.path("Stick");
  fs::create_directories(source);
  test_support::WriteFile((source / "a.mp3").string(), "kept");
  // gone.mp3 is never written, so one of the two files fails to gather: 1 / 2.
  StartBurn({(source / "a.mp3").string(), (source / "gone.mp3").string()}, "Stick");
  ASSERT_TRUE(PumpUntil([&] { return page->Ended() != CRecordPage::End::None; })) << "the copy did not end";
  ASSERT_EQ(page->Ended(), CRecordPage::End::AskToBurn);
  EXPECT_EQ(page->ListTextFor("Record Wait Message"),
            "Files that could not be copied: 1 / 2. Burn the files that were copied?");
  EXPECT_EQ(page->ListTextFor("Record Stop Button"), "Back");
  EXPECT_FALSE(page->IsBurning());
  // Nothing is written to the writer until the user answers.
  EXPECT_FALSE(fs::exists(image));
  int list = -1, action = -1;
  ASSERT_TRUE(page->Layout()->FindList("Record Progress Menu", list));
  ASSERT_TRUE(page->Layout()->FindListAction("Record Burn Copied", action, list));
  int shown = 0, enabled = 0, checked = 0;
  // checked is filled in but not examined; only shown and enabled matter here.
  page->QueryListActionState(list, action, &shown, &enabled, &checked);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(enabled, 1);

  // Yes: what was gathered is burnt; the keys go on from the stop button.
  EXPECT_EQ(page->OnAction("Record Burn Copied"), 1);
  EXPECT_EQ(page->FocusedListActionName(), "Record Return To Device Selection");
  ASSERT_TRUE(PumpUntil([&] { return page->Ended() == CRecordPage::End::Written; })) << "the burn did not end";
  const authoring_test::IsoContents disc = authoring_test::ReadIso(image);
  ASSERT_TRUE(disc.ok);
  EXPECT_EQ(disc.files.size(), 1u);
  EXPECT_EQ(disc.files.at("Stick/a.mp3"), "kept");
  // Once the burn has ended, the question's action is hidden again.
  page->QueryListActionState(list, action, &shown, &enabled, &checked);
  EXPECT_EQ(shown, 0);

  // No: going back burns nothing and leaves nothing gathered.
  fs::remove(image);
  EXPECT_EQ(page->OnAction("Record Return To Device Selection"), 1);
  StartBurn({(source / "a.mp3").string(), (source / "gone.mp3").string()}, "Stick");
  std::string staging = page->StagingFolder();
  ASSERT_TRUE(PumpUntil([&] { return page->Ended() == CRecordPage::End::AskToBurn; }));
  // Answering with Back at the question removes the gathered files along with the staging folder.
  EXPECT_EQ(page->OnAction("Record Return To Device Selection"), 1);
  EXPECT_FALSE(fs::exists(staging));
  EXPECT_FALSE(fs::exists(image));

  // Nothing gathered at all: no question, nothing burnt.
  StartBurn({(source / "gone.mp3").string()}, "Stick");
  staging = page->StagingFolder();
  ASSERT_TRUE(PumpUntil([&] { return page->Ended() != CRecordPage::End::None; }));
  EXPECT_EQ(page->Ended(), CRecordPage::End::NothingToBurn);
  EXPECT_EQ(page->ListTextFor("Record Wait Message"), "Files that could not be copied: 1 / 1");
  // With nothing gathered, the burn action is refused and returns 0.
  EXPECT_EQ(page->OnAction("Record Burn Copied"), 0);
  EXPECT_FALSE(fs::exists(staging));
  // A few extra pumps give any late work the chance to write an image before the final check.
  for (int i = 0; i < 20; ++i) Pump();
  EXPECT_FALSE(fs::exists(image));
}

}  // namespace
