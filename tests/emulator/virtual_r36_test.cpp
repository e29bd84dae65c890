/*
 * Drives a VirtualR36 only through its public calls and checks every byte it answers or stores
 * against a factory memory image built by hand. Output reports go in through HandleOutput, which
 * returns an optional 63-byte reply. Reads come back through the same path, so each write test
 * proves what was stored by reading it back. Parameterised suites cover the command replies, the
 * writable regions, the reports that get no answer and damaged state files. Single tests cover
 * feature report 20, the spontaneous reports, factory reset, and saving and loading state. Each
 * test builds its own keyboard, so no state is shared between tests.
 */
#include "emulator/virtual_r36.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "support/r36_request.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using Bytes = std::vector<std::uint8_t>;
using ::testing::HasSubstr;

// The 63 data bytes of a reply: the given start, zeros after it.
VirtualR36Reply Reply(const Bytes& start) {
  // Value-initialised, so every byte after the copied start is zero; start must hold at most 63
  // bytes.
  VirtualR36Reply reply{};
  std::copy(start.begin(), start.end(), reply.begin());
  return reply;
}

// Reads with command 0x03 and drops the four-byte echo that comes before the data: command,
// address low, address high, length. ReadHeader below shows it, where 0x000/19 echoes 0x03, 0x00,
// 0x00, 0x13. An unanswered read yields an empty vector, which fails any comparison with expected
// data. length must not exceed 59, the most data a 63-byte reply holds after the echo.
Bytes ReadBack(VirtualR36& keyboard, std::uint16_t address, std::uint8_t length) {
  const auto reply = keyboard.HandleOutput(R36Request(0x03, address, length));
  if (!reply) return {};
  return Bytes(reply->begin() + 4, reply->begin() + 4 + length);
}

// Factory content, written out by hand: default settings header with checksum 0x833A,
// and the four default functions (kind, name id, repeat 0, one consumer-control event)
// with their image checksums.
std::array<std::uint8_t, R36_MEMORY_SIZE> FactoryFixture() {
  // Zero-initialised, so the gap between the header and 0x300 stays zero, and so does every image
  // byte after the six written ones.
  std::array<std::uint8_t, R36_MEMORY_SIZE> memory{};
  // 19 header bytes: 17 settings bytes, then the checksum stored low byte first, 0x3A then 0x83.
  const Bytes header = {0x00, 0x00, 0x04, 0x02, 0x02, 0xFF, 0x00, 0x00, 0x00, 0xFF,
                        0x00, 0x00, 0x00, 0xFF, 0x01, 0x00, 0x02, 0x3A, 0x83};
  std::copy(header.begin(), header.end(), memory.begin());
  const Bytes images[4] = {{0x07, 0x2F, 0x00, 0x01, 0x23, 0x12},   // www Home
                           {0x07, 0x40, 0x00, 0x01, 0x8A, 0x11},   // E-Mail
                           {0x05, 0x16, 0x00, 0x01, 0x83, 0x11},   // Open player
                           {0x07, 0x3F, 0x00, 0x01, 0x92, 0x11}};  // Calculator
  // Each image fills 0x100 bytes from 0x300 + 0x100 * b, so the four end at 0x6FF. Each keeps its
  // checksum in its last two bytes, low byte first; image 0, for example, puts 0x9E at 0x3FE and
  // 0x80 at 0x3FF.
  const std::uint16_t checksums[4] = {0x809E, 0x8115, 0x80E2, 0x811C};
  for (std::size_t b = 0; b < 4; ++b) {
    const std::size_t base = 0x300 + 0x100 * b;
    std::copy(images[b].begin(), images[b].end(), memory.begin() + base);
    memory[base + 254] = static_cast<std::uint8_t>(checksums[b] & 0xFF);
    memory[base + 255] = static_cast<std::uint8_t>(checksums[b] >> 8);
  }
  return memory;
}

