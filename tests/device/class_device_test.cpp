/*
 * Tests the shared keyboard-device code through a fake HID controller on a simulated clock. Most
 * tests plug fake keyboards whose write, feature and reply handlers script the device side. They
 * then check the output report layout, replies matched to commands, locks shared with other
 * processes, refusals, feature reports, and connecting and losing the device in Refresh.
 * Bootloader detection, availability, and profile, page and program selection are covered too. The
 * fixture routes every input report the controller sees into HandleInputReport, so replies arrive
 * while SendCommand waits on the simulated clock.
 */
#include "device/class_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/utf.h"
#include "device/fake_hid.h"
#include "device/profile_data.h"
#include "device/usb_ids.h"
#include "platform/sim/sim_host.h"
#include "support/fake_main_window.h"
#include "support/temp_folder.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

using test::FAKE_PID;
using test::FAKE_VID;
using test::FakeDevice;
using test::FakeHidController;
using test::FakeHidDevice;
using test::FakeMainWindow;
using test::RunAfter;
using Bytes = std::vector<std::uint8_t>;

// Answers every output report with input report 9 carrying the same command byte.
std::optional<FakeHidDevice::Reply> EchoCommand(std::span<const std::uint8_t> report) {
  // The reply holds 63 bytes of data under report id 9, and its byte 0 copies the command, which
  // report[1] holds right after the report id.
  Bytes data(63, 0);
  data[0] = report[1];
  return FakeHidDevice::Reply{9, data};
}

std::optional<FakeHidDevice::Reply> OtherCommand(std::span<const std::uint8_t> report) {
  Bytes data(63, 0);
  // Answers with a command one higher, so a waiting SendCommand sees a reply but never its own.
  data[0] = static_cast<std::uint8_t>(report[1] + 1);
  return FakeHidDevice::Reply{9, data};
}

class ClassDeviceTest : public ::testing::Test {
 protected:
  ClassDeviceTest() {
    // Forwards every input report of any fake keyboard to the device under test; this is the only
    // way replies reach a waiting SendCommand.
    controller.OnDeviceData = [this](HidDevice& hid, std::uint8_t id, std::span<const std::uint8_t> data) {
      device.HandleInputReport(hid, id, data);
    };
  }

  // A keyboard with the device's ids that echoes every command.
  FakeHidDevice& Plug(std::uint16_t version = 0x20, std::uint16_t outputLength = 64) {
    // The fourth field is the output report length, which lets tests vary the report size, and the
    // fifth, 20, is the feature report length; the version becomes the firmware version read on
    // connect.
    FakeHidDevice& hid = controller.Add({FAKE_VID, FAKE_PID, version}, {0xFF19, 0xFF19, 64, outputLength, 20});
    hid.Name = u"R36 Plus";
    hid.OnWrite = EchoCommand;
    return hid;
  }

  FakeHidDevice& Connect(std::uint16_t version = 0x20, std::uint16_t outputLength = 64) {
    FakeHidDevice& hid = Plug(version, outputLength);
    // EXPECT_EQ rather than ASSERT, so a failed connection is reported but the test goes on with
    // the returned fake.
    EXPECT_EQ(device.Refresh(), RefreshResult::CONNECTED);
    return hid;
  }

  // The simulated clock starts at 1000 ms in this fixture.
  SimHost host{1000};
  FakeHidController controller{host};
  FakeMainWindow window;
  // The device under test takes the clock, the controller it finds keyboards through, and the
  // window it reports messages and UI state to.
  FakeDevice device{host, controller, window};
};

// --- Command transaction -----------------------------------------------------------------

TEST_F(ClassDeviceTest, OutputReportLayout) {
  FakeHidDevice& hid = Connect();
  const Bytes data = {0xAA, 0xBB, 0xCC};
  ASSERT_TRUE(device.SendCommand(0x12, 0x02F0, data));

  Bytes expected(64, 0x00);
  // Report id 9, command 0x12, address 0x02F0 low byte first as F0 02, data length 3, the data,
  // then zeros up to the 64-byte output length.
  const Bytes head = {0x09, 0x12, 0xF0, 0x02, 0x03, 0xAA, 0xBB, 0xCC};
  std::copy(head.begin(), head.end(), expected.begin());
  ASSERT_EQ(hid.Writes.size(), 1u);
  EXPECT_EQ(hid.Writes[0].Report, expected);
  // The echoing fake answers with the same command, which the device records as its last reply.
  EXPECT_EQ(device.LastReplyCommand, 0x12);
}

TEST_F(ClassDeviceTest, CommandWithoutDataIsHeaderAndZeros) {
  FakeHidDevice& hid = Connect();
  // Without data the length byte at index 4 is 0, and everything after the address stays zero.
  ASSERT_TRUE(device.SendCommand(0x01, 0xABCD));
  Bytes expected(64, 0x00);
  expected[0] = 0x09;
  expected[1] = 0x01;
  expected[2] = 0xCD;
  expected[3] = 0xAB;
  ASSERT_EQ(hid.Writes.size(), 1u);
  EXPECT_EQ(hid.Writes[0].Report, expected);
}

struct DataLengthCase {
  std::size_t Length;
  bool Sent;
};

class DataLength : public ClassDeviceTest, public ::testing::WithParamInterface<DataLengthCase> {};

// With a 256-byte output report, five bytes go to the id, the command, two address bytes and the
// length, which leaves 251 for data; 252 is refused before any transfer and leaves Busy clear.
TEST_P(DataLength, AtMost251BytesAreSent) {
  FakeHidDevice& hid = Connect(0x20, 256);
  Bytes data(GetParam().Length);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i + 1);

  EXPECT_EQ(device.SendCommand(0x05, 0x0300, data), GetParam().Sent);
  if (!GetParam().Sent) {
    EXPECT_EQ(hid.TransferCount(), 0);
    EXPECT_FALSE(device.Busy);
    return;
  }
  ASSERT_EQ(hid.Writes.size(), 1u);
  const Bytes& report = hid.Writes[0].Report;
  ASSERT_EQ(report.size(), 256u);
  // 251 is 0xFB, so the length byte and the last data byte, value i + 1 = 251 at index 255, both
  // read 0xFB.
  EXPECT_EQ(report[4], 0xFB);
  EXPECT_EQ(report[5], 0x01);
  EXPECT_EQ(report[255], 0xFB);
}

