#pragma once
// Bootloader variant 1: a second HID collection of the device itself (usage page 0x01FF)
// that takes 64-byte output reports 5 and answers with input reports 5 of the same layout.
// The flash region 0x8000-0xEFFF is erased in 4 KiB blocks, written and verified in chunks
// of 57 bytes, in up to five attempts; then the device restarts and must come back.

#include <array>
#include <cstdint>
#include <span>

#include "firmware/bootloader.h"
#include "firmware/bootloader_protocol.h"
#include "firmware/flash_image.h"

namespace r36 {

class BootloaderVariant1 : public Bootloader {
 public:
  explicit BootloaderVariant1(BootSession& session);
  ~BootloaderVariant1() override;

  void Run() override;
  void HandleReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) override;
  void DeviceChange() override;

  // One packet and its reply: the reply's status, BOOT_NO_REPLY on failure.
  int SendBootPacket(std::uint8_t command, std::uint16_t address, std::span<const std::uint8_t> data = {});
  // Copies of each packet sent after it with command 0xFF, chosen by the calibration.
  int ExtraPackets = 0;

  // Checks out the bootloader collection of the device under update; false when there is none.
  bool FindBootloader();

 private:
  struct Reply {
    bool Arrived = false;
    bool Valid = false;
    std::uint8_t Command = 0;
    std::uint8_t Status = 0;
  };

  bool IsBootloaderCollection(HidDevice& device) const;
  bool BootloaderAlive() const;
  int Initialise();
  bool Unlock();
  void Calibrate();
  bool EraseAndWrite();
  bool Verify();
  bool Restart();
  void ReleaseBootloader();

  HidDevice* boot_ = nullptr;
  FlashImageState working_;
  std::array<std::uint8_t, FLASH_IMAGE_SIZE> writeEcho_{};
  std::array<std::uint8_t, FLASH_IMAGE_SIZE> readBack_{};
  Reply reply_;
  std::uint16_t requestAddress_ = 0;
  std::uint8_t requestLength_ = 0;
  bool calibrating_ = false;
  KilobyteProgress bar_;
};

}  // namespace r36
