#pragma once
// Bootloader variants 3 and 4: the device under update takes 135-byte feature reports on
// its own interface (in application or in bootloader mode) and answers each packet in the
// same feature report, which is polled until it carries the command. The image names its
// own end; the flash from the base to that end is erased with one command, then written and
// verified in chunks of 128 bytes, in up to five attempts; then the device restarts and
// must come back.

#include <cstdint>
#include <optional>
#include <span>

#include "firmware/bootloader.h"
#include "firmware/bootloader_protocol.h"
#include "firmware/flash_image.h"

namespace r36 {

// The answer a feature-report reply gives to `request` (both FEATURE_PACKET_SIZE bytes):
// nullopt while it does not carry the request's report id and command yet; BOOT_NO_REPLY
// when its checksum, address or length is wrong; BOOT_VERIFY_ERROR for a read whose data
// differ from the bytes the request carried; otherwise its status.
std::optional<int> FeatureReplyStatus(std::span<const std::uint8_t> request, std::span<const std::uint8_t> reply);

class BootloaderFeature : public Bootloader {
 public:
  // `variant` is 3 or 4.
  BootloaderFeature(BootSession& session, int variant);

  void Run() override;

  // One packet and its reply: the reply's status, BOOT_NO_REPLY on failure. BL_END awaits
  // no reply and lets normal device traffic resume.
  int SendBootPacket(std::uint8_t command, std::uint16_t address, std::span<const std::uint8_t> data = {});

 private:
  bool DeviceAlive() const;
  bool SetPacket(std::span<const std::uint8_t> packet);
  int PollReply(std::span<const std::uint8_t> request);
  int Initialise();
  bool Unlock();
  bool EraseAndWrite();
  bool Verify();
  bool Restart();

  int variant_;
  std::uint32_t base_ = 0;
  std::uint32_t end_ = 0;  // last byte of the image
  int generation_ = 0;
  FlashImageState working_;
  KilobyteProgress bar_;
};

}  // namespace r36
