#pragma once
// Keeping a damaged stored file before the program writes a repaired one in its place, so
// that whatever it still holds can be rescued by hand.

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace r36 {

// Moves `path` aside to "<name>.damaged", or to "<name>.damaged.2", ".3", ... when an
// earlier copy is there: an earlier copy is never replaced. Answers the new path.
Result<std::filesystem::path> KeepDamagedCopy(const std::filesystem::path& path);

// The one message for a repaired file: its fault, where its bytes were kept (or why they
// could not be) and what replaced it, e.g. "...: checksum does not match; kept as
// Default2.R36.damaged; replaced by the default profile".
std::string RepairMessage(std::string_view fault, const Result<std::filesystem::path>& kept,
                          std::string_view replacement);

}  // namespace r36
