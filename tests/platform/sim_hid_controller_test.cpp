/*
 * Drives SimHidController and its SimHidDevice objects on a SimHost virtual clock, with a
 * VirtualR36 behind each plugged-in keyboard description. The fixture records device-change
 * notices, and every input report together with the tick it arrived at. Tests plug, check out and
 * write, then step the clock with processEvents or AdvanceBy to see when replies land. Change
 * notices, replies and spontaneous input show up only after the host runs, never inside the call
 * that caused them. Per-device SimFaults drop, delay, corrupt or misaddress replies, fail feature
 * accesses, or unplug the device at a given transfer.
 */
#include "platform/sim/sim_hid_controller.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "device/usb_ids.h"
#include "emulator/virtual_r36.h"
#include "platform/sim/sim_host.h"
#include "support/r36_request.h"

namespace r36 {
namespace {

using Bytes = std::vector<std::uint8_t>;

// 63 data bytes: the given start, zeros after it.
Bytes Data63(const Bytes& start, std::uint8_t fill = 0x00) {
  // Received data lacks the report id byte, so a 64-byte report carries 63 data bytes. A non-zero
  // fill lets the tail of a corrupted reply be written down too.
  Bytes data(63, fill);
  std::copy(start.begin(), start.end(), data.begin());
  return data;
}

// One delivered input report. Tick is the host clock when OnDeviceData ran, not when the request
// was written.
struct Received {
  std::uint32_t Tick;
  HidDevice* Device;
  std::uint8_t ReportId;
  Bytes Data;
};

class SimHidControllerTest : public ::testing::Test {
 protected:
  SimHidControllerTest() {
    // Both handlers only record, so tests can count notices and inspect replies after stepping the
    // host.
    controller.OnDeviceChange = [this] { ++deviceChanges; };
    controller.OnDeviceData = [this](HidDevice& device, std::uint8_t id, std::span<const std::uint8_t> data) {
      received.push_back({host.tickMs(), &device, id, Bytes(data.begin(), data.end())});
    };
  }

  HidDevice* CheckOutKeyboard() {
    return controller.CheckOutByCallback([](HidDevice& d) { return d.Attributes().ProductId == R36_PID; });
  }

  // Plugs the keyboard in, lets the arrival through and checks it out.
  HidDevice* PlugAndCheckOut() {
    // Plug only posts the arrival notice; processing events delivers it before the keyboard is
    // checked out.
    keyboardDevice = &controller.Plug(VirtualR36Description(keyboard));
    host.processEvents();
    return CheckOutKeyboard();
  }

