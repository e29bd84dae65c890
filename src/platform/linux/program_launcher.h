#pragma once
// Starting a program or opening a document for the user, detached from this process.

#include <string>

#include "base/result.h"

namespace r36 {

// The program that opens paths which are not executable files (documents, folders, URLs).
inline constexpr const char* DEFAULT_OPENER = "xdg-open";

// Starts `path` directly when it names a regular executable file (argv = {path}); otherwise
// hands it to the opener (argv = {opener, path}). No shell is involved, so spaces, quotes or
// shell syntax in the path are just part of the path. The started program runs in its own
// session with stdin from /dev/null and without this process's other file descriptors, and
// it is never a child of this process. An empty path, or one that contains a NUL, is refused;
// the error names the path when nothing could be started.
Status LaunchProgram(const std::string& path);

// The same with another opener: a file name looked up in $PATH, or a path.
Status LaunchProgram(const std::string& path, const std::string& opener);

}  // namespace r36
