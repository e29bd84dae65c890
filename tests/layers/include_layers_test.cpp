// Every #include "..." of the sources names a header of its own folder or of a folder that
// the layer table of the build lets it use. A new folder has to be entered there before its
// files pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace r36::test {
namespace {

namespace fs = std::filesystem;

using LayerTable = std::map<std::string, std::set<std::string>>;

// Folder (below src/) -> the folders its files may include, besides their own: the layer
// table of src/CMakeLists.txt as the build writes it, one line "FOLDER FOLDER_BELOW..." per
// layer. A folder counts with its subfolders unless a subfolder has a line of its own.
LayerTable ReadLayerTable(const fs::path& file) {
  LayerTable table;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string folder, below;
    if (!(words >> folder)) continue;
    std::set<std::string>& allowed = table[folder];
    while (words >> below) allowed.insert(below);
  }
  return table;
}

const LayerTable& AllowedIncludes() {
  static const LayerTable table = ReadLayerTable(R36_LAYERS_FILE);
  return table;
}

// The table entry a folder belongs to: the longest entry that is the folder or one of its parents.
std::optional<std::string> LayerOf(const std::string& folder) {
  std::string candidate = folder;
  while (!candidate.empty()) {
    if (AllowedIncludes().contains(candidate)) return candidate;
    const auto slash = candidate.rfind('/');
    candidate = slash == std::string::npos ? std::string() : candidate.substr(0, slash);
  }
  return std::nullopt;
}

struct IncludeLine {
  std::string File;  // relative to src/
  int Line = 0;
  std::string Header;
};

std::vector<IncludeLine> QuotedIncludes(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<IncludeLine> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      std::smatch match;
      if (std::regex_search(text, match, include)) {
        found.push_back({fs::relative(entry.path(), root).generic_string(), number, match[1]});
      }
    }
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return std::tie(a.File, a.Line) < std::tie(b.File, b.Line); });
  return found;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Empty when the include is allowed, otherwise what is wrong with it.
std::string IncludeFault(const IncludeLine& include) {
  const auto fromLayer = LayerOf(FolderOf(include.File));
  if (!fromLayer) return "its folder is in no layer of the include table";
  const std::string headerFolder = FolderOf(include.Header);
  if (headerFolder.empty()) return "include \"" + include.Header + "\" names no folder";
  const auto toLayer = LayerOf(headerFolder);
  if (!toLayer) return "\"" + include.Header + "\" is in no layer of the include table";
  if (*toLayer == *fromLayer || AllowedIncludes().at(*fromLayer).contains(*toLayer)) return {};
  return *fromLayer + " may not include \"" + include.Header + "\" (layer " + *toLayer + ")";
}

TEST(IncludeLayers, EveryIncludeRunsDownTheLayers) {
  ASSERT_TRUE(AllowedIncludes().contains("base")) << "no layer table in " << R36_LAYERS_FILE;
  const auto includes = QuotedIncludes(fs::path(R36_SOURCE_DIR) / "src");
  ASSERT_FALSE(includes.empty()) << "no sources found below " << R36_SOURCE_DIR;
  std::ostringstream faults;
  for (const auto& include : includes) {
    if (const std::string fault = IncludeFault(include); !fault.empty()) {
      faults << "src/" << include.File << ":" << include.Line << ": " << fault << "\n";
    }
  }
  EXPECT_EQ(faults.str(), "");
}

TEST(IncludeLayers, TheRuleRefusesWhatRunsUpOrSideways) {
  struct Case {
    const char* file;
    const char* header;
    bool allowed;
  };
  const Case cases[] = {
      {"device/class_device.cpp", "base/checksum.h", true},
      {"device/class_device.cpp", "device/hid.h", true},
      {"device/class_device.cpp", "app/main_window.h", false},
      {"device/class_device.cpp", "text/text_ids.h", true},
      {"device/class_device.cpp", "assign/assignment_menu.h", false},
      {"drivers/r36/keyboard_r36.cpp", "macro/macro_store.h", true},
      {"app/main_window.cpp", "app/dialogs/setup_dialog.h", true},
      {"app/dialogs/setup.cpp", "app/main_window.h", false},
      {"app/dialogs/setup.cpp", "app/dialogs/dialog_desktop.h", true},
      {"qt/skinview/view.cpp", "qt/skin_widget.h", true},
      {"qt/skin_widget.cpp", "qt/skinview/view.h", false},
      {"qt/skin_widget.cpp", "tray/qt_shell.h", false},
      {"emulator/virtual_r36.cpp", "macro/macro_encodings.h", false},
      {"platform/linux/poll_host.cpp", "platform/sim/sim_host.h", false},
      {"newfolder/thing.cpp", "base/checksum.h", false},
      {"base/checksum.cpp", "checksum.h", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IncludeFault({c.file, 1, c.header}).empty(), c.allowed) << c.file << " -> " << c.header;
  }
}

}  // namespace
}  // namespace r36::test
