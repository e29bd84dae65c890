#pragma once
// A whole file mapped read-only into memory, for files that are decoded once and dropped:
// their bytes are read straight from the page cache instead of being copied into a buffer.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <utility>

#include "base/result.h"

namespace r36 {

class MappedFile {
 public:
  // Maps a regular file of at most maxSize bytes; an empty file gives no bytes.
  static Result<MappedFile> Open(const std::filesystem::path& path, std::size_t maxSize);

  MappedFile(MappedFile&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  std::span<const std::uint8_t> Bytes() const { return {static_cast<const std::uint8_t*>(data_), size_}; }

 private:
  MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}
  static Result<MappedFile> Map(int fd, const std::filesystem::path& path, std::size_t maxSize);

  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace r36
