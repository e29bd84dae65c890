// Flashing devices of bootloader variants 2, 3 and 4 through their emulated bootloaders, in
// virtual time, and the reply checks of the feature-report transport.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "firmware/bootloader_feature.h"
#include "firmware/variant_rig.h"
#include "text/text_ids.h"

namespace r36::test {
namespace {

using Statuses = std::vector<int>;

// Captions of a run that writes, verifies, and restarts the device into its new program.
const Statuses FLASHED{TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION, TEXT_DEVICE_REBOOT,
                       TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL};

// Compares only the variant's range, Begin to End, with the same offsets in the image, so the
// image is laid out at device addresses.
bool FlashHolds(VariantRig& rig, int variant, const std::vector<std::uint8_t>& image) {
  const FlashRange range = RangeOfVariant(variant);
  const auto flash = rig.Target->Flash();
  return std::equal(image.begin() + range.Begin, image.begin() + range.End, flash.begin() + range.Begin);
}

std::string VariantName(int variant) { return "Variant" + std::to_string(variant); }

// --- Success ---------------------------------------------------------------------------

struct StartCase {
  int Variant;
  std::uint16_t Version;  // 0: the device starts in its bootloader
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << "variant " << c.Variant << " version " << c.Version; }

class FlashVariant : public testing::TestWithParam<StartCase> {};

// The images of variants 3 and 4 end inside an erase page (RangeOfVariant); that page must
// be erased too, or its last bytes are written over the old program.
TEST_P(FlashVariant, ImageTakesTheDeviceToItsVersion) {
  const int variant = GetParam().Variant;
  VariantRig rig(variant, GetParam().Version);
  const int generation = rig.Device.Generation;
  const std::vector<std::uint8_t> image = VariantImage(variant, NEW_VERSION);

  EXPECT_EQ(rig.Flash(image, NEW_VERSION), UPDATE_FLASHED);

  EXPECT_EQ(rig.Statuses(), FLASHED);
  EXPECT_TRUE(FlashHolds(rig, variant, image));
  // Exactly one restart, into the new program.
  EXPECT_EQ(rig.Target->Restarts(), 1);
  EXPECT_TRUE(rig.Device.IsAlive());
  EXPECT_NE(rig.Device.Generation, generation);
  EXPECT_EQ(rig.Device.FirmwareVersion, NEW_VERSION);
  EXPECT_TRUE(rig.Device.Usable);
  const FlashRange range = RangeOfVariant(variant);
  // Progress counts the bytes of the variant's range.
  EXPECT_EQ(rig.Ui.Progress.Maximum, static_cast<int>(range.End - range.Begin));
  EXPECT_FALSE(rig.Updater.Flashing());
  EXPECT_EQ(rig.Window.UiDepth, 0);
  // Only variant 2 has V2 set; its bootloader device must be given back and its bootloader locked
  // again.
  if (rig.V2 != nullptr) {
    EXPECT_FALSE(rig.V2->BootDevice()->CheckedOut());
    EXPECT_FALSE(rig.V2->Bootloader().Unlocked());
  }
}

// Each variant starts once in its program at OLD_VERSION and once in its bootloader, named for
// example Variant3FromBootloader.
INSTANTIATE_TEST_SUITE_P(Variants, FlashVariant,
                         testing::Values(StartCase{2, OLD_VERSION}, StartCase{3, OLD_VERSION},
                                         StartCase{4, OLD_VERSION}, StartCase{2, 0}, StartCase{3, 0}, StartCase{4, 0}),
                         [](const testing::TestParamInfo<StartCase>& caseInfo) {
                           return VariantName(caseInfo.param.Variant) +
                                  (caseInfo.param.Version == 0 ? "FromBootloader" : "FromProgram");
                         });

// --- Faults ----------------------------------------------------------------------------

struct FaultCase {
  // Restarted says whether the device was restarted once. Updated says whether it came back alive
  // at NEW_VERSION.
  const char* Name;
  std::function<void(VariantRig&)> Inject;
  Statuses Expected;
  bool Restarted;
  bool Updated;  // the device came back with the new version
};

// Each fault is run against variants 2, 3 and 4, twelve cases in all. A bad reply checksum costs
// one initialisation. A mismatch on every read, 1 << 20 of them, uses up five attempts with no
// restart. A device that never returns is restarted but not updated.
const FaultCase FAULTS[] = {
    {"BadReplyChecksumFailsTheInitialisation",
     [](VariantRig& rig) { rig.Target->Faults().BadChecksumNextReplies = 1; },
     {TEXT_DEVICE_INITIAL, TEXT_DEVICE_INITIAL_FAILED, TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN,
      TEXT_DATA_VERIFICATION, TEXT_DEVICE_REBOOT, TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL},
     true,
     true},
    {"VerifyMismatchIsRetried",
     [](VariantRig& rig) { rig.Target->Faults().MismatchNextReads = 1; },
     {TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION, TEXT_DATA_VALIDATION_FAILED,
      TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION, TEXT_DEVICE_REBOOT, TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL},
     true,
     true},
    {"VerifyMismatchEveryTimeGivesUpAfterFiveAttempts",
     [](VariantRig& rig) { rig.Target->Faults().MismatchNextReads = 1 << 20; },
     {TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION, TEXT_DATA_VALIDATION_FAILED,
      TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION, TEXT_DATA_VALIDATION_FAILED, TEXT_DATA_WRITTEN_IN,
      TEXT_DATA_VERIFICATION, TEXT_DATA_VALIDATION_FAILED, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION,
      TEXT_DATA_VALIDATION_FAILED, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION, TEXT_DATA_VALIDATION_FAILED},
     false,
     false},
    {"DeviceThatNeverReturns",
     [](VariantRig& rig) { rig.Target->ComesBack = false; },
     {TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION, TEXT_DEVICE_REBOOT,
      TEXT_DEVICE_RESTART_FAILED_PLEASE_MANUALLY},
     true,
     false},
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.Name; }

class FlashVariantFaults : public testing::TestWithParam<std::tuple<int, FaultCase>> {};

TEST_P(FlashVariantFaults, ShowTheCaptionsOfTheRun) {
  const auto& [variant, fault] = GetParam();
  VariantRig rig(variant);
  fault.Inject(rig);

  rig.Flash(VariantImage(variant, NEW_VERSION), NEW_VERSION);

  EXPECT_EQ(rig.Statuses(), fault.Expected);
  EXPECT_EQ(rig.Target->Restarts(), fault.Restarted ? 1 : 0);
  // Updated is judged only from outside the device: alive and at the new version.
  EXPECT_EQ(rig.Device.IsAlive() && rig.Device.FirmwareVersion == NEW_VERSION, fault.Updated);
  EXPECT_FALSE(rig.Updater.Flashing());
}

INSTANTIATE_TEST_SUITE_P(Variants, FlashVariantFaults,
                         testing::Combine(testing::Values(2, 3, 4), testing::ValuesIn(FAULTS)),
                         [](const testing::TestParamInfo<std::tuple<int, FaultCase>>& caseInfo) {
                           // Joins variant and fault, for example Variant4VerifyMismatchIsRetried.
                           return VariantName(std::get<0>(caseInfo.param)) + std::get<1>(caseInfo.param).Name;
                         });

// The run stops when the device carrying the packets goes away while the flash is written;
// a variant-2 bootloader device is given back so that its return can be noticed.
TEST(FlashVariantFaults, DeviceUnpluggedWhileWritingEndsTheRun) {
  // Variant 2 starts in its bootloader, so its packets travel on the bootloader device; 3 and 4
  // start in their programs. The 60th transfer unplugs the device carrying the packets while
  // writing.
  for (const int variant : {2, 3, 4}) {
    SCOPED_TRACE(variant);
    VariantRig rig(variant, variant == 2 ? 0 : OLD_VERSION);
    SimHidDevice* device = rig.PacketDevice();
    ASSERT_NE(device, nullptr);
    rig.Controller.Faults(*device).UnplugAtTransfer = 60;

    rig.Flash(VariantImage(variant, NEW_VERSION), NEW_VERSION);

    EXPECT_EQ(rig.Statuses(), (Statuses{TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN, TEXT_DATA_WRITE_FAILED}));
    // The device must be given back even though it went away.
    EXPECT_FALSE(device->CheckedOut());
    EXPECT_EQ(rig.Target->Restarts(), 0);
  }
}

// The device's program has not seen the entry descriptors: the run gives up after a long
// wait instead of hanging.
TEST(FlashVariantTwo, BootloaderThatNeverAppearsFailsTheInitialisation) {
  // Without OnStringDescriptor the program never sees the entry descriptors, so no bootloader
  // device appears.
  VariantRig rig(2);
  rig.V2->ApplicationDevice()->Description().OnStringDescriptor = nullptr;

  EXPECT_EQ(rig.Flash(VariantImage(2, NEW_VERSION), NEW_VERSION), UPDATE_FLASHED);

  // Only the failed initialisation is shown, and the device stays in its program at OLD_VERSION.
  EXPECT_EQ(rig.Statuses(), (Statuses{TEXT_DEVICE_INITIAL_FAILED}));
  EXPECT_EQ(rig.V2->BootDevice(), nullptr);
  EXPECT_TRUE(rig.Device.IsAlive());
  EXPECT_EQ(rig.Device.FirmwareVersion, OLD_VERSION);
}

// --- Refused before any packet -----------------------------------------------------------

struct RefusalCase {
  const char* Name;
  // Changes the image (its sum is taken afterwards) or the rig before the update.
  std::function<void(int variant, std::vector<std::uint8_t>&, VariantRig&)> Spoil;
  // Version written into the file name; any other value makes name and image disagree.
  int NameVersion = NEW_VERSION;
};

// Address at which the variant's image layout begins.
std::uint32_t BaseOf(int variant) { return LayoutOfVariant(variant)->Base; }

// The name's sum is taken after each spoil, so the refusal must come from the identity, the stated
// version or the image itself. The image spoils raise the byte at base+0x100, write base itself
// into base+4, or clear base+0x27.
const RefusalCase REFUSALS[] = {
    {"OtherIdentity",
     [](int, std::vector<std::uint8_t>&, VariantRig& rig) { rig.Device.Identity = "Fake(Other)-Board"; }},
    {"NameStatesOtherVersion", [](int, std::vector<std::uint8_t>&, VariantRig&) {}, NEW_VERSION + 1},
    {"ImageSumBroken",
     [](int variant, std::vector<std::uint8_t>& image, VariantRig&) { ++image[BaseOf(variant) + 0x100]; }},
    {"EndBeforeBase",
     [](int variant, std::vector<std::uint8_t>& image, VariantRig&) {
       PutU16(image, BaseOf(variant) + 4, static_cast<std::uint16_t>(BaseOf(variant)));
     }},
    {"MarkerDamaged",
     [](int variant, std::vector<std::uint8_t>& image, VariantRig&) { image[BaseOf(variant) + 0x27] = 0; }},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.Name; }

class FeatureImageRefused : public testing::TestWithParam<std::tuple<int, RefusalCase>> {};

// Transfers are counted after the rig is set up, so only the run's own packets count. The refusal
// must add none, show one error and show no caption.
TEST_P(FeatureImageRefused, BeforeAnyPacketIsSent) {
  const auto& [variant, refusal] = GetParam();
  VariantRig rig(variant);
  std::vector<std::uint8_t> image = VariantImage(variant, NEW_VERSION);
  refusal.Spoil(variant, image, rig);
  const int transfers = rig.Transfers();

  EXPECT_EQ(rig.Flash(image, refusal.NameVersion), UPDATE_REFUSED);

  EXPECT_EQ(rig.Ui.Errors.size(), 1u);
  EXPECT_TRUE(rig.Statuses().empty());
  EXPECT_EQ(rig.Transfers(), transfers);
  EXPECT_EQ(rig.Device.FirmwareVersion, OLD_VERSION);
}

// Run for variants 3 and 4, ten cases in all.
INSTANTIATE_TEST_SUITE_P(Variants, FeatureImageRefused,
                         testing::Combine(testing::Values(3, 4), testing::ValuesIn(REFUSALS)),
                         [](const testing::TestParamInfo<std::tuple<int, RefusalCase>>& caseInfo) {
                           return VariantName(std::get<0>(caseInfo.param)) + std::get<1>(caseInfo.param).Name;
                         });

// A feature report one byte shorter than FEATURE_PACKET_SIZE cannot hold a packet, so
// initialisation fails before any transfer.
TEST(FlashFeatureVariants, ShortFeatureReportFailsTheInitialisation) {
  for (const int variant : {3, 4}) {
    SCOPED_TRACE(variant);
    VariantRig rig(variant);
    rig.Feature->Device().Description().Caps.FeatureReportByteLength = FEATURE_PACKET_SIZE - 1;
    const int transfers = rig.Transfers();

    rig.Flash(VariantImage(variant, NEW_VERSION), NEW_VERSION);

    EXPECT_EQ(rig.Statuses(), (Statuses{TEXT_DEVICE_INITIAL_FAILED}));
    EXPECT_EQ(rig.Transfers(), transfers);
  }
}

// --- Reply checks of the feature-report transport -------------------------------------

FeaturePacketBytes ReadRequest() {
  // A read of 4 bytes at 0x8080 carrying data 0x10 to 0x13, with a checksum over every byte before
  // FEATURE_CHECKSUM_AT. Each reply case starts from a copy of it.
  FeaturePacketBytes request{};
  request[0] = PACKET_REPORT_ID;
  request[BOOT_COMMAND_AT] = BL_READ;
  PutU16(request, BOOT_ADDRESS_AT, 0x8080);
  request[BOOT_LENGTH_AT] = 4;
  for (std::size_t i = 0; i < 4; ++i) request[BOOT_DATA_AT + i] = static_cast<std::uint8_t>(0x10 + i);
  request[FEATURE_CHECKSUM_AT] = BootPacketSum(std::span(request).first(FEATURE_CHECKSUM_AT));
  return request;
}

struct ReplyCase {
  const char* Name;
  std::function<void(FeaturePacketBytes&)> Change;
  // nullopt means the reply does not yet answer the request; otherwise, the status it yields.
  std::optional<int> Expected;
};

// A different report ID or command means not yet answered. A different address or length is no
// reply, different data is a verify error, and a status byte in the reply is passed on.
const ReplyCase REPLIES[] = {
    {"Matching", [](FeaturePacketBytes&) {}, BOOT_OK},
    {"NotAnsweredYet", [](FeaturePacketBytes& r) { r[BOOT_COMMAND_AT] = static_cast<std::uint8_t>(~BL_READ); },
     std::nullopt},
    {"OtherReportId", [](FeaturePacketBytes& r) { r[0] = PACKET_REPORT_ID + 1; }, std::nullopt},
    {"OtherAddress", [](FeaturePacketBytes& r) { PutU16(r, BOOT_ADDRESS_AT, 0x8000); }, BOOT_NO_REPLY},
    {"OtherLength", [](FeaturePacketBytes& r) { r[BOOT_LENGTH_AT] = 3; }, BOOT_NO_REPLY},
    {"DataDiffers", [](FeaturePacketBytes& r) { r[BOOT_DATA_AT + 3] ^= 1; }, BOOT_VERIFY_ERROR},
    {"StatusOfTheDevice", [](FeaturePacketBytes& r) { r[BOOT_STATUS_AT] = BOOT_PROTECTED_RANGE; },
     BOOT_PROTECTED_RANGE},
};

TEST(FeatureReplyStatus, JudgesTheReplyToARead) {
  for (const ReplyCase& c : REPLIES) {
    SCOPED_TRACE(c.Name);
    const FeaturePacketBytes request = ReadRequest();
    FeaturePacketBytes reply = request;
    c.Change(reply);
    // The checksum is recomputed after each change, so only the change itself is judged.
    reply[FEATURE_CHECKSUM_AT] = BootPacketSum(std::span(reply).first(FEATURE_CHECKSUM_AT));
    EXPECT_EQ(FeatureReplyStatus(request, reply), c.Expected);
    // With the checksum then broken, every reply that counted as an answer becomes BOOT_NO_REPLY,
    // while a not-yet-answered one stays nullopt. So report ID and command are judged before the
    // checksum.
    ++reply[FEATURE_CHECKSUM_AT];
    EXPECT_EQ(FeatureReplyStatus(request, reply), c.Expected ? std::optional<int>(BOOT_NO_REPLY) : std::nullopt);
  }
}

}  // namespace
}  // namespace r36::test
