#include "base/same_file.h"

#include <system_error>

namespace r36 {

namespace {

// The path as the file system would find it: absolute, with "." and ".." and symbolic
// links of the existing part resolved.
std::filesystem::path ResolvedPath(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) resolved = std::filesystem::absolute(path, ec).lexically_normal();
  return resolved;
}

}  // namespace

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (ResolvedPath(a) == ResolvedPath(b)) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

}  // namespace r36
