/*
 * Checks how macros move between macro files, the store, records read back from the keyboard, and
 * profiles. ImportMacro reads a macro file into a MacroEditSession's store, then selects it and
 * loads it for editing. TakeOverDeviceMacro names a keyboard record after the stored macro with
 * the same events, or adds it to the store file under a new numbered name. MergeProfileMacro adds
 * a profile's macro to the store file only where no macro has the same name and events. Names
 * already in use get the first free "#n" suffix, and unnamed macros get "New-" numbers.
 */
#include "macro/macro_transfer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "macro/macro_edit_session.h"
#include "macro/macro_files.h"
#include "macro/macro_fixtures.h"
#include "macro/macro_naming.h"
#include "macro/macro_store.h"
#include "support/temp_folder.h"

namespace r36 {
namespace {

using Names = std::vector<std::u16string>;

using test::Macro;

void WriteMacroFile(const std::filesystem::path& path, const KeyAssignmentRecord& record) {
  const auto image = MacroFileImage(record);
  // Writes the bytes MacroFileImage builds, so the import reads exactly what the file format
  // holds.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
}

void SaveMacros(const std::filesystem::path& folder, std::initializer_list<KeyAssignmentRecord> macros) {
  MacroStore store;
  for (const KeyAssignmentRecord& macro : macros) store.Append(macro);
  // An ASSERT in a void helper ends only the helper; the calling test goes on.
  ASSERT_TRUE(SaveStore(folder, store));
}

MacroStore LoadedStore(const std::filesystem::path& folder) {
  MacroStore store;
  // EXPECT rather than ASSERT, since this helper returns a value.
  EXPECT_TRUE(LoadStore(folder, store));
  return store;
}

TEST(ImportMacro, NameInUseGetsTheNextFreeSuffix) {
  struct Case {
    Names Store;
    std::u16string FileName;
    int Index;
    std::u16string Imported;
  };
  // A name in use gets the first free suffix, and a 15-character name is cut to 13 so that "#1"
  // keeps it at 15. In the last case the import lands at index 1, the unnamed slot between "Fire"
  // and "Walk".
  const Case cases[] = {
      {{u"Fire"}, u"Fire", 1, u"Fire#1"},
      {{u"Fire", u"Fire#1"}, u"Fire", 2, u"Fire#2"},
      {{u"Other"}, u"Fire", 1, u"Fire"},
      {{u"ABCDEFGHIJKLMNO"}, u"ABCDEFGHIJKLMNO", 1, u"ABCDEFGHIJKLM#1"},
      {{u"Fire", u"", u"Walk"}, u"Fire", 1, u"Fire#1"},  // into the unnamed slot
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    WriteMacroFile(folder / "in.macro", Macro(c.FileName, {0x0004, 0x4004}));
    MacroEditSession session;
    // Each stored macro is a single 1 ms pause, so only the names tell them apart.
    for (const auto& name : c.Store) session.Store().Append(Macro(name, {0xC001}));
    const auto index = ImportMacro(session, folder / "in.macro");
    ASSERT_TRUE(index) << index.ErrorText();
    EXPECT_EQ(index.Value(), c.Index);
    EXPECT_EQ(session.Store().Name(c.Index), c.Imported);
    // The second event shows that the whole event list came over, not just the first word.
    EXPECT_EQ(session.Store().Slot(c.Index).Function().Event(1), 0x4004);
    EXPECT_EQ(session.SelectedMacro(), c.Index);
    // The import also selects the new macro and loads it into the edit record.
    EXPECT_EQ(session.EditRecord(), session.Store().Slot(c.Index));
  }
}

TEST(ImportMacro, KeepsTheDialogsHeaderAndNamesOtherUnnamedMacros) {
  test::TempFolder folder;
  KeyAssignmentRecord file = Macro(u"Fire", {0x2001, 0xC00A, 0x6001});
  // The file's own repeat settings, which the dialog's header must replace.
  file.SetRepeatCount(200);
  file.SelectRepeatMode(2);
  WriteMacroFile(folder / "in.macro", file);

  MacroEditSession session;
  for (const auto* name : {u"A", u"", u""}) session.Store().Append(Macro(name, {0xC001}));
  session.EditRecord().SetRepeatCount(9);
  session.EditRecord().SetFixedDelayMs(300);
  // The edit record's header at import time, which the imported macro takes in place of the file's
  // header.
  const KeyAssignmentRecord header = session.EditRecord();

  ASSERT_TRUE(ImportMacro(session, folder / "in.macro"));
  KeyAssignmentRecord expected = file;
  expected.SetHeader(header);
  expected.SetName(u"Fire");
  // Only the header differs from the file, and the macro lands in slot 1, the first unnamed one.
  EXPECT_EQ(session.Store().Slot(1), expected);
  // The other unnamed slot gets a name as well, the first "New-" number.
  EXPECT_EQ(session.Store().Names(), (Names{u"A", u"Fire", u"New-00001"}));
}

TEST(ImportMacro, AnUnnamedFileMacroKeepsItsEvents) {
  test::TempFolder folder;
  WriteMacroFile(folder / "in.macro", Macro(u"", {0x0004, 0x4004}));
  MacroEditSession session;
  session.Store().Append(Macro(u"A", {0xC001}));
  const auto index = ImportMacro(session, folder / "in.macro");
  ASSERT_TRUE(index);
  // The empty name becomes the first "New-" number, while the event count and words stay.
  EXPECT_EQ(session.Store().Name(index.Value()), u"New-00001");
  EXPECT_EQ(session.Store().Slot(index.Value()).Function().EventCount(), 2);
  EXPECT_EQ(session.Store().Slot(index.Value()).Function().Event(0), 0x0004);
}

TEST(ImportMacro, RefusedForAFullStoreOrADamagedFile) {
  test::TempFolder folder;
  WriteMacroFile(folder / "in.macro", Macro(u"Fire", {0x0004}));
  std::ofstream(folder / "bad.macro", std::ios::binary) << "too short";

  MacroEditSession full;
  // A store holding MACRO_STORE_CAPACITY macros refuses the import even though all of them are
  // unnamed, and the error mentions 100.
  for (int i = 0; i < MACRO_STORE_CAPACITY; ++i) full.Store().Append(Macro(u"", {}));
  const auto refused = ImportMacro(full, folder / "in.macro");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.ErrorText().find("100"), std::string::npos);

