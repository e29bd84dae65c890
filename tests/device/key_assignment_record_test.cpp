/*
 * Pins the byte layout of a key assignment record by setting each field through its setters,
 * comparing the whole buffer with a hand-built array and reading the fields back. A record is a
 * header followed at byte 46 by a function block: a UTF-16 name, counts, flags and a signed delay.
 * FunctionView edits that block inside the record, while FunctionEntry holds a block on its own.
 * BuildKeyImage turns a block into a 256-byte image that ends in a two-byte checksum. The
 * event-word helpers pack press, release, mouse and pause events into 16-bit words.
 */
#include <gtest/gtest.h>

#include "device/default_assignments.h"
#include "device/event_word.h"
#include "device/key_assignment_record.h"
#include "device/key_image.h"
#include "text/text_ids.h"

namespace r36 {
namespace {

TEST(KeyAssignmentRecord, FieldsLandAtTheirOffsets) {
  KeyAssignmentRecord record;
  record.SetName(u"Fire");
  record.SetRepeatCount(3);
  record.SetRecordFlags(0x05);
  // The delay is a little-endian signed 32-bit value at bytes 34 to 37, so -2 becomes FE FF FF FF.
  record.SetFixedDelayMs(-2);
  // SelectRepeatMode, SetModifierNone and SetComboModifier each set one byte to 1, and together
  // they account for bytes 39, 41 and 44 below.
  record.SelectRepeatMode(1);
  record.SetModifierNone(true);
  record.SetComboModifier(COMBO_ALT, true);
  const FunctionView function = record.Function();
  // The loop flag shares the kind byte: Kind() below strips it and returns KIND_MACRO alone, while
  // LoopUntilPress() reads it back.
  function.SetKindByte(KIND_MACRO | KIND_LOOP_UNTIL_PRESS);
  function.SetFunctionId(TEXT_ASSIGN_MACRO);
  function.SetRepeatCount(9);
  function.SetEventCount(125);
  // Events are little-endian words from byte 50, so event n lands at 50 + 2n and event 124 sits at
  // bytes 298 and 299.
  function.SetEvent(0, 0x2001);
  function.SetEvent(124, 0xC014);  // the 125th word runs on into the companion word

  // Every byte not set above must stay zero, which the value-initialised array gives.
  std::array<std::uint8_t, KEY_RECORD_SIZE> expected{};
  const std::uint8_t head[] = {'F', 0, 'i', 0, 'r', 0, 'e', 0};
  std::copy(std::begin(head), std::end(head), expected.begin());
  expected[32] = 3;
  expected[33] = 0x05;
  expected[34] = 0xFE, expected[35] = 0xFF, expected[36] = 0xFF, expected[37] = 0xFF;
  expected[39] = 1;
  expected[41] = 1;
  expected[44] = 1;
  // The function block header from byte 46 holds, in order, the kind byte, the function id, the
  // function's own repeat count and the event count.
  expected[46] = 0x88, expected[47] = 7, expected[48] = 9, expected[49] = 125;
  expected[50] = 0x01, expected[51] = 0x20;
  expected[298] = 0x14, expected[299] = 0xC0;
  EXPECT_EQ(record.Bytes, expected);

  EXPECT_EQ(record.Name(), u"Fire");
  EXPECT_EQ(record.FixedDelayMs(), -2);
  EXPECT_TRUE(record.RepeatUntilPressSelected());
  EXPECT_FALSE(record.RepeatTimesSelected());
  EXPECT_EQ(function.Kind(), KIND_MACRO);
  EXPECT_TRUE(function.LoopUntilPress());
  // Extra() reads the same two bytes that SetEvent(124) wrote.
  EXPECT_EQ(function.Extra(), 0xC014);
}

TEST(KeyAssignmentRecord, NameKeepsAtMost15CharactersAndATerminator) {
  KeyAssignmentRecord record;
  record.Bytes.fill(0xAA);
  // 19 characters go in but only 15 fit, because 32 bytes hold 16 UTF-16 units and the last unit
  // is the terminator at bytes 30 and 31.
  record.SetName(u"ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(record.Name(), u"ABCDEFGHIJKLMNO");
  EXPECT_EQ(record.Bytes[30], 0);
  EXPECT_EQ(record.Bytes[31], 0);
  EXPECT_EQ(record.Bytes[32], 0xAA) << "the name never writes past its 32 bytes";
}

TEST(KeyAssignmentRecord, SetFunctionKeepsTheHeaderAndSetHeaderKeepsTheFunction) {
  KeyAssignmentRecord record = DefaultKeyRecord(0);
  record.SetName(u"Mine");
  record.SetRepeatCount(5);
  FunctionEntry calculator;
  calculator.View().SetKindByte(KIND_SYSTEM);
  calculator.View().SetFunctionId(TEXT_CALCULATOR);
  calculator.View().SetEventCount(1);
  calculator.View().SetEvent(0, 0x1192);
  // SetFunction copies only the function block, so the header's name and repeat count survive;
  // SetHeader below does the reverse and leaves the other record's zero block in place.
  record.SetFunction(calculator);
  EXPECT_EQ(record.Name(), u"Mine");
  EXPECT_EQ(record.RepeatCount(), 5);
  EXPECT_EQ(record.FunctionCopy(), calculator);

  KeyAssignmentRecord other;
  other.SetHeader(record);
  EXPECT_EQ(other.Name(), u"Mine");
  EXPECT_EQ(other.Function().FunctionId(), 0);
}

TEST(KeyImage, ChecksumCoversBlockAndCompanionWord) {
  FunctionEntry empty;
  const KeyImage zero = BuildKeyImage(empty);
  // With an all-zero block the checksum is just its start value 0x8032, stored low byte first.
  EXPECT_EQ(zero[254], 0x32);
  EXPECT_EQ(zero[255], 0x80);

  // Calculator: 07 3F 00 01 92 11; sum 0x8032 + 0xEA = 0x811C.
  FunctionEntry calculator;
  calculator.Bytes[0] = 0x07, calculator.Bytes[1] = 0x3F, calculator.Bytes[3] = 0x01;
  calculator.Bytes[4] = 0x92, calculator.Bytes[5] = 0x11;
  calculator.Bytes[253] = 0x01;  // companion word 0x0100
  const KeyImage image = BuildKeyImage(calculator);
  // 0x811C plus the companion word's byte 0x01 gives 0x811D, so the checksum sums image bytes 0 to
  // 253, companion word included.
  EXPECT_EQ(image[254], 0x1D);
  EXPECT_EQ(image[255], 0x81);
  EXPECT_TRUE(KeyImageChecksumValid(image));
  EXPECT_EQ(FunctionFromKeyImage(image), calculator);
  KeyImage damaged = image;
  // Byte 100 lies inside the summed range, so a change there breaks the checksum.
  damaged[100] = 1;
  EXPECT_FALSE(KeyImageChecksumValid(damaged));
}

TEST(DefaultKeyRecord, FourConsumerFunctions) {
  struct Case {
    int Button;
    std::uint8_t Kind, Id, Low, High;
  };
  // Each case gives the button, kind, function id and the little-endian bytes of its single press
  // event; the record header stays all zero.
  const Case cases[] = {{0, 7, 47, 0x23, 0x12}, {1, 7, 64, 0x8A, 0x11}, {2, 5, 22, 0x83, 0x11}, {3, 7, 63, 0x92, 0x11}};
  for (const auto& c : cases) {
    std::array<std::uint8_t, KEY_RECORD_SIZE> expected{};
    expected[46] = c.Kind, expected[47] = c.Id, expected[48] = 0, expected[49] = 1;
    expected[50] = c.Low, expected[51] = c.High;
    EXPECT_EQ(DefaultKeyRecord(c.Button).Bytes, expected) << "button " << c.Button;
  }
}

TEST(EventWord, EncodesAndDecodes) {
  // A pause sets the top two bits and keeps the milliseconds in the low 14 bits: 20 gives 0xC014,
  // and 0x3FFF, the largest, gives 0xFFFF.
  EXPECT_EQ(PauseEvent(20), 0xC014);
  EXPECT_EQ(PauseEvent(0x3FFF), 0xFFFF);
  EXPECT_EQ(MouseEvent(MOUSE_LEFT, false), 0x2001);
  // A release differs from its press by 0x4000, as ReleaseOf below also shows for keys and
  // consumer codes.
  EXPECT_EQ(MouseEvent(MOUSE_LEFT, true), 0x6001);
  EXPECT_EQ(EventFromUsage(0x04, false), 0x0004);   // A press
  // A released 0x80CD becomes 0x50CD, and UsageFromEvent maps 0x50CD back to 0x80CD and 0x4004
  // back to 0x04, dropping the release bit.
  EXPECT_EQ(EventFromUsage(0x80CD, true), 0x50CD);  // Play/Pause release
  EXPECT_EQ(UsageFromEvent(0x50CD), 0x80CD);
  EXPECT_EQ(UsageFromEvent(0x4004), 0x0004);
  EXPECT_EQ(ReleaseOf(0x1192), 0x5192);
  EXPECT_EQ(ReleaseOf(0x0104), 0x4104);
  EXPECT_EQ(ActionOf(0x8001), EventAction::INVALID);
  EXPECT_EQ(DeviceOf(0x3080), EventDevice::DEVICE_FUNCTION);
  EXPECT_EQ(PauseMsOf(0xFFFF), 16383);
}

}  // namespace
}  // namespace r36
