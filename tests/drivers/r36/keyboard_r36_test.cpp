/*
 * Drives the R36 keyboard driver against a simulated keyboard through the R36Rig fixture. Plug and
 * Connect bring the device up, the fake holds the keyboard's memory, and Sent records each command
 * the driver sends with its address and length. Key images sit at 0x300 plus 256 per button, so
 * the tests place functions there or read them back and compare with BuildKeyImage. The cases
 * follow data in both directions: what Connect and re-reads adopt from the keyboard, and what
 * ApplySettings and WriteAll write to it and save to the profile files. Faults, timeouts, another
 * process and firmware versions each change that flow.
 */
#include <gtest/gtest.h>

#include "assign/function_catalogue.h"
#include "base/binary_file.h"
#include "device/default_assignments.h"
#include "device/key_image.h"
#include "device/usb_ids.h"
#include "drivers/r36/r36_fixture.h"
#include "macro/key_labels.h"
#include "skin/key_names.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

using test::R36Rig;
using test::SentCommand;

class KeyboardR36 : public testing::Test, public R36Rig {
 protected:
  // Puts a function into the virtual keyboard's memory as the image of `button`.
  void StoreOnKeyboard(int button, const FunctionEntry& function) {
    // Button 1 lands at 0x400 and button 3 at 0x600.
    const KeyImage image = BuildKeyImage(function);
    std::ranges::copy(image, Keyboard.Memory().begin() + 0x300 + 256 * button);
  }
  KeyImage KeyboardImage(int button) {
    KeyImage image;
    std::copy_n(Keyboard.Memory().begin() + 0x300 + 256 * button, 256, image.begin());
    return image;
  }
  // Returns the profile named by ActiveProfile, which the cases treat as the profile the keyboard
  // runs.
  ProfileData& Active() { return *R36->Profiles().Profile(R36->ActiveProfile); }
};

TEST_F(KeyboardR36, ConnectingAdoptsTheKeyboardsData) {
  StoreOnKeyboard(1, CatalogueEntry(21));  // Volume + on P2
  Keyboard.Memory()[0] = 1;                // G mode on
  // Byte 0 was changed, so the header is sealed again before Connect reads it.
  SealSettingsHeader(Keyboard.Memory().first<SETTINGS_HEADER_SIZE>());
  Plug();
  Connect();
  ASSERT_EQ(LastRefresh, RefreshResult::CONNECTED);
  EXPECT_TRUE(R36->Usable);
  EXPECT_TRUE(R36->Initialised);
  EXPECT_EQ(R36->FirmwareVersion, 0x0020);
  EXPECT_EQ(Active().KeyRecord(1).FunctionCopy(), CatalogueEntry(21));
  EXPECT_TRUE(Active().GMode());
  EXPECT_EQ(Count(WRITE), 0) << "nothing needed repair: nothing is written back";
  // 17 chunks of 59 bytes carry 1003 bytes, and an 18th carries the last 21.
  EXPECT_EQ(Count(READ), 18) << "1024 bytes of images in chunks of 59; the header comes by feature report";
  EXPECT_EQ(Window.UiDepth, 0);
  // The adopted profile is on disk.
  const auto file = ReadProfileFile(R36->Profiles().ProfileFileName(0));
  ASSERT_TRUE(file.Ok());
  EXPECT_EQ(file.Value().KeyRecord(1).FunctionCopy(), CatalogueEntry(21));
}