  // The host starts at tick 1000 and is declared before the controller, so it is built first and
  // destroyed last. The keyboard also exists before the controller that plugs descriptions of it.
  SimHost host{1000};
  VirtualR36 keyboard;
  SimHidController controller{host};
  // Set by PlugAndCheckOut, for the fault and transfer-count calls that need the SimHidDevice
  // rather than the HidDevice handle.
  SimHidDevice* keyboardDevice = nullptr;
  int deviceChanges = 0;
  std::vector<Received> received;
};

TEST_F(SimHidControllerTest, VirtualKeyboardLooksLikeTheR36) {
  // Set before plugging, so the description carries it into VersionNumber.
  keyboard.FirmwareVersion = 0x0031;
  SimHidDevice& device = controller.Plug(VirtualR36Description(keyboard));
  EXPECT_EQ(device.Attributes().VendorId, R36_VID);
  EXPECT_EQ(device.Attributes().ProductId, R36_PID);
  EXPECT_EQ(device.Attributes().VersionNumber, 0x0031);
  const HidCaps caps = device.Caps();
  EXPECT_EQ(caps.UsagePage, 0xFF19);
  EXPECT_EQ(caps.Usage, 0xFF19);
  EXPECT_EQ(caps.InputReportByteLength, 64);
  EXPECT_EQ(caps.OutputReportByteLength, 64);
  EXPECT_EQ(caps.FeatureReportByteLength, 20);
  // Input and output use report id 9 and feature reports use id 20. Later writes and GetFeature
  // calls must carry these ids.
  EXPECT_EQ(device.DeclaredReportIds(HidReportType::INPUT), Bytes{9});
  EXPECT_EQ(device.DeclaredReportIds(HidReportType::OUTPUT), Bytes{9});
  EXPECT_EQ(device.DeclaredReportIds(HidReportType::FEATURE), Bytes{20});
  EXPECT_EQ(device.ProductName(), u"R36 Plus (virtual)");
  EXPECT_TRUE(device.PluggedIn());
  EXPECT_FALSE(device.CheckedOut());
}

TEST_F(SimHidControllerTest, ArrivalAndRemovalArePostedNotCalled) {
  SimHidDevice& device = controller.Plug(VirtualR36Description(keyboard));
  // Plug only posts the arrival, so the counter stays at 0 until the host runs its events.
  EXPECT_EQ(deviceChanges, 0);
  host.processEvents();
  EXPECT_EQ(deviceChanges, 1);
  controller.Unplug(device);
  EXPECT_EQ(deviceChanges, 1);
  // Unplug changes PluggedIn at once while its notice waits in the queue. PlugBackIn and a bare
  // DeviceChange follow the same pattern.
  EXPECT_FALSE(device.PluggedIn());
  host.processEvents();
  EXPECT_EQ(deviceChanges, 2);
  controller.PlugBackIn(device);
  EXPECT_TRUE(device.PluggedIn());
  host.processEvents();
  EXPECT_EQ(deviceChanges, 3);
  controller.DeviceChange();
  EXPECT_EQ(deviceChanges, 3);
  host.processEvents();
  EXPECT_EQ(deviceChanges, 4);
}

TEST_F(SimHidControllerTest, CheckOutOffersFreePluggedInDevicesOnly) {
  SimHidDevice& boot = controller.Plug(BootloaderDescription(3, R36_PID, R36_VID));
  SimHidDevice& first = controller.Plug(VirtualR36Description(keyboard));
  SimHidDevice& second = controller.Plug(VirtualR36Description(keyboard));
  // The unplugged bootloader is never offered to the predicate, even though it was plugged first.
  controller.Unplug(boot);

  std::vector<HidDevice*> offered;
  auto takeKeyboards = [&](HidDevice& d) {
    offered.push_back(&d);
    return d.Attributes().ProductId == R36_PID;
  };
  // The predicate sees candidates in plug order, and the search stops at the first one it accepts,
  // so only first is offered.
  HidDevice* taken = controller.CheckOutByCallback(takeKeyboards);
  EXPECT_EQ(taken, &first);
  EXPECT_EQ(offered, (std::vector<HidDevice*>{&first}));
  EXPECT_TRUE(first.CheckedOut());

  offered.clear();
  HidDevice* other = controller.CheckOutByCallback(takeKeyboards);
  EXPECT_EQ(other, &second);
  EXPECT_EQ(offered, (std::vector<HidDevice*>{&second}));
  // Both keyboards are taken, so the third check-out returns null.
  EXPECT_EQ(controller.CheckOutByCallback(takeKeyboards), nullptr);

  // CheckIn takes the pointer variable itself, sets it to null, and frees first to be checked out
  // again.
  controller.CheckIn(taken);
  EXPECT_EQ(taken, nullptr);
  EXPECT_FALSE(first.CheckedOut());
  EXPECT_EQ(controller.CheckOutByCallback(takeKeyboards), &first);
}

TEST_F(SimHidControllerTest, ReplyArrivesAtTheNextFrameNotDuringTheWrite) {
  HidDevice* device = PlugAndCheckOut();
  ASSERT_NE(device, nullptr);
  // Write returns the 64 bytes it took; the reply is only scheduled.
  EXPECT_EQ(device->Write(R36Request(0x01, 0, 0)), 64);
  EXPECT_TRUE(received.empty());
  host.processEvents();  // nothing is due yet at tick 1000
  EXPECT_TRUE(received.empty());
  // Allowing up to 100 ms of waiting delivers the reply at tick 1001, one millisecond after the
  // write.
  host.processEvents(100);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Tick, 1001u);
  EXPECT_EQ(received[0].Device, device);
  EXPECT_EQ(received[0].ReportId, 9);
  EXPECT_EQ(received[0].Data, Data63({0x01, 0x00, 0x00, 0x04, 0x02, 0x02, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00,
                                      0x00, 0xFF, 0x01, 0x00, 0x02}));
}

TEST_F(SimHidControllerTest, WritesReachTheKeyboard) {
  HidDevice* device = PlugAndCheckOut();
  ASSERT_NE(device, nullptr);
  ASSERT_EQ(device->Write(R36Request(0x04, 0x320, 2, {0xAB, 0xCD})), 64);
  // Each reply is due one millisecond after its write, so two milliseconds covers it before the
  // next write.
  host.AdvanceBy(2);
  ASSERT_EQ(device->Write(R36Request(0x03, 0x31F, 4)), 64);
  host.AdvanceBy(2);
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].Data, Data63({0x04, 0x20, 0x03, 0x02}));
  EXPECT_EQ(received[1].Data, Data63({0x03, 0x1F, 0x03, 0x04, 0x00, 0xAB, 0xCD, 0x00}));
}

