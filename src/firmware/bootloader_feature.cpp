#include "firmware/bootloader_feature.h"

#include <algorithm>
#include <array>

#include "base/le_image.h"
#include "base/waits.h"
#include "firmware/image_header.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

constexpr std::uint32_t RESTART_PHASE_MS = 60000;

using FeaturePacket = std::array<std::uint8_t, FEATURE_PACKET_SIZE>;

std::size_t EraseCountSize(int variant) { return variant == 4 ? V4_ERASE_COUNT_SIZE : V3_ERASE_COUNT_SIZE; }

}  // namespace

std::optional<int> FeatureReplyStatus(std::span<const std::uint8_t> request, std::span<const std::uint8_t> reply) {
  if (request.size() != FEATURE_PACKET_SIZE || reply.size() != FEATURE_PACKET_SIZE) return BOOT_NO_REPLY;
  const std::uint8_t command = request[BOOT_COMMAND_AT];
  if (reply[0] != request[0] || reply[BOOT_COMMAND_AT] != command) return std::nullopt;
  if (BootPacketSum(reply.first(FEATURE_CHECKSUM_AT)) != reply[FEATURE_CHECKSUM_AT]) return BOOT_NO_REPLY;
  const std::uint8_t length = request[BOOT_LENGTH_AT];
  if (GetU16(reply, BOOT_ADDRESS_AT) != GetU16(request, BOOT_ADDRESS_AT) || reply[BOOT_LENGTH_AT] != length) {
    return BOOT_NO_REPLY;
  }
  const int status = reply[BOOT_STATUS_AT];
  if (command == BL_READ && status == BOOT_OK &&
      !std::equal(request.begin() + BOOT_DATA_AT, request.begin() + BOOT_DATA_AT + length,
                  reply.begin() + BOOT_DATA_AT)) {
    return BOOT_VERIFY_ERROR;
  }
  return status;
}

BootloaderFeature::BootloaderFeature(BootSession& session, int variant)
    : Bootloader(session), variant_(variant), generation_(session.target.Generation), bar_(session.progress) {}

void BootloaderFeature::Run() {
  TClassDevice& target = session_.target;
  generation_ = target.Generation;
  const std::optional<ImageLayout> layout = LayoutOfVariant(variant_);
  const std::optional<std::uint32_t> end = layout ? ImageEnd(*layout, session_.image.FlashImage) : std::nullopt;
  if (!end || !DeviceAlive() || target.Device->Caps().FeatureReportByteLength < FEATURE_PACKET_SIZE) {
    session_.progress.ShowStatus(TEXT_DEVICE_INITIAL_FAILED);
    return;
  }
  base_ = layout->Base;
  end_ = *end;
  working_.FlashImage = session_.image.FlashImage;

  FlashWithAttempts({[this] { return DeviceAlive(); }, [this] { return Initialise() == BOOT_OK; },
                     [this] { return EraseAndWrite(); }, [this] { return Verify(); }, [this] { return Restart(); }});
}

// The packets go to the device object's own HID device, which must still be the one the run
// started with: a device that went away and came back is a new connection.
bool BootloaderFeature::DeviceAlive() const {
  return IsHidAlive(session_.target.Device) && session_.target.Generation == generation_;
}

// --- Packets -----------------------------------------------------------------------------

int BootloaderFeature::SendBootPacket(std::uint8_t command, std::uint16_t address, std::span<const std::uint8_t> data) {
  if (!DeviceAlive()) return BOOT_NO_REPLY;
  const std::size_t length = std::min(data.size(), FEATURE_MAX_DATA);
  FeaturePacket packet{};
  packet[0] = session_.target.BootPacketReportId();
  packet[BOOT_COMMAND_AT] = command;
  packet[BOOT_STATUS_AT] = command == BL_END ? BL_END_MARK : 0;
  PutU16(packet, BOOT_ADDRESS_AT, address);
  packet[BOOT_LENGTH_AT] = static_cast<std::uint8_t>(length);
  std::copy_n(data.begin(), length, packet.begin() + BOOT_DATA_AT);
  packet[FEATURE_CHECKSUM_AT] = BootPacketSum(std::span(packet).first(FEATURE_CHECKSUM_AT));
  if (!SetPacket(packet)) return BOOT_NO_REPLY;
  if (command == BL_END) {
    if (session_.endFlashing) session_.endFlashing();
    return BOOT_OK;
  }
  return PollReply(packet);
}

