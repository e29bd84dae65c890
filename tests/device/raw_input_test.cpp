/*
 * Checks the raw-input path from registration to forwarding. TWmInput keeps a capped list of usage
 * registrations. It passes a batch to OnHidDataIn only once it is active, and only for a
 * registered collection with reports in it. WmInputHidDataIn splits a batch into fixed-size
 * reports and turns each matching report into a host action for every device that wants raw input.
 * The fixture builds a DeviceTable of FakeDevice objects that share one SimHost, FakeHidController
 * and FakeMainWindow, and the checks read the actions the window collects.
 */
#include "device/raw_input.h"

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
using Bytes = std::vector<std::uint8_t>;

TEST(RawInput, RegistrationListHolds256Entries) {
  TWmInput input;
  EXPECT_FALSE(input.Active());  // nothing to listen to
  // Usages 0 to 255 on one page fill the list, so the 257th registration is refused and the count
  // stays at 256.
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(input.AddUsage(0xFF00, static_cast<std::uint16_t>(i), 0));
  EXPECT_FALSE(input.AddUsage(0xFF00, 256, 0));
  EXPECT_EQ(input.Usages().size(), 256u);
  // Any registered usage makes the input active.
  EXPECT_TRUE(input.Active());
}

TEST(RawInput, SourceCollectionIsRegisteredForBackgroundInput) {
  TWmInput input;
  // RegisterRawInputSources adds exactly one collection: page 0xFFA5, usage RAW_SOURCE_PID, flags
  // 0x100. In the Windows raw-input API, 0x100 is RIDEV_INPUTSINK, which lets input arrive while
  // the window is in the background.
  ASSERT_TRUE(RegisterRawInputSources(input));
  ASSERT_EQ(input.Usages().size(), 1u);
  EXPECT_EQ(input.Usages()[0].UsagePage, 0xFFA5);
  EXPECT_EQ(input.Usages()[0].Usage, RAW_SOURCE_PID);
  EXPECT_EQ(input.Usages()[0].Flags, 0x100u);
}

TEST(RawInput, BatchesArriveOnlyFromRegisteredCollectionsWhileActive) {
  TWmInput input;
  int batches = 0;
  input.OnHidDataIn = [&](const RawHidSource&, const RawHidBatch&) { ++batches; };
  const Bytes report = {0x06, 0x09, 0x12, 0x01, 0x00, 0x03, 0x85};
  // A RawHidBatch holds the report size, the report count and the data; here it is one 7-byte
  // report.
  const RawHidBatch batch{7, 1, report};
  const RawHidSource registered{R36_VID, RAW_SOURCE_PID, 0xFFA5, RAW_SOURCE_PID};
  // Same device ids and usage page as the registered source, but usage 0x0042, which is never
  // registered.
  const RawHidSource other{R36_VID, RAW_SOURCE_PID, 0xFFA5, 0x0042};

  input.AddUsage(0xFFA5, RAW_SOURCE_PID, RIDEV_INPUTSINK);
  input.HidDataIn(registered, batch);
  EXPECT_EQ(batches, 0);  // not yet active
  ASSERT_TRUE(input.Active());
  // Once the input is active, a batch from an unregistered usage and a batch with zero reports are
  // both dropped before the callback.
  input.HidDataIn(other, batch);
  input.HidDataIn(registered, RawHidBatch{7, 0, {}});
  EXPECT_EQ(batches, 0);
  input.HidDataIn(registered, batch);
  EXPECT_EQ(batches, 1);
}

// Two devices with the fake's ids: device 0 does not want raw input, device 1 takes raw-input
// report id 3 (a third device, 2, also takes report id 3 when a case asks for it).
class RawInputHidDataInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::unique_ptr<TClassDevice>> devices;
    // All three devices carry raw report id 3, but only index 1 wants raw input; a case can switch
    // device 2 on through DeviceAt.
    for (int i = 0; i < 3; ++i) {
      auto device = std::make_unique<FakeDevice>(host, controller, window);
      device->RawId = 3;
      device->RawInput = i == 1;
      devices.push_back(std::move(device));
    }
    ASSERT_TRUE(table.Create(std::move(devices), false).Ok());
  }

  void Deliver(const Bytes& data, std::uint32_t reportSize = 7, std::uint32_t count = 1,
               RawHidSource source = {R36_VID, RAW_SOURCE_PID, 0xFFA5, RAW_SOURCE_PID}) {
    // The defaults give the one accepted shape: 7-byte reports, one per batch, from the registered
    // source collection.
    WmInputHidDataIn(host, source, RawHidBatch{reportSize, count, data}, table, window);
  }

  SimHost host;
  FakeHidController controller{host};
  FakeMainWindow window;
  DeviceTable table;
};

struct ReportCase {
  const char* Name;
  Bytes Report;
  std::vector<std::uint32_t> Actions;
};

class RawReport : public RawInputHidDataInTest, public ::testing::WithParamInterface<ReportCase> {};

// Each case changes one byte of the forwarded report. The expected action 0x185 puts device index
// 1 above bit 8 and keeps the report's last byte 0x85, which has bit 7 set.
TEST_P(RawReport, ForwardedOnlyWhenEveryFieldMatches) {
  Deliver(GetParam().Report);
  EXPECT_EQ(window.HostActions, GetParam().Actions);
}