TEST_F(SimHidControllerTest, UnknownCommandIsAcceptedButNeverAnswered) {
  HidDevice* device = PlugAndCheckOut();
  ASSERT_NE(device, nullptr);
  // The unknown command is taken as a full 64-byte report, yet no reply comes even 5 s later.
  EXPECT_EQ(device->Write(R36Request(0x06, 0, 0)), 64);
  host.AdvanceBy(5000);
  EXPECT_TRUE(received.empty());
}

TEST_F(SimHidControllerTest, ExtraDelayAddsToTheFrame) {
  HidDevice* device = PlugAndCheckOut();
  ASSERT_NE(device, nullptr);
  // For each delay the reply arrives at sent + 1 + delay; with 120 it lands at sent + 121, so
  // nothing has arrived after advancing 120. A delay of 0 skips that early check.
  for (const std::uint32_t delay : {0u, 5u, 120u}) {
    received.clear();
    controller.Faults(*keyboardDevice).DelayMs = delay;
    const std::uint32_t sent = host.tickMs();
    ASSERT_EQ(device->Write(R36Request(0x02, 0, 0)), 64);
    if (delay > 0) {
      host.AdvanceBy(delay);
      EXPECT_TRUE(received.empty()) << delay;
    }
    host.AdvanceBy(1000);
    ASSERT_EQ(received.size(), 1u) << delay;
    EXPECT_EQ(received[0].Tick - sent, 1 + delay);
  }
}

TEST_F(SimHidControllerTest, WriteOfAnotherLengthFailsWithoutReachingTheKeyboard) {
  HidDevice* device = PlugAndCheckOut();
  ASSERT_NE(device, nullptr);
  // Every length other than 64 fails with -1, from an empty report to an oversized one.
  for (const std::size_t size : {0u, 1u, 63u, 65u, 256u}) {
    Bytes report = R36Request(0x05, 0x000, 1, {0x01});
    report.resize(size, 0);
    EXPECT_EQ(device->Write(report), -1) << size;
  }
  host.AdvanceBy(100);
  EXPECT_TRUE(received.empty());
  // Byte 0 of the keyboard's memory is still 0x00, showing that none of the rejected writes
  // reached the keyboard.
  EXPECT_EQ(keyboard.Memory()[0], 0x00);
}

TEST_F(SimHidControllerTest, WriteNeedsAPluggedInCheckedOutDeviceAndADeclaredId) {
  SimHidDevice& device = controller.Plug(VirtualR36Description(keyboard));
  EXPECT_EQ(device.Write(R36Request(0x05, 0x000, 1, {0x01})), -1) << "not checked out";
  HidDevice* taken = CheckOutKeyboard();
  ASSERT_EQ(taken, &device);
  Bytes otherId = R36Request(0x05, 0x000, 1, {0x01});
  // The first byte is the report id. Changing it to 8 makes the write fail, because the device
  // declares only id 9 for output.
  otherId[0] = 8;
  EXPECT_EQ(device.Write(otherId), -1) << "report id 8 not declared";
  controller.Unplug(device);
  EXPECT_EQ(device.Write(R36Request(0x05, 0x000, 1, {0x01})), -1) << "unplugged";
  host.AdvanceBy(100);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(keyboard.Memory()[0], 0x00);
}