TEST_F(KeyboardR36, UnnamedBlockIsRepairedAndAnUnknownOneKeptAsItIs) {
  FunctionEntry unnamed = CatalogueEntry(21);
  // A catalogue entry with its function id cleared is still matched by its content and repaired to
  // Volume +. A block that matches no entry keeps its bytes.
  unnamed.View().SetFunctionId(0);
  StoreOnKeyboard(0, unnamed);
  FunctionEntry unknown;
  unknown.View().SetKindByte(KIND_KEY_FIRE);
  unknown.View().SetEventCount(1);
  unknown.View().SetEvent(0, 0x0004);
  unknown.View().SetExtra(0x1234);
  StoreOnKeyboard(3, unknown);
  const KeyImage unknownImage = KeyboardImage(3);
  Plug();
  Connect();
  EXPECT_EQ(Active().KeyRecord(0).Function().FunctionId(), TEXT_VOLUME) << "recognised as Volume +";
  EXPECT_EQ(Active().KeyRecord(3).FunctionCopy(), unknown) << "no match: kept as it is";
  EXPECT_EQ(ButtonLabel(Active(), 3, KeyNames()), UNKNOWN_FUNCTION_LABEL);
  EXPECT_EQ(KeyboardImage(0), BuildKeyImage(CatalogueEntry(21))) << "the repaired image reached the keyboard";
  // Only the repaired image differs from the keyboard: 4 chunks of 59 bytes and one of 20.
  EXPECT_EQ(Count(WRITE), 5) << "one image of five chunks; the others were equal";

  // A save of another key writes the whole profile: the unknown block goes back unchanged.
  KeyAssignmentRecord record = *R36->KeyRecord(2, -1);
  record.SetFunction(CatalogueEntry(42));
  R36->SetKeyRecord(2, -1, record);
  R36->ApplySettings(true);
  EXPECT_EQ(KeyboardImage(2), BuildKeyImage(CatalogueEntry(42)));
  EXPECT_EQ(KeyboardImage(3), unknownImage);
  const auto file = ReadProfileFile(R36->Profiles().ProfileFileName(0));
  ASSERT_TRUE(file.Ok()) << file.ErrorText();
  EXPECT_EQ(file.Value().KeyRecord(3).FunctionCopy(), unknown) << "and stays so on disk";
}

TEST_F(KeyboardR36, ApplyWithoutTheKeyboardKeepsTheActiveProfileSoConnectingKeepsEachProfilesKeys) {
  StoreOnKeyboard(1, CatalogueEntry(21));  // the keyboard runs profile 1: Volume + on P2
  Plug();                                  // not connected yet
  // CurrentProfile 2 is profile 3, the one being edited; ActiveProfile stays the profile the
  // keyboard runs.
  R36->CurrentProfile = 2;
  KeyAssignmentRecord record = *R36->KeyRecord(1, 2);
  record.SetFunction(CatalogueEntry(42));  // Calculator on P2 of profile 3
  R36->SetKeyRecord(1, 2, record);
  EXPECT_TRUE(R36->ApplySettings(true).Ok()) << "a keyboard not connected is not written and not a failure";
  EXPECT_EQ(R36->ActiveProfile, 0) << "nothing reached the keyboard";
  // A fresh ProfileStore confirms that the saved active profile also stayed 0.
  ProfileStore stored(Config.Path());
  ASSERT_TRUE(stored.LoadActiveProfile().Ok());
  EXPECT_EQ(stored.ActiveProfile, 0);

  // On Connect, the keyboard's image for button 1 goes to profile 1, the active one, and profile
  // 3's edit survives.
  Connect();
  EXPECT_EQ(R36->Profiles().Profile(2)->KeyRecord(1).FunctionCopy(), CatalogueEntry(42)) << "profile 3 keeps its key";
  EXPECT_EQ(R36->Profiles().Profile(0)->KeyRecord(1).FunctionCopy(), CatalogueEntry(21))
      << "the keyboard's keys went to the profile they came from";
}

