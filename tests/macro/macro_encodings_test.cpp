/*
 * Tests the encoders that build a key's function block for mouse fire, key fire and key
 * combinations, and the readers that recover the dialog's choices from a record. Each build
 * replaces the function bytes from offset 46 and keeps the name and header options. A refused
 * build leaves the record as it was. Expected blocks are spelled out byte by byte, with event
 * words low byte first.
 */
#include "macro/macro_encodings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "assign/function_catalogue.h"
#include "device/event_word.h"
#include "skin/key_names.h"

namespace r36 {
namespace {

// A key's record before the dialog builds into it: a name and header options that a build
// must keep, and a stale function.
KeyAssignmentRecord KeyRecord() {
  // The repeat count, repeat mode and 0x5555 filler words show whether a build keeps the header
  // and clears every stale event word.
  KeyAssignmentRecord record;
  record.SetName(u"Key");
  record.SetRepeatCount(7);
  record.SelectRepeatMode(2);
  record.Function().SetKindByte(KIND_SYSTEM);
  record.Function().SetEventCount(9);
  for (int i = 0; i < MAX_EVENTS; ++i) record.Function().SetEvent(i, 0x5555);
  return record;
}

// The record with its 254 function bytes replaced: `head` from offset 46, zeros after it.
KeyAssignmentRecord WithFunction(KeyAssignmentRecord record, std::initializer_list<std::uint8_t> head) {
  // Everything from offset 46 to the end is zeroed first, so stale bytes past `head` never
  // survive.
  std::fill(record.Bytes.begin() + 46, record.Bytes.end(), std::uint8_t{0});
  std::copy(head.begin(), head.end(), record.Bytes.begin() + 46);
  return record;
}

TEST(MacroMouseFire, BuildsPressPauseReleasePause) {
  KeyAssignmentRecord record = KeyRecord();
  ASSERT_TRUE(BuildMouseFire(record, {MOUSE_MIDDLE, 25, 3}));
  // The bytes are the kind byte, the function id, times 3 and four events: button press, 25 ms
  // pause (0x19), button release and the same pause.
  EXPECT_EQ(record,
            WithFunction(KeyRecord(), {0x02, 0x12, 0x03, 0x04, 0x04, 0x20, 0x19, 0xC0, 0x04, 0x60, 0x19, 0xC0}));
}

TEST(MacroMouseFire, SpeedAndTimesAreClampedLikeTheirFields) {
  KeyAssignmentRecord record = KeyRecord();
  ASSERT_TRUE(BuildMouseFire(record, {MOUSE_RIGHT, 300, 300}));
  // A speed and times of 300 both become 255 (0xFF).
  EXPECT_EQ(record,
            WithFunction(KeyRecord(), {0x02, 0x12, 0xFF, 0x04, 0x02, 0x20, 0xFF, 0xC0, 0x02, 0x60, 0xFF, 0xC0}));
  ASSERT_TRUE(BuildMouseFire(record, {MOUSE_LEFT, 0, -4}));
  // A speed of 0 becomes a 1 ms pause, and negative times become 0.
  EXPECT_EQ(record.Function().Event(1), 0xC001);
  EXPECT_EQ(record.Function().RepeatCount(), 0);
}

TEST(MacroMouseFire, OnlyLeftRightAndMiddleButtons) {
  // Zero, back, forward and the value 3 are all refused, with the record left untouched.
  for (const std::uint8_t button : {std::uint8_t{0}, MOUSE_BACKWARD, MOUSE_FORWARD, std::uint8_t{0x03}}) {
    KeyAssignmentRecord record = KeyRecord();
    EXPECT_FALSE(BuildMouseFire(record, {button, 10, 1}));
    EXPECT_EQ(record, KeyRecord());
  }
}

TEST(MacroMouseFire, ReadsBackTheChoices) {
  KeyAssignmentRecord record = KeyRecord();
  ASSERT_TRUE(BuildMouseFire(record, {MOUSE_RIGHT, 40, 9}));
  const MouseFireChoices choices = ReadMouseFire(record);
  EXPECT_EQ(choices.Button, MOUSE_RIGHT);
  EXPECT_EQ(choices.Speed, 40);
  EXPECT_EQ(choices.Times, 9);

  // A key that had no fire setting yet holds the bare catalogue entry.
  KeyAssignmentRecord fresh;
  fresh.SetFunction(CatalogueEntry(CATALOGUE_MOUSE_FIRE));
  const MouseFireChoices initial = ReadMouseFire(fresh);
  // These are the choices read from a fresh mouse fire entry.
  EXPECT_EQ(initial.Button, MOUSE_LEFT);
  EXPECT_EQ(initial.Speed, 1);
  EXPECT_EQ(initial.Times, 0);
}

TEST(MacroKeyFire, BuildsTheKeyAndItsRelease) {
  KeyAssignmentRecord record = KeyRecord();
  ASSERT_TRUE(BuildKeyFire(record, {0x0004, u"", 20, 3}));
  // The release word is the press word with 0x4000 set: 0x0004 gives 0x4004, and in the next build
  // 0x10E2 gives 0x50E2. A speed of 20 gives 0x14 pauses.
  EXPECT_EQ(record,
            WithFunction(KeyRecord(), {0x04, 0x11, 0x03, 0x04, 0x04, 0x00, 0x14, 0xC0, 0x04, 0x40, 0x14, 0xC0}));
  // Speed 300 is capped at 255, and times 0 stays 0, unlike a macro's times mode.
  ASSERT_TRUE(BuildKeyFire(record, {0x10E2, u"", 300, 0}));
  EXPECT_EQ(record,
            WithFunction(KeyRecord(), {0x04, 0x11, 0x00, 0x04, 0xE2, 0x10, 0xFF, 0xC0, 0xE2, 0x50, 0xFF, 0xC0}));
}

TEST(MacroKeyFire, RefusesWithoutAKeyPress) {
  for (const std::uint16_t key :
       {std::uint16_t{0}, std::uint16_t{0x4004}, std::uint16_t{0xC00A}, std::uint16_t{0x2001}}) {
    KeyAssignmentRecord record = KeyRecord();
    EXPECT_FALSE(BuildKeyFire(record, {key, u"", 10, 1})) << std::hex << key;
    EXPECT_EQ(record, KeyRecord());
  }
}

TEST(MacroKeyFire, ReadsBackANamedKeyOnly) {
  const KeyNames keyNames;
  KeyAssignmentRecord record = KeyRecord();
  ASSERT_TRUE(BuildKeyFire(record, {0x10E2, u"", 12, 4}));
  KeyFireChoices choices = ReadKeyFire(record, keyNames);
  EXPECT_EQ(choices.KeyEvent, 0x10E2);
  EXPECT_EQ(choices.KeyText, u"Mute");
  EXPECT_EQ(choices.Speed, 12);
  EXPECT_EQ(choices.Times, 4);

  // 0x00A0 has no key name, so neither a key nor a text is read back.
  ASSERT_TRUE(BuildKeyFire(record, {0x00A0, u"", 12, 4}));
  choices = ReadKeyFire(record, keyNames);
  EXPECT_EQ(choices.KeyEvent, 0);
  EXPECT_EQ(choices.KeyText, u"");

  // The bare catalogue entry has no events; its first word, a 10 ms pause, is not the key G.
  KeyAssignmentRecord fresh;
  fresh.SetFunction(CatalogueEntry(CATALOGUE_KEY_FIRE));
  choices = ReadKeyFire(fresh, keyNames);
  EXPECT_EQ(choices.KeyEvent, 0);
  EXPECT_EQ(choices.KeyText, u"");
}

TEST(MacroKeyCombination, BuildsModifierWordsThenTheKey) {
  struct Case {
    const char* Name;
    KeyCombinationChoices Choices;
    std::initializer_list<std::uint8_t> Header;  // bytes 41..45
    std::initializer_list<std::uint8_t> Function;
  };
  // Header bytes 41 to 45 hold None and the four modifiers in the order Ctrl, Shift, Alt, Win. The
  // block always has five words: one per modifier slot, then the key. For Ctrl+Alt+A these are
  // 0x0100, 0, 0x0400, 0, 0x0004, and Shift and Win give 0x0200 and 0x0800. A missing key leaves
  // the last word 0. None zeroes the modifier words while the header still keeps the choices.
  const Case cases[] = {
      {"Ctrl+Alt+A",
       {false, {true, false, true, false}, 0x0004, u""},
       {0, 1, 0, 1, 0},
       {0x03, 0x13, 0x00, 0x05, 0x00, 0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x04, 0x00}},
      {"Shift+Win without key",
       {false, {false, true, false, true}, 0, u""},
       {0, 0, 1, 0, 1},
       {0x03, 0x13, 0x00, 0x05, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00}},
      {"None keeps the choices but sends only the key",
       {true, {true, true, false, false}, 0x10E2, u""},
       {1, 1, 1, 0, 0},
       {0x03, 0x13, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xE2, 0x10}},
  };
  for (const Case& c : cases) {
    KeyAssignmentRecord record = KeyRecord();
    ASSERT_TRUE(BuildKeyCombination(record, c.Choices)) << c.Name;
    KeyAssignmentRecord expected = WithFunction(KeyRecord(), c.Function);
    std::copy(c.Header.begin(), c.Header.end(), expected.Bytes.begin() + 41);
    EXPECT_EQ(record, expected) << c.Name;
  }
}

TEST(MacroKeyCombination, RefusesWithNeitherKeyNorModifier) {
  const KeyCombinationChoices refused[] = {
      {false, {false, false, false, false}, 0, u""},
      {true, {true, true, true, true}, 0, u""},  // "None" counts as no modifier
      {false, {true, false, false, false}, 0x4004, u""},
  };
  // None counts as no modifier and a release word is not a key, so each set is refused.
  for (const KeyCombinationChoices& choices : refused) {
    KeyAssignmentRecord record = KeyRecord();
    EXPECT_FALSE(BuildKeyCombination(record, choices));
    EXPECT_EQ(record, KeyRecord());
  }
}

TEST(MacroKeyCombination, ReadsBackChoicesAndKey) {
  const KeyNames keyNames;
  KeyAssignmentRecord record = KeyRecord();
  // None and the modifiers are read from the header, and the key text from the key names.
  ASSERT_TRUE(BuildKeyCombination(record, {true, {false, true, false, true}, 0x0004, u""}));
  const KeyCombinationChoices choices = ReadKeyCombination(record, keyNames);
  EXPECT_TRUE(choices.None);
  EXPECT_EQ(choices.Modifiers, (std::array<bool, 4>{false, true, false, true}));
  EXPECT_EQ(choices.KeyEvent, 0x0004);
  EXPECT_EQ(choices.KeyText, u"A");

  ASSERT_TRUE(BuildKeyCombination(record, {false, {true, false, false, false}, 0, u""}));
  // A block without a key reads back key 0.
  EXPECT_EQ(ReadKeyCombination(record, keyNames).KeyEvent, 0);
}

// Read back from the keyboard, a key has its block but not the header that keeps choices.
TEST(MacroKeyCombination, ABlockWithoutChoicesInTheHeaderTellsItsModifiersByItsEvents) {
  const KeyNames keyNames;
  KeyAssignmentRecord built = KeyRecord();
  ASSERT_TRUE(BuildKeyCombination(built, {false, {true, false, true, false}, 0x0017, u""}));
  KeyAssignmentRecord readBack;
  // readBack copies only the function, so its header holds no choices and the modifiers come from
  // the event words.
  readBack.SetFunction(built.FunctionCopy());
  EXPECT_EQ(ReadKeyCombination(readBack, keyNames).Modifiers, (std::array<bool, 4>{true, false, true, false}));

  // With "None" the events carry no modifier and the kept choices stay what they are.
  ASSERT_TRUE(BuildKeyCombination(built, {true, {false, true, false, false}, 0x0017, u""}));
  EXPECT_EQ(ReadKeyCombination(built, keyNames).Modifiers, (std::array<bool, 4>{false, true, false, false}));
}

}  // namespace
}  // namespace r36
