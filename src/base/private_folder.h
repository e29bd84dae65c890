#pragma once
// The configuration folder holds what only its user should read (texts that keys type,
// programs they start): the folder is kept 0700 and its files 0600.

#include <filesystem>
#include <string>

#include "base/result.h"

namespace r36 {

// Creates the folder (and any missing parents) when it is missing; the folder itself is
// made 0700, the parents get the usual mode.
Status CreatePrivateFolder(const std::filesystem::path& folder);

// Takes the group's and others' rights off an existing folder of this user and off the
// files of this user directly in it (links are left alone). A folder with the sticky bit
// is a shared one (such as /tmp) and is left as it is. Answers a sentence naming what was
// changed, or an empty text when nothing needed it.
std::string MakeFolderPrivate(const std::filesystem::path& folder);

}  // namespace r36