// Compares only as many bytes as the fixture holds, from the keyboard's first memory byte on.
bool MemoryEquals(const VirtualR36& keyboard, const std::array<std::uint8_t, R36_MEMORY_SIZE>& expected) {
  return std::equal(expected.begin(), expected.end(), keyboard.Memory().begin());
}

TEST(VirtualR36, NewKeyboardHoldsFactoryData) {
  VirtualR36 keyboard;
  EXPECT_TRUE(MemoryEquals(keyboard, FactoryFixture()));
  EXPECT_EQ(keyboard.FirmwareVersion, 0x0020);
}

// One report sent to a fresh keyboard, and the reply it must produce.
struct ReplyCase {
  const char* Name;
  Bytes Report;
  Bytes Expected;  // start of the 63 reply bytes; the rest are zero
};

// Lets gtest print a case by its name instead of dumping its byte vectors.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.Name; }

class VirtualR36Replies : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(VirtualR36Replies, FactoryKeyboardAnswersByteExact) {
  VirtualR36 keyboard;
  const auto reply = keyboard.HandleOutput(GetParam().Report);
  ASSERT_TRUE(reply.has_value());
  // The whole 63-byte reply is compared, so a stray non-zero byte after the expected start fails
  // the case.
  EXPECT_EQ(*reply, Reply(GetParam().Expected));
}

// Every reply echoes the command byte; reads and writes also echo address low, address high and
// the length used. ReadPastTheEnd shows the echoed length stays 0x3B even though only 16 bytes lie
// inside memory. ReadLengthCappedAt59 shows a request for 200 cut to 59 (0x3B). Writes to regions
// that do not take them, such as the gap at 0x100, are still acknowledged.
INSTANTIATE_TEST_SUITE_P(
    Commands, VirtualR36Replies,
    ::testing::Values(
        // The settings bytes follow the command byte directly, without address and length.
        ReplyCase{"Sync",
                  R36Request(0x01, 0, 0),
                  {0x01, 0x00, 0x00, 0x04, 0x02, 0x02, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x01, 0x00,
                   0x02}},
        ReplyCase{"BeginWrite", R36Request(0x02, 0, 0), {0x02}}, ReplyCase{"EndWrite", R36Request(0x07, 0, 0), {0x07}},
        ReplyCase{"BeginSettings", R36Request(0x21, 0, 0), {0x21}},
        ReplyCase{"EndSettings", R36Request(0x22, 0, 2, {0, 0}), {0x22, 0x00, 0x00, 0x02}},
        ReplyCase{"BeginRead", R36Request(0x23, 0, 0), {0x23}},
        ReplyCase{"ReadHeader", R36Request(0x03, 0x000, 19), {0x03, 0x00, 0x00, 0x13, 0x00, 0x00, 0x04, 0x02,
                                                              0x02, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00,
                                                              0x00, 0xFF, 0x01, 0x00, 0x02, 0x3A, 0x83}},
        ReplyCase{"Read59AtImages",
                  R36Request(0x03, 0x300, 59),
                  {0x03, 0x00, 0x03, 0x3B, 0x07, 0x2F, 0x00, 0x01, 0x23, 0x12}},
        ReplyCase{"ReadLastByte", R36Request(0x03, 0x6FF, 1), {0x03, 0xFF, 0x06, 0x01, 0x81}},
        ReplyCase{"ReadAcrossTwoImages", R36Request(0x03, 0x3FE, 4), {0x03, 0xFE, 0x03, 0x04, 0x9E, 0x80, 0x07, 0x40}},
        // 59 asked from 0x6F0: 16 bytes of memory, the rest past its end reads as zero.
        ReplyCase{"ReadPastTheEnd", R36Request(0x03, 0x6F0, 59), {0x03, 0xF0, 0x06, 0x3B, 0, 0, 0, 0, 0,    0,
                                                                  0,    0,    0,    0,    0, 0, 0, 0, 0x1C, 0x81}},
        ReplyCase{"ReadLengthCappedAt59",
                  R36Request(0x03, 0x300, 200),
                  {0x03, 0x00, 0x03, 0x3B, 0x07, 0x2F, 0x00, 0x01, 0x23, 0x12}},
        ReplyCase{"ReadGapIsZero", R36Request(0x03, 0x100, 4), {0x03, 0x00, 0x01, 0x04, 0, 0, 0, 0}},
        ReplyCase{"WriteEchoesAddressAndLength", R36Request(0x04, 0x345, 3, {1, 2, 3}), {0x04, 0x45, 0x03, 0x03}},
        ReplyCase{"WriteSettingsEchoesAddressAndLength", R36Request(0x05, 0x000, 19), {0x05, 0x00, 0x00, 0x13}},
        ReplyCase{"IgnoredWriteIsStillAcknowledged", R36Request(0x04, 0x100, 2, {1, 2}), {0x04, 0x00, 0x01, 0x02}},
        ReplyCase{"FactoryReset", R36Request(0x71, 0, 0), {0x71}}),
    [](const auto& c) { return std::string(c.param.Name); });