TEST_F(KeyboardR36, ApplyWritesOnlyChangedImagesBetweenBrackets) {
  Plug();
  Connect();
  Sent.clear();
  KeyAssignmentRecord record = *R36->KeyRecord(2, -1);
  record.SetFunction(CatalogueEntry(42));  // Calculator on P3
  R36->SetKeyRecord(2, -1, record);
  EXPECT_TRUE(R36->ApplySettings(true).Ok());
  std::vector<SentCommand> writes;
  for (const auto& s : Sent)
    if (s.Command == WRITE) writes.push_back(s);
  // Button 2's image starts at 0x300 + 512 = 0x500 and is written in steps of 59 (0x3B). Four full
  // chunks cover 236 bytes, and the fifth writes the last 20 at 0x5EC.
  EXPECT_EQ(writes,
            (std::vector<SentCommand>{
                {WRITE, 0x500, 59}, {WRITE, 0x53B, 59}, {WRITE, 0x576, 59}, {WRITE, 0x5B1, 59}, {WRITE, 0x5EC, 20}}));
  // The writes are bracketed as SYNC, BEGIN_WRITE, the writes, END_WRITE, SYNC.
  EXPECT_EQ(Sent.front().Command, SYNC);
  EXPECT_EQ(Sent[1].Command, BEGIN_WRITE);
  EXPECT_EQ(Sent[Sent.size() - 2].Command, END_WRITE);
  EXPECT_EQ(Sent.back().Command, SYNC);
  EXPECT_EQ(KeyboardImage(2), BuildKeyImage(CatalogueEntry(42)));
  Sent.clear();
  // The mirror now equals the keyboard, so nothing is written again.
  R36->ApplySettings(true);
  EXPECT_EQ(Count(WRITE), 0) << "a second Apply has nothing to write";
}

TEST_F(KeyboardR36, NestedWriteAllSendsSyncOnlyAtTheOutermostEnds) {
  Plug();
  Connect();
  Sent.clear();
  bool nested = false;
  // While the outer call waits for the reply to its first image write, an event handler
  // starts another WriteAll.
  OnSent = [&](const SentCommand& sent) {
    if (sent.Command != WRITE || nested) return;
    nested = true;
    Host.post([&] { R36->WriteAll(false, true); });
  };
  R36->WriteAll(false, true);
  ASSERT_TRUE(nested);
  // The inner WriteAll adds no SYNC of its own, so one pair encloses both calls.
  EXPECT_EQ(Count(SYNC), 2);
  EXPECT_EQ(Sent.front().Command, SYNC);
  EXPECT_EQ(Sent.back().Command, SYNC);
  EXPECT_EQ(Window.UiDepth, 0);
}

TEST_F(KeyboardR36, SettingsReportOnlyReachesTheActiveOrShownProfile) {
  Plug();
  Connect();
  R36->SuppressWrite = true;
  R36->SelectProfile(3);  // not the active profile, window hidden
  // Memory byte 0 set to 1 turns G mode on in the next settings report.
  Keyboard.Memory()[0] = 1;
  Controller.SendInput(*Device, 9, Keyboard.SettingsReport());
  Host.processEvents(5);
  // With the window hidden, neither profile 3 nor the active profile 0 takes the report.
  EXPECT_FALSE(R36->Profiles().Profile(3)->GMode());
  EXPECT_FALSE(R36->Profiles().Profile(0)->GMode());
  Window.Visible = true;
  Controller.SendInput(*Device, 9, Keyboard.SettingsReport());
  Host.processEvents(5);
  EXPECT_TRUE(R36->Profiles().Profile(3)->GMode()) << "with the window shown, the profile shown takes it";
  EXPECT_TRUE(R36->Profiles().Profile(3)->Settings().ChecksumValid());
}

TEST_F(KeyboardR36, ReadRepliesAtTheEdgesOfTheMemory) {
  Plug();
  Connect();
  const auto reply = [&](std::uint16_t address, std::uint8_t length, std::uint8_t fill) {
    // A reply is 63 bytes: the command, a 16-bit address low byte first, a length, then 59 data
    // bytes.
    std::array<std::uint8_t, 63> data{};
    data[0] = READ, data[1] = static_cast<std::uint8_t>(address), data[2] = static_cast<std::uint8_t>(address >> 8);
    data[3] = length;
    std::fill(data.begin() + 4, data.end(), fill);
    Controller.SendInput(*Device, 9, data);
    Host.processEvents(5);
  };
  const auto before = R36->Mirror();
  // 0x2F0 lies below the images at 0x300, so the reply changes neither the images nor the header.
  reply(0x2F0, 16, 0xAA);
  EXPECT_EQ(R36->Mirror().Images, before.Images) << "below the key images: ignored";
  EXPECT_EQ(R36->Mirror().Header, before.Header);
  reply(0x6FF, 1, 0xBB);
  EXPECT_EQ(R36->Mirror().Images.back(), 0xBB) << "the last byte of the images";
  // A length of 200 is cut to 59, so image bytes 0 to 58 change and byte 59 does not.
  reply(0x300, 200, 0xCC);
  EXPECT_EQ(R36->Mirror().Images[58], 0xCC);
  EXPECT_NE(R36->Mirror().Images[59], 0xCC) << "lengths are capped at 59";
  // Two bytes from 0x6FF run past the last image byte at 0x300 + 1024 - 1 = 0x6FF. The whole reply
  // is dropped rather than trimmed.
  reply(0x6FF, 2, 0xDD);
  EXPECT_EQ(R36->Mirror().Images.back(), 0xBB) << "past the end: ignored";
}

