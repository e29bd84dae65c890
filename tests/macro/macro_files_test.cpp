/*
 * Checks the macro store file, a fixed 30004-byte image, and single macro files of 302 bytes,
 * reading and writing both against byte images built by hand. In the store image, a count sits at
 * offset 0, slots of 300 bytes start at offset 2, and the last two bytes hold a little-endian
 * checksum. A macro file is one 300-byte record followed by its own checksum. As the helper
 * comments show, each checksum is a start value plus the sum of the bytes before it: 0xDBDB for
 * the store and 0x9999 for a macro file. Loading a damaged store moves it aside and writes an
 * empty one, which the tests check on disk.
 */
#include "macro/macro_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

using Bytes = std::vector<std::uint8_t>;

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  // The temporary stream is closed at the end of the statement, before the code under test opens
  // the file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // Reads the whole file into a byte vector.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// An empty store as the file holds it: count 0, zero slots, checksum 0xDBDB.
Bytes EmptyStoreFile() {
  Bytes bytes(30004, 0);
  bytes[30002] = 0xDB;
  bytes[30003] = 0xDB;
  return bytes;
}

// One macro "A" (kind 8, id 7, once, event 0x0004) and a leftover byte in the unused slot 1.
// Checksum 0xDBDB + 0x01 + 0x41 + 0x08 + 0x07 + 0x01 + 0x01 + 0x04 + 0x7F = 0xDCB1.
Bytes OneMacroStoreFile() {
  Bytes bytes(30004, 0);
  // Count 1 goes at offset 0. Slot 0 starts at offset 2, so its name "A" is at 2 and its function
  // block at 2 + 46 = 48, the same layout the macro file uses.
  bytes[0] = 0x01;
  bytes[2] = 0x41;
  bytes[48] = 0x08, bytes[49] = 0x07, bytes[50] = 0x01, bytes[51] = 0x01, bytes[52] = 0x04;
  // Offset 302 is the first byte of slot 1, beyond the count, yet it still enters the checksum.
  bytes[302] = 0x7F;
  // 0xDCB1 is stored low byte first.
  bytes[30002] = 0xB1;
  bytes[30003] = 0xDC;
  return bytes;
}

// "Fire" with header 1, 0x05, 20 ms, repeat times, and one event 0x0004.
// Checksum 0x9999 + 0x186 (name) + 0x1B (header) + 0x15 (function) = 0x9B4F.
Bytes FireMacroFile() {
  Bytes bytes(302, 0);
  // "Fire" as UTF-16 little-endian, two bytes per character.
  const std::uint8_t name[] = {0x46, 0, 0x69, 0, 0x72, 0, 0x65, 0};
  std::copy(std::begin(name), std::end(name), bytes.begin());
  bytes[32] = 1, bytes[33] = 0x05, bytes[34] = 20, bytes[38] = 1;
  bytes[46] = 0x08, bytes[47] = 0x07, bytes[48] = 0x01, bytes[49] = 0x01, bytes[50] = 0x04;
  // 0x9B4F is stored low byte first, right after the 300-byte record.
  bytes[300] = 0x4F;
  bytes[301] = 0x9B;
  return bytes;
}

KeyAssignmentRecord FireRecord() {
  // Builds through setters the record that FireMacroFile holds as bytes. The export and read tests
  // compare the two in both directions.
  KeyAssignmentRecord record;
  record.SetName(u"Fire");
  record.SetRepeatCount(1);
  record.SetRecordFlags(0x05);
  record.SetFixedDelayMs(20);
  record.SelectRepeatMode(0);
  record.Function().SetKindByte(0x08);
  record.Function().SetFunctionId(TEXT_ASSIGN_MACRO);
  record.Function().SetRepeatCount(1);
  record.Function().SetEventCount(1);
  record.Function().SetEvent(0, 0x0004);
  return record;
}