TEST_F(SimHidControllerTest, DeviceWithoutOutputHandlerFailsWrites) {
  SimDeviceDescription description = VirtualR36Description(keyboard);
  // Without an output handler a write fails even on a checked-out device.
  description.OnOutput = nullptr;
  SimHidDevice& device = controller.Plug(description);
  ASSERT_EQ(CheckOutKeyboard(), &device);
  EXPECT_EQ(device.Write(R36Request(0x01, 0, 0)), -1);
}

// One fault setting and the replies expected under it. Name becomes the test name, and through
// PrintTo it is also what failure output shows for the parameter.
struct ReplyFaultCase {
  const char* Name;
  SimFaults Faults;
  // Replies to two READs of 6 bytes at 0x300, sent 10 ms apart, with their ticks after the first write.
  std::vector<std::pair<std::uint32_t, Bytes>> Expected;
};

void PrintTo(const ReplyFaultCase& c, std::ostream* os) { *os << c.Name; }

const Bytes INTACT_READ = Data63({0x03, 0x00, 0x03, 0x06, 0x07, 0x2F, 0x00, 0x01, 0x23, 0x12});

class SimHidReplyFaults : public SimHidControllerTest, public ::testing::WithParamInterface<ReplyFaultCase> {};

TEST_P(SimHidReplyFaults, AppliedToTheNextReplies) {
  HidDevice* device = PlugAndCheckOut();
  ASSERT_NE(device, nullptr);
  // The faults are set after check-out and apply from the first of the two reads onward.
  controller.Faults(*keyboardDevice) = GetParam().Faults;
  const std::uint32_t start = host.tickMs();
  // With no fault the two reads reply 1 and 11 ms after start, as the None row expects.
  ASSERT_EQ(device->Write(R36Request(0x03, 0x300, 6)), 64);
  host.AdvanceBy(10);
  ASSERT_EQ(device->Write(R36Request(0x03, 0x300, 6)), 64);
  host.AdvanceBy(1000);
  std::vector<std::pair<std::uint32_t, Bytes>> actual;
  for (const Received& r : received) actual.emplace_back(r.Tick - start, r.Data);
  EXPECT_EQ(actual, GetParam().Expected);
}

