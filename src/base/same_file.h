#pragma once
// Whether two paths lead to the same file, however each is spelt.

#include <filesystem>

namespace r36 {

// True when both resolve to one path (relative, ".", ".." and symbolic links of the
// existing part resolved) or name one existing file (a hard link).
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace r36
