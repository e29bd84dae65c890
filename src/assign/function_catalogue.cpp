/*
 * Builds a read-only table of 68 function blocks from a compact constant description and hands it
 * out either whole as a span or as one entry chosen by index. The table is built on first use by
 * copying each description field by field into a FunctionEntry. A function-local static keeps the
 * result, so every caller sees the same array. CatalogueEntry checks the index before reading from
 * that array.
 */
#include "assign/function_catalogue.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "text/text_ids.h"

namespace r36 {

namespace {

// Compact source form of one catalogue entry; BuildCatalogue copies each field into a
// FunctionEntry through its view setters.
struct EntryData {
  // Handed unchanged to SetKindByte.
  std::uint8_t Kind;
  std::uint8_t FunctionId;  // the text id of the function's name, stored with the function in the keyboard
  // Handed unchanged to SetRepeatCount.
  std::uint8_t Repeat;
  // Handed to SetEventCount; it can be smaller than the words listed, as in entries 0 to 3, which
  // hold 0 with one word in their first slot.
  std::uint8_t EventCount;
  // Nine slots in every entry; slots the initialiser does not list are zero, so an entry listing
  // one word has eight zero slots after it.
  std::array<std::uint16_t, 9> Events;
};

// The first four entries are completed by the setup dialog; they hold no events yet,
// but their first event position carries a 10 ms pause word all the same.
constexpr EntryData ENTRIES[FUNCTION_CATALOGUE_SIZE] = {
    {8, TEXT_ASSIGN_MACRO, 1, 0, {0xC00A}},                          // 0 MacroManagement, MacroSelect: Assign Macro
    {4, TEXT_KEYBOARD_KEYS, 0, 0, {0xC00A}},                         // 1 KeyboardRepeat
    {2, TEXT_MOUSE_CLICK, 0, 0, {0xC00A}},                           // 2 MouseBtnRepeat
    {3, TEXT_COMBO_KEY, 0, 0, {0xC00A}},                             // 3 HotKey
    {0, TEXT_LEFT_CLICK, 0, 1, {0x2001}},                            // 4 MouseBtnLeft
    {0, TEXT_RIGHT_CLICK, 0, 1, {0x2002}},                           // 5 MouseBtnRight
    {0, TEXT_MIDDLE_CLICK, 0, 1, {0x2004}},                          // 6 MouseBtnMid
    {0, TEXT_BROWSER_BACKWARD, 0, 1, {0x2008}},                      // 7 MouseBtn4B
    {0, TEXT_BROWSER_FORWARD, 0, 1, {0x2010}},                       // 8 MouseBtn5F
    {0, TEXT_DOUBLE_CLICK, 2, 4, {0x2001, 0xC014, 0x6001, 0xC014}},  // 9 MouseBtnLDBClick
    {0, TEXT_TILT_WHEEL_LEFT_CLICK, 0, 1, {0x2080}},                 // 10 TiltLeft
    {0, TEXT_TILT_WHEEL_RIGHT_CLICK, 0, 1, {0x2040}},                // 11 TiltRight
    {0, TEXT_FIRE_BUTTON, 0, 2, {0x2001, 0x6001}},                   // 12 FireButton
    {0, TEXT_SCROLL_UP, 1, 1, {0x2100}},                             // 13 ScrollUp
    {0, TEXT_SCROLL_DOWN, 1, 1, {0x2F00}},                           // 14 ScrollDown
    {5, TEXT_OPEN_PLAYER, 0, 1, {0x1183}},                           // 15 MediaCenter
    {5, TEXT_PRE_TRACK, 0, 1, {0x10B6}},                             // 16 PreviousTrack
    {5, TEXT_NEXT_TRACK, 0, 1, {0x10B5}},                            // 17 NextTrack
    {5, TEXT_PLAY_PAUSE, 0, 1, {0x10CD}},                            // 18 PlayPause
    {5, TEXT_STOP, 0, 1, {0x10B7}},                                  // 19 Stop
    {5, TEXT_MUTE, 0, 1, {0x10E2}},                                  // 20 Mute
    {5, TEXT_VOLUME, 0, 1, {0x10E9}},                                // 21 VolInc
    {5, TEXT_VOLUME_29, 0, 1, {0x10EA}},                             // 22 VolDec
    {6, TEXT_COPY, 0, 2, {0x0100, 0x0006}},                          // 23 Copy
    {6, TEXT_CUT, 0, 2, {0x0100, 0x001B}},                           // 24 Cut
    {6, TEXT_NEW, 0, 2, {0x0100, 0x0011}},                           // 25 New
    {6, TEXT_OPEN, 0, 2, {0x0100, 0x0012}},                          // 26 Open
    {6, TEXT_PASTE, 0, 2, {0x0100, 0x0019}},                         // 27 Paste
    {6, TEXT_PRINT, 0, 2, {0x0100, 0x0013}},                         // 28 Print
    {6, TEXT_REDO, 0, 2, {0x0100, 0x001C}},                          // 29 Repeat (Redo)
    {6, TEXT_SAVE, 0, 2, {0x0100, 0x0016}},                          // 30 Save
    {6, TEXT_SELECT_ALL, 0, 2, {0x0100, 0x0004}},                    // 31 SelectAll
    {6, TEXT_UNDO, 0, 2, {0x0100, 0x001D}},                          // 32 Cancel (Undo)
    {7, TEXT_FIND, 0, 2, {0x0100, 0x0009}},                          // 33 Search
    {7, TEXT_MY_COMPUTER, 0, 1, {0x1194}},                           // 34 MyComputer
    {7, TEXT_WWW_HOME, 0, 1, {0x1223}},                              // 35 ACHome
    {7, TEXT_CLOSE_WINDOWS, 1, 5, {0x0400, 0x003D, 0xC00A, 0x403D, 0x4400}},  // 36 CloseWindow
    {7, TEXT_MAXIMIZED, 1, 9, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x001B, 0xC00A, 0x401B}},  // 37 Max
    {7, TEXT_MINIMIZED, 1, 9, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x0011, 0xC00A, 0x4011}},  // 38 Min
    {7, TEXT_SHOW_DESKTOP, 0, 2, {0x0800, 0x0007}},                                                       // 39 Desktop
    {7, TEXT_RUN, 0, 2, {0x0800, 0x0015}},                                                                // 40 Execute
    {7, TEXT_LOCK_PC, 0, 2, {0x0800, 0x000F}},                                                            // 41 LockPC
    {7, TEXT_CALCULATOR, 0, 1, {0x1192}},         // 42 Calculator
    {7, TEXT_E_MAIL, 0, 1, {0x118A}},             // 43 Email
    {7, TEXT_WWW_FAVORITES, 0, 1, {0x122A}},      // 44 Favorites
    {7, TEXT_WWW_FORWARD, 0, 1, {0x1225}},        // 45 WebForward
    {7, TEXT_WWW_BACK, 0, 1, {0x1224}},           // 46 WebBackward
    {7, TEXT_WWW_STOP, 0, 1, {0x1226}},           // 47 WebStop
    {7, TEXT_WWW_REFRESH, 0, 1, {0x1227}},        // 48 WebRefresh
    {7, TEXT_WWW_SEARCH, 0, 1, {0x1221}},         // 49 WebSearch
    {9, TEXT_DPI_CYCLE, 1, 1, {0x3004}},          // 50 DpiCycle
    {9, TEXT_DPI_UP, 1, 1, {0x3005}},             // 51 DpiInc
    {9, TEXT_DPI_DOWN, 1, 1, {0x3006}},           // 52 DpiDec
    {9, TEXT_REPORT_RATE_CYCLE, 1, 1, {0x3001}},  // 53 ReportRateCycle
    {9, TEXT_REPORT_RATE_34, 1, 1, {0x3002}},     // 54 ReportRateInc
    {9, TEXT_REPORT_RATE_35, 1, 1, {0x3003}},     // 55 ReportRateDec
    {9, TEXT_MOUSE_FN, 1, 1, {0x3007}},           // 56 Shift (Mouse FN)
    {7, TEXT_BUTTON_OFF, 1, 0, {}},               // 57 KeyDisabled (Button off)
    {7, TEXT_WINDOWS_KEY, 0, 1, {0x0800}},        // 58 WindowsKey
    {9, TEXT_OPEN_DRIVER, 1, 1, {0x30F0}},        // 59 OpenDriver
    {9, TEXT_PROFILE_CYCLE, 1, 1, {0x30F1}},      // 60 ProfileCycle
    {9, TEXT_PROFILE_UP, 1, 1, {0x30F2}},         // 61 ProfileUp
    {9, TEXT_PROFILE_DOWN, 1, 1, {0x30F3}},       // 62 ProfileDown
    {9, TEXT_LAUNCH_PROGRAM, 1, 1, {0x3080}},     // 63 AssignLaunch
    {9, TEXT_ASSIGN_A_STRING, 1, 1, {0x30C0}},    // 64 AssignString
    {9, TEXT_WHEEL_MODE, 1, 1, {0x3010}},         // 65 WheelMode
    {6, TEXT_DELETE, 0, 1, {0x004C}},             // 66 Delete
    {7, TEXT_SCREENSHOT, 0, 1, {0x0046}},         // 67 ScreenShot
};

