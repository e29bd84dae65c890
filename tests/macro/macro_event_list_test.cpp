/*
 * Checks MacroEventList, the editable list of macro events, through its insert, pause-edit,
 * delete, move and display paths. Each item holds a 16-bit event word and display text, which the
 * tests read back through Events() and Item(). Pauses are the words 0xC000 | ms, so a list built
 * by Pauses(n) holds lengths 1..n that show where each item went after an edit. Selection and the
 * caret (Current) are separate state, and several tests set both to check how inserts, deletes and
 * moves carry them along.
 */
#include "macro/macro_event_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device/event_word.h"
#include "skin/key_names.h"

namespace r36 {
namespace {

// A list of pauses 1 ms, 2 ms, ... so that every item can be told apart by its length.
MacroEventList Pauses(int count) {
  MacroEventList list;
  // Index -1 appends, so item i holds a pause of i + 1 ms.
  for (int i = 1; i <= count; ++i) list.InsertPause(i, -1);
  return list;
}

std::vector<std::uint16_t> Lengths(const MacroEventList& list) {
  std::vector<std::uint16_t> lengths;
  // Pause words set the top two bits, so masking with 0x3FFF leaves the length: 0xC003 gives 3.
  for (const std::uint16_t event : list.Events()) lengths.push_back(event & 0x3FFF);
  return lengths;
}

std::vector<int> SelectedIndices(const MacroEventList& list) {
  std::vector<int> selected;
  for (int i = 0; i < list.Count(); ++i)
    if (list.IsSelected(i)) selected.push_back(i);
  return selected;
}

TEST(MacroEventList, ItemsCarryEventAndKindInTheirTag) {
  MacroEventList list;
  // The first two inserts append and answer the new item's index, 0 and then 1.
  EXPECT_EQ(list.InsertPause(20, -1), 0);
  EXPECT_EQ(list.InsertMouse(0x6004, -1), 1);
  EXPECT_EQ(list.InsertEvent(u"A", 0x0004, EventKind::KEY_PRESS, 0), 0) << "a valid index inserts before it";

  // The tag puts the event word in its high 16 bits and a kind code in its low 16 bits. For
  // example, 0xC0140002 below is pause word 0xC014 (20 ms) with kind code 2.
  EXPECT_EQ(list.Item(0).Tag, 0x00040000u);
  EXPECT_EQ(list.Item(1).Text, u"20 ms");
  EXPECT_EQ(list.Item(1).Tag, 0xC0140002u);
  EXPECT_EQ(list.Item(2).Text, u"MS-Middle");
  EXPECT_EQ(list.Item(2).Tag, 0x60040004u);
  // The key inserted at 0 pushed the pause and the mouse item one row down.
  EXPECT_EQ(list.Events(), (std::vector<std::uint16_t>{0x0004, 0xC014, 0x6004}));
}

TEST(MacroEventList, InsertingKeepsTheCaretOnItsItem) {
  MacroEventList list = Pauses(3);
  list.SelectOnly(1);
  // Inserting at 0, before the caret's row 1, moves the caret and its selection to row 2 along
  // with the item. Appending after it leaves the caret where it is.
  list.InsertPause(50, 0);
  EXPECT_EQ(list.Current(), 2);
  EXPECT_TRUE(list.IsSelected(2));
  list.InsertPause(60, -1);
  EXPECT_EQ(list.Current(), 2);
}

TEST(MacroEventList, EveryInsertPathStopsAt125Items) {
  // Each path is tried on its own full list. Every path must refuse with -1 and leave the count at
  // MAX_EVENTS.
  const std::vector<std::pair<const char*, std::function<int(MacroEventList&)>>> paths = {
      {"event", [](MacroEventList& l) { return l.InsertEvent(u"A", 0x0004, EventKind::KEY_PRESS, -1); }},
      {"pause", [](MacroEventList& l) { return l.InsertPause(5, 0); }},
      {"mouse", [](MacroEventList& l) { return l.InsertMouse(0x2001, -1); }},
      {"click", [](MacroEventList& l) { return l.InsertMouseClick(MOUSE_RIGHT, 3); }},
  };
  for (const auto& [name, insert] : paths) {
    MacroEventList full = Pauses(MAX_EVENTS);
    EXPECT_EQ(insert(full), -1) << name;
    EXPECT_EQ(full.Count(), MAX_EVENTS) << name;
  }
  // A click needs two places: with one left it must not leave a press without release.
  MacroEventList almostFull = Pauses(MAX_EVENTS - 1);
  // With 124 items, a click (press plus release) would need two rows, so it is refused as a whole.
  EXPECT_EQ(almostFull.InsertMouseClick(MOUSE_LEFT, -1), -1);
  EXPECT_EQ(almostFull.Count(), MAX_EVENTS - 1);
  EXPECT_EQ(almostFull.InsertMouse(0x2001, -1), MAX_EVENTS - 1) << "the 125th item itself is accepted";
}

TEST(MacroEventList, MouseInsertsTakeOnlyTheFiveButtons) {
  MacroEventList list;
  // InsertMouse takes none of these words; 0x2003 is two buttons at once, a word the display test
  // below also rejects. The Empty check shows that no refused word left an item behind.
  const std::uint16_t refusedEvents[] = {0x2003, 0x2020, 0x2000, 0x2101, 0x0001, 0xA001, 0x3001};
  for (const std::uint16_t refused : refusedEvents) EXPECT_EQ(list.InsertMouse(refused, -1), -1) << std::hex << refused;
  EXPECT_EQ(list.InsertMouseClick(0x03, -1), -1);
  EXPECT_TRUE(list.Empty());

  list.InsertPause(1, -1);
  list.InsertPause(2, -1);
  // The click goes in at row 1 as a press and a release, pushing the 2 ms pause to row 3, and the
  // answer is the press's index. The release word is the press word plus 0x4000.
  EXPECT_EQ(list.InsertMouseClick(MOUSE_BACKWARD, 1), 1);
  EXPECT_EQ(list.Events(), (std::vector<std::uint16_t>{0xC001, 0x2008, 0x6008, 0xC002}));
  EXPECT_EQ(list.Item(1).Kind(), EventKind::MOUSE_PRESS);
  EXPECT_EQ(list.Item(2).Kind(), EventKind::MOUSE_RELEASE);
  EXPECT_EQ(list.Item(2).Text, u"MS-Backward");
  // Appended after four items, the forward click's press lands at row 4 and its release at row 5.
  EXPECT_EQ(list.InsertMouseClick(MOUSE_FORWARD, -1), 4);
  EXPECT_EQ(list.Item(5).Event(), 0x6010);
}

TEST(MacroEventList, InsertedPausesStayWithinTheirRange) {
  MacroEventList list;
  // 20000 ms is cut to 16383, the largest length the 14 length bits hold, giving 0xFFFF. 0 ms is
  // raised to 1, giving 0xC001.
  list.InsertPause(20000, -1);
  list.InsertPause(0, -1);
  EXPECT_EQ(list.Events(), (std::vector<std::uint16_t>{0xFFFF, 0xC001}));
  EXPECT_EQ(list.Item(0).Text, u"16383 ms");
}

TEST(MacroEventList, PauseTextParsing) {
  struct Case {
    std::u16string Text;
    int Ms;
  };
  // The leading number counts, with blanks and a trailing "ms" allowed. Text with no number, or
  // with letters right after the digits as in "12abc", falls back to 10 ms. Every result is
  // clamped to 1..16383, so "-7 ms" gives 1 and the overlong digit string gives 16383.
  const Case cases[] = {
      {u"250ms", 250}, {u"  30 ms  ", 30}, {u"abc", 10},   {u"20000", 16383}, {u"0", 1},    {u"-7 ms", 1},
      {u"", 10},       {u"12abc", 10},     {u"5 ms 9", 5}, {u"16383", 16383}, {u"+40", 40}, {u"99999999999999", 16383},
  };
  for (const Case& c : cases) {
    MacroEventList list = Pauses(1);
    // SetPause answers true for any existing row even when the text can't be read; only the length
    // falls back.
    ASSERT_TRUE(list.SetPause(0, c.Text, false));
    EXPECT_EQ(list.Item(0).Event(), 0xC000 | c.Ms) << std::string(c.Text.begin(), c.Text.end());
    EXPECT_EQ(list.Item(0).Text, PauseText(c.Ms));
  }
}

TEST(MacroEventList, SetPauseCancelAndInvalidItems) {
  MacroEventList list = Pauses(1);
  list.InsertEvent(u"A", 0x0004, EventKind::KEY_PRESS, -1);
  list.SelectOnly(0);
  // With cancel set, the text is ignored and the row keeps its event and its selection.
  EXPECT_TRUE(list.SetPause(0, u"999", true));
  EXPECT_EQ(list.Item(0).Event(), 0xC001) << "cancel keeps the old length";
  EXPECT_TRUE(list.IsSelected(0));
  EXPECT_TRUE(list.SetPause(1, u"999", true));
  EXPECT_EQ(list.Item(1).Event(), 0x0004) << "cancel never turns a key into a pause";
  // Row 2 does not exist, so SetPause answers false.
  EXPECT_FALSE(list.SetPause(2, u"5", false));
  EXPECT_TRUE(list.SetPause(1, u"5", false));
  // Without cancel, the key row becomes a 5 ms pause, tagged with the pause kind code 2 as in the
  // first test.
  EXPECT_EQ(list.Item(1).Tag, 0xC0050002u);
}

TEST(MacroEventList, DeleteSelectedSelectsTheItemAtTheFirstGap) {
  struct Case {
    int Count;
    std::vector<int> Selected;
    std::vector<std::uint16_t> Remaining;
    int Current;
  };
  // First case: of lengths 1..5, rows 1 and 3 (lengths 2 and 4) go. The first gap was at row 1,
  // which now holds length 3, so that row becomes current and the only selection.
  const Case cases[] = {
      {5, {1, 3}, {1, 3, 5}, 1},
      {5, {3, 4}, {1, 2, 3}, 2},  // nothing after the gap: the last item
      {3, {0, 1, 2}, {}, -1},
  };
  for (const Case& c : cases) {
    MacroEventList list = Pauses(c.Count);
    for (int index : c.Selected) list.SetSelected(index, true);
    EXPECT_TRUE(list.DeleteSelected());
    EXPECT_EQ(Lengths(list), c.Remaining);
    EXPECT_EQ(list.Current(), c.Current);
    EXPECT_EQ(SelectedIndices(list), c.Current < 0 ? std::vector<int>{} : std::vector<int>{c.Current});
  }
  // The caret alone is not a selection, so with nothing selected DeleteSelected answers false and
  // deletes nothing.
  MacroEventList none = Pauses(2);
  none.SetCurrent(1);
  EXPECT_FALSE(none.DeleteSelected());
  EXPECT_EQ(none.Count(), 2);
}

TEST(MacroEventList, MoveSelected) {
  struct Case {
    const char* Name;
    int Count;
    std::vector<int> Selected;
    int Current;
    int Step;
    bool Moved;
    std::vector<std::uint16_t> Order;
    int NewCurrent;
  };
  // A move is all or nothing: if any selected row would leave the list, as row 3 does in "block
  // touching the end", or there is no caret, nothing moves. In "gapped rows down", rows 0 and 2
  // each swap with the row below, giving 2, 1, 4, 3, 5, and the caret follows its item from row 2
  // to row 3.
  const Case cases[] = {
      {"one item", 1, {0}, 0, 1, false, {1}, 0},
      {"first row up", 3, {0}, 0, -1, false, {1, 2, 3}, 0},
      {"last row down", 3, {2}, 2, 1, false, {1, 2, 3}, 2},
      {"block touching the end", 4, {1, 3}, 1, 1, false, {1, 2, 3, 4}, 1},
      {"no caret", 3, {1}, -1, 1, false, {1, 2, 3}, -1},
      {"nothing selected", 3, {}, 1, 1, false, {1, 2, 3}, 1},
      {"block up", 5, {2, 3}, 3, -1, true, {1, 3, 4, 2, 5}, 2},
      {"block down", 5, {1, 2}, 1, 1, true, {1, 4, 2, 3, 5}, 2},
      {"gapped rows down", 5, {0, 2}, 2, 1, true, {2, 1, 4, 3, 5}, 3},
      {"caret off the block follows its item", 4, {2}, 1, -1, true, {1, 3, 2, 4}, 2},
  };
  for (const Case& c : cases) {
    MacroEventList list = Pauses(c.Count);
    for (int index : c.Selected) list.SetSelected(index, true);
    list.SetCurrent(c.Current);
    EXPECT_EQ(list.MoveSelected(c.Step), c.Moved) << c.Name;
    EXPECT_EQ(Lengths(list), c.Order) << c.Name;
    EXPECT_EQ(list.Current(), c.NewCurrent) << c.Name;
    // After a move, each selected row sits one Step further, so the selection is the old one
    // shifted by Step.
    if (c.Moved) {
      std::vector<int> expected;
      for (int index : c.Selected) expected.push_back(index + c.Step);
      EXPECT_EQ(SelectedIndices(list), expected) << c.Name << ": the moved rows stay selected";
    }
  }
}

TEST(MacroEventList, ItemsForStoredEvents) {
  // The texts come from a default KeyNames, which supplies "A", "Mute" and the mouse names checked
  // below.
  const KeyNames keyNames;
  struct Case {
    std::uint16_t Event;
    bool Shown;
    std::u16string Text;
    EventKind Kind;
  };
  const Case cases[] = {
      {0x0004, true, u"A", EventKind::KEY_PRESS},
      {0x4004, true, u"A", EventKind::KEY_RELEASE},
      {0x10E2, true, u"Mute", EventKind::KEY_PRESS},
      {0x2002, true, u"MS-Right", EventKind::MOUSE_PRESS},
      {0x6010, true, u"MS-Forward", EventKind::MOUSE_RELEASE},
      {0xFFFF, true, u"16383 ms", EventKind::PAUSE},
      {0x8004, false, u"", EventKind::KEY_PRESS},  // action bits 10
      {0x3004, false, u"", EventKind::KEY_PRESS},  // device bits 11
      {0x00A0, false, u"", EventKind::KEY_PRESS},  // usage without a name
      {0x0100, false, u"", EventKind::KEY_PRESS},  // a modifier word has no key name
      {0x2003, false, u"", EventKind::KEY_PRESS},  // two buttons at once
      {0x2100, false, u"", EventKind::KEY_PRESS},  // wheel step
  };
  for (const Case& c : cases) {
    // ItemForEvent yields no item for the words the commented cases list; a shown item hands its
    // word back unchanged.
    const auto item = ItemForEvent(c.Event, keyNames);
    ASSERT_EQ(item.has_value(), c.Shown) << std::hex << c.Event;
    if (!item) continue;
    EXPECT_EQ(item->Text, c.Text);
    EXPECT_EQ(item->Event(), c.Event);
    EXPECT_EQ(item->Kind(), c.Kind);
  }
}

}  // namespace
}  // namespace r36
