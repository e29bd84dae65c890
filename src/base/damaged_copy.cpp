/*
 * Moves a damaged file aside under a name that no existing file uses, and builds the one message
 * that reports the repair. Numbered names are tried in turn, and the rename refuses to replace a
 * file that is already there.
 */
#include "base/damaged_copy.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace r36 {

namespace {

// The last number tried; once 1000 names are taken, KeepDamagedCopy gives up.
constexpr int MAX_COPIES = 1000;

std::filesystem::path CopyName(const std::filesystem::path& path, int number) {
  std::filesystem::path name = path;
  name += ".damaged";
  // Number 1 gives "x.damaged" and number 2 gives "x.damaged.2".
  if (number > 1) name += "." + std::to_string(number);
  return name;
}

// rename() that fails with EEXIST instead of replacing `to`. File systems without
// RENAME_NOREPLACE get a check before the rename.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // EINVAL and ENOSYS mean the flag or the call is not supported, so only they lead to the
  // fallback. Any other failure, EEXIST included, goes back with errno as set.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  std::error_code ec;
  // symlink_status counts even a dangling link at `to` as taken. If the status cannot be read, ec
  // takes the error and exists() answers false.
  if (std::filesystem::exists(std::filesystem::symlink_status(to, ec))) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

}  // namespace

Result<std::filesystem::path> KeepDamagedCopy(const std::filesystem::path& path) {
  for (int number = 1; number <= MAX_COPIES; ++number) {
    const std::filesystem::path copy = CopyName(path, number);
    if (RenameNoReplace(path, copy) == 0) return copy;
    // Only EEXIST moves on to the next number; any other error stops the search at once.
    if (errno != EEXIST) return Error{"cannot move " + path.string() + " aside: " + std::strerror(errno)};
  }
  return Error{"cannot move " + path.string() + " aside: " + std::to_string(MAX_COPIES) + " copies are already there"};
}

std::string RepairMessage(std::string_view fault, const Result<std::filesystem::path>& kept,
                          std::string_view replacement) {
  std::string message(fault);
  // Only the file name of the kept copy goes into the message, not its folder.
  if (kept)
    message += "; kept as " + kept.Value().filename().string();
  else
    message += "; " + kept.ErrorText();
  message += "; replaced by ";
  message += replacement;
  return message;
}

}  // namespace r36