TEST_F(KeyboardR36, WrongReplyCommandFailsAfterTheTimeOut) {
  Plug();
  Connect();
  // The next reply carries another command, so SendCommand waits out REPLY_TIMEOUT_MS and fails;
  // up to 10 ms over is allowed.
  Controller.Faults(*Device).WrongCommandNextReplies = 1;
  const std::uint32_t start = Host.tickMs();
  EXPECT_FALSE(R36->SendCommand(SYNC, 0));
  EXPECT_GE(Host.tickMs() - start, REPLY_TIMEOUT_MS);
  EXPECT_LT(Host.tickMs() - start, REPLY_TIMEOUT_MS + 10);
  EXPECT_TRUE(R36->SendCommand(SYNC, 0)) << "the next transaction works again";
}

TEST_F(KeyboardR36, UnplugDuringWriteAllStopsAtTheFirstFailureAndKeepsFilesWhole) {
  Plug();
  Connect();
  // Buttons 0 to 3 get catalogue entries 23 to 26, so four images differ from the keyboard.
  for (int b = 0; b < 4; ++b) {
    KeyAssignmentRecord record = *R36->KeyRecord(b, -1);
    record.SetFunction(CatalogueEntry(23 + b));
    R36->SetKeyRecord(b, -1, record);
  }
  Sent.clear();
  Controller.Faults(*Device).UnplugAtTransfer = 4;  // SYNC, BEGIN_WRITE, one chunk, then gone
  const std::uint32_t start = Host.tickMs();
  const Status applied = R36->ApplySettings(true);
  EXPECT_EQ(applied.ErrorText(), "The keyboard could not be written and keeps its old keys.")
      << "the files are saved: only the keyboard is named";
  EXPECT_LT(Host.tickMs() - start, 100u) << "no transaction waited for a reply that cannot come";
  // Only one WRITE goes out before the unplug, and no later transaction waits for a reply.
  EXPECT_EQ(Count(WRITE), 1);
  EXPECT_EQ(Window.UiDepth, 0);
  // Each of the five profile files must still read back whole.
  for (int i = 0; i < 5; ++i) {
    const auto file = ReadProfileFile(R36->Profiles().ProfileFileName(i));
    EXPECT_TRUE(file.Ok()) << "profile " << i + 1 << ": " << (file.Ok() ? "" : file.ErrorText());
  }
  // Button 3 got entry 23 + 3 = 26.
  EXPECT_EQ(ReadProfileFile(R36->Profiles().ProfileFileName(0)).Value().KeyRecord(3).FunctionCopy(), CatalogueEntry(26))
      << "the edits are saved although the keyboard went away";
}

TEST_F(KeyboardR36, HostActionAndDataChangedReports) {
  Plug();
  Connect();
  // A host-action report reaches the window with its value 0x82 unchanged.
  Controller.SendInput(*Device, 9, Keyboard.HostActionReport(0x82));
  Host.processEvents(5);
  EXPECT_EQ(Window.HostActions, (std::vector<std::uint32_t>{0x82}));
  Sent.clear();
  Controller.SendInput(*Device, 9, Keyboard.DataChangedReport());
  // A data-changed report schedules a re-read 200 ms later: there is none at 150 ms, and reads
  // have started by 250 ms.
  Host.AdvanceBy(150);
  EXPECT_EQ(Count(READ), 0) << "the re-read waits 200 ms";
  Host.AdvanceBy(100);
  EXPECT_GT(Count(READ), 0);
}

