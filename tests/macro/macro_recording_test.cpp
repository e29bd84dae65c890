/*
 * Checks MacroRecording, which takes key and button events from a KeyCapture and inserts them into
 * a MacroEventList, with pauses chosen by RecordingOptions. The fixture feeds timed inputs through
 * Capture.TakeKey or TakeButton and hands each event they yield to the recording, stopping once
 * the recording answers false. The cases use three option sets: pauses as recorded with long ones
 * capped, a fixed pause, and no pauses. Further tests cover keys and buttons timed apart, a
 * language key that gets a release written after it, and recording that starts at a given row.
 */
#include "macro/macro_recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/event_word.h"
#include "skin/key_names.h"

namespace r36 {
namespace {

// Virtual-key and scan codes for A and B. A's event word is 0x0004 for a press and 0x4000 higher
// for a release.
constexpr int VK_A = 0x41, SCAN_A = 0x1E;
constexpr int VK_B = 0x42, SCAN_B = 0x30;
constexpr std::uint16_t A_DOWN = 0x0004, A_UP = 0x4004, B_DOWN = 0x0005, B_UP = 0x4005;
constexpr std::uint16_t LEFT_DOWN = 0x2001, LEFT_UP = 0x6001;

// A key or a button going down or up at a time; keys by virtual-key and scan code.
struct Input {
  char Device;  // 'k' key, 'm' mouse
  int VirtualKey;
  int ScanCode;
  bool Down;
  std::uint32_t Time;
  int Extended = 0;  // HOOK_FLAG_EXTENDED for keys of the extended set
};
Input KeyDown(int vk, int scan, std::uint32_t t) { return {'k', vk, scan, true, t}; }
Input KeyUp(int vk, int scan, std::uint32_t t) { return {'k', vk, scan, false, t}; }
Input Left(bool down, std::uint32_t t) { return {'m', 0, 0, down, t}; }

class MacroRecordingTest : public ::testing::Test {
 protected:
  // Records the inputs into the list; answers whether the recording ran to their end.
  bool Record(const std::vector<Input>& inputs, RecordingOptions options, int position = -1) {
    // Position -1 appends, while a row number inserts the recording before that row.
    MacroRecording recording(List, position, options);
    for (const Input& input : inputs) {
      bool open = true;
      if (input.Device == 'k') {
        // A release adds the released flag to the key's extended flag; a press carries only the
        // extended flag.
        const int flags = input.Extended | (input.Down ? 0 : HOOK_FLAG_RELEASED);
        // TakeKey may yield nothing: the second A press at 1030, while A is held, adds no event.
        if (auto key = Capture.TakeKey(input.VirtualKey, input.ScanCode, flags, input.Time))
          open = recording.AddKey(*key);
      } else if (auto button = Capture.TakeButton(MOUSE_LEFT, input.Down, input.Time)) {
        open = recording.AddButton(*button);
      }
      // A false answer from AddKey or AddButton ends the recording, and the remaining inputs are
      // dropped.
      if (!open) return false;
    }
    return true;
  }
  std::vector<std::uint16_t> Events() const { return List.Events(); }