// Case names become test-name suffixes, so each must be a valid gtest identifier.
INSTANTIATE_TEST_SUITE_P(RawInput, RawReport,
                         ::testing::Values(ReportCase{"Forwarded", {0x06, 0x09, 0x12, 0x01, 0x00, 0x03, 0x85}, {0x185}},
                                           ReportCase{"Bit7Clear", {0x06, 0x09, 0x12, 0x01, 0x00, 0x03, 0x05}, {}},
                                           ReportCase{"OtherReportId", {0x05, 0x09, 0x12, 0x01, 0x00, 0x03, 0x85}, {}},
                                           ReportCase{"VendorZero", {0x06, 0x00, 0x00, 0x01, 0x00, 0x03, 0x85}, {}},
                                           ReportCase{"ProductZero", {0x06, 0x09, 0x12, 0x00, 0x00, 0x03, 0x85}, {}},
                                           ReportCase{"OtherTarget", {0x06, 0x09, 0x12, 0x02, 0x00, 0x03, 0x85}, {}},
                                           ReportCase{
                                               "OtherRawReportId", {0x06, 0x09, 0x12, 0x01, 0x00, 0x04, 0x85}, {}}),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(RawInputHidDataInTest, BatchOfThreeIsProcessedReportByReport) {
  // Reports are cut 7 bytes at a time and handled in order. The middle one fails the bit-7 test,
  // so only the first and third become actions.
  const Bytes batch = {0x06, 0x09, 0x12, 0x01, 0x00, 0x03, 0x81,   // forwarded
                       0x06, 0x09, 0x12, 0x01, 0x00, 0x03, 0x05,   // bit 7 clear
                       0x06, 0x09, 0x12, 0x01, 0x00, 0x03, 0xFF};  // forwarded
  Deliver(batch, 7, 3);
  EXPECT_EQ(window.HostActions, (std::vector<std::uint32_t>{0x181, 0x1FF}));
}

TEST_F(RawInputHidDataInTest, EveryDeviceThatWantsTheReportGetsItWithItsIndex) {
  // Device 2 now wants the same raw report id 3, so one report gives an action per wanting device:
  // 0x190 for index 1 and 0x290 for index 2.
  static_cast<FakeDevice*>(table.DeviceAt(2))->RawInput = true;
  Deliver({0x06, 0x09, 0x12, 0x01, 0x00, 0x03, 0x90});
  EXPECT_EQ(window.HostActions, (std::vector<std::uint32_t>{0x190, 0x290}));
}

TEST_F(RawInputHidDataInTest, CountNeverReadsPastTheData) {
  // The 16 bytes hold two whole 7-byte reports plus 2 spare bytes. A count of 5 must stop after
  // byte 14 instead of reading three more reports.
  const Bytes twoReports = {0x06, 0x09, 0x12, 0x01, 0x00, 0x03, 0x81, 0x06,
                            0x09, 0x12, 0x01, 0x00, 0x03, 0x82, 0x06, 0x09};
  Deliver(twoReports, 7, 5);
  EXPECT_EQ(window.HostActions, (std::vector<std::uint32_t>{0x181, 0x182}));
}

struct BatchCase {
  const char* Name;
  std::uint32_t ReportSize;
  std::uint32_t Count;
  RawHidSource Source;
  bool Terminating;
};

class RawBatch : public RawInputHidDataInTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(RawBatch, IgnoredUnlessFromTheSourceWithItsReportSize) {
  const BatchCase& c = GetParam();
  // A terminating host must drop even a well-formed batch.
  if (c.Terminating) host.terminate();
  // Reports that would be forwarded, back to back.
  const Bytes report = {0x06, 0x09, 0x12, 0x01, 0x00, 0x03, 0x85};
  Bytes data;
  while (data.size() < 128) data.insert(data.end(), report.begin(), report.end());
  Deliver(data, c.ReportSize, c.Count, c.Source);
  EXPECT_TRUE(window.HostActions.empty());
}

// The registered source collection, shared by the batch cases.
constexpr RawHidSource SOURCE{R36_VID, RAW_SOURCE_PID, 0xFFA5, RAW_SOURCE_PID};

// Only 7-byte reports from this source are read. Sizes 6, 8 and 64, a zero count, and a foreign
// vendor or product id each drop the whole batch.
INSTANTIATE_TEST_SUITE_P(
    RawInput, RawBatch,
    ::testing::Values(BatchCase{"Terminating", 7, 1, SOURCE, true}, BatchCase{"NoReports", 7, 0, SOURCE, false},
                      BatchCase{"Size6", 6, 1, SOURCE, false}, BatchCase{"Size8", 8, 1, SOURCE, false},
                      BatchCase{"Size64", 64, 1, SOURCE, false},
                      BatchCase{"OtherVendor", 7, 1, {0x1234, RAW_SOURCE_PID, 0xFFA5, RAW_SOURCE_PID}, false},
                      BatchCase{"OtherProduct", 7, 1, {R36_VID, R36_PID, 0xFFA5, RAW_SOURCE_PID}, false}),
    [](const auto& param) { return std::string(param.param.Name); });

}  // namespace
}  // namespace r36
