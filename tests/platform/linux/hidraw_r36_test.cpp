// The R36 device object on the hidraw backend, end to end (run under umockdev-wrapper):
// umockdev emulates the keyboard's USB device and hidraw node, and the virtual keyboard
// answers what the program writes to the node and its feature report ioctl. The device
// object finds the keyboard through libudev, talks to it through the node's fd in the
// PollHost loop and notices its removal through udev.

#include <gtest/gtest.h>

#include <algorithm>

#include "assign/function_catalogue.h"
#include "base/waits.h"
#include "device/key_image.h"
#include "device/settings_header.h"
#include "device/usb_ids.h"
#include "drivers/r36/keyboard_r36.h"
#include "drivers/r36/r36_fixture.h"
#include "emulated_r36.h"
#include "hidraw_testbed.h"
#include "platform/linux/hidraw_controller.h"
#include "platform/linux/poll_host.h"
#include "support/fake_main_window.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using test::EmulatedR36;
using test::R36_DESCRIPTOR;

const test::UsbDeviceDescription R36_USB{"1-1", 2, R36_VID, R36_PID, 0x0020, "R36 Plus"};
const std::string NODE = "/dev/hidraw0";

constexpr std::uint32_t WAIT_MS = 5000;

class HidrawR36 : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(umockdev_in_mock_environment()) << "run this test under umockdev-wrapper";
    nodePath_ = bed_.AddHidraw(bed_.AddUsbDevice(R36_USB), R36_USB, 0, "hidraw0", R36_DESCRIPTOR);
    keyboard_ = std::make_unique<EmulatedR36>(bed_.Device(NODE));
    bed_.HandleIoctls(NODE, [this](unsigned long request, UMockdevIoctlData* argument, int& error) {
      return keyboard_->Ioctl(request, argument, error);
    });
  }

  void TearDown() override {
    r36_.reset();
    controller_.reset();
    if (keyboard_) keyboard_->Stop();
  }

  // Starts the keyboard and the program, and lets the device object find the keyboard.
  void Connect() {
    keyboard_->Start();
    controller_ = std::make_unique<HidrawController>(host_);
    r36_ = std::make_unique<TClassDeviceR36>(host_, *controller_, window_, config_.Path());
    controller_->OnDeviceData = [this](HidDevice& device, std::uint8_t id, std::span<const std::uint8_t> data) {
      r36_->HandleInputReport(device, id, data);
    };
    controller_->OnDeviceChange = [this] {
      lastRefresh_ = r36_->Refresh();
      ++refreshes_;
    };
    controller_->DeviceChange();
    ASSERT_TRUE(Wait([this] { return refreshes_ > 0; })) << "Refresh never ran";
  }

  bool Wait(const std::function<bool()>& done) { return WaitUntil(host_, done, WAIT_MS) == WaitResult::DONE; }

  KeyImage KeyboardImage(int button) {
    return keyboard_->With([button](VirtualR36& keyboard) {
      KeyImage image;
      std::copy_n(keyboard.Memory().begin() + 0x300 + 256 * button, image.size(), image.begin());
      return image;
    });
  }

  ProfileData& Active() { return *r36_->Profiles().Profile(r36_->ActiveProfile); }

  test::HidrawTestbed bed_;
  std::string nodePath_;
  PollHost host_;
  std::unique_ptr<EmulatedR36> keyboard_;
  test::TempFolder config_;
  test::FakeMainWindow window_;
  std::unique_ptr<HidrawController> controller_;
  std::unique_ptr<TClassDeviceR36> r36_;
  RefreshResult lastRefresh_ = RefreshResult::UNCHANGED;
  int refreshes_ = 0;
};

TEST_F(HidrawR36, ConnectingAdoptsTheKeyboardsData) {
  keyboard_->With([](VirtualR36& keyboard) {
    const KeyImage image = BuildKeyImage(CatalogueEntry(21));  // Volume + on P2
    std::ranges::copy(image, keyboard.Memory().begin() + 0x300 + 256 * 1);
    keyboard.Memory()[0] = 1;  // G mode on
    SealSettingsHeader(keyboard.Memory().first<SETTINGS_HEADER_SIZE>());
    return 0;
  });
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_EQ(lastRefresh_, RefreshResult::CONNECTED);
  EXPECT_TRUE(r36_->Usable);
  EXPECT_TRUE(r36_->Initialised);
  EXPECT_EQ(r36_->FirmwareVersion, 0x0020) << "bcdDevice of the USB device";
  EXPECT_GT(keyboard_->OutputReports(), 0) << "the images were read through the node";
  EXPECT_GT(keyboard_->FeatureReads(), 0);
  EXPECT_EQ(keyboard_->HeaderReadCommands(), 0) << "the settings header came by feature report, not by READ";
  EXPECT_EQ(Active().KeyRecord(1).FunctionCopy(), CatalogueEntry(21)) << "the keyboard's image was adopted";
  EXPECT_TRUE(Active().GMode()) << "the keyboard's settings header was adopted";
}

TEST_F(HidrawR36, AppliedKeyReachesTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_EQ(lastRefresh_, RefreshResult::CONNECTED);
  const KeyImage untouched = KeyboardImage(1);
  KeyAssignmentRecord record = *r36_->KeyRecord(2, -1);
  record.SetFunction(CatalogueEntry(42));  // Calculator on P3
  ASSERT_TRUE(r36_->SetKeyRecord(2, -1, record));
  r36_->ApplySettings(true);
  ASSERT_TRUE(Wait([&] { return KeyboardImage(2) == BuildKeyImage(CatalogueEntry(42)); }))
      << "the changed image never reached the keyboard";
  EXPECT_EQ(KeyboardImage(1), untouched);
}

TEST_F(HidrawR36, SpontaneousReportReachesTheWindow) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_EQ(lastRefresh_, RefreshResult::CONNECTED);
  keyboard_->Send(keyboard_->With([](VirtualR36& keyboard) { return keyboard.HostActionReport(0x82); }));
  ASSERT_TRUE(Wait([&] { return !window_.HostActions.empty(); }));
  EXPECT_EQ(window_.HostActions, (std::vector<std::uint32_t>{0x82}));
}

TEST_F(HidrawR36, RemovalIsReportedAsTheKeyboardsLoss) {
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_EQ(lastRefresh_, RefreshResult::CONNECTED);
  // Unplugged: the keyboard stops answering and udev announces the node's removal.
  keyboard_->Stop();
  const int before = refreshes_;
  bed_.Announce(nodePath_, "remove");
  ASSERT_TRUE(Wait([&] { return refreshes_ > before; }));
  EXPECT_EQ(lastRefresh_, RefreshResult::LOST);
  EXPECT_FALSE(r36_->IsAvailable(false));
}

}  // namespace
}  // namespace r36
