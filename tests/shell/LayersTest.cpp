// The libraries link one way: every include of src/ names its own folder or
// one below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "support/TestSupport.h"

namespace {

// What each folder may include besides itself; game and objects call each
// other, the shell may include everything.
const std::map<std::string, std::set<std::string>> kBelow = {
    {"platform", {}},
    {"core", {"platform"}},
    {"road", {"core", "platform"}},
    {"game", {"objects", "road", "core", "platform"}},
    {"objects", {"game", "road", "core", "platform"}},
    {"ui", {"game", "objects", "road", "core", "platform"}},
    {"sponsor", {"ui", "game", "objects", "road", "core", "platform"}},
    {"physics", {"game", "objects", "road", "core", "platform"}},
    {"racing", {"sponsor", "ui", "game", "objects", "road", "core", "platform"}},
    {"editor", {"ui", "physics", "game", "objects", "road", "core", "platform"}},
};

// The includes of one file that break the order, as "file:line: text".
std::vector<std::string> Breaks(const std::filesystem::path& file, const std::string& folder,
                                const std::set<std::string>& folders) {
  // Matches quoted includes whose path starts with a lower-case folder name and captures that
  // folder: "ui/UI.h" gives "ui". Includes in angle brackets, or with no folder, don't match and
  // are passed over.
  static const std::regex include(R"(^\s*#\s*include\s*"([a-z]+)/)");
  std::vector<std::string> out;
  std::ifstream in(file);
  std::string line;
  for (int n = 1; std::getline(in, line); n++) {
    std::smatch m;
    if (!std::regex_search(line, m, include)) continue;
    const std::string target = m[1];
    // A folder outside the known set is no layer of src, so it is not judged.
    if (target == folder || !folders.count(target)) continue;
    // The folder must have a row in kBelow, or at() throws. For "road" the row holds core and
    // platform, so an include of "ui/" is reported.
    if (!kBelow.at(folder).count(target))
      out.push_back(file.string() + ":" + std::to_string(n) + ": " + line);
  }
  return out;
}

TEST(Layers, EveryIncludeNamesItsOwnFolderOrOneBelow) {
  const std::filesystem::path src = std::filesystem::path(testing_support::SourceDir()) / "src";
  // The shell has no row in kBelow, so it is added by hand. Without it an include of "shell/"
  // would count as unknown and slip through, though no row allows it.
  std::set<std::string> folders{"shell"};
  for (const auto& [name, below] : kBelow) folders.insert(name);
  int files = 0;
  for (const auto& [folder, below] : kBelow) {
    // Stops the test here, since the directory iterator would throw on a missing folder.
    ASSERT_TRUE(std::filesystem::is_directory(src / folder)) << folder;
    for (const auto& e : std::filesystem::recursive_directory_iterator(src / folder)) {
      if (!e.is_regular_file()) continue;
      files++;
      for (const std::string& b : Breaks(e.path(), folder, folders)) ADD_FAILURE() << b;
    }
  }
  // An almost empty tree would give no breaks and pass without having checked much.
  EXPECT_GT(files, 100) << "the source tree was not found";
}

TEST(Layers, TheCheckCatchesAnUpwardInclude) {
  testing_support::TempDir dir;
  testing_support::WriteFile(dir.file("Bad.cpp"), "#include \"road/Road.h\"\n  #include \"ui/UI.h\"\n");
  const auto breaks = Breaks(dir.file("Bad.cpp"), "road", {"road", "ui", "core"});
  ASSERT_EQ(breaks.size(), 1u);
  EXPECT_NE(breaks[0].find("Bad.cpp:2:"), std::string::npos) << breaks[0];
}

}  // namespace
