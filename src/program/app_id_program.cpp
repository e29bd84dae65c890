#include "program/app_id_program.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>

#include "program/executable_search.h"

namespace r36 {
namespace {

// Desktop entries read per data folder at most, against a folder that never ends.
constexpr int MAX_ENTRIES_PER_FOLDER = 5000;

struct DesktopEntry {
  std::filesystem::path DataFolder;
  std::string StartupWmClass;
  std::string Exec;
  // An entry that the user removed by a hidden one of the same id.
  bool Hidden = false;
};

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The keys of the [Desktop Entry] group that matter here.
DesktopEntry ReadDesktopEntry(const std::filesystem::path& file, const std::filesystem::path& dataFolder) {
  std::ifstream in(file);
  DesktopEntry entry{dataFolder, {}, {}, false};
  bool inMainGroup = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with('[')) {
      inMainGroup = Trimmed(line) == "[Desktop Entry]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (!inMainGroup || equals == std::string::npos) continue;
    const std::string key = Trimmed(std::string_view(line).substr(0, equals));
    const std::string value = Trimmed(std::string_view(line).substr(equals + 1));
    if (key == "StartupWMClass") entry.StartupWmClass = value;
    if (key == "Exec") entry.Exec = value;
    if (key == "Hidden") entry.Hidden = value == "true";
  }
  return entry;
}

// The entries by their desktop file id: the path below applications/ with "/" as "-"
// and without ".desktop"; the first data folder holding an id wins.
std::map<std::string, DesktopEntry> DesktopEntries(const ProgramSearch& search) {
  std::map<std::string, DesktopEntry> entries;
  for (const std::filesystem::path& dataFolder : search.DataFolders) {
    const std::filesystem::path folder = dataFolder / "applications";
    std::error_code ec;
    auto it = std::filesystem::recursive_directory_iterator(folder, ec);
    for (int count = 0; !ec && it != std::filesystem::recursive_directory_iterator() && count < MAX_ENTRIES_PER_FOLDER;
         it.increment(ec), ++count) {
      const std::filesystem::path& file = it->path();
      if (file.extension() != ".desktop" || !it->is_regular_file(ec)) continue;
      std::string id = file.lexically_relative(folder).replace_extension().string();
      std::ranges::replace(id, '/', '-');
      if (!entries.contains(id)) entries.emplace(std::move(id), ReadDesktopEntry(file, dataFolder));
    }
  }
  return entries;
}

// The words of an Exec= value: separated by blanks, double quotes around a word with
// blanks, inside which a backslash takes the next character literally.
std::vector<std::string> ExecWords(std::string_view exec) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char c = exec[i];
    if (quoted && c == '\\' && i + 1 < exec.size()) {
      word += exec[++i];
    } else if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

std::string FileName(const std::string& word) { return std::filesystem::path(word).filename().string(); }

// The application id of "flatpak run [OPTION...] ID [ARGUMENT...]" from its words after
// "flatpak"; empty for other commands.
std::string FlatpakAppId(const std::vector<std::string>& words, std::size_t flatpakAt) {
  if (flatpakAt + 1 >= words.size() || words[flatpakAt + 1] != "run") return {};
  for (std::size_t i = flatpakAt + 2; i < words.size(); ++i)
    if (!words[i].starts_with('-')) return words[i];
  return {};
}

// Where the words of the command start: after "env", its options and its variables.
std::size_t CommandStart(const std::vector<std::string>& words) {
  if (words.empty() || FileName(words[0]) != "env") return 0;
  std::size_t i = 1;
  while (i < words.size() && (words[i].starts_with('-') || words[i].find('=') != std::string::npos)) ++i;
  return i;
}

std::string FlatpakLauncher(const std::string& appId, const std::filesystem::path& dataFolder,
                            const ProgramSearch& search) {
  const std::filesystem::path exported = dataFolder.parent_path() / "bin" / appId;
  if (IsExecutableFile(exported.string())) return exported.string();
  return FindExecutable(appId, search.SearchPath);
}

std::string ExecFlatpakAppId(std::string_view exec) {
  const std::vector<std::string> words = ExecWords(exec);
  const std::size_t start = CommandStart(words);
  if (start >= words.size() || FileName(words[start]) != "flatpak") return {};
  return FlatpakAppId(words, start);
}

std::vector<std::filesystem::path> FoldersOf(const char* list, const char* fallback) {
  std::vector<std::filesystem::path> folders;
  const std::string_view text = list != nullptr && *list != '\0' ? list : fallback;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(':', start), text.size());
    // Relative folders are ignored, as the XDG base directory rules say.
    if (end > start && text[start] == '/') folders.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

}  // namespace

ProgramSearch ProgramSearchOfProcess() {
  ProgramSearch search;
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  if (dataHome != nullptr && *dataHome == '/') {
    search.DataFolders.emplace_back(dataHome);
  } else if (home != nullptr && *home == '/') {
    search.DataFolders.push_back(std::filesystem::path(home) / ".local/share");
  }
  for (auto& folder : FoldersOf(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"))
    search.DataFolders.push_back(std::move(folder));
  search.SearchPath = SearchPathOfProcess();
  return search;
}

std::string ProgramOfExec(std::string_view exec, const std::filesystem::path& dataFolder, const ProgramSearch& search) {
  const std::vector<std::string> words = ExecWords(exec);
  const std::size_t start = CommandStart(words);
  if (start >= words.size()) return {};
  if (FileName(words[start]) == "flatpak") {
    const std::string appId = FlatpakAppId(words, start);
    if (!appId.empty()) return FlatpakLauncher(appId, dataFolder, search);
  }
  return FindExecutable(words[start], search.SearchPath);
}

std::string ProgramOfAppId(std::string_view appId, const ProgramSearch& search) {
  if (appId.empty()) return {};
  const std::map<std::string, DesktopEntry> entries = DesktopEntries(search);
  const auto matches = [&](auto&& sameApp) -> std::string {
    for (const auto& [id, entry] : entries)
      if (!entry.Hidden && sameApp(id, entry)) return ProgramOfExec(entry.Exec, entry.DataFolder, search);
    return {};
  };
  std::string program = matches(
      [&](const std::string&, const DesktopEntry& e) { return EqualIgnoringAsciiCase(e.StartupWmClass, appId); });
  if (program.empty())
    program = matches([&](const std::string& id, const DesktopEntry&) { return EqualIgnoringAsciiCase(id, appId); });
  if (program.empty())
    program = matches([&](const std::string&, const DesktopEntry& e) {
      return EqualIgnoringAsciiCase(ExecFlatpakAppId(e.Exec), appId);
    });
  if (program.empty() && appId.find('/') == std::string_view::npos)
    program = FindExecutable(std::string(appId), search.SearchPath);
  return program;
}

}  // namespace r36