bool BootloaderFeature::SetPacket(std::span<const std::uint8_t> packet) {
  for (int attempt = 0; attempt < FEATURE_SET_TRIES; ++attempt) {
    if (attempt > 0) WaitWithMessages(session_.host, FEATURE_RETRY_MS);
    if (!DeviceAlive()) return false;
    if (session_.target.Device->SetFeature(packet)) return true;
  }
  return false;
}

// Byte 1 of the read buffer starts as the complement of the command, so that a report the
// device has not answered yet can never pass for the reply.
int BootloaderFeature::PollReply(std::span<const std::uint8_t> request) {
  for (int poll = 0; poll < FEATURE_REPLY_POLLS; ++poll) {
    if (poll > 0) WaitWithMessages(session_.host, FEATURE_RETRY_MS);
    if (!DeviceAlive()) return BOOT_NO_REPLY;
    FeaturePacket reply{};
    reply[0] = request[0];
    reply[BOOT_COMMAND_AT] = static_cast<std::uint8_t>(~request[BOOT_COMMAND_AT]);
    if (!session_.target.Device->GetFeature(reply)) continue;
    if (const std::optional<int> status = FeatureReplyStatus(request, reply)) return *status;
  }
  return BOOT_NO_REPLY;
}

// --- The steps of an attempt ----------------------------------------------------------

int BootloaderFeature::Initialise() {
  if (!Unlock()) return BOOT_INIT_FAILED;
  return SendBootPacket(BL_INIT, 0);
}

// The first report asks the bootloader to listen; only when it takes it follow the eight
// reports of the key, every one of which it must take.
bool BootloaderFeature::Unlock() {
  std::array<std::uint8_t, UNLOCK_REPORT_SIZE> report{};
  const auto send = [this, &report](std::size_t index) {
    report[0] = session_.target.BootEnterReportId();
    std::copy(UNLOCK_SEQUENCE[index].begin(), UNLOCK_SEQUENCE[index].end(), report.begin() + 1);
    return DeviceAlive() && session_.target.Device->SetFeature(report);
  };
  if (!send(0)) return true;
  for (std::size_t index = 1; index < UNLOCK_REPORT_COUNT; ++index) {
    if (!send(index)) return false;
  }
  return true;
}

// One erase covers the whole image. The page count is rounded up, so that an image ending
// inside a page has that page erased before its last bytes are written.
bool BootloaderFeature::EraseAndWrite() {
  const std::uint32_t pages = (end_ - base_ + FEATURE_ERASE_PAGE) / FEATURE_ERASE_PAGE;
  std::array<std::uint8_t, V4_ERASE_COUNT_SIZE> count{};
  PutU16(count, 0, static_cast<std::uint16_t>(pages));
  if (SendBootPacket(BL_ERASE, static_cast<std::uint16_t>(base_), std::span(count).first(EraseCountSize(variant_))) !=
      BOOT_OK) {
    return false;
  }
  bar_.Restart(static_cast<int>(end_ - base_ + 1));
  for (std::uint32_t address = base_; address <= end_; address += FEATURE_MAX_DATA) {
    const std::size_t length = std::min<std::size_t>(FEATURE_MAX_DATA, end_ + 1 - address);
    const std::span<const std::uint8_t> chunk(working_.FlashImage.data() + address, length);
    if (SendBootPacket(BL_WRITE, static_cast<std::uint16_t>(address), chunk) != BOOT_OK) return false;
    bar_.Add(static_cast<int>(length));
  }
  return true;
}

// A differing chunk (status 3) fails the verify but the rest is still read; any other
// non-zero answer stops it.
bool BootloaderFeature::Verify() {
  bool good = true;
  bar_.Restart(static_cast<int>(end_ - base_ + 1));
  for (std::uint32_t address = base_; address <= end_; address += FEATURE_MAX_DATA) {
    const std::size_t length = std::min<std::size_t>(FEATURE_MAX_DATA, end_ + 1 - address);
    const std::span<const std::uint8_t> chunk(working_.FlashImage.data() + address, length);
    const int status = SendBootPacket(BL_READ, static_cast<std::uint16_t>(address), chunk);
    if (status != BOOT_OK) good = false;
    if (status != BOOT_OK && status != BOOT_VERIFY_ERROR) return false;
    bar_.Add(static_cast<int>(length));
  }
  return good;
}

// The device leaves its bootloader, goes away and comes back as a new connection of the
// device object (a new generation), normally running the new program.
bool BootloaderFeature::Restart() {
  // A device that restarts at once may fail the transfer that asked for it; the waits
  // tell whether it restarted.
  SendBootPacket(BL_END, 0);
  return WaitForRestart(generation_, RESTART_PHASE_MS, [] { return true; });
}

}  // namespace r36
