// Flashing the virtual keyboard through its bootloader collection, in virtual time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "firmware/builtin_firmware.h"
#include "firmware/image_header.h"
#include "firmware/update_rig.h"
#include "support/firmware_files.h"
#include "text/text_ids.h"

namespace r36::test {
namespace {

using Statuses = std::vector<int>;

// Bytes written by a full run: the range 0x8000 to 0xF000 compared below, 0x7000 or 28672 bytes.
// It is also the progress maximum.
constexpr int FLASHED_ALL = 0x7000;

// Adds every byte into an unsigned and keeps the low 16 bits, so the sum wraps; the release names
// carry this sum, 0x8FD3 for the built-in flash.
std::uint16_t Sum16(std::span<const std::uint8_t> flash) {
  unsigned sum = 0;
  for (std::uint8_t b : flash) sum += b;
  return static_cast<std::uint16_t>(sum);
}

// Formats version and sum as four upper-case hex digits; version 0x20 with sum 0x8FD3 ends the
// name in -0020-8FD3.hex.
std::string ReleaseName(int version, std::uint16_t sum) {
  char name[96];
  std::snprintf(name, sizeof name, "Q-Lumen-QLR36Plus-KV207QX-240101-1.00-%04X-%04X.hex", version, sum);
  return name;
}

// The built-in name states version 0x0020 and sum 0x8FD3, and the flash must match both.
// CheckImage accepts the flash only with the right identity and version.
TEST(BuiltInFirmware, IsTheVariantOnePlaceholderItsNamePromises) {
  const BuiltInFirmwareData builtIn = BuiltInR36Firmware();
  ASSERT_EQ(builtIn.Image.size(), R36_BUILTIN_FIRMWARE_SIZE);
  EXPECT_EQ(builtIn.Name, "Q-Lumen-QLR36Plus-KV207QX-230529-1.00-0020-8FD3.hex");
  const std::vector<std::uint8_t> flash = BuiltInFlash();
  EXPECT_EQ(Sum16(flash), 0x8FD3);
  EXPECT_TRUE(CheckImage(1, "Q-Lumen(KV207QX)-QLR36Plus", 0x0020, flash));
  EXPECT_FALSE(CheckImage(1, "Q-Lumen(KV207QX)-QLR36Plus", 0x0021, flash));
  EXPECT_FALSE(CheckImage(1, "Q-Lumen(KV207QX)-QLR36", 0x0020, flash));
}

// A default rig loads the built-in image without complaint, so the device holds its version and
// size and the window shows nothing.
TEST(BuiltInFirmware, IsOfferedToTheKeyboardWithItsVersion) {
  UpdateRig rig;
  EXPECT_EQ(rig.R36->BuiltInFirmwareVersion, 0x0020);
  EXPECT_EQ(rig.R36->BuiltInFirmwareSize, R36_BUILTIN_FIRMWARE_SIZE);
  EXPECT_TRUE(rig.Window.Messages.empty());
}

// A device class that supports only older firmware than the built-in image states.
class R36UpToOldFirmware : public TClassDeviceR36 {
 public:
  using TClassDeviceR36::TClassDeviceR36;
  // Puts the built-in version 0x0020 above the supported maximum.
  std::uint16_t MaxFirmwareVersion() override { return 0x0010; }
};

// LoadBuiltInFirmware must leave no image, size 0 and version -1, and show one message naming the
// file.
TEST(BuiltInFirmware, OutsideTheSupportedRangeIsReportedAndNotOffered) {
  UpdateRig rig;
  R36UpToOldFirmware device(rig.Host, rig.Controller, rig.Window, rig.Config.Path());
  device.LoadBuiltInFirmware();
  EXPECT_EQ(device.BuiltInFirmwareSize, 0u);
  EXPECT_EQ(device.BuiltInFirmwareImage, nullptr);
  EXPECT_EQ(device.BuiltInFirmwareVersion, -1);
  EXPECT_EQ(
      rig.Window.Messages,
      (std::vector<std::u16string>{u"R36, \"Q-Lumen-QLR36Plus-KV207QX-230529-1.00-0020-8FD3.hex\" define Error!"}));
}

// Starts the keyboard at 0x0010 and flashes the built-in image without a question.
TEST(FlashVariantOne, BuiltInImageTakesTheKeyboardToItsVersion) {
  UpdateRig rig(0x0010);
  ASSERT_TRUE(rig.R36->IsAlive());
  const int generation = rig.R36->Generation;

  EXPECT_EQ(rig.Updater.RunFirmwareUpdate(*rig.R36, nullptr, {.BuiltIn = true}), UPDATE_FLASHED);

  // One caption per phase: initialise, write, verify, reboot, success.
  EXPECT_EQ(rig.Ui.Progress.Statuses, (Statuses{TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION,
                                                TEXT_DEVICE_REBOOT, TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL}));
  EXPECT_EQ(rig.Ui.Progress.Maximum, FLASHED_ALL);
  EXPECT_EQ(rig.Ui.Progress.Position, FLASHED_ALL);
  // Progress advances once per 1024 bytes in each of the two passes: 2 * 28672 / 1024 = 56.
  EXPECT_EQ(rig.Ui.Progress.Advances, 2 * FLASHED_ALL / 1024);  // writing, then verifying
  EXPECT_TRUE(rig.Ui.Questions.empty());
  EXPECT_TRUE(rig.Ui.Errors.empty());
  // Both controls are bound during the run and unbound after it, and the window's UI depth is back
  // to 0.
  EXPECT_EQ(rig.Ui.BoundNames, "Update FW ProgressBar|Update FW State Caption");
  EXPECT_FALSE(rig.Ui.Bound);
  EXPECT_EQ(rig.Window.UiDepth, 0);
  EXPECT_FALSE(rig.Updater.UpdateRunning());
  EXPECT_FALSE(rig.Updater.Flashing());

  EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0x0020);
  EXPECT_TRUE(rig.R36->IsAlive());
  // The generation must change across the reboot, while the device stays alive at the new version.
  EXPECT_NE(rig.R36->Generation, generation);
  EXPECT_EQ(rig.R36->FirmwareVersion, 0x0020);
  const std::vector<std::uint8_t> flash = BuiltInFlash();
  const auto written = rig.Virtual->Bootloader().Flash();
  // Only 0x8000 to 0xF000 is compared; flash outside that range need not match.
  EXPECT_TRUE(std::equal(flash.begin() + 0x8000, flash.begin() + 0xF000, written.begin() + 0x8000));
  // The bootloader collection was given back.
  EXPECT_FALSE(rig.Virtual->BootDevice().CheckedOut());
}

// A fault injected into a rig that starts at 0x0010, the captions the run must show, and the
// keyboard's version after it.
struct FaultCase {
  const char* Name;
  std::function<void(UpdateRig&)> Inject;
  Statuses Expected;
  std::uint16_t VersionAfter;
};

class FlashVariantOneFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(FlashVariantOneFaults, ShowTheCaptionsOfTheRun) {
  UpdateRig rig(0x0010);
  GetParam().Inject(rig);
  rig.Updater.RunFirmwareUpdate(*rig.R36, nullptr, {.BuiltIn = true});
  EXPECT_EQ(rig.Ui.Progress.Statuses, GetParam().Expected);
  EXPECT_EQ(rig.Keyboard.FirmwareVersion, GetParam().VersionAfter);
  EXPECT_FALSE(rig.Updater.Flashing());
  EXPECT_EQ(rig.Window.UiDepth, 0);
}

// Five rounds of write, verify and validation failure with no reboot: the run gives up after the
// fifth attempt.
const Statuses FIVE_VERIFY_FAILURES{
    TEXT_DEVICE_INITIAL,         TEXT_DATA_WRITTEN_IN,        TEXT_DATA_VERIFICATION,      TEXT_DATA_VALIDATION_FAILED,
    TEXT_DATA_WRITTEN_IN,        TEXT_DATA_VERIFICATION,      TEXT_DATA_VALIDATION_FAILED, TEXT_DATA_WRITTEN_IN,
    TEXT_DATA_VERIFICATION,      TEXT_DATA_VALIDATION_FAILED, TEXT_DATA_WRITTEN_IN,        TEXT_DATA_VERIFICATION,
    TEXT_DATA_VALIDATION_FAILED, TEXT_DATA_WRITTEN_IN,        TEXT_DATA_VERIFICATION,      TEXT_DATA_VALIDATION_FAILED};

// BadReplyChecksum and UnlockRefused recover the same way: one failed initialisation is retried
// and the rest proceeds. An unplug while writing, or a missing bootloader collection, ends the run
// at once and leaves 0x0010.
INSTANTIATE_TEST_SUITE_P(
    Faults, FlashVariantOneFaults,
    testing::Values(
        FaultCase{"VerifyMismatchIsRetried",
                  [](UpdateRig& rig) { rig.Virtual->Bootloader().Faults.MismatchNextReads = 1; },
                  Statuses{TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION,
                           TEXT_DATA_VALIDATION_FAILED, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION,
                           TEXT_DEVICE_REBOOT, TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL},
                  0x0020},
        FaultCase{"FiveVerifyFailuresGiveUp",
                  [](UpdateRig& rig) { rig.Virtual->Bootloader().Faults.MismatchNextReads = 100000; },
                  FIVE_VERIFY_FAILURES, 0x0010},
        // BL_INIT's reply fails its checksum: the next attempt initialises again.
        FaultCase{"BadReplyChecksum",
                  [](UpdateRig& rig) { rig.Virtual->Bootloader().Faults.BadChecksumNextReplies = 1; },
                  Statuses{TEXT_DEVICE_INITIAL, TEXT_DEVICE_INITIAL_FAILED, TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN,
                           TEXT_DATA_VERIFICATION, TEXT_DEVICE_REBOOT, TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL},
                  0x0020},
        FaultCase{"UnlockRefused", [](UpdateRig& rig) { rig.Virtual->Bootloader().Faults.RefuseUnlock = 1; },
                  Statuses{TEXT_DEVICE_INITIAL, TEXT_DEVICE_INITIAL_FAILED, TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN,
                           TEXT_DATA_VERIFICATION, TEXT_DEVICE_REBOOT, TEXT_FIRMWARE_UPDATE_IS_SUCCESSFUL},
                  0x0020},
        FaultCase{"KeyboardDoesNotComeBack", [](UpdateRig& rig) { rig.Virtual->ComesBack = false; },
                  Statuses{TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN, TEXT_DATA_VERIFICATION, TEXT_DEVICE_REBOOT,
                           TEXT_DEVICE_RESTART_FAILED_PLEASE_MANUALLY},
                  0x0010},
        // Unplugged at the 200th packet, in the middle of writing: no further attempt.
        FaultCase{"UnpluggedWhileWriting",
                  [](UpdateRig& rig) { rig.Controller.Faults(rig.Virtual->BootDevice()).UnplugAtTransfer = 200; },
                  Statuses{TEXT_DEVICE_INITIAL, TEXT_DATA_WRITTEN_IN, TEXT_DATA_WRITE_FAILED}, 0x0010},
        FaultCase{"NoBootloaderCollection", [](UpdateRig& rig) { rig.Controller.Unplug(rig.Virtual->BootDevice()); },
                  Statuses{TEXT_DEVICE_INITIAL_FAILED}, 0x0010}),
    [](const testing::TestParamInfo<FaultCase>& param) { return param.param.Name; });

// Pulled out after the new header was written but before the rest, and plugged back, the
// keyboard holds a program whose sum is wrong and stays in its bootloader; a flash from
// there takes it to the new version.
TEST(FlashVariantOne, AFlashCutShortLeavesTheBootloaderRunningUntilFlashedAgain) {
  UpdateRig rig(0x0010);
  rig.Controller.Faults(rig.Virtual->BootDevice()).UnplugAtTransfer = 700;  // header at 0x8000: packet 512
  rig.Updater.RunFirmwareUpdate(*rig.R36, nullptr, {.BuiltIn = true});
  // Removing and reattaching the keyboard, with events processed after each step, lets the host
  // see it again in its bootloader, which reports version 0.
  rig.Virtual->Unplug();
  rig.Host.processEvents(10);
  rig.Virtual->PlugBackIn();
  rig.Host.processEvents(10);
  EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0);
  EXPECT_EQ(rig.R36->FirmwareVersion, 0);

