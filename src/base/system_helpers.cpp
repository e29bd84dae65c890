/*
 * Answers folder paths taken from /proc/self/exe and $TMPDIR, the version text of the running
 * program, and the size of an open stream.
 */
#include "base/system_helpers.h"

#include <cstdlib>
#include <filesystem>

namespace r36 {

namespace {

std::string WithTrailingSlash(const std::filesystem::path& folder) {
  std::string text = folder.string();
  // An empty text stays empty, so callers can still tell that the folder is unknown. The root "/"
  // already ends with the slash.
  if (!text.empty() && text.back() != '/') text += '/';
  return text;
}

}  // namespace

std::string GetProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return WithTrailingSlash(exe.parent_path());
}

std::string GetTempFolder() {
  const char* tmpdir = std::getenv("TMPDIR");
  // An empty $TMPDIR counts as unset.
  const std::filesystem::path folder = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return {};
  return WithTrailingSlash(folder);
}

std::string GetFileVersionText(const std::string& path) {
  if (path.empty()) return R36_VERSION_TEXT;
  std::error_code ec;
  // equivalent compares file identity, so any other spelling of the executable's path, or a link
  // to it, also matches. A missing file sets ec and gives empty text.
  if (std::filesystem::equivalent(path, "/proc/self/exe", ec)) return R36_VERSION_TEXT;
  return {};
}

std::int64_t StreamSize(std::FILE* stream) {
  if (stream == nullptr) return -1;
  const long position = std::ftell(stream);
  if (position < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(stream);
  // Seeks back to the earlier position, so the caller keeps reading where it was.
  std::fseek(stream, position, SEEK_SET);
  return size;
}

}  // namespace r36
