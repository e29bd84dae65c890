#pragma once
// The bootloader of a device of variant 3 or 4: the nine-report unlock over feature report
// `enterReportId`, 135-byte packets set and read back as feature report `packetReportId`,
// and the device's flash. The program range runs from the variant's base (0x8000 or 0x2400)
// up to its end limit (0xF400 or 0xF000, exclusive); the rest is the bootloader's own and
// cannot be touched. No timing and no HID here (platform/sim carries it).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "emulator/variant_boot_faults.h"
#include "firmware/bootloader_protocol.h"

namespace r36 {

using FeaturePacketBytes = std::array<std::uint8_t, FEATURE_PACKET_SIZE>;

class VirtualFeatureBootloader {
 public:
  // A flash that holds a program of `version` filling the whole program range, with a valid
  // header naming `identity`; with version 0 the program range holds no valid program.
  VirtualFeatureBootloader(int variant, const std::string& identity, std::uint16_t version, std::uint8_t enterReportId,
                           std::uint8_t packetReportId);

  // An unlock report (8 bytes, id enterReportId) or a packet (135 bytes, id packetReportId).
  // False when refused.
  bool SetFeature(std::span<const std::uint8_t> report);
  // Reads the reply to the last packet into `buffer` (135 bytes, id packetReportId). Before
  // any reply the buffer is left as it came.
  bool GetFeature(std::span<std::uint8_t> buffer);

  // Set by BL_END; the owner restarts the device and clears it.
  bool RestartRequested = false;
  // The version of the program in flash; 0 when its end field, sum or header is damaged
  // (the device then stays in its bootloader).
  std::uint16_t ProgramVersion() const;
  // A new flashing run needs the unlock and BL_INIT again.
  void Reset();

  int Variant() const { return variant_; }
  std::uint8_t EnterReportId() const { return enterReportId_; }
  std::uint8_t PacketReportId() const { return packetReportId_; }
  std::span<const std::uint8_t> Flash() const { return flash_; }
  VariantBootFaults Faults;

 private:
  FeaturePacketBytes Handle(std::span<const std::uint8_t> request);
  FeaturePacketBytes Reply(std::span<const std::uint8_t> request, int status, std::span<const std::uint8_t> data);
  int Erase(std::uint16_t address, std::span<const std::uint8_t> count);
  int Write(std::uint16_t address, std::span<const std::uint8_t> data);
  bool InProgramRange(std::uint32_t address, std::size_t length) const;
  bool Unlock(std::span<const std::uint8_t> report);

  int variant_;
  std::uint8_t enterReportId_;
  std::uint8_t packetReportId_;
  std::uint32_t base_ = 0;
  std::uint32_t limit_ = 0;  // exclusive
  std::array<std::uint8_t, 0x10000> flash_{};
  std::optional<FeaturePacketBytes> reply_;
  std::size_t unlockStep_ = 0;
  bool unlocked_ = false;
  bool initialised_ = false;
};

}  // namespace r36