INSTANTIATE_TEST_SUITE_P(ClassDevice, DataLength,
                         ::testing::Values(DataLengthCase{251, true}, DataLengthCase{252, false}));

TEST_F(ClassDeviceTest, DataLongerThanTheOutputReportIsNotCutOff) {
  FakeHidDevice& hid = Connect(0x20, 64);
  // With 64-byte reports the limit is 59 data bytes; 60 is refused rather than truncated, so only
  // the first call writes.
  EXPECT_TRUE(device.SendCommand(0x05, 0, Bytes(59, 0x11)));
  EXPECT_FALSE(device.SendCommand(0x05, 0, Bytes(60, 0x11)));
  EXPECT_EQ(hid.Writes.size(), 1u);
}

TEST_F(ClassDeviceTest, OutputReportLongerThanTheBufferIsRefused) {
  // An output report length of 257, one past the 256 bytes the cases above reach, is refused even
  // with no data.
  FakeHidDevice& hid = Connect(0x20, 257);
  EXPECT_FALSE(device.SendCommand(0x05, 0));
  EXPECT_EQ(hid.TransferCount(), 0);
}

TEST_F(ClassDeviceTest, TransfersAreAtLeastTwoMillisecondsApart) {
  FakeHidDevice& hid = Connect();
  std::vector<std::uint32_t> featureTicks;
  // Records when each feature read happens, so its gap after the last write can be checked too.
  hid.OnGetFeature = [&](std::span<std::uint8_t>) {
    featureTicks.push_back(host.tickMs());
    return true;
  };
  // The reply comes 1 ms after the write, so the next transfer has to wait.
  ASSERT_TRUE(device.SendCommand(0x01, 0));
  ASSERT_TRUE(device.SendCommand(0x02, 0));
  Bytes buffer(4);
  ASSERT_TRUE(device.GetFeatureReport(20, buffer));

  ASSERT_EQ(hid.Writes.size(), 2u);
  ASSERT_EQ(featureTicks.size(), 1u);
  // Both gaps are measured from write ticks: write to write, and second write to the feature read.
  EXPECT_GE(hid.Writes[1].Tick - hid.Writes[0].Tick, 2u);
  EXPECT_GE(featureTicks[0] - hid.Writes[1].Tick, 2u);
}

struct MissingReplyCase {
  const char* Name;
  bool AnswerOtherCommand;
};

class MissingReply : public ClassDeviceTest, public ::testing::WithParamInterface<MissingReplyCase> {};

// Whether the keyboard stays silent or answers another command, the wait ends exactly 5000 ms
// after the write, Busy is cleared, and TransactionGeneration matches Generation again.
TEST_P(MissingReply, FailsAfterExactly5000Ms) {
  FakeHidDevice& hid = Connect();
  if (GetParam().AnswerOtherCommand) {
    hid.OnWrite = OtherCommand;
  } else {
    hid.OnWrite = nullptr;
  }
  EXPECT_FALSE(device.SendCommand(0x30, 0));
  ASSERT_EQ(hid.Writes.size(), 1u);
  EXPECT_EQ(host.tickMs() - hid.Writes[0].Tick, 5000u);
  EXPECT_FALSE(device.Busy);
  EXPECT_EQ(device.TransactionGeneration, device.Generation);
  // 0x31 shows that the mismatched reply was still recorded; -1 means no reply came at all.
  EXPECT_EQ(device.LastReplyCommand, GetParam().AnswerOtherCommand ? 0x31 : -1);
}

INSTANTIATE_TEST_SUITE_P(ClassDevice, MissingReply,
                         ::testing::Values(MissingReplyCase{"OtherCommand", true}, MissingReplyCase{"NoReply", false}),
                         [](const auto& param) { return std::string(param.param.Name); });

struct UnplugCase {
  const char* Name;
  bool RefreshAfterUnplug;
};

class UnplugDuringWait : public ClassDeviceTest, public ::testing::WithParamInterface<UnplugCase> {};

// The keyboard disappears 3 ms after the write, and the wait ends then instead of running to its
// timeout, whether or not Refresh has already seen the loss.
TEST_P(UnplugDuringWait, EndsTheWaitAtOnce) {
  FakeHidDevice& hid = Connect();
  hid.OnWrite = [&](std::span<const std::uint8_t>) -> std::optional<FakeHidDevice::Reply> {
    RunAfter(host, 3, [&] {
      hid.Plugged = false;
      if (GetParam().RefreshAfterUnplug) {
        EXPECT_EQ(device.Refresh(), RefreshResult::LOST);
      }
    });
    return std::nullopt;
  };
  EXPECT_FALSE(device.SendCommand(0x01, 0));
  ASSERT_EQ(hid.Writes.size(), 1u);
  EXPECT_EQ(host.tickMs() - hid.Writes[0].Tick, 3u);
  EXPECT_FALSE(device.Busy);
  EXPECT_FALSE(device.IsAlive());
}

INSTANTIATE_TEST_SUITE_P(ClassDevice, UnplugDuringWait,
                         ::testing::Values(UnplugCase{"Unplugged", false}, UnplugCase{"UnpluggedAndRefreshed", true}),
                         [](const auto& param) { return std::string(param.param.Name); });

