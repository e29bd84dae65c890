#include "base/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace r36 {

namespace {

constexpr mode_t NEW_FILE_MODE = 0600;

Error SystemError(const std::filesystem::path& path, const char* what) {
  return Error{std::string(what) + " " + path.string() + ": " + std::strerror(errno)};
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return true;
}

// Mode of the file being replaced; a new file is its owner's alone, as the stored files
// may hold texts that keys type.
mode_t ModeForReplacement(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  return NEW_FILE_MODE;
}

void SyncFolder(const std::filesystem::path& folder) {
  FileDescriptor dir(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() >= 0) ::fsync(dir.Get());
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize) {
  // O_NONBLOCK: a FIFO put in the file's place is refused below instead of waiting for
  // a writer; it changes nothing for regular files.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.Get() < 0) return SystemError(path, "cannot open");
  struct stat st {};
  if (::fstat(fd.Get(), &st) != 0) return SystemError(path, "cannot read");
  if (!S_ISREG(st.st_mode)) return Error{path.string() + " is not a regular file"};
  if (static_cast<std::uint64_t>(st.st_size) > maxSize)
    return Error{path.string() + " is " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxSize)};
  // The buffer fits the file as it is, with one byte more so that a file that grew
  // meanwhile is noticed; it grows up to one byte more than allowed. A buffer of the
  // limit's size would be cleared in full for every small file.
  std::vector<std::uint8_t> bytes(std::min(static_cast<std::size_t>(st.st_size), maxSize) + 1);
  std::size_t total = 0;
  while (total < maxSize + 1) {
    if (total == bytes.size()) bytes.resize(std::min(maxSize + 1, 2 * bytes.size()));
    const ssize_t n = ::read(fd.Get(), bytes.data() + total, bytes.size() - total);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemError(path, "cannot read");
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  if (total > maxSize) return Error{path.string() + " is more than " + std::to_string(maxSize) + " bytes"};
  bytes.resize(total);
  return bytes;
}

Result<std::vector<std::uint8_t>> ReadFixedFile(const std::filesystem::path& path, std::size_t size) {
  auto bytes = ReadWholeFile(path, size);
  if (!bytes) return bytes;
  if (bytes.Value().size() != size)
    return Error{path.string() + " is " + std::to_string(bytes.Value().size()) + " bytes, expected " +
                 std::to_string(size)};
  return bytes;
}

Status WriteFileAtomic(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path folder = path.parent_path();
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  FileDescriptor fd(::mkostemp(pattern.data(), O_CLOEXEC));
  if (fd.Get() < 0) return SystemError(path, "cannot create a temporary file for");
  const std::filesystem::path temporary = pattern;
  const bool written = ::fchmod(fd.Get(), ModeForReplacement(path)) == 0 && WriteAll(fd.Get(), bytes) &&
                       ::fsync(fd.Get()) == 0 && ::close(fd.Release()) == 0;
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    const Error error = SystemError(path, "cannot write");
    ::unlink(temporary.c_str());
    return error;
  }
  SyncFolder(folder);
  return {};
}

Status WriteFileAtomic(const std::filesystem::path& path, std::string_view text) {
  return WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace r36