TEST(MacroStoreFile, ReadsAndWritesTheImage) {
  test::TempFolder folder;
  WriteBytes(folder / MACRO_STORE_FILE, OneMacroStoreFile());
  MacroStore store;
  ASSERT_TRUE(LoadStore(folder.Path(), store));
  EXPECT_EQ(store.Count(), 1);
  EXPECT_EQ(store.Name(0), u"A");
  EXPECT_EQ(store.Slot(0).Function().Event(0), 0x0004);
  // Slot 1 is past the count, yet its byte survives the load and, below, the save.
  EXPECT_EQ(store.Slot(1).Bytes[0], 0x7F) << "unused slots keep what they held";

  const std::filesystem::path copy = folder / "copy";
  // The folder "copy" doesn't exist yet, and saving the loaded store must give back the same
  // bytes, checksum included.
  ASSERT_TRUE(SaveStore(copy, store)) << "creates the folder";
  EXPECT_EQ(ReadBytes(copy / MACRO_STORE_FILE), OneMacroStoreFile());
}

TEST(MacroStoreFile, RefusesAMacroInUseOfMoreThan125Events) {
  MacroStore store;
  store.SetCount(2);
  store.Slot(1).Function().SetEventCount(125);
  // 125 events in a counted slot is the most allowed.
  ASSERT_TRUE(MacroStoreFromImage(MacroStoreImage(store), "macro.kiv"));
  // Slots beyond the count are not played: their leftovers are kept as they are.
  store.Slot(2).Function().SetEventCount(255);
  ASSERT_TRUE(MacroStoreFromImage(MacroStoreImage(store), "macro.kiv"));

  store.Slot(1).Function().SetEventCount(255);
  const auto refused = MacroStoreFromImage(MacroStoreImage(store), "macro.kiv");
  ASSERT_FALSE(refused);
  // The error names the macro by its 1-based number, so slot 1 is macro 2.
  EXPECT_EQ(refused.ErrorText(), "macro.kiv: macro 2 has 255 events, at most 125");
}

TEST(MacroStoreFile, EmptyStoreImage) { EXPECT_EQ(MacroStoreImage(MacroStore()), EmptyStoreFile()); }

TEST(MacroStoreFile, DamagedFilesAreKeptAsideAndReplacedByAnEmptyStore) {
  struct Case {
    const char* Name;
    Bytes File;
    std::string Fault;
  };
  Bytes overFull(30004, 0);
  // 101 macros passes the checksum, so the count check itself must refuse it.
  overFull[0] = 0x65;  // 101 macros, checksum 0xDBDB + 0x65 = 0xDC40
  overFull[30002] = 0x40, overFull[30003] = 0xDC;
  Bytes badSum = OneMacroStoreFile();
  // Changing only the high byte makes the stored sum read 0xDDB1 against the computed 0xDCB1. The
  // error gives the stored sum first.
  badSum[30003] = 0xDD;
  const Case cases[] = {
      {"all zero", Bytes(30004, 0), "checksum 0x0000 does not match 0xDBDB"},
      {"count 101", overFull, "count 101 is above 100"},
      {"bad checksum", badSum, "checksum 0xDDB1 does not match 0xDCB1"},
      {"short", Bytes(30003, 0), "30003 bytes, expected 30004"},
      {"long", Bytes(30005, 0), "30004"},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    const std::filesystem::path path = folder / MACRO_STORE_FILE;
    WriteBytes(path, c.File);
    MacroStore store;
    // The store starts with one record so the test can see the failed load clear it.
    store.Append(KeyAssignmentRecord{});
    const Status status = LoadStore(folder.Path(), store);
    ASSERT_FALSE(status) << c.Name;
    EXPECT_NE(status.ErrorText().find(path.string()), std::string::npos) << c.Name << ": " << status.ErrorText();
    EXPECT_NE(status.ErrorText().find(c.Fault), std::string::npos) << c.Name << ": " << status.ErrorText();
    EXPECT_EQ(store.Count(), 0) << c.Name;
    EXPECT_EQ(ReadBytes(path), EmptyStoreFile()) << c.Name;
    // The damaged bytes must reappear under the store file's name plus ".damaged".
    std::filesystem::path kept = path;
    kept += ".damaged";
    EXPECT_EQ(ReadBytes(kept), c.File) << c.Name << ": nothing of the damaged file is lost";
    EXPECT_NE(status.ErrorText().find("kept as macro.kiv.damaged"), std::string::npos) << c.Name;
  }
}

