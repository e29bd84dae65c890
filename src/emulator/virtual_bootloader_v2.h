#pragma once
// A device of bootloader variant 2: the running program, which starts its bootloader when
// three string descriptors are read in order, and the bootloader with its 37-byte packets
// and the device's flash. Only the region 0xC000-0xF7FF can be erased and written. The
// program keeps its version in the last word of the region (little-endian); an erased word
// means there is no program and the device stays in its bootloader. No timing and no HID
// here (platform/sim carries it).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "emulator/variant_boot_faults.h"
#include "firmware/bootloader_protocol.h"

namespace r36 {

inline constexpr std::uint32_t VIRTUAL_V2_VERSION_AT = V2_FLASH_END - 2;

using V2ReplyBytes = std::array<std::uint8_t, V2_REPLY_DATA_SIZE>;

class VirtualBootloaderV2 {
 public:
  // A flash whose region holds a program of `version`; 0 leaves the region erased.
  explicit VirtualBootloaderV2(std::uint16_t version);

  // String descriptor `index` of the running program. Reading the entry indices in order
  // sets EnterRequested (and answers nothing, as the program is leaving).
  std::optional<std::string> StringDescriptor(int index);
  bool EnterRequested = false;

  // One output report of the bootloader (37 bytes). The 36 data bytes of the input report
  // to answer with, or nullopt for a malformed report.
  std::optional<V2ReplyBytes> HandleOutput(std::span<const std::uint8_t> report);
  // Set by the restart command; the owner restarts the device and clears it.
  bool RestartRequested = false;

  // The version of the program in flash, 0 when there is none.
  std::uint16_t ProgramVersion() const;
  // The bootloader starts locked, without timing and address.
  void Reset();

  std::span<const std::uint8_t> Flash() const { return flash_; }
  bool Unlocked() const { return unlocked_; }
  VariantBootFaults Faults;

 private:
  V2ReplyBytes Reply(std::uint8_t command, int status, std::span<const std::uint8_t> data = {});
  V2ReplyBytes Setup(std::span<const std::uint8_t> report);
  int Erase(std::uint32_t page);
  int Write(std::span<const std::uint8_t> data);
  V2ReplyBytes Read(std::uint32_t address);
  static bool InRegion(std::uint32_t address, std::size_t length);

  std::array<std::uint8_t, 0x10000> flash_{};
  std::size_t enterStep_ = 0;
  bool unlocked_ = false;
  std::optional<std::uint8_t> timing_;
  std::optional<std::uint32_t> address_;
};

}  // namespace r36
