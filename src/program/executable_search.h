#pragma once
// Where a command name leads on a search path, as exec would find it.

#include <string>
#include <string_view>

namespace r36 {

// The search path used when $PATH is unset or empty.
inline constexpr std::string_view DEFAULT_SEARCH_PATH = "/usr/local/bin:/usr/bin:/bin";

// The first executable regular file called `name` in the colon-separated folders of
// `searchPath` (an empty folder is the current one; an empty `searchPath` is
// DEFAULT_SEARCH_PATH); `name` itself when it contains a slash; empty text when none.
std::string FindExecutable(const std::string& name, std::string_view searchPath);

// A regular file this process may execute.
bool IsExecutableFile(const std::string& path);

// $PATH, or empty text when it is unset.
std::string SearchPathOfProcess();

}  // namespace r36