// One write of Data with Command at Address, then a read of Expected.size() bytes at ReadAddress.
// That read may start before the write, to show the neighbouring bytes untouched.
struct WriteCase {
  const char* Name;
  std::uint8_t Command;
  std::uint16_t Address;
  Bytes Data;
  std::uint16_t ReadAddress;
  Bytes Expected;  // read back at ReadAddress
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.Name; }

class VirtualR36Writes : public ::testing::TestWithParam<WriteCase> {};

TEST_P(VirtualR36Writes, ReadBackShowsWhatWasStored) {
  const WriteCase& c = GetParam();
  VirtualR36 keyboard;
  ASSERT_TRUE(
      keyboard.HandleOutput(R36Request(c.Command, c.Address, static_cast<std::uint8_t>(c.Data.size()), c.Data)));
  EXPECT_EQ(ReadBack(keyboard, c.ReadAddress, static_cast<std::uint8_t>(c.Expected.size())), c.Expected);
}

// Command 0x04 stores only into the images, 0x300 to 0x6FF, and 0x05 only into the 19 settings
// bytes, 0x000 to 0x012. Bytes outside the command's region are dropped one by one, while the rest
// of the same write is kept. ImageBytes reads from 0x3FF, so its first expected byte, 0x80, is
// image 0's checksum high byte. Its last, 0x01, is image 1's untouched fourth byte.
INSTANTIATE_TEST_SUITE_P(
    Regions, VirtualR36Writes,
    ::testing::Values(
        WriteCase{"ImageBytes", 0x04, 0x400, {0xAA, 0xBB, 0xCC}, 0x3FF, {0x80, 0xAA, 0xBB, 0xCC, 0x01}},
        WriteCase{"LastImageBytes", 0x04, 0x6FD, {0xAA, 0xBB, 0xCC}, 0x6FC, {0x00, 0xAA, 0xBB, 0xCC}},
        // Bytes before 0x300 are dropped, the ones inside the images kept.
        WriteCase{"StraddlingTheImageStart",
                  0x04,
                  0x2FE,
                  {0x11, 0x22, 0x33, 0x44},
                  0x2FE,
                  {0x00, 0x00, 0x33, 0x44, 0x00, 0x01}},
        WriteCase{"PastTheEndDropped", 0x04, 0x6FE, {0x11, 0x22, 0x33, 0x44}, 0x6FE, {0x11, 0x22, 0x00, 0x00}},
        WriteCase{"ImageCommandLeavesHeader", 0x04, 0x002, {0xAA}, 0x002, {0x04}},
        WriteCase{"GapIgnored", 0x04, 0x100, {0xAA}, 0x100, {0x00}},
        WriteCase{"SettingsByteZero", 0x05, 0x000, {0x01}, 0x000, {0x01, 0x00, 0x04}},
        // The keyboard stores the checksum as sent, without verifying it; 0x013 is not writable.
        WriteCase{"SettingsChecksumUnverified", 0x05, 0x011, {0xAA, 0xBB, 0xCC}, 0x010, {0x02, 0xAA, 0xBB, 0x00}},
        WriteCase{"SettingsCommandLeavesImages", 0x05, 0x300, {0xAA}, 0x300, {0x07}},
        WriteCase{"SettingsCommandLeavesGap", 0x05, 0x013, {0xAA}, 0x013, {0x00}}),
    [](const auto& c) { return std::string(c.param.Name); });