  // The second run starts from the bootloader and still reaches 0x0020.
  EXPECT_EQ(rig.Updater.RunFirmwareUpdate(*rig.R36, nullptr, {.BuiltIn = true}), UPDATE_FLASHED);
  EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0x0020);
}

// If the updater waited out V1_REPLY_TIMEOUT_MS on the bad reply, the faulted run would take at
// least that much longer than a clean one. Each rig has its own host clock, so the two timings are
// taken separately.
TEST(FlashVariantOne, BadReplyEndsTheWaitAtOnce) {
  UpdateRig rig;
  rig.Virtual->Bootloader().Faults.BadChecksumNextReplies = 1;
  // Time of a full run without the fault, then with it: a waited-out reply would add 3 s.
  UpdateRig reference;
  const std::uint32_t start = reference.Host.tickMs();
  reference.Updater.RunFirmwareUpdate(*reference.R36, nullptr, {.BuiltIn = true});
  const std::uint32_t clean = reference.Host.tickMs() - start;
  const std::uint32_t faultStart = rig.Host.tickMs();
  rig.Updater.RunFirmwareUpdate(*rig.R36, nullptr, {.BuiltIn = true});
  EXPECT_LT(rig.Host.tickMs() - faultStart, clean + V1_REPLY_TIMEOUT_MS);
}

