/*
 * Tests how catalogue functions and text functions are written into a key's assignment record, and
 * how the setup work record is built. Each test starts from a record edited by EditedRecord and
 * then checks which parts survive. The parts checked are the name and header bytes, the function
 * block and the separate key text buffer. The text tests also check where the text is cut and that
 * a terminator is always written.
 */
#include <gtest/gtest.h>

#include "assign/assign_function.h"
#include "assign/function_catalogue.h"
#include "base/fixed_text.h"
#include "device/default_assignments.h"

namespace r36 {
namespace {

// Starts from the default record of key 2 and changes its name, repeat count and Shift combo flag,
// so a test can tell whether these edits survive an assignment.
KeyAssignmentRecord EditedRecord() {
  KeyAssignmentRecord record = DefaultKeyRecord(2);
  record.SetName(u"Keep me");
  record.SetRepeatCount(4);
  record.SetComboModifier(COMBO_SHIFT, true);
  return record;
}

// Assigning a catalogue entry must leave the first 46 bytes exactly as they were, including the
// edited name, and replace only the function with a copy of the entry.
TEST(AssignFunction, CatalogueFunctionKeepsNameAndEditingHeader) {
  KeyAssignmentRecord record = EditedRecord();
  const KeyAssignmentRecord before = record;
  AssignCatalogueFunction(record, 42);  // Calculator
  EXPECT_TRUE(std::equal(record.Bytes.begin(), record.Bytes.begin() + 46, before.Bytes.begin()));
  EXPECT_EQ(record.FunctionCopy(), CatalogueEntry(42));
}

// Length is how many characters are offered, and StoredLength is how many must land in the buffer
// once the text is cut to KEY_TEXT_MAX_CHARS.
struct TextCase {
  const char* Name;
  int Entry;
  int Button;
  std::size_t Length;
  std::uint16_t FirstEvent;
  std::size_t StoredLength;
};

class AssignTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(AssignTextTest, StoresTextAndButtonNumber) {
  const auto& c = GetParam();
  KeyAssignmentRecord record = EditedRecord();
  std::array<std::uint8_t, KEY_TEXT_BUFFER_SIZE> buffer;
  // Filling with 0xEE exposes any byte the assignment forgets to write, because a leftover 0xEE
  // would break the terminator checks below.
  buffer.fill(0xEE);
  const std::u16string text(c.Length, u'x');
  // This uses ASSERT because every later check reads the buffer and the record, which are
  // meaningless if the assignment refused.
  ASSERT_TRUE(AssignTextFunction(record, buffer, c.Button, c.Entry, text));
  EXPECT_EQ(GetFixedText(buffer, 0, KEY_TEXT_MAX_CHARS), text.substr(0, c.StoredLength));
  // With 520 characters stored (see the Launch cases), the terminator unit sits at bytes
  // 1040–1041, right after 520 two-byte units. It must be zero even when the text was longer and
  // was cut.
  EXPECT_EQ(buffer[1040], 0);
  EXPECT_EQ(buffer[1041], 0);
  EXPECT_EQ(record.Function().Event(0), c.FirstEvent);
  // The function id must be the catalogue entry's own, so only the events and the buffer depend on
  // the text and the button.
  EXPECT_EQ(record.Function().FunctionId(), CatalogueEntry(c.Entry).View().FunctionId());
  EXPECT_EQ(record.Name(), u"Keep me");
}

// The expected first event in each case differs by the button number passed in. The 600-character
// case shows that anything past 520 characters is dropped.
INSTANTIATE_TEST_SUITE_P(Cases, AssignTextTest,
                         testing::Values(TextCase{"LaunchButton0", CATALOGUE_LAUNCH_PROGRAM, 0, 12, 0x3080, 12},
                                         TextCase{"LaunchExactly520", CATALOGUE_LAUNCH_PROGRAM, 2, 520, 0x3082, 520},
                                         TextCase{"Launch600IsCut", CATALOGUE_LAUNCH_PROGRAM, 3, 600, 0x3083, 520},
                                         TextCase{"SendString", CATALOGUE_SEND_STRING, 1, 5, 0x30C1, 5}),
                         [](const auto& param) { return param.param.Name; });

// Empty text is refused with false. Neither the record nor the old text in the buffer may change,
// so a caller can ignore the refusal without having lost data.
TEST(AssignFunction, EmptyTextLeavesRecordAndTextAlone) {
  KeyAssignmentRecord record = EditedRecord();
  const KeyAssignmentRecord before = record;
  std::array<std::uint8_t, KEY_TEXT_BUFFER_SIZE> buffer{};
  PutFixedText(buffer, 0, KEY_TEXT_MAX_CHARS, u"/usr/bin/old");
  const auto bufferBefore = buffer;
  EXPECT_FALSE(AssignTextFunction(record, buffer, 0, CATALOGUE_LAUNCH_PROGRAM, u""));
  EXPECT_EQ(record, before);
  EXPECT_EQ(buffer, bufferBefore);
}

// The key is given the KEY_FIRE catalogue function with an event count of 4, so the result shows
// whether the key's own function or a fresh catalogue copy came through.
TEST(SetupWorkRecord, TakesFunctionOnlyForFireModesAndTheEntryWhenItDiffers) {
  KeyAssignmentRecord key = EditedRecord();
  key.SetFunction(CatalogueEntry(CATALOGUE_KEY_FIRE));
  key.Function().SetEventCount(4);

  const KeyAssignmentRecord fire = SetupWorkRecord(&key, SetupMode::KEY_FIRE, CATALOGUE_KEY_FIRE);
  EXPECT_EQ(fire.Name(), u"") << "mode 2 takes only the function";
  EXPECT_EQ(fire.Function().EventCount(), 4) << "same function id: the key's function stays";

  const KeyAssignmentRecord combo = SetupWorkRecord(&key, SetupMode::COMBINATION, CATALOGUE_COMBINATION);
  EXPECT_EQ(combo.Name(), u"Keep me") << "mode 0 takes the whole record";
  EXPECT_EQ(combo.FunctionCopy(), CatalogueEntry(CATALOGUE_COMBINATION)) << "another function id: replaced";

  // With no key at all, the work record's function is just the catalogue entry.
  EXPECT_EQ(SetupWorkRecord(nullptr, SetupMode::MACRO_CHOICE, CATALOGUE_MACRO).FunctionCopy(),
            CatalogueEntry(CATALOGUE_MACRO));
}

}  // namespace
}  // namespace r36