// r36ctl beside the window: another ProfileStore on the same folder.
void AssignElsewhere(const std::filesystem::path& folder, int profile, int button, int catalogueIndex) {
  ProfileStore other(folder);
  // Works on the shared folder through its own ProfileStore, so the driver's store learns of the
  // change only by reading the files.
  ASSERT_TRUE(other.LoadProfiles(-1).Ok());
  KeyAssignmentRecord record = other.Profiles[profile].KeyRecord(button);
  record.SetFunction(CatalogueEntry(catalogueIndex));
  other.Profiles[profile].SetKeyRecord(button, record);
  ASSERT_TRUE(other.SaveProfiles(profile).Ok());
}

TEST_F(KeyboardR36, AReReadTakesOnlyTheKeysChangedOnTheKeyboard) {
  Plug();
  Connect();
  AssignElsewhere(Config.Path(), 0, 2, 42);  // Calculator on P3, not yet on the keyboard
  StoreOnKeyboard(0, CatalogueEntry(21));    // Volume + recorded on the keyboard itself
  Controller.SendInput(*Device, 9, Keyboard.DataChangedReport());
  // The re-read takes key 0, which changed on the keyboard. It keeps key 2, which was saved
  // elsewhere but is not yet on the keyboard.
  Host.AdvanceBy(300);
  EXPECT_EQ(Active().KeyRecord(0).FunctionCopy(), CatalogueEntry(21)) << "changed on the keyboard: taken";
  EXPECT_EQ(Active().KeyRecord(2).FunctionCopy(), CatalogueEntry(42)) << "the other program's key is kept";
  const auto file = ReadProfileFile(R36->Profiles().ProfileFileName(0));
  EXPECT_EQ(file.Value().KeyRecord(2).FunctionCopy(), CatalogueEntry(42));
  EXPECT_EQ(file.Value().KeyRecord(0).FunctionCopy(), CatalogueEntry(21));

  R36->ApplySettings(true);
  EXPECT_EQ(KeyboardImage(2), BuildKeyImage(CatalogueEntry(42))) << "SAVE brings the keyboard up to date";
}

TEST_F(KeyboardR36, ApplyTakesInWhatAnotherProgramStoredBeforeWritingTheKeyboard) {
  Plug();
  Connect();
  AssignElsewhere(Config.Path(), 0, 1, 42);
  // Apply first takes in the key 1 that the other program saved, then writes it to the keyboard
  // and to the file.
  R36->ApplySettings(true);
  EXPECT_EQ(KeyboardImage(1), BuildKeyImage(CatalogueEntry(42)));
  EXPECT_EQ(ReadProfileFile(R36->Profiles().ProfileFileName(0)).Value().KeyRecord(1).FunctionCopy(),
            CatalogueEntry(42));
}

TEST_F(KeyboardR36, AnotherProcessWritingTheKeyboardIsReadBackIntoTheProfileItRuns) {
  Plug();
  Connect();
  // Another process makes profile 3 active and writes its keys; its replies reach this
  // process too, while it holds the transaction lock.
  ProfileStore other(Config.Path());
  // Another ProfileStore marks profile 3 (index 2) active in the shared folder.
  ASSERT_TRUE(other.SaveActiveProfile(2).Ok());
  StoreOnKeyboard(1, CatalogueEntry(42));
  Keyboard.Memory()[0] = 1;  // its G mode
  SealSettingsHeader(Keyboard.Memory().first<SETTINGS_HEADER_SIZE>());
  // While another process holds the lock, its settings reply must not be applied to this process's
  // active profile.
  Controller.Faults(*Device).LockedByAnotherProcess = true;
  Controller.SendInput(*Device, 9, Keyboard.SettingsReport());
  Host.processEvents(5);
  Controller.Faults(*Device).LockedByAnotherProcess = false;
  EXPECT_FALSE(R36->Profiles().Profile(0)->GMode()) << "the other process's reply is not profile 1's setting";
  // After the re-read delay, the driver follows the saved active profile 2 and reads the keyboard
  // into it.
  Host.AdvanceBy(300);
  EXPECT_EQ(R36->ActiveProfile, 2);
  EXPECT_EQ(R36->Profiles().Profile(2)->KeyRecord(1).FunctionCopy(), CatalogueEntry(42));
  EXPECT_TRUE(R36->Profiles().Profile(2)->GMode());
  EXPECT_NE(R36->Profiles().Profile(0)->KeyRecord(1).FunctionCopy(), CatalogueEntry(42)) << "profile 1 keeps its keys";
  EXPECT_FALSE(R36->Profiles().Profile(0)->GMode());
}

