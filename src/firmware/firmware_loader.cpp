/*
 * Turns a firmware source into a checked flash image: a HEX file read whole and split into lines,
 * HEX lines already in memory, or a compiled-in byte image copied to address 0. LoadFirmware picks
 * the source by which pointers are given and reports failure as true, leaving the reason in
 * state.LastError.
 */
#include "firmware/firmware_loader.h"

#include <algorithm>
#include <string_view>

#include "base/binary_file.h"
#include "firmware/intel_hex.h"

namespace r36 {

namespace {

bool HasHexExtension(const std::string& name) {
  // Only the last three characters count: "a.hex" and "a.HEX" pass, "a.Hex" does not.
  if (name.size() < 3) return false;
  const std::string_view extension = std::string_view(name).substr(name.size() - 3);
  return extension == "hex" || extension == "HEX";
}

// Copies a compiled-in image to address 0 of an image filled with 0xFF; false for an empty
// or oversized image.
bool LoadCompiledImage(FlashImageState& state, const std::uint8_t* image, std::uint32_t size) {
  state.Fill(FLASH_FILL_BYTE);
  // The largest size taken is FLASH_IMAGE_SIZE - 1, so at least the last byte of the image keeps
  // the fill value.
  if (size == 0 || size >= FLASH_IMAGE_SIZE)
    return state.Fail(0, "compiled-in image of " + std::to_string(size) + " bytes (expected 1-65535)");
  std::copy_n(image, size, state.FlashImage.begin());
  state.ComputeSum();
  state.ImageValid = true;
  state.LastError = {};
  return true;
}

}  // namespace

Result<std::vector<std::string>> ReadHexFileLines(const std::filesystem::path& path) {
  auto bytes = ReadWholeFile(path, HEX_FILE_MAX_SIZE);
  if (!bytes) return Error{bytes.ErrorText()};
  const auto& data = bytes.Value();
  return SplitHexText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

bool LoadFirmware(FlashImageState& state, const std::string& name, const std::vector<std::string>* lines,
                  const std::uint8_t* image, std::uint32_t size) {
  // Fail's result is inverted so each refusal reaches the caller as true.
  if (name.empty()) return !state.Fail(0, "no file name");
  if (!HasHexExtension(name)) return !state.Fail(0, "file name does not end in \"hex\" or \"HEX\"");
  if (lines == nullptr) {
    const auto read = ReadHexFileLines(name);
    if (!read) return !state.Fail(0, read.ErrorText());
    return !ParseHexLines(state, read.Value(), FLASH_FILL_BYTE);
  }
  // A given image wins over the lines, which are then not read.
  if (image != nullptr) return !LoadCompiledImage(state, image, size);
  return !ParseHexLines(state, *lines, FLASH_FILL_BYTE);
}

}  // namespace r36