  MacroEditSession session;
  session.Store().Append(Macro(u"A", {0xC001}));
  const KeyAssignmentRecord before = session.EditRecord();
  // A file too short to be a macro is refused, and the store and the edit record stay as they
  // were.
  const auto damaged = ImportMacro(session, folder / "bad.macro");
  ASSERT_FALSE(damaged);
  EXPECT_NE(damaged.ErrorText().find("bad.macro"), std::string::npos);
  EXPECT_EQ(session.Store().Count(), 1);
  EXPECT_EQ(session.EditRecord(), before);
}

// A record as the keyboard gives it back: a macro block and a header of no meaning here.
KeyAssignmentRecord FromKeyboard(std::initializer_list<std::uint16_t> events, std::uint8_t kind, std::uint8_t repeat) {
  // Junk in the name and in bytes 32..45 lets the tests see which header bytes the take-over
  // rebuilds.
  KeyAssignmentRecord record = Macro(u"junk", events);
  record.Bytes.front() = 'j';
  std::fill(record.Bytes.begin() + 32, record.Bytes.begin() + 46, std::uint8_t{0x33});
  // The block's kind byte and repeat count vary per case, and the tests below show them deciding
  // the rebuilt repeat settings.
  record.Function().SetKindByte(kind);
  record.Function().SetRepeatCount(repeat);
  return record;
}

TEST(TakeOverDeviceMacro, AKnownSequenceTakesTheStoredName) {
  test::TempFolder folder;
  SaveMacros(folder.Path(), {Macro(u"Jump", {0x0004, 0xC014, 0x4004})});
  const auto before = folder.ReadText(MACRO_STORE_FILE);
  MacroStore store;
  KeyAssignmentRecord record = FromKeyboard({0x0004, 0xC014, 0x4004}, 0x08, 3);
  // The events match "Jump" in the store file, so the record takes that name and the file stays
  // byte for byte as it was.
  ASSERT_TRUE(TakeOverDeviceMacro(record, store, folder.Path()));
  EXPECT_EQ(record.Name(), u"Jump");
  EXPECT_EQ(store.Count(), 1);
  EXPECT_EQ(folder.ReadText(MACRO_STORE_FILE), before);

  // The header is rebuilt: cleared up to byte 40, default pause options, the block's repeat.
  KeyAssignmentRecord expected = FromKeyboard({0x0004, 0xC014, 0x4004}, 0x08, 3);
  // Bytes 0..40 are cleared, then the name, the block's repeat 3 and the defaults (flags 0x05, 20
  // ms, mode 0) are written. The junk at 41..45 stays.
  std::fill(expected.Bytes.begin(), expected.Bytes.begin() + 41, std::uint8_t{0});
  expected.SetName(u"Jump");
  expected.SetRepeatCount(3);
  expected.SetRecordFlags(0x05);
  expected.SetFixedDelayMs(20);
  expected.SelectRepeatMode(0);
  EXPECT_EQ(record, expected);
}

TEST(TakeOverDeviceMacro, NewSequencesAreStoredAsNumberedMacros) {
  test::TempFolder folder;
  SaveMacros(folder.Path(), {Macro(u"Jump", {0x0004})});
  MacroStore store;
  KeyAssignmentRecord first = FromKeyboard({0x0005}, 0x88, 0);
  KeyAssignmentRecord second = FromKeyboard({0x0006}, 0x08, 0);
  ASSERT_TRUE(TakeOverDeviceMacro(first, store, folder.Path()));
  ASSERT_TRUE(TakeOverDeviceMacro(second, store, folder.Path()));
  // New sequences are numbered in the order they arrive, after the existing "Jump".
  EXPECT_EQ(first.Name(), u"[00000]");
  EXPECT_EQ(second.Name(), u"[00001]");
  // Kind 0x88 with block repeat 0 comes out as repeat-until-press with count 1. Kind 0x08 with
  // repeat 0 comes out as repeat-until-release.
  EXPECT_TRUE(first.RepeatUntilPressSelected());
  EXPECT_EQ(first.RepeatCount(), 1);
  EXPECT_TRUE(second.RepeatUntilReleaseSelected());

  const MacroStore saved = LoadedStore(folder.Path());
  EXPECT_EQ(saved.Names(), (Names{u"Jump", u"[00000]", u"[00001]"}));
  KeyAssignmentRecord expected = FromKeyboard({0x0005}, 0x88, 0);
  // The stored copy keeps the block as read but takes the default header in place of the
  // keyboard's.
  expected.SetHeader(DefaultMacroRecord());
  expected.SetName(u"[00000]");
  EXPECT_EQ(saved.Slot(1), expected) << "the macro as read, under the default header";
}

TEST(TakeOverDeviceMacro, LeavesRecordsWithoutEventsAlone) {
  test::TempFolder folder;
  MacroStore store;
  KeyAssignmentRecord record = FromKeyboard({}, 0x08, 1);
  const KeyAssignmentRecord before = record;
  // With no events there is nothing to name or store, so the record stays as it was and no store
  // file is created.
  ASSERT_TRUE(TakeOverDeviceMacro(record, store, folder.Path()));
  EXPECT_EQ(record, before);
  EXPECT_FALSE(std::filesystem::exists(folder / MACRO_STORE_FILE));
}

TEST(TakeOverDeviceMacro, AFullStoreAddsNothingAndSaysSo) {
  test::TempFolder folder;
  ASSERT_TRUE(SaveStore(folder.Path(), test::FullStore()));
  MacroStore store;
  KeyAssignmentRecord record = FromKeyboard({0x0004, 0x4004}, 0x08, 1);
  const Status status = TakeOverDeviceMacro(record, store, folder.Path());
  EXPECT_FALSE(status);
  // With no room, the record still loses its junk name and comes out unnamed, while the store
  // keeps its full count.
  EXPECT_EQ(record.Name(), u"");
  EXPECT_EQ(LoadedStore(folder.Path()).Count(), MACRO_STORE_CAPACITY);
}

TEST(TakeOverDeviceMacro, ADamagedStoreIsReportedAndReplaced) {
  test::TempFolder folder;
  // "damaged" is far shorter than the 30004-byte store image.
  folder.WriteText(MACRO_STORE_FILE, "damaged");
  MacroStore store;
  KeyAssignmentRecord record = FromKeyboard({0x0004}, 0x08, 1);
  const Status status = TakeOverDeviceMacro(record, store, folder.Path());
  ASSERT_FALSE(status);
  EXPECT_NE(status.ErrorText().find(MACRO_STORE_FILE), std::string::npos);
  // The damage is reported, yet the macro is still named and stored in the empty store that
  // replaced the file.
  EXPECT_EQ(record.Name(), u"[00000]");
  EXPECT_EQ(LoadedStore(folder.Path()).Names(), (Names{u"[00000]"}));
}

TEST(MergeProfileMacro, AddsOnlyWhatTheStoreLacks) {
  const KeyAssignmentRecord jump = Macro(u"Jump", {0x0004});
  struct Case {
    const char* Name;
    std::vector<KeyAssignmentRecord> Store;
    KeyAssignmentRecord Record;
    std::u16string NameAfter;
    Names StoreAfter;
  };
  // Suffixes are tried in order, and a suffixed macro that already holds the same events lends its
  // name instead of a new macro being added. A 15-character name is cut to 13 before "#1".
  const Case cases[] = {
      {"same name and events", {jump}, Macro(u"Jump", {0x0004}), u"Jump", {u"Jump"}},
      {"same name, other events", {jump}, Macro(u"Jump", {0x0005}), u"Jump#1", {u"Jump", u"Jump#1"}},
      {"first free suffix",
       {jump, Macro(u"Jump#1", {0x0006})},
       Macro(u"Jump", {0x0005}),
       u"Jump#2",
       {u"Jump", u"Jump#1", u"Jump#2"}},
      {"a suffixed macro has the events",
       {jump, Macro(u"Jump#1", {0x0005})},
       Macro(u"Jump", {0x0005}),
       u"Jump#1",
       {u"Jump", u"Jump#1"}},
      {"new name", {jump}, Macro(u"Walk", {0x0004}), u"Walk", {u"Jump", u"Walk"}},
      {"long name",
       {Macro(u"ABCDEFGHIJKLMNO", {0x0004})},
       Macro(u"ABCDEFGHIJKLMNO", {0x0005}),
       u"ABCDEFGHIJKLM#1",
       {u"ABCDEFGHIJKLMNO", u"ABCDEFGHIJKLM#1"}},
  };
  for (const Case& c : cases) {
    test::TempFolder folder;
    MacroStore initial;
    for (const auto& macro : c.Store) initial.Append(macro);
    ASSERT_TRUE(SaveStore(folder.Path(), initial));
    MacroStore store;
    KeyAssignmentRecord record = c.Record;
    // A repeat count of 42 marks the profile's header, which a newly added macro must carry into
    // the store.
    record.SetRepeatCount(42);
    EXPECT_TRUE(MergeProfileMacro(record, store, folder.Path())) << c.Name;
    EXPECT_EQ(record.Name(), c.NameAfter) << c.Name;
    const MacroStore saved = LoadedStore(folder.Path());
    EXPECT_EQ(saved.Names(), c.StoreAfter) << c.Name;
    // Only when a macro was added is the last slot compared with the record.
    if (saved.Count() > static_cast<int>(c.Store.size())) {
      EXPECT_EQ(saved.Slot(saved.Count() - 1), record) << c.Name << ": added with the profile's header";
    }
  }
}

TEST(MergeProfileMacro, AFullStoreKeepsTheRecordsName) {
  test::TempFolder folder;
  ASSERT_TRUE(SaveStore(folder.Path(), test::FullStore()));
  MacroStore store;
  KeyAssignmentRecord record = Macro(u"Walk", {0x0204});
  // With no room, MergeProfileMacro fails, the record keeps "Walk" and the store file keeps its
  // full count.
  EXPECT_FALSE(MergeProfileMacro(record, store, folder.Path()));
  EXPECT_EQ(record.Name(), u"Walk");
  EXPECT_EQ(LoadedStore(folder.Path()).Count(), MACRO_STORE_CAPACITY);
}

}  // namespace
}  // namespace r36
