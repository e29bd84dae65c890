// r36ctl on the hidraw backend, started as a child process inside the test bed (run under
// umockdev-wrapper). The child inherits umockdev's preload library and the test bed's
// folder through its environment, so it finds the emulated keyboard through libudev,
// talks to it through its node and reaches the node's ioctl handler, which this process
// serves on umockdev's worker thread.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "device/usb_ids.h"
#include "emulated_r36.h"
#include "hidraw_testbed.h"
#include "r36ctl_child.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::ChildRun;
using test::EmulatedR36;

const test::UsbDeviceDescription R36_USB{"1-1", 2, R36_VID, R36_PID, 0x0020, "R36 Plus"};
const std::string NODE = "/dev/hidraw0";

class HidrawCli : public testing::Test {
 protected:
  // The USB device the keyboard's collections sit on.
  virtual test::UsbDeviceDescription Usb() const { return R36_USB; }

  void SetUp() override {
    ASSERT_TRUE(umockdev_in_mock_environment()) << "run this test under umockdev-wrapper";
    bed_.AddHidraw(bed_.AddUsbDevice(Usb()), Usb(), 0, "hidraw0", test::R36_DESCRIPTOR);
    keyboard_ = std::make_unique<EmulatedR36>(bed_.Device(NODE));
    bed_.HandleIoctls(NODE, [this](unsigned long request, UMockdevIoctlData* argument, int& error) {
      return keyboard_->Ioctl(request, argument, error);
    });
    keyboard_->Start();
  }

  void TearDown() override { keyboard_->Stop(); }

  ChildRun Run(const std::string& command) { return Run(std::vector<std::string>{command}); }
  ChildRun Run(std::vector<std::string> args) {
    args.insert(args.end(), {"--config-dir", config_.Path().string()});
    return test::RunR36ctl(args);
  }

  test::HidrawTestbed bed_;
  std::unique_ptr<EmulatedR36> keyboard_;
  test::TempFolder config_;
};

TEST_F(HidrawCli, DevicesNamesTheEmulatedKeyboard) {
  const ChildRun run = Run("devices");
  char ids[16];
  std::snprintf(ids, sizeof ids, "%04x:%04x", R36_VID, R36_PID);
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find(std::string(ids) + "  firmware 0.20  usable"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("R36 Plus"), std::string::npos) << run.Output;
}

TEST_F(HidrawCli, SyncReadsTheKeyboardThroughItsNodeAndIoctls) {
  const ChildRun run = Run("sync");
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("Synchronised with the keyboard."), std::string::npos) << run.Output;
  EXPECT_GT(keyboard_->OutputReports(), 0) << "the child's commands reached the node's device side";
  EXPECT_GT(keyboard_->FeatureReads(), 0) << "the child's feature report ioctl reached this process's handler";
}

TEST_F(HidrawCli, ASecondProcessWaitsUntilTheTransactionOnTheNodeEnds) {
  // This process plays another program in the middle of a transaction on the node.
  const int fd = ::open(NODE.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  test::R36ctlChild child({"sync", "--config-dir", config_.Path().string()});
  ASSERT_TRUE(child.Started());
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < until && child.ReadOutput())
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(keyboard_->OutputReports(), 0) << "no command went out while the other process held the node";
  ::flock(fd, LOCK_UN);
  ::close(fd);
  const ChildRun run = child.Finish();
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("Synchronised with the keyboard."), std::string::npos) << run.Output;
  EXPECT_GT(keyboard_->OutputReports(), 0);
}

// The same keyboard reporting USB ids the build does not know.
class HidrawCliOtherIds : public HidrawCli {
 protected:
  test::UsbDeviceDescription Usb() const override { return {"1-1", 2, 0x3151, 0x4011, 0x0020, "R36 Plus"}; }
};

TEST_F(HidrawCliOtherIds, IsNamedWithTheAddCommandAndUsedAfterIt) {
  const std::string hint =
      "An R36 Plus-like keyboard at 3151:4011 is not configured; 'r36ctl device add 3151:4011' uses it.";
  for (const std::vector<std::string>& command : {std::vector<std::string>{"devices"}, {"hid", "list"}}) {
    const ChildRun run = Run(command);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find(hint), std::string::npos) << command[0] << ": " << run.Output;
  }
  const ChildRun flash = Run({"firmware", "flash", "--builtin", "--yes"});
  EXPECT_EQ(flash.ExitCode, 1) << flash.Output;
  EXPECT_NE(flash.Output.find("add its ids first: r36ctl device add 3151:4011"), std::string::npos) << flash.Output;
  EXPECT_EQ(keyboard_->OutputReports(), 0) << "nothing was sent to a keyboard known by its collections alone";

  ASSERT_EQ(Run({"device", "add", "3151:4011"}).ExitCode, 0);
  const ChildRun sync = Run("sync");
  EXPECT_EQ(sync.ExitCode, 0) << sync.Output;
  EXPECT_GT(keyboard_->OutputReports(), 0);
  const ChildRun devices = Run("devices");
  EXPECT_NE(devices.Output.find("3151:4011  firmware 0.20  usable"), std::string::npos) << devices.Output;
  EXPECT_EQ(devices.Output.find("not configured"), std::string::npos) << devices.Output;
}

// A known keyboard and one at ids the build does not know, side by side: the one in use
// does not hide the other.
class HidrawCliKnownAndOther : public HidrawCli {
 protected:
  void SetUp() override {
    HidrawCli::SetUp();
    const test::UsbDeviceDescription other{"1-2", 3, 0x3151, 0x4011, 0x0020, "R36 Plus"};
    bed_.AddHidraw(bed_.AddUsbDevice(other), other, 0, "hidraw1", test::R36_DESCRIPTOR);
  }
};

TEST_F(HidrawCliKnownAndOther, BothAreNamedInTextAndJson) {
  const ChildRun devices = Run("devices");
  EXPECT_EQ(devices.ExitCode, 0) << devices.Output;
  EXPECT_NE(devices.Output.find("firmware 0.20  usable"), std::string::npos) << devices.Output;
  EXPECT_NE(devices.Output.find("at 3151:4011 is not configured; 'r36ctl device add 3151:4011' uses it."),
            std::string::npos)
      << devices.Output;
  const ChildRun list = Run({"hid", "list", "--json"});
  EXPECT_EQ(list.ExitCode, 0) << list.Output;
  EXPECT_NE(list.Output.find("\"unconfigured\":[{\"node\":\"/dev/hidraw1\",\"class\":\"R36\",\"vendor\":12625,"
                             "\"product\":16401,\"add\":\"r36ctl device add 3151:4011\"}]}"),
            std::string::npos)
      << list.Output;
  ASSERT_EQ(Run({"device", "add", "3151:4011"}).ExitCode, 0);
  EXPECT_NE(Run({"hid", "list", "--json"}).Output.find("\"unconfigured\":[]}"), std::string::npos);
}

}  // namespace
}  // namespace r36