// The length byte 0xFF is answered as 0x3B. All 59 data bytes, 0x80 to 0xBA, land at 0x500 to
// 0x53A, and 0x53B, zero in the factory image, stays zero.
TEST(VirtualR36, WriteOf59BytesStoresThemAllAndNoMore) {
  VirtualR36 keyboard;
  Bytes data(59);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(0x80 + i);
  // A length byte above 59 cannot be honoured: the report holds 59 data bytes.
  const auto reply = keyboard.HandleOutput(R36Request(0x04, 0x500, 0xFF, data));
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, Reply({0x04, 0x00, 0x05, 0x3B}));
  EXPECT_EQ(ReadBack(keyboard, 0x500, 59), data);
  EXPECT_EQ(ReadBack(keyboard, 0x53B, 1), Bytes{0x00});
}

// Changes the settings, the first image and image 3's checksum. The reset must then restore every
// byte, while the version 0x0042 set by the test survives.
TEST(VirtualR36, FactoryResetRestoresFactoryDataAndKeepsFirmwareVersion) {
  VirtualR36 keyboard;
  keyboard.FirmwareVersion = 0x0042;
  keyboard.HandleOutput(R36Request(0x05, 0x000, 3, {0x01, 0x99, 0x98}));
  keyboard.HandleOutput(R36Request(0x04, 0x300, 4, {0x08, 0x00, 0x05, 0x07}));
  keyboard.HandleOutput(R36Request(0x04, 0x6FE, 2, {0x00, 0x00}));
  // Guards the test: had the writes left memory unchanged, the equality after the reset would
  // prove nothing.
  ASSERT_FALSE(MemoryEquals(keyboard, FactoryFixture()));

  const auto reply = keyboard.HandleOutput(R36Request(0x71, 0, 0));
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, Reply({0x71}));
  EXPECT_TRUE(MemoryEquals(keyboard, FactoryFixture()));
  EXPECT_EQ(keyboard.FirmwareVersion, 0x0042);
}

// Each case is a name and a raw report; the keyboard must neither reply nor change memory.
class VirtualR36Unanswered : public ::testing::TestWithParam<std::pair<const char*, Bytes>> {};

TEST_P(VirtualR36Unanswered, NoReplyAndNothingStored) {
  VirtualR36 keyboard;
  EXPECT_FALSE(keyboard.HandleOutput(GetParam().second).has_value());
  EXPECT_TRUE(MemoryEquals(keyboard, FactoryFixture()));
}

// Pads with zeros or cuts the report to size bytes, so a well-formed request gets the wrong
// length.
Bytes WithSize(Bytes report, std::size_t size) {
  report.resize(size);
  return report;
}

// Replaces the report ID in byte 0; the report must not be empty.
Bytes WithReportId(Bytes report, std::uint8_t id) {
  report[0] = id;
  return report;
}