// Counts packets to show that a mismatch does not stop the verify at the first bad chunk.
TEST(FlashVariantOne, VerifyGoesOnAfterAMismatch) {
  UpdateRig clean;
  clean.Updater.RunFirmwareUpdate(*clean.R36, nullptr, {.BuiltIn = true});
  UpdateRig rig;
  rig.Virtual->Bootloader().Faults.MismatchNextReads = 1;
  rig.Updater.RunFirmwareUpdate(*rig.R36, nullptr, {.BuiltIn = true});
  // The failed attempt read the whole range before the second attempt erased, wrote and
  // read it all again.
  const int chunks = (FLASHED_ALL + 56) / 57;
  EXPECT_GE(rig.Transfers() - clean.Transfers(), 7 + 2 * chunks);
}

// Each case changes either the file name or the image. When the name is left empty, it is rebuilt
// from the changed image's sum, so the identity, version or sum inside the image must cause the
// refusal, not a stale name.
TEST(RunFirmwareUpdate, RefusesABadImageBeforeAnyPacket) {
  UpdateRig rig;
  std::vector<std::uint8_t> flash = BuiltInFlash();
  struct Case {
    const char* What;
    std::string Name;
    std::function<void(std::vector<std::uint8_t>&)> Change;
  };
  const std::uint16_t sum = Sum16(flash);
  const std::vector<Case> cases{
      {"sum in the name differs", ReleaseName(0x20, static_cast<std::uint16_t>(sum + 1)), {}},
      {"identity differs", "", [](std::vector<std::uint8_t>& f) { f[0x8009] = 'X'; }},
      {"version text differs from the name", "", [](std::vector<std::uint8_t>& f) { f[0x8009 + 26 + 2 + 4] = '1'; }},
      {"image sum differs", "", [](std::vector<std::uint8_t>& f) { f[0x9000] ^= 1; }},
      {"name does not parse", "firmware.hex", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    // Each case starts from an unchanged copy, so changes never pile up.
    std::vector<std::uint8_t> changed = flash;
    if (c.Change) c.Change(changed);
    const std::string name = c.Name.empty() ? ReleaseName(0x20, Sum16(changed)) : c.Name;
    WriteHexFile(rig.Config / name, changed);
    rig.Ui.ChosenFile = rig.Config / name;
    // One rig serves all cases: errors are cleared per case, while the transfer count must stay 0
    // throughout.
    rig.Ui.Errors.clear();
    EXPECT_EQ(rig.Updater.RunFirmwareUpdate(*rig.R36, nullptr, {.Confirm = true}), UPDATE_REFUSED);
    EXPECT_EQ(rig.Ui.Errors.size(), 1u);
    EXPECT_TRUE(rig.Ui.Questions.empty());
    EXPECT_EQ(rig.Transfers(), 0);
  }
}

// The extension may be upper case. The confirmation question shows 0x0020 as 0.20, and the dialog
// filter uses ? for each fixed-width field of the release name.
TEST(RunFirmwareUpdate, LocalFileWithCapitalExtensionIsFlashedAfterConfirmation) {
  UpdateRig rig;
  const std::string name = "Q-Lumen-QLR36Plus-KV207QX-230529-1.00-0020-8FD3.HEX";
  WriteHexFile(rig.Config / name, BuiltInFlash());
  rig.Ui.ChosenFile = rig.Config / name;
  EXPECT_EQ(rig.Updater.RunFirmwareUpdate(*rig.R36, nullptr, {.Confirm = true}), UPDATE_FLASHED);
  ASSERT_EQ(rig.Ui.Questions.size(), 1u);
  EXPECT_NE(rig.Ui.Questions[0].find(u"\n\n(FW: 0.20)"), std::u16string::npos);
  EXPECT_EQ(
      rig.Ui.Filters,
      (std::vector<std::u16string>{u"R36 F/W file|Q-Lumen-QLR36Plus-KV207QX-\?\?\?\?\?\?-*.\?\?-\?\?\?\?-\?\?\?\?"}));
  EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0x0020);
}

