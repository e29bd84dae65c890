// Any reply to a packet of bootloader variant 2 (input report) or variants 3 and 4 (feature
// report read back): the packet's answer is a status byte or "no reply", and a read only
// passes when the reply carries the bytes asked for.
//
// Input: byte 0 chooses the variant (bit 0) and whether the reply is given the request's
// report id and command (bit 1) and a correct checksum (bit 2), so that the checks behind
// them are reached; bytes 1-2 are the address; the rest is the reply.
#include <algorithm>
#include <vector>

#include "device/fake_hid.h"
#include "device/usb_ids.h"
#include "firmware/bootloader_feature.h"
#include "firmware/bootloader_v2.h"
#include "platform/sim/sim_host.h"
#include "support/fake_main_window.h"

namespace {

using namespace r36;

class NoProgress : public UpdateProgress {
 public:
  void ShowStatus(int) override {}
  void SetRange(int) override {}
  void SetPosition(int) override {}
  void Advance(int) override {}
  void SetToMaximum() override {}
};

struct Rig {
  SimHost Host;
  test::FakeHidController Controller{Host};
  test::FakeMainWindow Window;
  test::FakeDevice Device{Host, Controller, Window};
  FlashImageState Image;
  NoProgress Progress;
  BootSession Session{Host, Controller, Device, Image, Progress, {}};
};

void CheckAnswer(int answer) {
  if (answer < BOOT_NO_REPLY || answer > 0xFF) __builtin_trap();
}

void FuzzFeatureReply(std::uint8_t flags, std::uint16_t address, std::span<const std::uint8_t> reply) {
  Rig rig;
  rig.Device.Variant = 3;
  rig.Device.PacketReportId = 5;
  test::FakeHidDevice& device =
      rig.Controller.Add({test::FAKE_VID, test::FAKE_PID, 1}, {0, 0, 0, 0, FEATURE_PACKET_SIZE});
  std::vector<std::uint8_t> request;
  device.OnSetFeature = [&request](std::span<const std::uint8_t> packet) {
    request.assign(packet.begin(), packet.end());
    return true;
  };
  device.OnGetFeature = [&](std::span<std::uint8_t> buffer) {
    std::copy_n(reply.begin(), std::min(reply.size(), buffer.size()), buffer.begin());
    if ((flags & 2) != 0 && request.size() == buffer.size()) std::copy_n(request.begin(), 2, buffer.begin());
    if ((flags & 4) != 0) buffer.back() = BootPacketSum(buffer.first(buffer.size() - 1));
    return true;
  };
  rig.Device.Refresh();
  for (std::size_t i = 0; i < FLASH_IMAGE_SIZE; ++i) rig.Image.FlashImage[i] = static_cast<std::uint8_t>(i);
  BootloaderFeature bootloader(rig.Session, 3);
  const std::span<const std::uint8_t> expected(rig.Image.FlashImage.data() + address,
                                               std::min<std::size_t>(FEATURE_MAX_DATA, FLASH_IMAGE_SIZE - address));
  CheckAnswer(bootloader.SendBootPacket(BL_READ, address, expected));

  // A read that passes carries the bytes asked for.
  if (request.size() != FEATURE_PACKET_SIZE || reply.size() < FEATURE_PACKET_SIZE) return;
  const std::span<const std::uint8_t> answer = reply.first(FEATURE_PACKET_SIZE);
  const std::optional<int> status = FeatureReplyStatus(request, answer);
  if (status == BOOT_OK && !std::equal(expected.begin(), expected.end(), answer.begin() + BOOT_DATA_AT)) {
    __builtin_trap();
  }
}

void FuzzV2Reply(std::uint8_t flags, std::uint16_t address, std::span<const std::uint8_t> reply) {
  Rig rig;
  rig.Device.Variant = 2;
  test::FakeHidDevice& device =
      rig.Controller.Add({BOOT_VID, BOOT_PID_2, 0}, {V2_USAGE, V2_USAGE_PAGE, V2_PACKET_SIZE, V2_PACKET_SIZE, 0});
  device.OnWrite = [&](std::span<const std::uint8_t> packet) {
    std::vector<std::uint8_t> data(reply.begin(), reply.end());
    if ((flags & 2) != 0 && !data.empty()) data[0] = packet[V2_COMMAND_AT];
    if ((flags & 4) != 0 && data.size() == V2_REPLY_DATA_SIZE)
      data.back() = BootPacketSum(std::span(data).first(data.size() - 1));
    return test::FakeHidDevice::Reply{V2_REPORT_ID, std::move(data)};
  };
  BootloaderVariant2 bootloader(rig.Session);
  rig.Controller.OnDeviceData = [&bootloader](HidDevice& from, std::uint8_t id, std::span<const std::uint8_t> data) {
    bootloader.HandleReport(from, id, data);
  };
  if (!bootloader.EnterBootloader()) __builtin_trap();
  const std::array<std::uint8_t, 2> where{static_cast<std::uint8_t>(address), static_cast<std::uint8_t>(address >> 8)};
  std::array<std::uint8_t, V2_CHUNK_SIZE> data{};
  CheckAnswer(bootloader.SendBootPacket(V2_READ, where, &data));
  bootloader.HandleReport(device, V2_REPORT_ID, reply);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const auto address = static_cast<std::uint16_t>(data[1] | data[2] << 8);
  const std::span<const std::uint8_t> reply(data + 3, size - 3);
  if ((flags & 1) != 0) {
    FuzzV2Reply(flags, address, reply);
  } else {
    FuzzFeatureReply(flags, address, reply);
  }
  return 0;
}
