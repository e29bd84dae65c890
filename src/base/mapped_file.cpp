#include "base/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace r36 {

namespace {

Error SystemError(const std::filesystem::path& path, const char* what) {
  return Error{std::string(what) + " " + path.string() + ": " + std::strerror(errno)};
}

}  // namespace

Result<MappedFile> MappedFile::Open(const std::filesystem::path& path, std::size_t maxSize) {
  // O_NONBLOCK: a FIFO in the file's place is refused by Map instead of waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return SystemError(path, "cannot open");
  auto mapped = Map(fd, path, maxSize);
  ::close(fd);  // the mapping keeps the file
  return mapped;
}

Result<MappedFile> MappedFile::Map(int fd, const std::filesystem::path& path, std::size_t maxSize) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return SystemError(path, "cannot read");
  if (!S_ISREG(st.st_mode)) return Error{path.string() + " is not a regular file"};
  if (static_cast<std::uint64_t>(st.st_size) > maxSize)
    return Error{path.string() + " is " + std::to_string(st.st_size) + " bytes, more than " + std::to_string(maxSize)};
  if (st.st_size == 0) return MappedFile(nullptr, 0);
  const auto size = static_cast<std::size_t>(st.st_size);
  // Populated at once: the caller reads every byte, and one fault-in costs less than a
  // fault for each page.
  void* data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (data == MAP_FAILED) return SystemError(path, "cannot map");
  return MappedFile(data, size);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    this->~MappedFile();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

MappedFile::~MappedFile() {
  if (data_ != nullptr) ::munmap(data_, size_);
}

}  // namespace r36