// Answering no, or cancelling the file choice, ends the update without a word: neither is a
// fault of the image.
TEST(RunFirmwareUpdate, DeclinedConfirmationAndCancelledChoiceShowNoError) {
  // Declining and cancelling both leave the keyboard at 0x0010, with no packet sent and no error.
  // The question is asked only when a file is chosen, and the built-in case counts as chosen.
  struct Case {
    const char* What;
    bool LocalFile;
    bool Agree;
    bool FileChosen;
    int Result;
  };
  const Case cases[] = {
      {"built-in image, no to the question", false, false, true, UPDATE_DECLINED},
      {"local file, no to the question", true, false, true, UPDATE_DECLINED},
      {"local file, choice cancelled", true, true, false, UPDATE_NO_FILE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    UpdateRig rig;
    const std::string name = "Q-Lumen-QLR36Plus-KV207QX-230529-1.00-0020-8FD3.hex";
    WriteHexFile(rig.Config / name, BuiltInFlash());
    if (c.FileChosen) rig.Ui.ChosenFile = rig.Config / name;
    rig.Ui.Agree = c.Agree;
    EXPECT_EQ(rig.Updater.RunFirmwareUpdate(*rig.R36, nullptr, {.Confirm = true, .BuiltIn = !c.LocalFile}), c.Result);
    EXPECT_EQ(rig.Ui.Questions.size(), c.FileChosen ? 1u : 0u);
    EXPECT_TRUE(rig.Ui.Errors.empty());
    EXPECT_EQ(rig.Transfers(), 0);
    EXPECT_EQ(rig.Keyboard.FirmwareVersion, 0x0010);
  }
}

}  // namespace
}  // namespace r36::test
