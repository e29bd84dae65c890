// `r36ctl firmware flash` on the hidraw backend, as a child process inside the test bed (run
// under umockdev-wrapper). The keyboard's device side lives in this process: the child's
// reports and ioctls reach the emulated keyboard and bootloader here, and this process plays
// the keyboard's restart while the child waits for it: after BL_END the USB device goes away
// with both nodes and, a moment later, comes back with the version its flash now holds.

#include <gtest/gtest.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "device/usb_ids.h"
#include "emulated_r36_usb.h"
#include "firmware/bootloader_protocol.h"
#include "firmware/builtin_firmware.h"
#include "hidraw_testbed.h"
#include "r36ctl_child.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::ChildRun;
using test::R36ctlChild;

constexpr std::uint16_t OLD_FIRMWARE = 0x0010;
// Failure limit for one r36ctl run; a flash takes a few seconds.
constexpr std::chrono::seconds CHILD_LIMIT{90};
// How long the keyboard stays away between leaving its bootloader and coming back, as a
// real device takes a moment to enumerate again.
constexpr std::chrono::milliseconds AWAY{100};

const char* const SUCCESS_TEXT = "Firmware update is successful.";

class HidrawCliFlash : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(umockdev_in_mock_environment()) << "run this test under umockdev-wrapper"; }

  std::vector<std::string> WithConfig(std::vector<std::string> args) const {
    args.insert(args.end(), {"--config-dir", config_.Path().string()});
    return args;
  }

  // Runs `firmware flash --builtin --yes` and, while it runs, restarts the keyboard each
  // time its bootloader is told to end.
  ChildRun Flash() {
    R36ctlChild child(WithConfig({"firmware", "flash", "--builtin", "--yes"}));
    if (!child.Started()) {
      ADD_FAILURE() << "r36ctl did not start";
      return {};
    }
    const auto limit = std::chrono::steady_clock::now() + CHILD_LIMIT;
    while (child.ReadOutput()) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
      if (left.count() <= 0) {
        ADD_FAILURE() << "r36ctl still ran after " << CHILD_LIMIT.count() << " s";
        child.Kill();
        break;
      }
      pollfd fds[2] = {{child.OutputFd(), POLLIN, 0}, {keyboard_.RestartFd(), POLLIN, 0}};
      ::poll(fds, 2, static_cast<int>(left.count()));
      if ((fds[1].revents & POLLIN) != 0 && keyboard_.TakeRestart()) Restart();
    }
    return child.Finish();
  }

  void Restart() {
    ++restarts_;
    keyboard_.Unplug();
    std::this_thread::sleep_for(AWAY);
    keyboard_.ComeBack();
  }

  // The program region of the bootloader's flash equals the built-in image's.
  bool FlashHoldsBuiltInImage() {
    const std::span<const std::uint8_t> image = BuiltInR36Firmware().Image;
    return keyboard_.Bootloader().With([&](VirtualBootloaderV1& bootloader) {
      const std::span<const std::uint8_t> flash = bootloader.Flash();
      return std::equal(image.begin() + V1_FLASH_BASE, image.begin() + V1_FLASH_BASE + V1_FLASH_LENGTH,
                        flash.begin() + V1_FLASH_BASE);
    });
  }

  // The line `devices` prints for the keyboard up to its firmware version.
  static std::string DevicesLine(const char* firmware) {
    char ids[16];
    std::snprintf(ids, sizeof ids, "%04x:%04x", R36_VID, R36_PID);
    return std::string(ids) + "  firmware " + firmware;
  }

  test::HidrawTestbed bed_;
  test::EmulatedR36Usb keyboard_{bed_, OLD_FIRMWARE};
  test::TempFolder config_;
  int restarts_ = 0;
};

TEST_F(HidrawCliFlash, BuiltInImageIsFlashedAndTheKeyboardComesBackWithIt) {
  const ChildRun flash = Flash();

  EXPECT_EQ(flash.ExitCode, 0) << flash.Output;
  EXPECT_NE(flash.Output.find(SUCCESS_TEXT), std::string::npos) << flash.Output;
  EXPECT_EQ(restarts_, 1);
  EXPECT_TRUE(FlashHoldsBuiltInImage());

  // A new run finds the keyboard on its new node with the new version.
  const ChildRun devices = test::RunR36ctl(WithConfig({"devices"}));
  EXPECT_EQ(devices.ExitCode, 0) << devices.Output;
  EXPECT_NE(devices.Output.find(DevicesLine("0.20")), std::string::npos) << devices.Output;
}

// The bootloader refuses the unlock on every attempt: nothing is written, the keyboard does
// not restart, and the failure shows in the exit status.
TEST_F(HidrawCliFlash, RefusedUnlockEndsWithAFailureExitStatus) {
  keyboard_.Bootloader().With([](VirtualBootloaderV1& bootloader) { bootloader.Faults.RefuseUnlock = 1000; });

  const ChildRun flash = Flash();

  EXPECT_EQ(flash.ExitCode, 1) << flash.Output;
  EXPECT_EQ(flash.Output.find(SUCCESS_TEXT), std::string::npos) << flash.Output;
  EXPECT_EQ(restarts_, 0);
  EXPECT_FALSE(FlashHoldsBuiltInImage());

  const ChildRun devices = test::RunR36ctl(WithConfig({"devices"}));
  EXPECT_NE(devices.Output.find(DevicesLine("0.10")), std::string::npos) << devices.Output;
}

}  // namespace
}  // namespace r36
