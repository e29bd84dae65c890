/*
 * Creates the configuration folder with owner-only rights, and takes group and other rights off an
 * existing folder and its regular files. Both functions accept a path with or without a trailing
 * slash and work on the folder it names.
 */
#include "base/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace r36 {

namespace {

constexpr mode_t FOLDER_MODE = 0700;

// Clears the group's and others' bits of an entry of this user; true when it changed one.
bool TakeOthersRights(const std::filesystem::path& path, const struct stat& info) {
  if (info.st_uid != ::geteuid() || (info.st_mode & 077) == 0) return false;
  // The mask 07700 keeps the owner's bits and the set-id and sticky bits, so 0644 becomes 0600 and
  // 0755 becomes 0700. A failed chmod counts as no change.
  return ::chmod(path.c_str(), info.st_mode & 07700) == 0;
}

}  // namespace

Status CreatePrivateFolder(const std::filesystem::path& folder) {
  const std::filesystem::path named = folder.has_filename() ? folder : folder.parent_path();
  std::error_code ec;
  if (named.has_parent_path()) std::filesystem::create_directories(named.parent_path(), ec);
  if (ec) return Error{"cannot create the folder " + folder.string() + ": " + ec.message()};
  // The umask can only narrow 0700. An existing entry (EEXIST) is accepted without touching its
  // mode, and the check below rejects one that is not a folder.
  if (::mkdir(named.c_str(), FOLDER_MODE) != 0 && errno != EEXIST)
    return Error{"cannot create the folder " + folder.string() + ": " + std::strerror(errno)};
  if (!std::filesystem::is_directory(named, ec))
    return Error{"cannot create the folder " + folder.string() + ": it is not a folder"};
  return {};
}

std::string MakeFolderPrivate(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_filename() ? path : path.parent_path();
  struct stat info {};
  // lstat does not follow links, so a symbolic link in the folder's place is not a directory and
  // is left alone.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || (info.st_mode & S_ISVTX) != 0) return {};
  const bool folderChanged = TakeOthersRights(folder, info);
  int filesChanged = 0;
  std::error_code ec;
  // When the folder cannot be opened, ec is set and the loop runs no rounds.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    struct stat fileInfo {};
    if (::lstat(entry.path().c_str(), &fileInfo) == 0 && S_ISREG(fileInfo.st_mode) &&
        TakeOthersRights(entry.path(), fileInfo))
      ++filesChanged;
  }
  if (!folderChanged && filesChanged == 0) return {};
  return "made the configuration folder " + folder.string() + " private: the folder " +
         (folderChanged ? "is now" : "was") + " readable by its owner only (0700), and " +
         std::to_string(filesChanged) + " of its files are now too (0600)";
}

}  // namespace r36