// Fault counts go down once per reply: DropNextReplies 2 swallows both replies, while Delay 3
// moves 1 and 11 to 4 and 14. Inverting the zero padding turns it into 0xFF, hence the fill in the
// corrupted row. One-shot faults change only the first reply.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimHidReplyFaults,
    ::testing::Values(
        ReplyFaultCase{"None", {}, {{1, INTACT_READ}, {11, INTACT_READ}}},
        ReplyFaultCase{"DropOne", {.DropNextReplies = 1}, {{11, INTACT_READ}}},
        ReplyFaultCase{"DropTwo", {.DropNextReplies = 2}, {}},
        ReplyFaultCase{"Delay", {.DelayMs = 3}, {{4, INTACT_READ}, {14, INTACT_READ}}},
        // Everything after the command byte inverted.
        ReplyFaultCase{
            "CorruptOne",
            {.CorruptNextReplies = 1},
            {{1, Data63({0x03, 0xFF, 0xFC, 0xF9, 0xF8, 0xD0, 0xFF, 0xFE, 0xDC, 0xED}, 0xFF)}, {11, INTACT_READ}}},
        ReplyFaultCase{"WrongCommandOne",
                       {.WrongCommandNextReplies = 1},
                       {{1, Data63({0x83, 0x00, 0x03, 0x06, 0x07, 0x2F, 0x00, 0x01, 0x23, 0x12})}, {11, INTACT_READ}}},
        // A dropped reply uses up the corruption too.
        ReplyFaultCase{"DropAndCorrupt", {.DropNextReplies = 1, .CorruptNextReplies = 1}, {{11, INTACT_READ}}}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST_F(SimHidControllerTest, UnplugAtTheNthTransferThenPlugBackIn) {
  HidDevice* device = PlugAndCheckOut();
  ASSERT_NE(device, nullptr);
  // With the transfer count still at zero, the second transfer will fail and unplug the device.
  // Leftover events are run and the counter is reset, so only the unplug notice is counted.
  controller.Faults(*keyboardDevice).UnplugAtTransfer = 2;
  host.processEvents();
  deviceChanges = 0;

  ASSERT_EQ(device->Write(R36Request(0x02, 0, 0)), 64);
  EXPECT_EQ(device->Write(R36Request(0x04, 0x300, 1, {0xEE})), -1) << "the second transfer unplugs";
  EXPECT_FALSE(device->PluggedIn());
  EXPECT_FALSE(IsHidAlive(device));
  EXPECT_EQ(keyboard.Memory()[0x300], 0x07) << "the failed write did not reach the keyboard";
  host.AdvanceBy(100);
  EXPECT_TRUE(received.empty()) << "the reply on its way was lost";
  EXPECT_EQ(deviceChanges, 1);

  // Back in before its holder checked it in: the old handle stays dead.
  controller.PlugBackIn(*keyboardDevice);
  host.processEvents();
  EXPECT_EQ(deviceChanges, 2);
  EXPECT_FALSE(device->PluggedIn());
  EXPECT_EQ(device->Write(R36Request(0x02, 0, 0)), -1);
  // The dead handle still holds the check-out, so no new check-out can take the device.
  EXPECT_EQ(CheckOutKeyboard(), nullptr);

  controller.CheckIn(device);
  // After CheckIn the same SimHidDevice is returned, alive again and answering writes.
  device = CheckOutKeyboard();
  ASSERT_EQ(device, keyboardDevice) << "check-out works again";
  EXPECT_TRUE(IsHidAlive(device));
  ASSERT_EQ(device->Write(R36Request(0x02, 0, 0)), 64);
  host.AdvanceBy(10);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Data, Data63({0x02}));
}

TEST_F(SimHidControllerTest, FeatureAccessesCountAsTransfersAndCanUnplug) {
  SimHidDevice& device = controller.Plug(VirtualR36Description(keyboard));
  std::array<std::uint8_t, 20> buffer{};
  // Byte 0 of a feature buffer holds the report id, here the declared id 20.
  buffer[0] = 20;
  // A check-out predicate reads features before the device is checked out.
  EXPECT_TRUE(device.GetFeature(buffer));
  EXPECT_EQ(buffer[18], 0x3A);
  EXPECT_EQ(buffer[19], 0x83);
  EXPECT_FALSE(device.SetFeature(buffer)) << "the keyboard has no settable feature report";
  buffer[0] = 21;
  EXPECT_FALSE(device.GetFeature(buffer)) << "report id 21 not declared";
  // Failed accesses count too: one get, one refused set and one undeclared id make three.
  EXPECT_EQ(controller.TransferCount(device), 3);

  buffer[0] = 20;
  // FailNextFeatures 1 fails exactly the next feature access; the access after it succeeds.
  controller.Faults(device).FailNextFeatures = 1;
  EXPECT_FALSE(device.GetFeature(buffer));
  EXPECT_TRUE(device.GetFeature(buffer));

  // UnplugAtTransfer 1 makes the next access fail and unplug the device. The attempt after that
  // fails as unplugged but still counts, so the count rises from 5 to 7.
  controller.Faults(device).UnplugAtTransfer = 1;
  EXPECT_FALSE(device.GetFeature(buffer));
  EXPECT_FALSE(device.PluggedIn());
  EXPECT_FALSE(device.GetFeature(buffer)) << "unplugged";
  EXPECT_EQ(controller.TransferCount(device), 7);
}