// Starts from a value-initialised array and fills each entry in table order, so catalogue index i
// always matches ENTRIES[i].
std::array<FunctionEntry, FUNCTION_CATALOGUE_SIZE> BuildCatalogue() {
  std::array<FunctionEntry, FUNCTION_CATALOGUE_SIZE> catalogue{};
  for (int i = 0; i < FUNCTION_CATALOGUE_SIZE; ++i) {
    const EntryData& data = ENTRIES[i];
    // The setters below fill catalogue[i] through this view.
    const FunctionView view = catalogue[static_cast<std::size_t>(i)].View();
    view.SetKindByte(data.Kind);
    view.SetFunctionId(data.FunctionId);
    view.SetRepeatCount(data.Repeat);
    view.SetEventCount(data.EventCount);
    // All nine slots are written, not just EventCount of them, so the zero slots are copied as
    // well. For entry 1, slot 0 gets 0xC00A and slots 1 to 8 get 0, even though its count is 0.
    for (std::size_t e = 0; e < data.Events.size(); ++e) view.SetEvent(static_cast<int>(e), data.Events[e]);
  }
  return catalogue;
}

}  // namespace

// The static is initialised once, on the first call, and C++ makes that initialisation safe when
// threads race for it. Every span returned refers to this one array for the rest of the program's
// run. The fixed-extent span converts directly from std::array.
std::span<const FunctionEntry, FUNCTION_CATALOGUE_SIZE> FunctionCatalogue() {
  static const std::array<FunctionEntry, FUNCTION_CATALOGUE_SIZE> catalogue = BuildCatalogue();
  return catalogue;
}

const FunctionEntry& CatalogueEntry(int index) {
  // Both ends are checked before the cast to size_t, because a negative int would otherwise wrap
  // to a huge index. For example, -1 and 68 are each reported on stderr and the program aborts.
  if (index < 0 || index >= FUNCTION_CATALOGUE_SIZE) {
    std::fprintf(stderr, "function catalogue has no entry %d\n", index);
    std::abort();
  }
  return FunctionCatalogue()[static_cast<std::size_t>(index)];
}

}  // namespace r36
