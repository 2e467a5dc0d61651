// What the authoring engine tests share: a sandbox with a virtual writer in
// the registry, a sink that records every status on the thread it arrives
// on, and a message pump that runs until a job ends.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "interfaces/authoring.h"
#include "outside/authoring/authoring_engine.h"
#include "platform/com/object.h"
#include "platform/registry/registry.h"
#include "platform/sys/drive_table.h"
#include "platform/win/message.h"
#include "tests/outside/authoring/status_sink.h"
#include "tests/support/temp_environment.h"
#include "tests/support/virtual_drive_registry.h"

namespace authoring_test {

// Records every status and preview request and the thread each arrived on.
class RecordingSink final : public StatusSink {
 public:
  bool Ended() const { return !statuses.empty() && statuses.back().stage >= kAuthoringStageDone; }
  std::vector<AuthoringStatus> statuses;
  std::vector<std::thread::id> threads;
  // The elements the engine asked to preview, and the threads it asked on.
  std::vector<int> previews;
  std::vector<std::thread::id> previewThreads;

 protected:
  void OnStatus(const AuthoringStatus& status) override {
    statuses.push_back(status);
    threads.push_back(std::this_thread::get_id());
  }
  void OnPreview(int element) override {
    previews.push_back(element);
    previewThreads.push_back(std::this_thread::get_id());
  }
};

// Runs this thread's messages until `done` or the time is up.
template <typename Done>
bool PumpUntil(Done done, int seconds = 120) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    plat::MSG msg;
    while (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Declares a virtual drive; capacity 0 leaves "Capacity" out.
inline void DeclareDrive(char letter, const std::string& path, const char* type, bool writer, plat::DWORD capacity = 0) {
  ASSERT_EQ(test_support::DeclareVirtualDrive(letter, path, type, writer, capacity), plat::ERROR_SUCCESS);
}

// A sandbox: its own home and registry, no real drives, and an engine.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::SetVolumeSource(std::make_shared<plat::FakeVolumeSource>());
    dir_ = env_.dir();
    ASSERT_TRUE(plat::SUCCEEDED(plat::CreateComObject<CAuthoringEngine>(nullptr, IID_IAuthoringEngine,
                                                                          reinterpret_cast<void**>(&engine_))));
  }
  void TearDown() override {
    engine_.Reset();
    plat::SetVolumeSource(nullptr);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
    test_support::WriteFile(Path(name), bytes);
    return Path(name);
  }
  // A file in the folder of disc images, made when missing.
  std::string Disc(const std::string& name) {
    std::filesystem::create_directories(Path("discs"));
    return Path("discs/" + name);
  }
  // Starts the job in "work" and pumps until it reaches `stage`, where a
  // test cancels it; the job must not end before.
  void StartUntilStage(RecordingSink& sink, int stage) {
    ASSERT_EQ(engine_->SetEventSink(&sink), plat::S_OK);
    ASSERT_EQ(engine_->StartBurning(Path("work").c_str()), plat::S_OK);
    ASSERT_TRUE(PumpUntil([&] {
      return sink.Ended() || (!sink.statuses.empty() && sink.statuses.back().stage == stage);
    }));
    ASSERT_EQ(sink.statuses.back().stage, stage) << std::hex << sink.statuses.back().result;
  }
  // Starts the job and pumps until it ends.
  bool Burn(RecordingSink& sink, const std::string& workFolder) {
    if (plat::FAILED(engine_->SetEventSink(&sink))) return false;
    if (plat::FAILED(engine_->StartBurning(workFolder.c_str()))) return false;
    return PumpUntil([&] { return sink.Ended(); });
  }

  test_support::TempEnvironment env_{"auth"};
  std::string dir_;
  plat::ComPtr<IAuthoringEngine> engine_;
};

}  // namespace authoring_test
