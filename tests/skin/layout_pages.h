// The pages of a layout tree: every folder below `root` that holds a
// layout.xml, named as the program names pages ("Movie\\DEVICESELECTION"),
// in name order.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace skin_test {

inline std::vector<std::string> LayoutPagesUnder(const std::filesystem::path& root) {
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().filename() != "layout.xml") continue;
    std::string page = std::filesystem::relative(entry.path().parent_path(), root).generic_string();
    std::replace(page.begin(), page.end(), '/', '\\');
    pages.push_back(page);
  }
  std::sort(pages.begin(), pages.end());
  return pages;
}

}  // namespace skin_test