// ShortReport and LongReport show that 63 or 65 bytes get no answer. Command24 and CommandFF carry
// data for address 0x000, so the memory check would show a stray write to the settings.
INSTANTIATE_TEST_SUITE_P(
    UnknownOrMalformed, VirtualR36Unanswered,
    ::testing::Values(std::pair{"Command00", R36Request(0x00, 0x300, 1, {0xAA})},
                      std::pair{"Command06", R36Request(0x06, 0x300, 1, {0xAA})},
                      std::pair{"Command08", R36Request(0x08, 0x300, 1, {0xAA})},
                      std::pair{"Command11", R36Request(0x11, 0x300, 1, {0xAA})},
                      std::pair{"Command24", R36Request(0x24, 0x000, 1, {0xAA})},
                      std::pair{"Command70", R36Request(0x70, 0, 0)}, std::pair{"Command72", R36Request(0x72, 0, 0)},
                      std::pair{"CommandFF", R36Request(0xFF, 0x000, 1, {0xAA})},
                      std::pair{"OtherReportId", WithReportId(R36Request(0x05, 0x000, 1, {0xAA}), 8)},
                      std::pair{"ShortReport", WithSize(R36Request(0x05, 0x000, 1, {0xAA}), 63)},
                      std::pair{"LongReport", WithSize(R36Request(0x05, 0x000, 1, {0xAA}), 65)},
                      std::pair{"Empty", Bytes{}}),
    [](const auto& c) { return std::string(c.param.first); });

// Byte 0 of the buffer selects the feature report; for ID 20 the keyboard writes the 19 header
// bytes, checksum included, after it. The second half shows two things: a smaller buffer gets only
// as many header bytes as fit, three here, and those bytes reflect the settings byte changed by
// the write.
TEST(VirtualR36, FeatureReport20CarriesTheHeader) {
  VirtualR36 keyboard;
  std::array<std::uint8_t, 20> buffer{};
  buffer[0] = 20;
  ASSERT_TRUE(keyboard.GetFeature(buffer));
  EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), (Bytes{20,   0x00, 0x00, 0x04, 0x02, 0x02, 0xFF, 0x00, 0x00, 0x00,
                                                        0xFF, 0x00, 0x00, 0x00, 0xFF, 0x01, 0x00, 0x02, 0x3A, 0x83}));

  keyboard.HandleOutput(R36Request(0x05, 0x000, 1, {0x01}));
  std::array<std::uint8_t, 4> shortBuffer{20, 0xEE, 0xEE, 0xEE};
  ASSERT_TRUE(keyboard.GetFeature(shortBuffer));
  EXPECT_EQ(Bytes(shortBuffer.begin(), shortBuffer.end()), (Bytes{20, 0x01, 0x00, 0x04}));
}

// IDs on both sides of 20 fail, and so does an empty buffer, which has no byte to hold an ID.
TEST(VirtualR36, OtherFeatureReportsFail) {
  VirtualR36 keyboard;
  for (const int id : {0, 5, 9, 21}) {
    std::array<std::uint8_t, 20> buffer{};
    buffer[0] = static_cast<std::uint8_t>(id);
    EXPECT_FALSE(keyboard.GetFeature(buffer)) << id;
  }
  EXPECT_FALSE(keyboard.GetFeature(std::span<std::uint8_t>()));
}

// SettingsReport has the layout of the Sync reply, 0x01 then 17 settings bytes, taken from current
// memory, so bytes 0x000 and 0x010 show the two writes. The other two reports carry only a type
// byte: 0x11 with the action code, or 0x72 alone.
TEST(VirtualR36, SpontaneousReports) {
  VirtualR36 keyboard;
  keyboard.HandleOutput(R36Request(0x05, 0x000, 1, {0x01}));
  keyboard.HandleOutput(R36Request(0x05, 0x010, 1, {0x07}));
  EXPECT_EQ(keyboard.SettingsReport(), Reply({0x01, 0x01, 0x00, 0x04, 0x02, 0x02, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00,
                                              0x00, 0x00, 0xFF, 0x01, 0x00, 0x07}));
  EXPECT_EQ(keyboard.HostActionReport(0x23), Reply({0x11, 0x23}));
  EXPECT_EQ(keyboard.DataChangedReport(), Reply({0x72}));
}