  KeyNames Names;
  KeyCapture Capture{Names};
  MacroEventList List;
};

TEST_F(MacroRecordingTest, PausesAsRecordedCappedOrFixed) {
  struct Case {
    const char* Name;
    RecordingOptions Options;
    std::vector<std::uint16_t> Expected;
  };
  // A down at 1000, A up at 1200, B down at 9000 (7.8 s later), B up at 9050.
  const std::vector<Input> inputs = {KeyDown(VK_A, SCAN_A, 1000), KeyDown(VK_A, SCAN_A, 1030),
                                     KeyUp(VK_A, SCAN_A, 1200), KeyDown(VK_B, SCAN_B, 9000), KeyUp(VK_B, SCAN_B, 9050)};
  // Pauses are measured from A's first press, so A's release gets 200 rather than 170, and the
  // 7800 ms gap before B is capped at 5000. With fixed pauses, every event but the first gets 30.
  // With pauses off, only the four key words remain.
  const Case cases[] = {
      {"recorded, the long one capped",
       {true, false, 20},
       {A_DOWN, PauseEvent(200), A_UP, PauseEvent(5000), B_DOWN, PauseEvent(50), B_UP}},
      {"fixed 30 before all but the first",
       {true, true, 30},
       {A_DOWN, PauseEvent(30), A_UP, PauseEvent(30), B_DOWN, PauseEvent(30), B_UP}},
      {"none", {false, false, 20}, {A_DOWN, A_UP, B_DOWN, B_UP}},
  };
  for (const Case& c : cases) {
    List.DeleteAll();
    // Capture is reset too, so held keys and times from the previous case don't shape the next
    // case's pauses.
    Capture.Reset();
    ASSERT_TRUE(Record(inputs, c.Options)) << c.Name;
    EXPECT_EQ(Events(), c.Expected) << c.Name;
  }
}

TEST_F(MacroRecordingTest, KeysAndButtonsKeepClocksOfTheirOwn) {
  // Keys at 0 and 300, the button at 100 and 1100: the pause before the button's release
  // is 1000 (from its press), before A's release 300 (from A's press).
  ASSERT_TRUE(Record({KeyDown(VK_A, SCAN_A, 0), Left(true, 100), KeyUp(VK_A, SCAN_A, 300), Left(false, 1100)},
                     {true, false, 20}));
  EXPECT_EQ(Events(), (std::vector<std::uint16_t>{A_DOWN, PauseEvent(100), LEFT_DOWN, PauseEvent(300), A_UP,
                                                  PauseEvent(1000), LEFT_UP}));
}

TEST_F(MacroRecordingTest, LanguageKeysGetTheirReleaseAfterATenMillisecondPause) {
  const KeyUsageName hangul = Names.KeyNameFromUsage(0x90);
  // The hook input needs a scan code for usage 0x90.
  ASSERT_NE(hangul.ScanCode, 0);
  // Shifting the name's flags down by 8 and masking gives the extended hook flag that this key is
  // fed with.
  const int extended = (hangul.Flags >> 8) & HOOK_FLAG_EXTENDED;
  ASSERT_TRUE(
      Record({{'k', 0x15, hangul.ScanCode, true, 0, extended}, {'k', 0x15, hangul.ScanCode, true, 500, extended}},
             {true, false, 20}));
  // Each press, at 0 and at 500, is followed by its own 10 ms pause and release word. The 500
  // between them runs from press to press.
  EXPECT_EQ(Events(), (std::vector<std::uint16_t>{0x0090, PauseEvent(10), 0x4090, PauseEvent(500), 0x0090,
                                                  PauseEvent(10), 0x4090}));
}

TEST_F(MacroRecordingTest, RecordingBeforeRowThreeInsertsThereInOrder) {
  // Rows 1..4 are pauses of 100..103 ms at indices 0..3.
  for (int i = 0; i < 4; ++i) List.InsertPause(100 + i, -1);  // rows 1..4
  ASSERT_TRUE(Record({KeyDown(VK_A, SCAN_A, 0), KeyUp(VK_A, SCAN_A, 40)}, {true, false, 20}, 2));
  // Recording at index 2 puts all three new words, in order, before the 102 ms pause.
  EXPECT_EQ(Events(), (std::vector<std::uint16_t>{PauseEvent(100), PauseEvent(101), A_DOWN, PauseEvent(40), A_UP,
                                                  PauseEvent(102), PauseEvent(103)}));
  EXPECT_EQ(List.Current(), 4) << "the last recorded event is the current item";
}

TEST_F(MacroRecordingTest, StopsWhenTheListHolds125Events) {
  // 122 pauses leave room for three words. A's press, the 40 ms pause and A's release fill the
  // list to 125, so B's press can't go in and Record answers false.
  for (int i = 0; i < MAX_EVENTS - 3; ++i) List.InsertPause(20, -1);
  EXPECT_FALSE(
      Record({KeyDown(VK_A, SCAN_A, 0), KeyUp(VK_A, SCAN_A, 40), KeyDown(VK_B, SCAN_B, 80)}, {true, false, 20}));
  EXPECT_EQ(List.Count(), MAX_EVENTS);
  EXPECT_EQ(Events().back(), A_UP);
}

}  // namespace
}  // namespace r36