TEST_F(KeyboardR36, FirmwareOutsideTheRangeIsPresentButNeverSentACommand) {
  // Both versions are refused, while 0x0020, the version the other tests use, is accepted.
  for (const int version : {0x0000, 0x009A}) {
    // Each version gets a fresh rig of its own instead of the fixture's.
    R36Rig rig;
    rig.Keyboard.FirmwareVersion = static_cast<std::uint16_t>(version);
    rig.Plug();
    rig.Connect();
    EXPECT_TRUE(rig.R36->IsAlive()) << version;
    EXPECT_FALSE(rig.R36->Usable) << version;
    // Not even SYNC is sent: no command reaches the device while Usable is false.
    EXPECT_TRUE(rig.Sent.empty()) << version;
    EXPECT_FALSE(rig.R36->SendCommand(SYNC, 0));
    EXPECT_TRUE(rig.Sent.empty());
  }
}

TEST_F(KeyboardR36, FactoryResetRestoresTheKeyboardAndTheCurrentProfile) {
  StoreOnKeyboard(0, CatalogueEntry(21));
  Plug();
  Connect();
  ASSERT_EQ(Active().KeyRecord(0).FunctionCopy(), CatalogueEntry(21));
  // RestoreDefaults sends one FACTORY_RESET, resets key 0 of the current profile to its default,
  // and writes that image to the keyboard.
  R36->RestoreDefaults();
  EXPECT_EQ(Count(FACTORY_RESET), 1);
  EXPECT_EQ(Active().KeyRecord(0), DefaultKeyRecord(0));
  EXPECT_EQ(KeyboardImage(0), BuildKeyImage(DefaultKeyRecord(0).FunctionCopy()));
}

TEST_F(KeyboardR36, GModeIsWrittenAtOnce) {
  Plug();
  Connect();
  Sent.clear();
  R36->SetGMode(true);
  // G mode goes out at once as its own settings transaction of begin, 19 settings bytes and end,
  // with no key-image writes.
  EXPECT_EQ(Sent, (std::vector<SentCommand>{{BEGIN_SETTINGS, 0, 0}, {WRITE_SETTINGS, 0, 19}, {END_SETTINGS, 0, 2}}));
  EXPECT_EQ(Keyboard.Memory()[0], 1);
}

TEST(KeyboardR36Identity, FirmwareFileNames) {
  test::R36Rig rig;
  rig.Plug();
  int version = 0, sum = 0;
  // The last two dash-separated fields before the extension are read as hexadecimal: "0020" gives
  // version 0x20 and "BEEF" gives sum 0xBEEF.
  EXPECT_TRUE(rig.R36->ParseFirmwareFileName("Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-BEEF.HEX", version, sum));
  EXPECT_EQ(version, 0x20);
  EXPECT_EQ(sum, 0xBEEF);
  // A ".bin" extension or another name prefix is refused.
  EXPECT_FALSE(rig.R36->ParseFirmwareFileName("Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-BEEF.bin", version, sum));
  EXPECT_FALSE(rig.R36->ParseFirmwareFileName("Other-240315-R01.00-0020-BEEF.hex", version, sum));
  // The pattern keeps the fixed prefix, has one "?" per character of the six-, two- and
  // four-character fields, and has "*" where the name may vary.
  EXPECT_EQ(rig.R36->FirmwareFilePattern(), std::string("Q-Lumen-QLR36Plus-KV207QX-") + std::string(6, '?') + "-*." +
                                                std::string(2, '?') + "-" + std::string(4, '?') + "-" +
                                                std::string(4, '?'));
}

}  // namespace
}  // namespace r36
