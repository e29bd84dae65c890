/*
 * Resolves a command name to an executable file by trying each folder of a colon-separated search
 * path in order, testing every candidate with stat and access. Also reads $PATH for callers that
 * build a ProgramSearch.
 */
#include "program/executable_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace r36 {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string FindExecutable(const std::string& name, std::string_view searchPath) {
  if (name.empty()) return {};
  // A name with a slash is returned unchecked, even if no such file exists.
  if (name.find('/') != std::string::npos) return name;
  const std::string_view folders = searchPath.empty() ? DEFAULT_SEARCH_PATH : searchPath;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    // Each pass takes the text up to the next colon or the end; "a::b" tries a, then the current
    // folder, then b, and a trailing colon also tries the current folder.
    const std::string folder = end > start ? std::string(folders.substr(start, end - start)) : ".";
    const std::string candidate = folder + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    // Reaching the end of the text means the last folder has just been tried.
    if (end == folders.size()) return {};
    start = end + 1;
  }
}

std::string SearchPathOfProcess() {
  const char* searchPath = std::getenv("PATH");
  return searchPath != nullptr ? searchPath : "";
}

}  // namespace r36