// A second save to the same path follows another write. The loaded memory holds 0xA5 at 0x400,
// which proves the file was replaced. The expected image is the fixture with the three written
// bytes patched in.
TEST(VirtualR36, StateFileRoundTrip) {
  test::TempFolder folder;
  VirtualR36 keyboard;
  keyboard.FirmwareVersion = 0x0099;
  keyboard.HandleOutput(R36Request(0x05, 0x000, 1, {0x01}));
  keyboard.HandleOutput(R36Request(0x04, 0x6FF, 1, {0x5A}));
  ASSERT_TRUE(keyboard.SaveState(folder / "state.bin")) << keyboard.SaveState(folder / "state.bin").ErrorText();

  // Saving again replaces the file.
  keyboard.HandleOutput(R36Request(0x04, 0x400, 1, {0xA5}));
  ASSERT_TRUE(keyboard.SaveState(folder / "state.bin"));

  auto loaded = VirtualR36::LoadState(folder / "state.bin");
  ASSERT_TRUE(loaded) << loaded.ErrorText();
  EXPECT_EQ(loaded.Value().FirmwareVersion, 0x0099);
  auto expected = FactoryFixture();
  expected[0x000] = 0x01;
  expected[0x6FF] = 0x5A;
  expected[0x400] = 0xA5;
  EXPECT_TRUE(MemoryEquals(loaded.Value(), expected));
}

// The missing subfolder is not created, so the save must fail.
TEST(VirtualR36, StateCannotBeSavedIntoAMissingFolder) {
  test::TempFolder folder;
  EXPECT_FALSE(VirtualR36().SaveState(folder / "missing" / "state.bin"));
}

// An edit applied to the bytes of a freshly saved state file, and a substring the load error must
// contain.
struct DamageCase {
  const char* Name;
  void (*Damage)(std::string& bytes);
  const char* Message;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.Name; }

class VirtualR36DamagedState : public ::testing::TestWithParam<DamageCase> {};

// Saves a factory keyboard, damages the bytes with the case's function and writes them back. The
// load must then fail with an error naming both the path and the kind of damage.
TEST_P(VirtualR36DamagedState, RefusedWithAMessageNamingTheFile) {
  test::TempFolder folder;
  ASSERT_TRUE(VirtualR36().SaveState(folder / "state.bin"));
  std::string bytes = folder.ReadText("state.bin");
  GetParam().Damage(bytes);
  folder.WriteText("state.bin", bytes);

  const auto loaded = VirtualR36::LoadState(folder / "state.bin");
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.ErrorText(), HasSubstr((folder / "state.bin").string()));
  EXPECT_THAT(loaded.ErrorText(), HasSubstr(GetParam().Message));
}

// Flipping a memory byte, a byte the case names as the version, or the last byte is reported as a
// checksum error. Overwriting byte 0 makes the file unrecognised. Any change of size is reported
// in terms of bytes.
INSTANTIATE_TEST_SUITE_P(
    Damage, VirtualR36DamagedState,
    ::testing::Values(DamageCase{"MemoryByteChanged", [](std::string& b) { b[0x306] ^= 0x01; }, "checksum"},
                      DamageCase{"VersionChanged", [](std::string& b) { b[4] ^= 0x10; }, "checksum"},
                      DamageCase{"ChecksumChanged", [](std::string& b) { b[b.size() - 1] ^= 0x01; }, "checksum"},
                      DamageCase{"OtherKindOfFile", [](std::string& b) { b[0] = 'X'; }, "not a virtual keyboard"},
                      DamageCase{"Truncated", [](std::string& b) { b.pop_back(); }, "bytes"},
                      DamageCase{"Extended", [](std::string& b) { b.push_back('\0'); }, "bytes"},
                      DamageCase{"Empty", [](std::string& b) { b.clear(); }, "bytes"}),
    [](const auto& c) { return std::string(c.param.Name); });

// Even when the file does not exist, the error names the path that was looked for.
TEST(VirtualR36, MissingStateFileIsNamed) {
  test::TempFolder folder;
  const auto loaded = VirtualR36::LoadState(folder / "none.bin");
  ASSERT_FALSE(loaded);
  EXPECT_THAT(loaded.ErrorText(), HasSubstr((folder / "none.bin").string()));
}

}  // namespace
}  // namespace r36