// The awaited command arrives 2 ms in, but from a second keyboard connected under generation 2,
// while the transaction began under generation 1.
TEST_F(ClassDeviceTest, ReplyFromAReplacedDeviceDoesNotCount) {
  FakeHidDevice& first = Connect();
  first.OnWrite = [&](std::span<const std::uint8_t> report) -> std::optional<FakeHidDevice::Reply> {
    const std::uint8_t command = report[1];
    RunAfter(host, 2, [&, command] {
      // Unplugged and plugged in again, and the new device answers before the wait looks.
      first.Plugged = false;
      EXPECT_EQ(device.Refresh(), RefreshResult::LOST);
      FakeHidDevice& second = Plug();
      EXPECT_EQ(device.Refresh(), RefreshResult::CONNECTED);
      // HandleInputReport takes the report from the new device, so LastReplyCommand becomes 0x07,
      // yet SendCommand still fails because the reply came through another connection.
      EXPECT_TRUE(device.HandleInputReport(second, 9, Bytes{command}));
    });
    return std::nullopt;
  };
  EXPECT_FALSE(device.SendCommand(0x07, 0));
  EXPECT_EQ(device.LastReplyCommand, 0x07);
  EXPECT_EQ(device.Generation, 2);
  EXPECT_EQ(device.TransactionGeneration, 2);
  // Ending far below 5000 ms shows the wait stops as soon as the keyboard it started with is gone.
  EXPECT_LT(host.tickMs() - first.Writes[0].Tick, 5000u);
}

TEST_F(ClassDeviceTest, BusyOnlyWhileATransactionRuns) {
  FakeHidDevice& hid = Connect();
  std::vector<bool> busyWhileWaiting;
  // Records Busy from inside the write, that is, while the transaction runs.
  hid.OnWrite = [&](std::span<const std::uint8_t> report) {
    busyWhileWaiting.push_back(device.Busy);
    return EchoCommand(report);
  };
  EXPECT_FALSE(device.Busy);
  EXPECT_TRUE(device.SendCommand(0x01, 0));
  EXPECT_FALSE(device.Busy);
  device.Usable = false;
  EXPECT_FALSE(device.SendCommand(0x01, 0));
  EXPECT_FALSE(device.Busy);
  // The handler ran only once, because the send refused for an unusable device never wrote, and
  // that refusal never set Busy either.
  EXPECT_EQ(busyWhileWaiting, std::vector<bool>{true});
}

// --- Transactions of other processes on the same keyboard --------------------------------

TEST_F(ClassDeviceTest, ACommandWaitsForAnotherProcessesLock) {
  FakeHidDevice& hid = Connect();
  const int taken = hid.LocksTaken;
  // The other process holds the lock for 300 ms; the command waits that out, takes the lock once
  // and releases it after the reply, without a message to the user.
  hid.LockedUntilTick = host.tickMs() + 300;
  EXPECT_TRUE(device.SendCommand(0x01, 0));
  ASSERT_EQ(hid.Writes.size(), 1u);
  EXPECT_GE(hid.Writes[0].Tick, hid.LockedUntilTick) << "nothing went out while the other process held the lock";
  EXPECT_EQ(hid.LocksTaken, taken + 1);
  EXPECT_EQ(hid.LocksReleased, hid.LocksTaken) << "released after the reply";
  EXPECT_TRUE(window.Messages.empty());
}

TEST_F(ClassDeviceTest, ALockNotHadInTimeRefusesTheCommandAndSaysWhy) {
  FakeHidDevice& hid = Connect();
  // A lock held for a minute outlasts TRANSACTION_LOCK_WAIT_MS, so the command gives up within 100
  // ms past that limit, writes nothing, and shows exactly one message naming the cause.
  hid.LockedUntilTick = host.tickMs() + 60000;
  const std::uint32_t start = host.tickMs();
  EXPECT_FALSE(device.SendCommand(0x01, 0));
  const std::uint32_t waited = host.tickMs() - start;
  EXPECT_GE(waited, TRANSACTION_LOCK_WAIT_MS);
  EXPECT_LT(waited, TRANSACTION_LOCK_WAIT_MS + 100);
  EXPECT_TRUE(hid.Writes.empty());
  ASSERT_EQ(window.Messages.size(), 1u);
  EXPECT_NE(window.Messages[0].find(u"Another program is using the keyboard"), std::u16string::npos);
  EXPECT_FALSE(device.Busy);
}

TEST_F(ClassDeviceTest, AGroupOfCommandsHoldsTheLockOnceForAllOfThem) {
  FakeHidDevice& hid = Connect();
  const int taken = hid.LocksTaken;
  {
    // TransactionLock holds the lock for the whole scope and tests true once it has it; the
    // commands inside do not take it again, so the count rises by one only.
    const TransactionLock group(device);
    ASSERT_TRUE(group);
    EXPECT_TRUE(device.SendCommand(0x01, 0));
    EXPECT_TRUE(device.SendCommand(0x02, 0));
    EXPECT_EQ(hid.LocksReleased, taken) << "still held between the commands";
  }
  EXPECT_EQ(hid.LocksTaken, taken + 1);
  EXPECT_EQ(hid.LocksReleased, taken + 1);
}

TEST_F(ClassDeviceTest, ASendFromAHandlerLeavesTheOuterTransactionBusy) {
  FakeHidDevice& hid = Connect();
  hid.OnWrite = [&](std::span<const std::uint8_t> report) -> std::optional<FakeHidDevice::Reply> {
    // The outer command 0x40 is answered after 20 ms and the inner 0x41 after 1 ms, so the inner
    // send, started 5 ms in from a timer callback, runs and finishes inside the outer wait.
    hid.ReplyDelayMs = report[1] == 0x40 ? 20 : 1;
    return EchoCommand(report);
  };
  std::optional<bool> innerResult;
  std::optional<bool> busyAfterInner;
  RunAfter(host, 5, [&] {
    innerResult = device.SendCommand(0x41, 0);
    busyAfterInner = device.Busy;
  });
  EXPECT_TRUE(device.SendCommand(0x40, 0));
  EXPECT_EQ(innerResult, true);
  // Busy is still set after the inner send returns, since the outer transaction is still waiting;
  // only the outer return clears it.
  EXPECT_EQ(busyAfterInner, true);
  EXPECT_FALSE(device.Busy);
}

