#pragma once
// The keyboard's side of the command protocol: its memory (settings header and the four
// key images), the replies to the commands of output report 9, feature report 20 and the
// reports it sends by itself. No timing and no HID here; the simulated HID backend
// (platform/sim) carries the reports and times the replies.
//
// Memory map:
//   0x000  19      settings header (17 settings bytes, then their checksum)
//   0x013  0x2ED   not writable, reads as zero
//   0x300  4x256   key images of macro buttons 0..3

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "base/result.h"

namespace r36 {

inline constexpr std::uint16_t VIRTUAL_R36_FIRMWARE = 0x0020;
inline constexpr std::size_t R36_MEMORY_SIZE = 0x700;
inline constexpr std::size_t VIRTUAL_R36_REPLY_SIZE = 63;
inline constexpr std::size_t VIRTUAL_R36_OUTPUT_SIZE = 64;
// The settings header: the settings bytes the keyboard reports by itself, then their checksum.
inline constexpr std::size_t VIRTUAL_R36_HEADER_SIZE = 19;
inline constexpr std::size_t VIRTUAL_R36_SETTINGS_COUNT = 17;

using VirtualR36Reply = std::array<std::uint8_t, VIRTUAL_R36_REPLY_SIZE>;

class VirtualR36 {
 public:
  // Factory data: the default settings header and the four default key images.
  VirtualR36();

  std::span<std::uint8_t, R36_MEMORY_SIZE> Memory() { return memory_; }
  std::span<const std::uint8_t, R36_MEMORY_SIZE> Memory() const { return memory_; }

  std::uint16_t FirmwareVersion = VIRTUAL_R36_FIRMWARE;
  // The USB ids it presents itself under (not kept in the state file); by default the
  // build's keyboard ids.
  std::uint16_t VendorId = R36_USB_VID;
  std::uint16_t ProductId = R36_USB_PID;

  // One complete output report (64 bytes: report id 9, command, address little-endian,
  // length, data from byte 5). Answers the 63 data bytes of the input report 9 sent back,
  // or nullopt when the keyboard does not answer (unknown command, malformed report).
  std::optional<VirtualR36Reply> HandleOutput(std::span<const std::uint8_t> report);

  // Feature report 20: buffer[0] = 20 on entry; the settings header follows (as much of
  // its 19 bytes as the buffer holds).
  bool GetFeature(std::span<std::uint8_t> buffer) const;

  // Reports the keyboard sends by itself (the 63 data bytes of input report 9).
  VirtualR36Reply SettingsReport() const;                     // 0x01, then settings bytes 0..16
  VirtualR36Reply HostActionReport(std::uint8_t code) const;  // 0x11, then the event code
  VirtualR36Reply DataChangedReport() const;                  // 0x72

  // Back to the factory data; the firmware version stays.
  void FactoryReset();

  // Memory and firmware version in a file, so that successive runs of a program see one
  // keyboard. Saving replaces the file atomically; loading refuses a file of the wrong
  // size, of another kind or with a wrong checksum, with a message naming it.
  Status SaveState(const std::filesystem::path& path) const;
  static Result<VirtualR36> LoadState(const std::filesystem::path& path);

  // The memory a new keyboard holds (virtual_r36_factory.cpp).
  static std::array<std::uint8_t, R36_MEMORY_SIZE> FactoryMemory();

 private:
  VirtualR36Reply Read(std::uint16_t address, std::size_t length) const;
  // Stores the bytes that fall inside [regionStart, regionEnd); the rest are dropped.
  void Store(std::uint16_t address, std::span<const std::uint8_t> data, std::size_t regionStart, std::size_t regionEnd);

  std::array<std::uint8_t, R36_MEMORY_SIZE> memory_{};
};

}  // namespace r36
