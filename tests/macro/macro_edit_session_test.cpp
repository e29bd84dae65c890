/*
 * Tests MacroEditSession, its MacroStore of macro records and the naming helpers. A session holds
 * one edit record and the index of the selected macro. LoadForEdit copies a stored macro into the
 * edit record, FillListFromBlock turns its function block into the Events list, and
 * BuildMacroBlock writes the list back into both the edit record and the selected slot. The store
 * calls cover adding, naming, renaming, copying, deleting and searching macros. The rename flow
 * adds a placeholder for a typed name and drops it on confirm or cancel.
 */
#include "macro/macro_edit_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "device/event_word.h"
#include "macro/macro_fixtures.h"
#include "macro/macro_naming.h"
#include "skin/key_names.h"

namespace r36 {
namespace {

using test::Macro;

// Appends one macro per name, each holding a single pause of 1, 2, 3 ... ms, so slot 0 holds the
// pause word 0xC001.
void Fill(MacroStore& store, std::initializer_list<std::u16string_view> names) {
  std::uint16_t ms = 1;
  for (const auto name : names) store.Append(Macro(name, {PauseEvent(ms++)}));
}

TEST(DefaultMacroRecord, MatchesTheDefaultLayout) {
  // Every byte not set below is zero.
  std::array<std::uint8_t, KEY_RECORD_SIZE> expected{};
  expected[32] = 1;                          // repeat count
  expected[33] = 0x05;                       // record pauses, record after
  expected[34] = 20;                         // fixed pause 20 ms
  expected[38] = 1;                          // repeat "times"
  expected[46] = 0x08, expected[47] = 7;     // macro kind, its function id
  expected[48] = 1, expected[49] = 0;        // played once, no events
  expected[50] = 0x0A, expected[51] = 0xC0;  // the catalogue entry's first word
  EXPECT_EQ(DefaultMacroRecord().Bytes, expected);
}

TEST(MacroBlock, The125thEventGoesToTheWordAfterTheBlock) {
  const KeyNames keyNames;
  MacroEditSession session;
  session.NewMacro(u"Long");
  session.LoadForEdit(0);
  // MAX_EVENTS - 2 pauses, one key and one mouse word fill the list to exactly MAX_EVENTS, which
  // the count byte shows as 125.
  for (int i = 0; i < MAX_EVENTS - 2; ++i) session.Events().InsertPause(i + 1, -1);
  session.Events().InsertEvent(u"A", 0x0004, EventKind::KEY_PRESS, -1);
  session.Events().InsertMouse(0x6010, -1);
  ASSERT_TRUE(session.BuildMacroBlock());

  // Event words start at byte 50, two bytes each, low byte first, so event i sits at 50 + 2i.
  // Event 124 (index 123) lands at 296, and event 125 (index 124) lands at 298, the word after the
  // block.
  const auto& bytes = session.Store().Slot(0).Bytes;
  EXPECT_EQ(bytes[49], 125);
  EXPECT_EQ(bytes[50], 0x01);
  EXPECT_EQ(bytes[51], 0xC0);
  EXPECT_EQ(bytes[296], 0x04) << "event 124";
  EXPECT_EQ(bytes[297], 0x00);
  EXPECT_EQ(bytes[298], 0x10) << "event 125";
  EXPECT_EQ(bytes[299], 0x60);

  // Reading the block back yields the same 125 words, the last one taken from the word after the
  // block.
  const std::vector<std::uint16_t> before = session.Events().Events();
  session.FillListFromBlock(keyNames);
  EXPECT_EQ(session.Events().Events(), before);

  // Shorter again: the word after the block no longer holds an event.
  session.Events().SelectOnly(MAX_EVENTS - 1);
  session.Events().DeleteSelected();
  ASSERT_TRUE(session.BuildMacroBlock());
  EXPECT_EQ(session.Store().Slot(0).Bytes[49], 124);
  EXPECT_EQ(session.Store().Slot(0).Bytes[298], 0);
  EXPECT_EQ(session.Store().Slot(0).Bytes[299], 0);
}

TEST(MacroBlock, RepeatModeDecidesTheBlockRepeatCount) {
  // Mode picks times (0), until pressed again (1) or while held (2); Field is the repeat count
  // typed in the dialog.
  struct Case {
    const char* Name;
    int Mode;
    int Field;
    std::uint8_t RepeatCount, Kind, BlockRepeat;
  };
  // In times mode the field is kept in 1..255 (300 becomes 255, 0 becomes 1) and copied into the
  // block. Until pressed again sets kind 0x88 and leaves the block count at the stored 6. While
  // held writes 0 to the block.
  const Case cases[] = {
      {"times", 0, 3, 3, 0x08, 3},
      {"times, field above 255", 0, 300, 255, 0x08, 255},
      {"times, empty field", 0, 0, 1, 0x08, 1},
      {"until pressed again", 1, 4, 4, 0x88, 6},  // the block's count stays as it was
      {"while held", 2, 4, 4, 0x08, 0},
  };
  for (const Case& c : cases) {
    MacroEditSession session;
    KeyAssignmentRecord stored = Macro(u"M", {0x0004, 0x4004});
    // The stored block starts with kind 0x88 and count 6, so each case shows which of these its
    // mode keeps.
    stored.Function().SetKindByte(0x88);
    stored.Function().SetRepeatCount(6);
    session.Store().Append(stored);
    // The mode is set before LoadForEdit, which keeps the key's header, so the mode survives the
    // load.
    session.EditRecord().SelectRepeatMode(c.Mode);
    session.LoadForEdit(0);
    session.FillListFromBlock(KeyNames());
    session.SetRepeatCount(c.Field);
    ASSERT_TRUE(session.BuildMacroBlock()) << c.Name;
    const KeyAssignmentRecord& slot = session.Store().Slot(0);
    // After a build, the edit record and the slot are equal.
    EXPECT_EQ(slot, session.EditRecord()) << c.Name;
    EXPECT_EQ(slot.RepeatCount(), c.RepeatCount) << c.Name;
    EXPECT_EQ(slot.Function().KindByte(), c.Kind) << c.Name;
    EXPECT_EQ(slot.Function().RepeatCount(), c.BlockRepeat) << c.Name;
    EXPECT_EQ(slot.Function().EventCount(), 2) << c.Name;
  }
}

TEST(MacroBlock, RefusedWithoutASelectedMacro) {
  MacroEditSession session;
  Fill(session.Store(), {u"A"});
  session.Events().InsertPause(5, -1);
  // Nothing has been loaded, so no macro is selected.
  const KeyAssignmentRecord before = session.EditRecord();
  EXPECT_FALSE(session.BuildMacroBlock());
  EXPECT_EQ(session.EditRecord(), before);
  // Slot 0 still holds its 1 ms pause, so nothing was written.
  EXPECT_EQ(session.Store().Slot(0).Function().Event(0), 0xC001);
}

TEST(MacroBlock, EventsNoItemCanShowAreLostWhenShownAndStoredAgain) {
  MacroEditSession session;
  // Only the key press, the 0xFFFF pause, the mouse word 0x2001 and the key release show as items;
  // the other four words are dropped when the list is filled.
  session.Store().Append(Macro(u"M", {0x0004, 0x8004, 0xFFFF, 0x3004, 0x00A0, 0x2001, 0x2100, 0x4004}));
  session.LoadForEdit(0);
  session.FillListFromBlock(KeyNames());
  const MacroEventList& list = session.Events();
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.Item(0).Text, u"A");
  // The word 0xFFFF shows as 16383 ms.
  EXPECT_EQ(list.Item(1).Text, u"16383 ms");
  EXPECT_EQ(list.Item(2).Text, u"MS-Left");
  EXPECT_EQ(list.Item(3).Kind(), EventKind::KEY_RELEASE);