TEST_F(SimHidControllerTest, TransferCountCountsEveryWrite) {
  HidDevice* device = PlugAndCheckOut();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(controller.TransferCount(*keyboardDevice), 0);
  device->Write(R36Request(0x01, 0, 0));
  device->Write(Bytes(10, 9));  // wrong length, still a transfer the device saw
  host.AdvanceBy(5);
  device->Write(R36Request(0x06, 0, 0));
  // The unanswered command counts as well, so three writes give three transfers whatever their
  // outcome.
  EXPECT_EQ(controller.TransferCount(*keyboardDevice), 3);
}

TEST_F(SimHidControllerTest, SpontaneousInputArrivesOneFrameLaterWhileCheckedOut) {
  HidDevice* device = PlugAndCheckOut();
  ASSERT_NE(device, nullptr);
  const auto report = keyboard.HostActionReport(0x23);
  // SendInput schedules a report as if the device sent it unasked, and it arrives one millisecond
  // later, like a reply.
  controller.SendInput(*keyboardDevice, 9, report);
  EXPECT_TRUE(received.empty());
  host.AdvanceBy(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Tick, 1001u);
  EXPECT_EQ(received[0].ReportId, 9);
  EXPECT_EQ(received[0].Data, Data63({0x11, 0x23}));

  // A report on its way when the device is checked in goes nowhere.
  controller.SendInput(*keyboardDevice, 9, keyboard.DataChangedReport());
  controller.CheckIn(device);
  host.AdvanceBy(10);
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(SimHidControllerTest, PendingRepliesDieWithTheController) {
  bool delivered = false;
  {
    // A controller scoped to this block. It is destroyed while a reply and an arrival notice are
    // still queued on the shared host.
    SimHidController local(host);
    local.OnDeviceData = [&](HidDevice&, std::uint8_t, std::span<const std::uint8_t>) { delivered = true; };
    local.OnDeviceChange = [&] { delivered = true; };
    SimHidDevice& device = local.Plug(VirtualR36Description(keyboard));
    ASSERT_EQ(local.CheckOutByCallback([](HidDevice&) { return true; }), &device);
    ASSERT_EQ(device.Write(R36Request(0x01, 0, 0)), 64);
  }
  host.AdvanceBy(10);
  // Neither handler ran, so nothing the destroyed controller had queued reached its handlers.
  EXPECT_FALSE(delivered);
}

class SimHidBootloader : public SimHidControllerTest, public ::testing::WithParamInterface<int> {};

TEST_P(SimHidBootloader, DescribesTheCollectionAndItsTarget) {
  const int variant = GetParam();
  // Every variant gets target product 0xBEEF and vendor 0x1234; the bootloader's own product id
  // and usage depend on the variant.
  SimHidDevice& device = controller.Plug(BootloaderDescription(variant, 0xBEEF, 0x1234));
  const std::uint16_t usage = variant == 3 ? 0xFE08 : 0xFE09;
  EXPECT_EQ(device.Attributes().VendorId, BOOT_VID);
  EXPECT_EQ(device.Attributes().ProductId, variant == 3 ? BOOT_PID_3 : BOOT_PID_4);
  EXPECT_EQ(device.Caps().UsagePage, usage);
  EXPECT_EQ(device.Caps().Usage, usage);
  EXPECT_EQ(device.Caps().FeatureReportByteLength, 135);
  const auto featureIds = device.DeclaredReportIds(HidReportType::FEATURE);
  ASSERT_TRUE(featureIds);
  EXPECT_NE(std::find(featureIds->begin(), featureIds->end(), 5), featureIds->end());

  // Feature report 6 returns the target product id, then the vendor id, after the report id, each
  // low byte first: 0xBEEF as EF BE and 0x1234 as 34 12.
  std::array<std::uint8_t, 5> target{6};
  ASSERT_TRUE(device.GetFeature(target));
  EXPECT_EQ(Bytes(target.begin(), target.end()), (Bytes{0x06, 0xEF, 0xBE, 0x34, 0x12}));
  std::array<std::uint8_t, 5> other{5};
  // Report 5 is declared, yet this 5-byte read of it fails.
  EXPECT_FALSE(device.GetFeature(other));
}

INSTANTIATE_TEST_SUITE_P(Variants, SimHidBootloader, ::testing::Values(3, 4));

}  // namespace
}  // namespace r36
