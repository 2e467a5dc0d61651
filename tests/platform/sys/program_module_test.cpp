// The program's libraries loaded on first use: found beside the platform
// libraries wherever the caller runs from, and a missing or broken library
// comes back as a reason that names it, never as a crash.
#include "platform/sys/program_module.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one scope, restoring it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(ProgramModule, IsFoundBesideThePlatformLibrariesWithoutTheBinFolderSet) {
  // The test runs from its own folder; the platform libraries lie in the
  // bin folder, and so does every library the program loads on first use.
  const ScopedEnv noBin("MARIVEL_BIN_DIR", nullptr);
  std::string error;
  void* module = plat::LoadProgramModule("libplat_registry.so", &error);
  ASSERT_NE(module, nullptr) << error;
  EXPECT_EQ(plat::ProgramModuleFunction<void (*)()>(module, "no_such_function", "libplat_registry.so", &error),
            nullptr);
  EXPECT_EQ(error, "libplat_registry.so lacks the function no_such_function");
}

TEST(ProgramModule, MissingOrBrokenLibrariesAreRefusedWithTheirNames) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("program-module-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string broken = "libmarivel-broken-module-test.so";
  std::ofstream(folder / broken) << "not a shared library";
  const ScopedEnv bin("MARIVEL_BIN_DIR", folder.c_str());

  std::string error;
  EXPECT_EQ(plat::LoadProgramModule("libmarivel-absent-module-test.so", &error), nullptr);
  EXPECT_NE(error.find("cannot find libmarivel-absent-module-test.so"), std::string::npos) << error;
  EXPECT_NE(error.find((folder / "libmarivel-absent-module-test.so").string()), std::string::npos) << error;

  error.clear();
  EXPECT_EQ(plat::LoadProgramModule(broken, &error), nullptr);
  EXPECT_NE(error.find("cannot load " + (folder / broken).string()), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}
