/*
 * Tests DeviceTable, which takes ownership of the TClassDevice objects passed to Create and
 * answers lookups by index, by object, by the current index, and whether any device is available
 * or alive. Each test builds CountedDevice objects over the SimHost, FakeHidController and
 * FakeMainWindow held in the fixture. The tests check Create's count limits, its refusal of a null
 * entry, its demo flag, and that every object a table was given is destroyed. A device counts as
 * alive only after Refresh has connected it to a matching fake HID device.
 */
#include "device/device_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/fake_hid.h"
#include "platform/sim/sim_host.h"
#include "support/fake_main_window.h"

namespace r36 {
namespace {

using test::FakeDevice;
using test::FakeHidController;
using test::FakeMainWindow;

// Counts how many of its objects were destroyed.
class CountedDevice : public FakeDevice {
 public:
  // destroyed is held by reference, so the fixture's counter must outlive every device.
  CountedDevice(Host& host, HidController& controller, MainWindowServices& window, int& destroyed)
      : FakeDevice(host, controller, window), destroyed_(destroyed) {}
  ~CountedDevice() override { ++destroyed_; }

 private:
  int& destroyed_;
};

class DeviceTableTest : public ::testing::Test {
 protected:
  // Each call adds new objects, all sharing the fixture's host, controller, window and counter, so
  // destructions add up across calls.
  std::vector<std::unique_ptr<TClassDevice>> MakeDevices(int count) {
    std::vector<std::unique_ptr<TClassDevice>> devices;
    for (int i = 0; i < count; ++i)
      devices.push_back(std::make_unique<CountedDevice>(host, controller, window, destroyed));
    return devices;
  }

  SimHost host;
  FakeHidController controller{host};
  FakeMainWindow window;
  int destroyed = 0;
  // Members are destroyed in reverse order, so the table and its devices go before the counter,
  // window and host they refer to.
  DeviceTable table;
};

TEST_F(DeviceTableTest, AccessInsideAndOutsideTheTable) {
  auto devices = MakeDevices(2);
  // The raw pointers are taken before the vector is moved into Create, to compare against what the
  // table hands back.
  TClassDevice* first = devices[0].get();
  TClassDevice* second = devices[1].get();
  ASSERT_TRUE(table.Create(std::move(devices), false).Ok());

  EXPECT_EQ(table.DeviceCount(), 2);
  EXPECT_EQ(table.DeviceAt(0), first);
  EXPECT_EQ(table.DeviceAt(1), second);
  // Index 2 is one past the end and -1 is below it; both answer nullptr.
  EXPECT_EQ(table.DeviceAt(2), nullptr);
  EXPECT_EQ(table.DeviceAt(-1), nullptr);
  EXPECT_EQ(table.IndexOf(second), 1);
  EXPECT_EQ(table.IndexOf(nullptr), -1);

  // A fresh table starts with device 0 current. CurrentDevice is a plain field, so an out-of-range
  // value is accepted and only the lookup answers nullptr.
  EXPECT_EQ(table.CurrentDevice, 0);
  EXPECT_EQ(table.CurrentDeviceObject(), first);
  table.CurrentDevice = 1;
  EXPECT_EQ(table.CurrentDeviceObject(), second);
  table.CurrentDevice = 2;
  EXPECT_EQ(table.CurrentDeviceObject(), nullptr);
  table.CurrentDevice = -1;
  EXPECT_EQ(table.CurrentDeviceObject(), nullptr);
}

struct LimitCase {
  int Count;
  const char* Error;  // empty when creation succeeds
};

class DeviceTableLimits : public DeviceTableTest, public ::testing::WithParamInterface<LimitCase> {};

// The table already holds one device, so each case also checks that a second Create replaces it. A
// refused Create leaves the table empty rather than keeping the old device, e.g. Count 33 gives 0
// devices, and after Clear 1 + 33 = 34 objects are destroyed.
TEST_P(DeviceTableLimits, CountMustBeOneToThirtyTwo) {
  ASSERT_TRUE(table.Create(MakeDevices(1), false).Ok());
  const Status status = table.Create(MakeDevices(GetParam().Count), false);
  const std::string error = GetParam().Error;
  EXPECT_EQ(status.Ok(), error.empty());
  EXPECT_EQ(status.ErrorText(), error);
  EXPECT_EQ(table.DeviceCount(), error.empty() ? GetParam().Count : 0);
  // Every object made is destroyed when the table is left empty or refused it.
  table.Clear();
  EXPECT_EQ(destroyed, 1 + GetParam().Count);
}

// 0 and 33 are the first values outside 1..32; 1 and 32 are the two ends that pass.
INSTANTIATE_TEST_SUITE_P(DeviceTable, DeviceTableLimits,
                         ::testing::Values(LimitCase{0, "deviceMaxCount <= 0"}, LimitCase{1, ""}, LimitCase{32, ""},
                                           LimitCase{33, "deviceMaxCount > DEVICE_MAX_COUNT!!"}));

// One null entry makes the whole Create fail, and the two valid objects are not kept.
TEST_F(DeviceTableTest, MissingObjectFailsAndLeavesTheTableEmpty) {
  auto devices = MakeDevices(2);
  devices.push_back(nullptr);
  EXPECT_FALSE(table.Create(std::move(devices), false).Ok());
  EXPECT_EQ(table.DeviceCount(), 0);
  EXPECT_EQ(table.DeviceAt(0), nullptr);
}

TEST_F(DeviceTableTest, DemoModeMakesEveryDeviceAvailableButNoneAlive) {
  ASSERT_TRUE(table.Create(MakeDevices(2), false).Ok());
  EXPECT_FALSE(table.DeviceAt(1)->DemoMode);
  EXPECT_FALSE(table.AnyAvailable());

  // The second Create replaces the first table. Demo mode marks every device, which makes
  // AnyAvailable true while AnyAlive stays false.
  ASSERT_TRUE(table.Create(MakeDevices(2), true).Ok());
  EXPECT_TRUE(table.DeviceAt(0)->DemoMode);
  EXPECT_TRUE(table.DeviceAt(1)->DemoMode);
  EXPECT_TRUE(table.AnyAvailable());
  EXPECT_FALSE(table.AnyAlive());
}

TEST_F(DeviceTableTest, AnyAliveSeesAConnectedDevice) {
  ASSERT_TRUE(table.Create(MakeDevices(2), false).Ok());
  // The vendor and product ids match FakeDevice's defaults, so its IsMyDevice accepts this HID
  // device once a Refresh looks for it.
  controller.Add({test::FAKE_VID, test::FAKE_PID, 0x20}, {0xFF19, 0xFF19, 64, 64, 20});
  EXPECT_FALSE(table.AnyAlive());
  // Only device 1 is refreshed, and it checks out the single fake HID device; one alive device is
  // enough for AnyAlive.
  ASSERT_EQ(table.DeviceAt(1)->Refresh(), RefreshResult::CONNECTED);
  EXPECT_TRUE(table.AnyAlive());
  EXPECT_TRUE(table.AnyAvailable());
}

}  // namespace
}  // namespace r36