TEST(MacroStoreFile, AMissingFileIsCreatedWithoutComplaint) {
  test::TempFolder folder;
  const std::filesystem::path config = folder / "config";
  MacroStore store;
  store.Append(KeyAssignmentRecord{});
  // A missing file is no error: the load empties the store, creates the folder and writes an empty
  // store file.
  EXPECT_TRUE(LoadStore(config, store));
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(ReadBytes(config / MACRO_STORE_FILE), EmptyStoreFile());
}

TEST(MacroStoreFile, AnUnwritableFolderIsReported) {
  test::TempFolder folder;
  // A plain file named "blocker" stands where a folder is needed, so "config" under it can't be
  // made.
  folder.WriteText("blocker", "a file where the folder should be");
  const std::filesystem::path config = folder / "blocker" / "config";
  MacroStore store;
  EXPECT_FALSE(SaveStore(config, store));
  // LoadStore, which writes an empty store when the file is missing, fails here as well.
  EXPECT_FALSE(LoadStore(config, store));
}

TEST(MacroFile, ExportWritesTheRecordAndItsChecksum) {
  test::TempFolder folder;
  ASSERT_TRUE(ExportMacro(FireRecord(), folder / "a.macro"));
  EXPECT_EQ(ReadBytes(folder / "a.macro"), FireMacroFile());
  // A second export of the same record gives identical bytes.
  ASSERT_TRUE(ExportMacro(FireRecord(), folder / "b.macro"));
  EXPECT_EQ(ReadBytes(folder / "b.macro"), ReadBytes(folder / "a.macro"));
}

TEST(MacroFile, ReadsAValidFileAndRejectsDamagedOnes) {
  test::TempFolder folder;
  WriteBytes(folder / "good.macro", FireMacroFile());
  const auto good = ReadMacroFile(folder / "good.macro");
  ASSERT_TRUE(good) << good.ErrorText();
  EXPECT_EQ(good.Value(), FireRecord());

  Bytes badSum = FireMacroFile();
  // Byte 10 lies inside the name. Setting it makes the computed sum 0x9B50 against the stored
  // 0x9B4F.
  badSum[10] = 1;
  WriteBytes(folder / "sum.macro", badSum);
  Bytes shortFile = FireMacroFile();
  shortFile.pop_back();
  WriteBytes(folder / "short.macro", shortFile);
  KeyAssignmentRecord overlong = FireRecord();
  // MacroFileImage writes a record claiming 126 events, and reading it must fail on the limit of
  // 125.
  overlong.Function().SetEventCount(126);
  const auto overlongImage = MacroFileImage(overlong);
  WriteBytes(folder / "overlong.macro", Bytes(overlongImage.begin(), overlongImage.end()));
  const std::pair<const char*, const char*> cases[] = {
      {"sum.macro", "checksum 0x9B4F does not match 0x9B50"},
      {"short.macro", "301 bytes, expected 302"},
      {"overlong.macro", "has 126 events, at most 125"},
      {"missing.macro", "missing.macro"},
  };
  for (const auto& [name, fault] : cases) {
    const auto result = ReadMacroFile(folder / name);
    ASSERT_FALSE(result) << name;
    // Every error names the file, even for the missing one.
    EXPECT_NE(result.ErrorText().find(name), std::string::npos) << result.ErrorText();
    EXPECT_NE(result.ErrorText().find(fault), std::string::npos) << result.ErrorText();
  }
}

}  // namespace
}  // namespace r36