struct RefusalCase {
  const char* Name;
  bool Usable;
  bool TargetIsDevice;
  bool Flashing;
  bool Unplugged;
  bool Sent;
};

class SendRefusal : public ClassDeviceTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refused case makes no transfer on any of the three paths; an allowed case counts 1, 2 and 3
// transfers, including the feature set even though the fake refuses it.
TEST_P(SendRefusal, RefusedSendsDoNotTouchTheDevice) {
  const RefusalCase& c = GetParam();
  FakeHidDevice& hid = Connect();
  device.Usable = c.Usable;
  window.UpdateRunning = c.TargetIsDevice;
  // Only an update aimed at this device that has reached flashing blocks I/O; an update of this
  // device before flashing, or flashing with no update aimed at it, leaves sending allowed.
  window.UpdateTarget = c.TargetIsDevice ? &device : nullptr;
  window.Flashing = c.Flashing;
  // The device is still connected from Connect while the fake is unplugged, so this refusal
  // happens at send time without a Refresh.
  hid.Plugged = !c.Unplugged;

  EXPECT_EQ(device.SendCommand(0x01, 0), c.Sent);
  EXPECT_EQ(hid.TransferCount(), c.Sent ? 1 : 0);
  Bytes buffer(4);
  hid.OnGetFeature = [](std::span<std::uint8_t>) { return true; };
  EXPECT_EQ(device.GetFeatureReport(20, buffer), c.Sent);
  EXPECT_EQ(device.SetFeatureReport(20, buffer), false);  // the fake refuses every set
  EXPECT_EQ(hid.TransferCount(), c.Sent ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(ClassDevice, SendRefusal,
                         ::testing::Values(RefusalCase{"Usable", true, false, false, false, true},
                                           RefusalCase{"NotUsable", false, false, false, false, false},
                                           RefusalCase{"Flashing", true, true, true, false, false},
                                           RefusalCase{"UpdateTargetNotYetFlashing", true, true, false, false, true},
                                           RefusalCase{"AnotherDeviceFlashing", true, false, true, false, true},
                                           RefusalCase{"Unplugged", true, false, false, true, false}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(ClassDeviceTest, FailedWriteFailsAtOnce) {
  FakeHidDevice& hid = Connect();
  // A write result of 10 counts as a failure here: the command ends at the same tick without
  // waiting for a reply, and LastIoTick still records the attempt.
  hid.WriteResult = 10;
  EXPECT_FALSE(device.SendCommand(0x01, 0));
  ASSERT_EQ(hid.Writes.size(), 1u);
  EXPECT_EQ(host.tickMs(), hid.Writes[0].Tick);
  EXPECT_EQ(device.LastIoTick, hid.Writes[0].Tick);
}

// --- Feature reports ---------------------------------------------------------------------

struct GetFeatureCase {
  const char* Name;
  std::size_t Length;
  bool DeviceSucceeds;
  std::uint8_t AnsweredId;
  bool Ok;
  int Transfers;
};

class GetFeature : public ClassDeviceTest, public ::testing::WithParamInterface<GetFeatureCase> {};

// The keyboard is asked for Length + 1 bytes, the id first and zeros after it; on success only the
// bytes after the id are copied into the caller's buffer.
TEST_P(GetFeature, ReadsLengthBytesAfterTheId) {
  const GetFeatureCase& c = GetParam();
  FakeHidDevice& hid = Connect();
  hid.OnGetFeature = [&](std::span<std::uint8_t> buffer) {
    buffer[0] = c.AnsweredId;
    // Byte i becomes 0xA0 + i, so a three-byte read yields 0xA1, 0xA2 and 0xA3, with the id
    // skipped.
    for (std::size_t i = 1; i < buffer.size(); ++i) buffer[i] = static_cast<std::uint8_t>(0xA0 + i);
    return c.DeviceSucceeds;
  };
  Bytes buffer(c.Length, 0x55);
  EXPECT_EQ(device.GetFeatureReport(20, buffer), c.Ok);
  EXPECT_EQ(hid.TransferCount(), c.Transfers);
  if (c.Transfers == 1) {
    Bytes asked(c.Length + 1, 0x00);
    asked[0] = 20;
    EXPECT_EQ(hid.FeatureGets[0], asked);
  }
  if (c.Ok) {
    ASSERT_EQ(buffer.size(), 3u);
    EXPECT_EQ(buffer, (Bytes{0xA1, 0xA2, 0xA3}));
  } else {
    // On any failure the caller's buffer keeps its 0x55 fill.
    EXPECT_EQ(buffer, Bytes(c.Length, 0x55));
  }
}

// An answer under another id fails just as a device failure does, and an empty buffer fails
// without a transfer.
INSTANTIATE_TEST_SUITE_P(ClassDevice, GetFeature,
                         ::testing::Values(GetFeatureCase{"Answered", 3, true, 20, true, 1},
                                           GetFeatureCase{"OtherIdAnswered", 3, true, 21, false, 1},
                                           GetFeatureCase{"DeviceFails", 3, false, 20, false, 1},
                                           GetFeatureCase{"NoLength", 0, true, 20, false, 0}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(ClassDeviceTest, LargeFeatureReportsWork) {
  FakeHidDevice& hid = Connect();
  hid.OnGetFeature = [](std::span<std::uint8_t> buffer) {
    buffer[buffer.size() - 1] = 0x7E;
    return true;
  };
  // A 2000-byte read goes out as one 2001-byte request, and the keyboard's last byte lands at
  // index 1999 of the caller's buffer.
  Bytes buffer(2000);
  ASSERT_TRUE(device.GetFeatureReport(30, buffer));
  EXPECT_EQ(hid.FeatureGets[0].size(), 2001u);
  EXPECT_EQ(buffer[1999], 0x7E);
}

TEST_F(ClassDeviceTest, SetFeatureSendsIdThenData) {
  FakeHidDevice& hid = Connect();
  hid.OnSetFeature = [](std::span<const std::uint8_t>) { return true; };
  // Empty data is refused without a transfer; otherwise the id, 20 or 0x14, comes before the data.
  EXPECT_FALSE(device.SetFeatureReport(20, Bytes{}));
  EXPECT_EQ(hid.TransferCount(), 0);
  EXPECT_TRUE(device.SetFeatureReport(20, Bytes{0x01, 0x02}));
  ASSERT_EQ(hid.FeatureSets.size(), 1u);
  EXPECT_EQ(hid.FeatureSets[0], (Bytes{0x14, 0x01, 0x02}));
}

TEST_F(ClassDeviceTest, TickCountGoesOutAsLittleEndianFeatureReport) {
  // A second host started at tick 0x12345678 puts a distinct value in each byte, so the order
  // after id 7 shows as 78 56 34 12.
  SimHost otherHost(0x12345678);
  FakeHidController otherController(otherHost);
  FakeDevice ticking(otherHost, otherController, window);
  ticking.TickId = 7;
  FakeHidDevice& hid = otherController.Add({FAKE_VID, FAKE_PID, 0x20}, {0xFF19, 0xFF19, 64, 64, 20});
  hid.OnSetFeature = [](std::span<const std::uint8_t>) { return true; };

  ASSERT_EQ(ticking.Refresh(), RefreshResult::CONNECTED);  // sends the tick count once connected
  ASSERT_EQ(hid.FeatureSets.size(), 1u);
  EXPECT_EQ(hid.FeatureSets[0], (Bytes{0x07, 0x78, 0x56, 0x34, 0x12}));

  // With TickId 0 the tick count is not sent at all.
  device.TickId = 0;
  FakeHidDevice& plain = Connect();
  device.SendTickCount();
  EXPECT_EQ(plain.TransferCount(), 0);
}

// --- Input reports -----------------------------------------------------------------------

struct InputCase {
  const char* Name;
  bool Terminating;
  bool Usable;
  bool OtherDevice;
  bool Unplugged;
  std::uint8_t ReportId;
  bool Taken;
};

class InputReport : public ClassDeviceTest, public ::testing::WithParamInterface<InputCase> {};

// A report is taken only when the program is not terminating, the device is usable, and the report
// has id 9 rather than 5 and comes from the device's own plugged keyboard; only then is its first
// byte, 0x72, stored as LastReplyCommand.
TEST_P(InputReport, TakenOnlyFromItsOwnUsableDevice) {
  const InputCase& c = GetParam();
  FakeHidDevice& hid = Connect();
  // A second keyboard with other ids and no capabilities is the source of the report in the
  // OtherDevice case.
  FakeHidDevice& other = controller.Add({0x1111, 0x2222, 1}, {});
  device.Usable = c.Usable;
  hid.Plugged = !c.Unplugged;
  if (c.Terminating) host.terminate();

  const Bytes data = {0x72, 0x01};
  EXPECT_EQ(device.HandleInputReport(c.OtherDevice ? other : hid, c.ReportId, data), c.Taken);
  EXPECT_EQ(device.LastReplyCommand, c.Taken ? 0x72 : -1);
}

INSTANTIATE_TEST_SUITE_P(ClassDevice, InputReport,
                         ::testing::Values(InputCase{"Taken", false, true, false, false, 9, true},
                                           InputCase{"Terminating", true, true, false, false, 9, false},
                                           InputCase{"NotUsable", false, false, false, false, 9, false},
                                           InputCase{"OtherDevice", false, true, true, false, 9, false},
                                           InputCase{"Unplugged", false, true, false, true, 9, false},
                                           InputCase{"NotForTheDerivedClass", false, true, false, false, 5, false}),
                         [](const auto& param) { return std::string(param.param.Name); });

// --- Refresh -----------------------------------------------------------------------------

TEST_F(ClassDeviceTest, RefreshFindsKeepsAndLosesTheDevice) {
  // Takes one keyboard through a full cycle: not found, connected, kept, lost, and then nothing
  // left to change.
  EXPECT_EQ(device.Refresh(), RefreshResult::UNCHANGED);  // nothing plugged in
  EXPECT_EQ(device.ConnectedCalls, 0);
  EXPECT_FALSE(device.Refreshed);

  FakeHidDevice& hid = Plug(0x53);
  // On connecting, the keyboard is checked out, the generation goes to 1, the firmware version and
  // product name come from the keyboard, and the UI is disabled once and enabled again before
  // Refresh returns, leaving UiDepth at 0.
  EXPECT_EQ(device.Refresh(), RefreshResult::CONNECTED);
  EXPECT_TRUE(device.IsAlive());
  EXPECT_TRUE(hid.Out);
  EXPECT_EQ(device.Generation, 1);
  EXPECT_EQ(device.FirmwareVersion, 0x53);
  EXPECT_EQ(device.ProductName, u"R36 Plus");
  EXPECT_TRUE(device.Usable);
  EXPECT_TRUE(device.Refreshed);
  EXPECT_EQ(device.ConnectedCalls, 1);
  EXPECT_EQ(window.UiDisableCalls, 1);
  EXPECT_EQ(window.UiDepth, 0);

  EXPECT_EQ(device.Refresh(), RefreshResult::UNCHANGED);  // still there
  EXPECT_EQ(device.ConnectedCalls, 1);
  EXPECT_EQ(device.Generation, 1);

  // Sets every firmware and initialisation field so the loss can be seen to reset each one, with
  // BuiltInFirmwareVersion and FirmwareVersion going back to -1 and FirmwareUpdateDeselected to
  // true.
  device.Initialised = true;
  device.FirmwareUpdatePending = true;
  device.FirmwareFromFile = true;
  device.FirmwareUpdateDeselected = false;
  device.FirmwareLines = {":00000001FF"};
  device.BuiltInFirmwareVersion = 0x20;
  hid.Plugged = false;
  EXPECT_EQ(device.Refresh(), RefreshResult::LOST);
  EXPECT_EQ(device.Device, nullptr);
  EXPECT_FALSE(hid.Out);
  EXPECT_EQ(device.FirmwareVersion, -1);
  EXPECT_EQ(device.ProductName, u"");
  EXPECT_FALSE(device.Initialised);
  EXPECT_FALSE(device.FirmwareUpdatePending);
  EXPECT_FALSE(device.FirmwareFromFile);
  EXPECT_TRUE(device.FirmwareUpdateDeselected);
  EXPECT_TRUE(device.FirmwareLines.empty());
  EXPECT_EQ(device.BuiltInFirmwareVersion, -1);
  EXPECT_EQ(device.DisconnectedCalls, 1);
  EXPECT_EQ(window.UiDepth, 0);

  EXPECT_EQ(device.Refresh(), RefreshResult::UNCHANGED);  // nothing changed since
  EXPECT_EQ(device.DisconnectedCalls, 1);
}

TEST_F(ClassDeviceTest, ReplacedWhileAbsentCountsAsFound) {
  // A keyboard swapped before Refresh looks shows up as one CONNECTED result, which still runs the
  // disconnect handler once and raises the generation to 2.
  FakeHidDevice& first = Connect();
  first.Plugged = false;
  Plug();
  EXPECT_EQ(device.Refresh(), RefreshResult::CONNECTED);
  EXPECT_EQ(device.DisconnectedCalls, 1);
  EXPECT_EQ(device.Generation, 2);
  EXPECT_TRUE(device.IsAlive());
}

TEST_F(ClassDeviceTest, RefreshDoesNothingWhileTerminating) {
  Plug();
  // While terminating, Refresh does not even check a keyboard out, so the plugged keyboard stays
  // unknown.
  host.terminate();
  EXPECT_EQ(device.Refresh(), RefreshResult::UNCHANGED);
  EXPECT_EQ(controller.CheckOutCalls, 0);
  EXPECT_FALSE(device.IsAlive());
}

struct VersionCase {
  std::uint16_t Version;
  bool Usable;
};

class FirmwareRange : public ClassDeviceTest, public ::testing::WithParamInterface<VersionCase> {};

// Versions 1 to 153 are usable; 0 and 154 still connect and report their version, but every
// command is refused without a write.
TEST_P(FirmwareRange, PresentButOnlyUsableInsideTheRange) {
  FakeHidDevice& hid = Connect(GetParam().Version);
  EXPECT_TRUE(device.IsAlive());
  EXPECT_EQ(device.FirmwareVersion, GetParam().Version);
  EXPECT_EQ(device.Usable, GetParam().Usable);
  EXPECT_EQ(device.SendCommand(0x01, 0), GetParam().Usable);
  EXPECT_EQ(hid.Writes.size(), GetParam().Usable ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ClassDevice, FirmwareRange,
                         ::testing::Values(VersionCase{0, false}, VersionCase{1, true}, VersionCase{153, true},
                                           VersionCase{154, false}));

struct BootloaderCase {
  const char* Name;
  int Variant;
  std::uint16_t ProductId;
  std::uint16_t Usage;
  std::uint16_t FeatureLength;
  std::vector<std::uint8_t> FeatureIds;
  Bytes Identity;  // feature report 6 as the bootloader answers it
  bool Taken;
};

// Feature report 6 naming the fake device: id, product id, vendor id (little-endian).
const Bytes NAMES_FAKE = {0x06, 0x01, 0x00, 0x09, 0x12};

class Bootloader : public ClassDeviceTest, public ::testing::WithParamInterface<BootloaderCase> {};

TEST_P(Bootloader, FoundInBootloaderModeButNotUsable) {
  const BootloaderCase& c = GetParam();
  // The NAMES_FAKE bytes depend on these ids: 0x0001 is sent as 01 00 and 0x1209 as 09 12.
  ASSERT_EQ(FAKE_VID, 0x1209);
  ASSERT_EQ(FAKE_PID, 0x0001);
  device.Variant = c.Variant;
  FakeHidDevice& boot = controller.Add({BOOT_VID, c.ProductId, 0x0100}, {c.Usage, c.Usage, 64, 64, c.FeatureLength});
  boot.FeatureIds = c.FeatureIds;
  boot.OnGetFeature = [&](std::span<std::uint8_t> buffer) {
    std::copy_n(c.Identity.begin(), std::min(buffer.size(), c.Identity.size()), buffer.begin());
    return true;
  };

  // A bootloader counts as this device only when its product id and usage belong to the configured
  // variant, its feature report length is 135, and it declares report id 5. Its report 6 must also
  // name FAKE_PID and then FAKE_VID. Once taken, it connects with FirmwareVersion 0 and is not
  // usable.
  EXPECT_EQ(device.Refresh(), c.Taken ? RefreshResult::CONNECTED : RefreshResult::UNCHANGED);
  EXPECT_EQ(device.IsAlive(), c.Taken);
  EXPECT_EQ(device.FirmwareVersion, c.Taken ? 0 : -1);
  if (c.Taken) {
    EXPECT_FALSE(device.Usable);
    EXPECT_FALSE(device.SendCommand(0x01, 0));
    ASSERT_EQ(boot.FeatureGets.size(), 1u);
    // The identity read asks for report 6 followed by four zero bytes, room for the two ids it has
    // to name.
    EXPECT_EQ(boot.FeatureGets[0], (Bytes{0x06, 0x00, 0x00, 0x00, 0x00}));
  }
  // No output report reaches a bootloader, whether it was taken or not.
  EXPECT_TRUE(boot.Writes.empty());
}

// Declares report ids 4 and 5, so the required id 5 is present.
const std::vector<std::uint8_t> DECLARES_5 = {4, 5};

// Each rejecting case changes one thing from the accepted case of its variant: the variant, the
// product id, the usage, the feature length, the declared ids, the named product, the order of the
// ids, or the id of the answering report.
INSTANTIATE_TEST_SUITE_P(
    ClassDevice, Bootloader,
    ::testing::Values(
        BootloaderCase{"Variant3", 3, BOOT_PID_3, 0xFE08, 135, DECLARES_5, NAMES_FAKE, true},
        BootloaderCase{"Variant4", 4, BOOT_PID_4, 0xFE09, 135, DECLARES_5, NAMES_FAKE, true},
        BootloaderCase{"Variant1TakesNone", 1, BOOT_PID_3, 0xFE08, 135, DECLARES_5, NAMES_FAKE, false},
        BootloaderCase{"OtherVariantsProduct", 3, BOOT_PID_4, 0xFE08, 135, DECLARES_5, NAMES_FAKE, false},
        BootloaderCase{"OtherVariantsUsage", 4, BOOT_PID_4, 0xFE08, 135, DECLARES_5, NAMES_FAKE, false},
        BootloaderCase{"FeatureLength134", 3, BOOT_PID_3, 0xFE08, 134, DECLARES_5, NAMES_FAKE, false},
        BootloaderCase{"Id5NotDeclared", 3, BOOT_PID_3, 0xFE08, 135, {4, 6}, NAMES_FAKE, false},
        BootloaderCase{
            "AnotherDevicesBootloader", 3, BOOT_PID_3, 0xFE08, 135, DECLARES_5, {0x06, 0x02, 0x00, 0x09, 0x12}, false},
        BootloaderCase{
            "VendorIdSwapped", 3, BOOT_PID_3, 0xFE08, 135, DECLARES_5, {0x06, 0x09, 0x12, 0x01, 0x00}, false},
        BootloaderCase{
            "OtherReportAnswered", 3, BOOT_PID_3, 0xFE08, 135, DECLARES_5, {0x07, 0x01, 0x00, 0x09, 0x12}, false}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST_F(ClassDeviceTest, DemoDeviceIsFoundOnceAndSendsNothing) {
  // Demo mode connects once without any keyboard, marks the device usable and keeps generation 0,
  // but every transfer is refused.
  device.DemoMode = true;
  device.Usable = false;
  EXPECT_EQ(device.Refresh(), RefreshResult::CONNECTED);
  EXPECT_TRUE(device.Usable);
  EXPECT_EQ(device.ConnectedCalls, 1);
  EXPECT_EQ(device.Generation, 0);
  EXPECT_EQ(device.Refresh(), RefreshResult::UNCHANGED);
  EXPECT_EQ(device.ConnectedCalls, 1);

  EXPECT_FALSE(device.SendCommand(0x01, 0));
  Bytes buffer(4);
  EXPECT_FALSE(device.GetFeatureReport(20, buffer));
  EXPECT_FALSE(device.SetFeatureReport(20, buffer));
  EXPECT_TRUE(device.IsAvailable(false));
  EXPECT_EQ(window.UiDepth, 0);
}

// --- Availability --------------------------------------------------------------------------

struct AvailabilityCase {
  const char* Name;
  bool Alive;
  bool Demo;
  bool UpdateRunning;
  bool TargetIsDevice;
  bool Initialised;
  bool Available;             // IsAvailable(false)
  bool AvailableInitialised;  // IsAvailable(true)
};

class Availability : public ClassDeviceTest, public ::testing::WithParamInterface<AvailabilityCase> {};

// In the table, IsAvailable(false) holds when the device is alive, in demo mode, or the target of
// a running update. IsAvailable(true) also needs Initialised, unless an update of any device is
// running.
TEST_P(Availability, FollowsPresenceUpdateAndInitialisation) {
  const AvailabilityCase& c = GetParam();
  if (c.Alive) Connect();
  device.DemoMode = c.Demo;
  device.Initialised = c.Initialised;
  window.UpdateRunning = c.UpdateRunning;
  window.UpdateTarget = c.TargetIsDevice ? &device : nullptr;
  EXPECT_EQ(device.IsAlive(), c.Alive);
  EXPECT_EQ(device.IsAvailable(false), c.Available);
  EXPECT_EQ(device.IsAvailable(true), c.AvailableInitialised);
}

INSTANTIATE_TEST_SUITE_P(
    ClassDevice, Availability,
    ::testing::Values(AvailabilityCase{"Absent", false, false, false, false, true, false, false},
                      AvailabilityCase{"AliveNotInitialised", true, false, false, false, false, true, false},
                      AvailabilityCase{"AliveInitialised", true, false, false, false, true, true, true},
                      AvailabilityCase{"Demo", false, true, false, false, true, true, true},
                      AvailabilityCase{"DemoNotInitialised", false, true, false, false, false, true, false},
                      AvailabilityCase{"UnderUpdate", false, false, true, true, false, true, true},
                      AvailabilityCase{"TargetWithoutUpdate", false, false, false, true, true, false, false},
                      AvailabilityCase{"OtherDeviceUpdated", false, false, true, false, true, false, false},
                      AvailabilityCase{"AliveDuringOtherUpdate", true, false, true, false, false, true, true}),
    [](const auto& param) { return std::string(param.param.Name); });

// --- Profiles, pages and programs --------------------------------------------------------

struct ProfileCase {
  const char* Name;
  int Index;
  int FilteredTo;  // what the derived class makes of it
  int Current;     // CurrentProfile afterwards (starts at 1)
  bool Selected;
};

class SelectProfile : public ClassDeviceTest, public ::testing::WithParamInterface<ProfileCase> {};

// The filter runs first and its result is returned; only a filtered index from 0 to 4 becomes
// CurrentProfile and is selected. So 7 filtered to 3 selects 3, while 5, -1 and a filtered-out
// index leave profile 1 in place.
TEST_P(SelectProfile, SelectsOnlyFilteredIndicesZeroToFour) {
  const ProfileCase& c = GetParam();
  device.CurrentProfile = 1;
  device.ProfileFilter = [&](int index) { return index == c.Index ? c.FilteredTo : index; };
  EXPECT_EQ(device.SelectProfile(c.Index), c.FilteredTo);
  EXPECT_EQ(device.CurrentProfile, c.Current);
  EXPECT_EQ(device.ProfilesSelected, c.Selected ? std::vector<int>{c.Current} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(ClassDevice, SelectProfile,
                         ::testing::Values(ProfileCase{"First", 0, 0, 0, true}, ProfileCase{"Last", 4, 4, 4, true},
                                           ProfileCase{"Five", 5, 5, 1, false},
                                           ProfileCase{"Negative", -1, -1, 1, false},
                                           ProfileCase{"FilteredIntoRange", 7, 3, 3, true},
                                           ProfileCase{"FilteredOut", 2, -1, 1, false}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(ClassDeviceTest, ShowPageRemembersTheRequestButShowsNoMissingPage) {
  device.ShownPage = 0;
  // Page 9 is filtered to -1.
  device.PageFilter = [](int index) { return index == 9 ? -1 : index; };
  device.ShowPage(2);
  EXPECT_EQ(device.RequestedPage, 2);
  device.ShowPage(9);  // filtered out: not even remembered
  EXPECT_EQ(device.RequestedPage, 2);
  device.ShowPage(6);
  EXPECT_EQ(device.RequestedPage, 6);
  // Any page the filter keeps is remembered as requested, yet none of the calls shows a page, so
  // ShownPage stays 0 and PagesShown stays empty.
  EXPECT_EQ(device.ShownPage, 0);
  EXPECT_TRUE(device.PagesShown.empty());
}

TEST_F(ClassDeviceTest, PageIdsComeFromThePageTable) {
  EXPECT_EQ(device.PageTabId(0), TEXT_PERFORMANCE);
  EXPECT_EQ(device.PageCaptionId(2), TEXT_ASSIGNMENT);
  // Indices out of range, 3 and -1, give -1 for either id.
  EXPECT_EQ(device.PageTabId(3), -1);
  EXPECT_EQ(device.PageCaptionId(-1), -1);
  device.ShownPage = 2;
  // CreatePages returns 1 and resets ShownPage from 2 to 0.
  EXPECT_EQ(device.CreatePages("skins", 0, 0), 1);
  EXPECT_EQ(device.ShownPage, 0);
}

TEST_F(ClassDeviceTest, WindowShownSelectsTheActiveProfileOfAPresentDevice) {
  device.ActiveProfile = 3;
  // Before a device is present the window being shown selects nothing; after Connect it selects
  // ActiveProfile, 3.
  device.OnWindowShown(true);
  EXPECT_TRUE(device.ProfilesSelected.empty());
  Connect();
  device.OnWindowShown(true);
  EXPECT_EQ(device.CurrentProfile, 3);
  EXPECT_EQ(device.ProfilesSelected, std::vector<int>{3});
}

struct ProgramCase {
  const char* Name;
  const char* StoredPath;  // relative to the temporary folder; empty for none
  const char* AskedPath;
  bool HasProfile;
  bool HasPath;  // HasProgramPath
  int Match;
};

class MatchProgram : public ClassDeviceTest, public ::testing::WithParamInterface<ProgramCase> {};

// HasProgramPath holds only when a profile exists and its stored path names an existing file.
// MatchProgram returns SavedProfile, 2, when the asked path names that same file, ignoring letter
// case and following symbolic links on either side, and -1 otherwise.
TEST_P(MatchProgram, MatchesAnExistingProgramIgnoringCaseThroughLinks) {
  const ProgramCase& c = GetParam();
  test::TempFolder temp;
  temp.WriteText("Game.EXE", "x");
  temp.WriteText("Other.exe", "x");
  // The relative link targets resolve inside the temporary folder, next to the files they name.
  std::filesystem::create_symlink("Game.EXE", temp / "game-link");
  std::filesystem::create_symlink("Other.exe", temp / "other-link");
  const std::string folder = temp.Path().string() + "/";
  // An empty StoredPath stores an empty path rather than the folder itself.
  const std::string stored = *c.StoredPath ? folder + c.StoredPath : "";
  if (c.HasProfile) {
    device.Profile = ProfileData::Default(0);
    device.Profile->SetProgramPath(Utf8ToUtf16(stored));
  }
  device.SavedProfile = 2;
  EXPECT_EQ(device.HasProgramPath(0), c.HasPath);
  EXPECT_EQ(device.MatchProgram(0, Utf8ToUtf16(folder + c.AskedPath)), c.Match);
}

// "Game.EX" shows that a prefix is not enough, and "Gone.exe" that even an identical path fails
// once the file is missing.
INSTANTIATE_TEST_SUITE_P(ClassDevice, MatchProgram,
                         ::testing::Values(ProgramCase{"SameCase", "Game.EXE", "Game.EXE", true, true, 2},
                                           ProgramCase{"OtherCase", "Game.EXE", "gAME.exe", true, true, 2},
                                           ProgramCase{"OtherProgram", "Game.EXE", "Game.EX", true, true, -1},
                                           ProgramCase{"FileMissing", "Gone.exe", "Gone.exe", true, false, -1},
                                           ProgramCase{"NoPath", "", "", true, false, -1},
                                           ProgramCase{"NoProfile", "Game.EXE", "Game.EXE", false, false, -1},
                                           ProgramCase{"LinkedToALink", "game-link", "Game.EXE", true, true, 2},
                                           ProgramCase{"WindowOfALink", "Game.EXE", "game-link", true, true, 2},
                                           ProgramCase{"LinkToAnother", "other-link", "Game.EXE", true, true, -1}),
                         [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace r36
