#include "platform/sys/program_module.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace plat {
namespace {
namespace fs = std::filesystem;

// The folders the program's libraries may lie in, most likely first, each once.
std::vector<fs::path> ModuleFolders() {
  std::vector<fs::path> folders;
  auto add = [&folders](const fs::path& folder) {
    if (folder.empty()) return;
    std::error_code error;
    fs::path canonical = fs::canonical(folder, error);
    if (error) return;
    for (const fs::path& known : folders)
      if (known == canonical) return;
    folders.push_back(std::move(canonical));
  };
  // This library is built and installed beside the others.
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&LoadProgramModule), &info) && info.dli_fname)
    add(fs::path(info.dli_fname).parent_path());
  std::error_code error;
  const fs::path exe = fs::read_symlink("/proc/self/exe", error);
  if (!error) add(exe.parent_path());
  if (const char* bin = std::getenv("MARIVEL_BIN_DIR"); bin && *bin) add(bin);
  return folders;
}

}  // namespace

std::string FindProgramFile(const std::string& fileName, std::string* error) {
  std::string tried;
  for (const fs::path& folder : ModuleFolders()) {
    const fs::path path = folder / fileName;
    std::error_code statError;
    if (fs::exists(path, statError)) return path.string();
    tried += (tried.empty() ? "" : ", ") + path.string();
  }
  if (error) *error = "cannot find " + fileName + " (looked for " + tried + ")";
  return {};
}

void* LoadProgramModule(const std::string& fileName, std::string* error) {
  const std::string path = FindProgramFile(fileName, error);
  if (path.empty()) return nullptr;
  // Never unloaded: the libraries behind it start threads and keep
  // process-wide state.
  if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) return module;
  const char* why = ::dlerror();
  if (error) *error = "cannot load " + path + ": " + (why ? why : "unknown reason");
  return nullptr;
}

}  // namespace plat
