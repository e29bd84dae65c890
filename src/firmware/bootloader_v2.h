#pragma once
// Bootloader variant 2: reading three string descriptors of the device under update makes it
// restart as a separate bootloader device (BOOT_VID/BOOT_PID_2, usage page 0xFF32) with
// 37-byte reports. Its flash region 0xC000-0xF7FF is erased in 512-byte pages, written in
// 32-byte steps and read back, in up to five attempts; then the device restarts and must
// come back. The packet layout is described in bootloader_protocol.h.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "firmware/bootloader.h"
#include "firmware/bootloader_protocol.h"
#include "firmware/flash_image.h"

namespace r36 {

// A reply as it came: command, status and data, and whether its checksum is right.
struct V2Reply {
  std::uint8_t Command = 0;
  std::uint8_t Status = 0;
  std::array<std::uint8_t, V2_CHUNK_SIZE> Data{};
  bool ChecksumOk = false;
};

// The reply in the 36 data bytes of an input report; nullopt for any other size.
std::optional<V2Reply> ParseV2Reply(std::span<const std::uint8_t> data);

class BootloaderVariant2 : public Bootloader {
 public:
  explicit BootloaderVariant2(BootSession& session);
  ~BootloaderVariant2() override;

  void Run() override;
  void HandleReport(HidDevice& device, std::uint8_t reportId, std::span<const std::uint8_t> data) override;
  void DeviceChange() override;

  // Asks the device under update to start its bootloader and waits until the bootloader
  // device is checked out, at most ENTER_TIMEOUT_MS.
  bool EnterBootloader();
  // One command with up to V2_MAX_PARAMETERS parameter bytes and its reply: the reply's
  // status, BOOT_NO_REPLY on failure. `data` receives the reply's data bytes when given.
  int SendBootPacket(std::uint8_t command, std::span<const std::uint8_t> parameters,
                     std::array<std::uint8_t, V2_CHUNK_SIZE>* data = nullptr);

  // The bootloader device may take a while to enumerate; a device that never shows up must
  // not hold the program in the wait for ever.
  static constexpr std::uint32_t ENTER_TIMEOUT_MS = 60000;

 private:
  bool IsBootloaderDevice(HidDevice& device) const;
  void TakeBootloader();
  bool BootloaderAlive() const;
  void ReleaseBootloader();
  int Setup(std::uint8_t subCommand, std::span<const std::uint8_t> data);
  bool Initialise();
  bool EraseAndWrite();
  bool Verify();
  bool Restart(int generation);

  HidDevice* boot_ = nullptr;
  bool waitingForBootloader_ = false;
  FlashImageState working_;
  std::array<std::uint8_t, FLASH_IMAGE_SIZE> readBack_{};
  std::optional<V2Reply> reply_;
  KilobyteProgress bar_;
};

}  // namespace r36
