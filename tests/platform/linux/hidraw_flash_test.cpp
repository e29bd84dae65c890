// A firmware update on the hidraw backend, end to end (run under umockdev-wrapper): the
// keyboard's USB device carries its keyboard collection and its bootloader collection on two
// interfaces with a hidraw node each. The updater finds the bootloader's node through
// libudev, unlocks it with feature reports (ioctls on the node), erases, writes and verifies
// the flash with output reports 5 and their input report replies, and then sees the
// keyboard restart: both nodes go away, and the device comes back with new nodes and the
// version of the program it now holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/waits.h"
#include "drivers/r36/keyboard_r36.h"
#include "emulated_r36_usb.h"
#include "firmware/bootloader_protocol.h"
#include "firmware/builtin_firmware.h"
#include "firmware/firmware_updater.h"
#include "firmware/update_rig.h"
#include "hidraw_testbed.h"
#include "platform/linux/hidraw_controller.h"
#include "platform/linux/poll_host.h"
#include "support/fake_main_window.h"
#include "support/temp_folder.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

using Statuses = std::vector<int>;
using test::PluggedR36;

constexpr std::uint16_t OLD_FIRMWARE = 0x0010;
constexpr std::uint16_t BUILT_IN_FIRMWARE = 0x0020;
constexpr std::uint32_t WAIT_MS = 5000;

class HidrawFlash : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(umockdev_in_mock_environment()) << "run this test under umockdev-wrapper";
    controller_ = std::make_unique<HidrawController>(host_);
    updater_ = std::make_unique<FirmwareUpdater>(host_, *controller_, window_, ui_);
    window_.Updater = updater_.get();
    r36_ = std::make_unique<TClassDeviceR36>(host_, *controller_, window_, config_.Path());
    controller_->OnDeviceData = [this](HidDevice& device, std::uint8_t id, std::span<const std::uint8_t> data) {
      if (!r36_->HandleInputReport(device, id, data)) updater_->HandleBootloaderReport(device, id, data);
    };
    controller_->OnDeviceChange = [this] {
      r36_->Refresh();
      updater_->BootloaderDeviceChange();
      ++refreshes_;
      ComeBackWhenReleased();
    };
    restartWatch_ = host_.watchFd(usb_.RestartFd(), [this] { Restart(); });
    controller_->DeviceChange();
    ASSERT_EQ(WaitUntil(
                  host_, [this] { return refreshes_ > 0; }, WAIT_MS),
              WaitResult::DONE);
    ASSERT_TRUE(r36_->IsAlive());
    ASSERT_EQ(r36_->FirmwareVersion, OLD_FIRMWARE);
  }

  void TearDown() override {
    if (restartWatch_ != 0) host_.unwatchFd(restartWatch_);
    r36_.reset();
    updater_.reset();
    controller_.reset();
  }

  // BL_END: the keyboard leaves its bootloader, and both of its collections go away.
  void Restart() {
    if (!usb_.TakeRestart()) return;
    ++restarts_;
    gone_ = usb_.Plugged();
    usb_.Unplug();
    comingBack_ = true;
  }

  // The keyboard comes back once the program has let go of both old nodes, so that the
  // program sees the restart as a removal followed by an arrival.
  void ComeBackWhenReleased() {
    if (!comingBack_ || Lists(gone_.KeyboardNode) || Lists(gone_.BootNode)) return;
    comingBack_ = false;
    usb_.ComeBack();
  }

  bool Lists(const std::string& node) const {
    const std::vector<HidNodeInfo> nodes = controller_->Nodes();
    return std::any_of(nodes.begin(), nodes.end(), [&](const HidNodeInfo& info) { return info.Node == node; });
  }

  // The program region of the bootloader's flash equals the built-in image's.
  bool FlashHoldsBuiltInImage() {
    const std::span<const std::uint8_t> image = BuiltInR36Firmware().Image;
    return usb_.Bootloader().With([&](VirtualBootloaderV1& bootloader) {
      const std::span<const std::uint8_t> flash = bootloader.Flash();
      return std::equal(image.begin() + V1_FLASH_BASE, image.begin() + V1_FLASH_BASE + V1_FLASH_LENGTH,
                        flash.begin() + V1_FLASH_BASE);
    });
  }

  test::HidrawTestbed bed_;
  test::EmulatedR36Usb usb_{bed_, OLD_FIRMWARE};
  PollHost host_;
  PluggedR36 gone_;
  bool comingBack_ = false;
  int restarts_ = 0;
  WatchId restartWatch_ = 0;
  test::TempFolder config_;
  test::FakeMainWindow window_;
  test::RecordingUpdateWindow ui_;
  std::unique_ptr<HidrawController> controller_;
  std::unique_ptr<FirmwareUpdater> updater_;
  std::unique_ptr<TClassDeviceR36> r36_;
  int refreshes_ = 0;
};

TEST_F(HidrawFlash, BuiltInImageIsFlashedAndTheKeyboardReturnsWithItsVersion) {
  const int generation = r36_->Generation;
  const PluggedR36 before = usb_.Plugged();

  EXPECT_EQ(updater_->RunFirmwareUpdate(*r36_, nullptr, {.BuiltIn = true}), UPDATE_FLASHED);

  EXPECT_EQ(ui_.Progress.Statuses, (Statuses{TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION,
                                             TEXT_DEVICE_REBOOT, TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL}));
  EXPECT_TRUE(FlashHoldsBuiltInImage());
  EXPECT_EQ(restarts_, 1);
  // The device object holds the keyboard that came back, on its new node.
  EXPECT_TRUE(r36_->IsAlive());
  EXPECT_NE(r36_->Generation, generation);
  EXPECT_EQ(r36_->FirmwareVersion, BUILT_IN_FIRMWARE);
  EXPECT_FALSE(Lists(before.KeyboardNode));
  EXPECT_FALSE(Lists(before.BootNode));
  EXPECT_TRUE(Lists(usb_.Plugged().KeyboardNode));
  EXPECT_TRUE(Lists(usb_.Plugged().BootNode));
  EXPECT_FALSE(updater_->UpdateRunning());
}

// The bootloader refuses a key report of the unlock (the ioctl fails with EPIPE): the
// attempt fails, the node stays usable and the next attempt flashes.
TEST_F(HidrawFlash, RefusedUnlockReportFailsOneAttempt) {
  usb_.Bootloader().With([](VirtualBootloaderV1& bootloader) { bootloader.Faults.RefuseUnlock = 1; });

  EXPECT_EQ(updater_->RunFirmwareUpdate(*r36_, nullptr, {.BuiltIn = true}), UPDATE_FLASHED);

  EXPECT_EQ(ui_.Progress.Statuses,
            (Statuses{TEXT_DEVICE_INITIAL, TEXT_DEVICE_INITIAL_FAILED, TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN,
                      TEXT_DATA_VERIFICATION, TEXT_DEVICE_REBOOT, TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL}));
  EXPECT_TRUE(FlashHoldsBuiltInImage());
  EXPECT_EQ(r36_->FirmwareVersion, BUILT_IN_FIRMWARE);
}

}  // namespace
}  // namespace r36