  ASSERT_TRUE(session.BuildMacroBlock());
  const ConstFunctionView function = std::as_const(session.Store()).Slot(0).Function();
  // Rebuilt from the list, the block keeps just those four words, with 0xFFFF unchanged.
  EXPECT_EQ(function.EventCount(), 4);
  EXPECT_EQ(function.Event(1), 0xFFFF);
  EXPECT_EQ(function.Event(3), 0x4004);
}

TEST(MacroBlock, ReadingAPauseTurnsRecordingOfPausesOn) {
  MacroEditSession session;
  session.Store().Append(Macro(u"M", {0x0004}));
  session.Store().Append(Macro(u"P", {0x0004, 0xC014}));
  // Set on the edit record before loading; LoadForEdit keeps the header, so the flags carry
  // through both loads.
  session.EditRecord().SetRecordFlags(RECORD_FIXED_DELAY);
  session.LoadForEdit(0);
  session.FillListFromBlock(KeyNames());
  // Macro 0 has no pause, so the flags stay as they were.
  EXPECT_EQ(session.EditRecord().RecordFlags(), RECORD_FIXED_DELAY);
  session.LoadForEdit(1);
  session.FillListFromBlock(KeyNames());
  // Macro 1 holds a pause word, so RECORD_DELAY_ON is added to the existing flags.
  EXPECT_EQ(session.EditRecord().RecordFlags(), RECORD_FIXED_DELAY | RECORD_DELAY_ON);
}

TEST(MacroBlock, ADamagedEventCountShowsAtMost125Events) {
  MacroEditSession session;
  KeyAssignmentRecord damaged = Macro(u"M", {});
  for (int i = 0; i < MAX_EVENTS; ++i) damaged.Function().SetEvent(i, 0xC001);
  // An event count of 255 read from the block is limited to MAX_EVENTS items.
  damaged.Function().SetEventCount(0xFF);
  session.Store().Append(damaged);
  session.LoadForEdit(0);
  session.FillListFromBlock(KeyNames());
  EXPECT_EQ(session.Events().Count(), MAX_EVENTS);
}

TEST(MacroStore, FindByNameIsExactAndCaseSensitive) {
  MacroStore store;
  // The list holds a duplicate name and an empty name on purpose.
  Fill(store, {u"fire", u"Fire", u"", u"Fire"});
  // The first of the two "Fire" slots is returned.
  EXPECT_EQ(store.FindByName(u"Fire"), 1);
  EXPECT_EQ(store.FindByName(u"fire"), 0);
  EXPECT_EQ(store.FindByName(u"FIRE"), -1);
  EXPECT_EQ(store.FindByName(u"Fir"), -1);
  EXPECT_EQ(store.FindByName(u""), 2);
  store.SetCount(2);
  EXPECT_EQ(store.FindByName(u""), -1) << "slots beyond the count are not searched";
}

TEST(MacroStore, FindBySequenceComparesOnlyTheEvents) {
  MacroStore store;
  // a and b hold the same two events but differ in kind byte, block repeat count, header repeat
  // count and a word past the count.
  KeyAssignmentRecord a = Macro(u"a", {0x0004, 0x4004});
  KeyAssignmentRecord b = Macro(u"b", {0x0004, 0x4004});
  b.Function().SetKindByte(0x88);
  b.Function().SetRepeatCount(9);
  b.Function().SetEvent(2, 0x1234);  // beyond the count: not part of the sequence
  b.SetRepeatCount(3);
  store.Append(Macro(u"x", {0x0004}));
  store.Append(a);
  store.Append(b);
  const KeyAssignmentRecord probe = Macro(u"", {0x0004, 0x4004});
  // The second argument is the first slot searched. A start of 0 finds a at 1, and a negative
  // start counts as 0. A start of 2 finds b despite its other differences, and 3 is past the last
  // slot.
  EXPECT_EQ(store.FindBySequence(probe.Function(), 0), 1);
  EXPECT_EQ(store.FindBySequence(probe.Function(), -5), 1);
  EXPECT_EQ(store.FindBySequence(probe.Function(), 2), 2);
  EXPECT_EQ(store.FindBySequence(probe.Function(), 3), -1);
  const KeyAssignmentRecord other = Macro(u"", {0x0004, 0x4005});
  // A different release word matches no slot.
  EXPECT_EQ(store.FindBySequence(other.Function(), 0), -1);
}

TEST(MacroStoreOperations, NewMacroAppendsTheDefaultRecordUnderAName) {
  MacroEditSession session;
  session.EditRecord().SetRepeatCount(9);
  // The name is cut to 15 characters, and the edit record becomes the default record under that
  // name, losing the repeat count 9 set before.
  EXPECT_EQ(session.NewMacro(u"ABCDEFGHIJKLMNOPQR"), 0);
  KeyAssignmentRecord expected = DefaultMacroRecord();
  expected.SetName(u"ABCDEFGHIJKLMNO");
  EXPECT_EQ(session.EditRecord(), expected);
  EXPECT_EQ(session.Store().Slot(0), expected);

  // Slots 1 to MACRO_STORE_CAPACITY - 1 fill the store.
  for (int i = 1; i < MACRO_STORE_CAPACITY; ++i) EXPECT_EQ(session.NewMacro(u"n"), i);
  session.EditRecord().SetRepeatCount(4);
  // With the store full, the call returns -1 and leaves both the store and the edit record
  // unchanged, repeat count 4 included.
  EXPECT_EQ(session.NewMacro(u"one too many"), -1);
  EXPECT_EQ(session.Store().Count(), MACRO_STORE_CAPACITY);
  EXPECT_EQ(session.EditRecord().RepeatCount(), 4);
}

TEST(MacroStoreOperations, StoreNameAndRename) {
  MacroEditSession session;
  Fill(session.Store(), {u"A", u"B"});
  session.LoadForEdit(0);
  // With two macros stored, 2 and -1 are out of range and nothing is stored.
  EXPECT_FALSE(session.StoreEdit(2));
  EXPECT_FALSE(session.StoreEdit(-1));
  // An empty name or an index past the count is refused, and slot 1 keeps its name.
  EXPECT_FALSE(session.SetNameAndStore(1, u""));
  EXPECT_FALSE(session.SetNameAndStore(5, u"C"));
  EXPECT_EQ(session.Store().Name(1), u"B");

  // Stores the edit record into slot 1 under the new name, and the edit record takes that name
  // too.
  EXPECT_TRUE(session.SetNameAndStore(1, u"C"));
  EXPECT_EQ(session.Store().Slot(1), session.EditRecord());
  EXPECT_EQ(session.Store().Name(1), u"C");

  // The last argument says whether the edit record is renamed as well; with false only slot 0
  // changes, and the edit record keeps "C".
  EXPECT_TRUE(session.Rename(0, u"Renamed", false));
  EXPECT_EQ(session.EditRecord().Name(), u"C");
  EXPECT_TRUE(session.Rename(0, u"Again", true));
  EXPECT_EQ(session.EditRecord().Name(), u"Again");
  EXPECT_FALSE(session.Rename(2, u"X", true));
}

TEST(MacroStoreOperations, DeleteSelectsTheSamePositionOrTheLast) {
  struct Case {
    int Count, Deleted, Selected;
    std::u16string Name;
  };
  // Each case gives the count, the deleted index, the expected selection and the expected edit
  // record name. Deleting a middle macro selects the one that moved into its place, and deleting
  // the last selects the new last. Deleting the only macro leaves no selection.
  const Case cases[] = {{3, 1, 1, u"C"}, {3, 2, 1, u"B"}, {1, 0, -1, u""}};
  for (const Case& c : cases) {
    MacroEditSession session;
    Fill(session.Store(), {u"A", u"B", u"C"});
    session.Store().SetCount(c.Count);
    session.LoadForEdit(0);
    ASSERT_TRUE(session.Delete(c.Deleted));
    EXPECT_EQ(session.Store().Count(), c.Count - 1);
    EXPECT_EQ(session.SelectedMacro(), c.Selected);
    EXPECT_EQ(session.EditRecord().Name(), c.Name);
    if (c.Selected < 0) {
      // With no macro left, the edit record is reset to the default record.
      EXPECT_EQ(session.EditRecord(), DefaultMacroRecord());
    }
  }
  MacroEditSession session;
  // An empty store refuses to delete.
  EXPECT_FALSE(session.Delete(0));
}

TEST(MacroStoreOperations, LoadForEditKeepsTheKeysHeaderButTakesTheName) {
  MacroEditSession session;
  KeyAssignmentRecord stored = Macro(u"Stored", {0x0004});
  stored.SetRepeatCount(50);
  stored.SetFixedDelayMs(900);
  session.Store().Append(stored);
  // The edit record stands for the key being set up, with its own name and header options.
  KeyAssignmentRecord& edit = session.EditRecord();
  edit.SetName(u"Key");
  edit.SetRepeatCount(3);
  edit.SelectRepeatMode(1);
  edit.SetComboModifier(COMBO_WIN, true);
  const KeyAssignmentRecord keyHeader = edit;

  // The loaded record is the stored macro under the key's header, except that the name comes from
  // the macro.
  session.LoadForEdit(0);
  KeyAssignmentRecord expected = stored;
  expected.SetHeader(keyHeader);
  expected.SetName(u"Stored");
  EXPECT_EQ(session.EditRecord(), expected);
  EXPECT_EQ(session.SelectedMacro(), 0);

  // Index 1 does not exist, so the edit record becomes the default record and nothing is selected.
  session.LoadForEdit(1);
  EXPECT_EQ(session.EditRecord(), DefaultMacroRecord());
  EXPECT_EQ(session.SelectedMacro(), -1);
}

TEST(MacroNaming, NameUnnamedTakesTheSmallestFreeNumbers) {
  MacroEditSession session;
  Fill(session.Store(), {u"", u"New-00001", u"", u"New-00003", u""});
  session.LoadForEdit(2);
  // With false, only the selected macro is named, with the smallest unused New number starting
  // from 1: 2, since 1 and 3 are taken.
  session.NameUnnamed(false);
  EXPECT_EQ(session.Store().Names(), (std::vector<std::u16string>{u"", u"New-00001", u"New-00002", u"New-00003", u""}));
  EXPECT_EQ(session.EditRecord().Name(), u"New-00002") << "the edit record follows the selected macro";
  // With true, the rest are named too, so slots 0 and 4 get 4 and 5.
  session.NameUnnamed(true);
  EXPECT_EQ(session.Store().Names(),
            (std::vector<std::u16string>{u"New-00004", u"New-00001", u"New-00002", u"New-00003", u"New-00005"}));
}

TEST(MacroNaming, NumberedAndSuffixedNames) {
  EXPECT_EQ(NumberedName(COPY_NAMES, 7), u"Copy-00007");
  EXPECT_EQ(NumberedName(NEW_NAMES, 100), u"New-00100");
  // Each naming style pads the number to five digits.
  EXPECT_EQ(NumberedName(DEVICE_MACRO_NAMES, 0), u"[00000]");
  EXPECT_EQ(SuffixedName(u"Fire", 1), u"Fire#1");
  // The base is shortened so the result stays at 15 characters: 13 letters and "#1", 12 and "#12",
  // 11 and "#100".
  EXPECT_EQ(SuffixedName(u"ABCDEFGHIJKLMNO", 1), u"ABCDEFGHIJKLM#1");
  EXPECT_EQ(SuffixedName(u"ABCDEFGHIJKLMN", 12), u"ABCDEFGHIJKL#12");
  EXPECT_EQ(SuffixedName(u"ABCDEFGHIJKL", 100), u"ABCDEFGHIJK#100");
}

TEST(MacroNaming, CopyTakesTheSmallestFreeCopyName) {
  MacroEditSession session;
  Fill(session.Store(), {u"Orig", u"Copy-00001"});
  session.LoadForEdit(0);
  session.EditRecord().SetRepeatCount(77);
  // Copy numbers start at 0, so with "Copy-00001" taken the first copy gets 0; it goes at the end
  // of the store and is selected, and the next copy gets 2.
  EXPECT_EQ(session.Copy(), 2);
  EXPECT_EQ(session.Store().Name(2), u"Copy-00000");
  EXPECT_EQ(session.Store().Slot(2).RepeatCount(), 77) << "the copy is the whole edit record";
  EXPECT_EQ(session.Store().Slot(2).Function().Event(0), 0xC001);
  EXPECT_EQ(session.SelectedMacro(), 2);
  EXPECT_EQ(session.Copy(), 3);
  EXPECT_EQ(session.Store().Name(3), u"Copy-00002");
}

TEST(MacroNaming, CopyDoesNothingWhenEveryCopyNameIsInUse) {
  MacroEditSession session;
  // Names Copy-00000 through Copy-00099 are all taken.
  for (int n = 0; n < 100; ++n) session.Store().Append(Macro(NumberedName(COPY_NAMES, n), {}));
  session.LoadForEdit(5);
  const KeyAssignmentRecord before = session.EditRecord();
  // Copy returns -1 and leaves the store, the edit record and the selection as they were.
  EXPECT_EQ(session.Copy(), -1);
  EXPECT_EQ(session.Store().Count(), 100);
  EXPECT_EQ(session.EditRecord(), before);
  EXPECT_EQ(session.SelectedMacro(), 5);
}

TEST(MacroNaming, NewMacroFromTheNameField) {
  struct Case {
    const char* Name;
    std::initializer_list<std::u16string_view> Store;
    std::u16string Typed;
    int Index;
    std::vector<std::u16string> Names;
  };
  // A free name goes into an unnamed macro if there is one, or else into a new slot. A name in use
  // selects an unnamed macro as a placeholder, or else appends one.
  const Case cases[] = {
      {"free name, no unnamed macro", {u"A"}, u"B", 1, {u"A", u"B"}},
      {"free name reuses an unnamed macro", {u"", u"A"}, u"B", 0, {u"B", u"A"}},
      {"name in use, unnamed macro exists", {u"A", u""}, u"A", 1, {u"A", u""}},
      {"name in use, no unnamed macro", {u"A"}, u"A", 1, {u"A", u""}},
  };
  for (const Case& c : cases) {
    MacroEditSession session;
    Fill(session.Store(), c.Store);
    EXPECT_EQ(session.NewMacroFromField(c.Typed), c.Index) << c.Name;
    EXPECT_EQ(session.Store().Names(), c.Names) << c.Name;
    // The returned index is also the selection.
    EXPECT_EQ(session.SelectedMacro(), c.Index) << c.Name;
  }
  // A reused unnamed macro under a free name starts from the default record.
  MacroEditSession session;
  Fill(session.Store(), {u""});
  // The unnamed slot's pause is replaced by the default record under the typed name.
  session.NewMacroFromField(u"Fresh");
  KeyAssignmentRecord expected = DefaultMacroRecord();
  expected.SetName(u"Fresh");
  EXPECT_EQ(session.Store().Slot(0), expected);
}

TEST(MacroNaming, ConfirmRenameWithTheNameOfAnotherMacroDropsThePlaceholder) {
  MacroEditSession session;
  Fill(session.Store(), {u"A", u"", u"B"});
  session.LoadForEdit(1);
  // Confirming the selected placeholder with another macro's name deletes the placeholder and
  // selects that macro, which moves from 2 to 1.
  session.ConfirmRename(u"B");
  EXPECT_EQ(session.Store().Names(), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_EQ(session.SelectedMacro(), 1);
  EXPECT_EQ(session.EditRecord().Name(), u"B");

  // The selected B is renamed to C.
  session.ConfirmRename(u"C");
  EXPECT_EQ(session.Store().Names(), (std::vector<std::u16string>{u"A", u"C"}));
  // Confirming a named selection with another macro's name selects that macro and keeps both.
  session.ConfirmRename(u"A");
  EXPECT_EQ(session.Store().Names(), (std::vector<std::u16string>{u"A", u"C"})) << "a named macro is not deleted";
  EXPECT_EQ(session.SelectedMacro(), 0);

  // An empty field adds an unnamed macro, and confirming an empty name gives it the smallest free
  // New name, 1.
  session.NewMacroFromField(u"");
  session.ConfirmRename(u"");
  EXPECT_EQ(session.Store().Names(), (std::vector<std::u16string>{u"A", u"C", u"New-00001"}));
}

TEST(MacroNaming, CancelRenameDropsThePlaceholderAndSelectsThePreviousMacro) {
  MacroEditSession session;
  Fill(session.Store(), {u"A", u"B"});
  session.LoadForEdit(1);
  // "A" is in use and no macro is unnamed, so a placeholder is appended at 2.
  ASSERT_EQ(session.NewMacroFromField(u"A"), 2);
  // The argument is the macro to select once the placeholder is gone.
  session.CancelRename(1);
  EXPECT_EQ(session.Store().Names(), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_EQ(session.SelectedMacro(), 1);
  // The selected macro has a name, so nothing is deleted and only the selection moves.
  session.CancelRename(0);
  EXPECT_EQ(session.Store().Count(), 2) << "a named macro stays";
  EXPECT_EQ(session.SelectedMacro(), 0);
}

TEST(MacroStoreOperations, ExportNeedsASelectedNamedMacroWithEvents) {
  MacroEditSession session;
  Fill(session.Store(), {u"A", u""});
  // Nothing is selected yet.
  EXPECT_FALSE(session.CanExport());
  session.LoadForEdit(0);
  // The macro is selected and named, but the event list stays empty until it is filled from the
  // block.
  EXPECT_FALSE(session.CanExport());
  session.FillListFromBlock(KeyNames());
  EXPECT_TRUE(session.CanExport());
  session.LoadForEdit(1);
  // Macro 1 has no name.
  EXPECT_FALSE(session.CanExport());
}

}  // namespace
}  // namespace r36
