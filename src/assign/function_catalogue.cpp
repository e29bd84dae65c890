#include "assign/function_catalogue.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace r36 {

namespace {

struct EntryData {
  std::uint8_t Kind;
  std::uint8_t FunctionId;
  std::uint8_t Repeat;
  std::uint8_t EventCount;
  std::array<std::uint16_t, 9> Events;
};

// The first four entries are completed by the setup dialog; they hold no events yet,
// but their first event position carries a 10 ms pause word all the same.
constexpr EntryData ENTRIES[FUNCTION_CATALOGUE_SIZE] = {
    {8, 7, 1, 0, {0xC00A}},       // 0 MacroManagement, MacroSelect: Assign Macro
    {4, 17, 0, 0, {0xC00A}},      // 1 KeyboardRepeat
    {2, 18, 0, 0, {0xC00A}},      // 2 MouseBtnRepeat
    {3, 19, 0, 0, {0xC00A}},      // 3 HotKey
    {0, 13, 0, 1, {0x2001}},      // 4 MouseBtnLeft
    {0, 14, 0, 1, {0x2002}},      // 5 MouseBtnRight
    {0, 15, 0, 1, {0x2004}},      // 6 MouseBtnMid
    {0, 20, 0, 1, {0x2008}},      // 7 MouseBtn4B
    {0, 21, 0, 1, {0x2010}},      // 8 MouseBtn5F
    {0, 16, 2, 4, {0x2001, 0xC014, 0x6001, 0xC014}},  // 9 MouseBtnLDBClick
    {0, 57, 0, 1, {0x2080}},      // 10 TiltLeft
    {0, 58, 0, 1, {0x2040}},      // 11 TiltRight
    {0, 61, 0, 2, {0x2001, 0x6001}},  // 12 FireButton
    {0, 59, 1, 1, {0x2100}},      // 13 ScrollUp
    {0, 60, 1, 1, {0x2F00}},      // 14 ScrollDown
    {5, 22, 0, 1, {0x1183}},      // 15 MediaCenter
    {5, 23, 0, 1, {0x10B6}},      // 16 PreviousTrack
    {5, 24, 0, 1, {0x10B5}},      // 17 NextTrack
    {5, 25, 0, 1, {0x10CD}},      // 18 PlayPause
    {5, 26, 0, 1, {0x10B7}},      // 19 Stop
    {5, 27, 0, 1, {0x10E2}},      // 20 Mute
    {5, 28, 0, 1, {0x10E9}},      // 21 VolInc
    {5, 29, 0, 1, {0x10EA}},      // 22 VolDec
    {6, 36, 0, 2, {0x0100, 0x0006}},  // 23 Copy
    {6, 37, 0, 2, {0x0100, 0x001B}},  // 24 Cut
    {6, 38, 0, 2, {0x0100, 0x0011}},  // 25 New
    {6, 39, 0, 2, {0x0100, 0x0012}},  // 26 Open
    {6, 40, 0, 2, {0x0100, 0x0019}},  // 27 Paste
    {6, 41, 0, 2, {0x0100, 0x0013}},  // 28 Print
    {6, 42, 0, 2, {0x0100, 0x001C}},  // 29 Repeat (Redo)
    {6, 43, 0, 2, {0x0100, 0x0016}},  // 30 Save
    {6, 44, 0, 2, {0x0100, 0x0004}},  // 31 SelectAll
    {6, 45, 0, 2, {0x0100, 0x001D}},  // 32 Cancel (Undo)
    {7, 49, 0, 2, {0x0100, 0x0009}},  // 33 Search
    {7, 46, 0, 1, {0x1194}},      // 34 MyComputer
    {7, 47, 0, 1, {0x1223}},      // 35 ACHome
    {7, 48, 1, 5, {0x0400, 0x003D, 0xC00A, 0x403D, 0x4400}},  // 36 CloseWindow
    {7, 50, 1, 9, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x001B, 0xC00A, 0x401B}},  // 37 Max
    {7, 51, 1, 9, {0x0400, 0x002C, 0xC00A, 0x402C, 0x4400, 0xC00A, 0x0011, 0xC00A, 0x4011}},  // 38 Min
    {7, 52, 0, 2, {0x0800, 0x0007}},  // 39 Desktop
    {7, 53, 0, 2, {0x0800, 0x0015}},  // 40 Execute
    {7, 78, 0, 2, {0x0800, 0x000F}},  // 41 LockPC
    {7, 63, 0, 1, {0x1192}},      // 42 Calculator
    {7, 64, 0, 1, {0x118A}},      // 43 Email
    {7, 65, 0, 1, {0x122A}},      // 44 Favorites
    {7, 66, 0, 1, {0x1225}},      // 45 WebForward
    {7, 67, 0, 1, {0x1224}},      // 46 WebBackward
    {7, 68, 0, 1, {0x1226}},      // 47 WebStop
    {7, 69, 0, 1, {0x1227}},      // 48 WebRefresh
    {7, 70, 0, 1, {0x1221}},      // 49 WebSearch
    {9, 30, 1, 1, {0x3004}},      // 50 DpiCycle
    {9, 31, 1, 1, {0x3005}},      // 51 DpiInc
    {9, 32, 1, 1, {0x3006}},      // 52 DpiDec
    {9, 33, 1, 1, {0x3001}},      // 53 ReportRateCycle
    {9, 34, 1, 1, {0x3002}},      // 54 ReportRateInc
    {9, 35, 1, 1, {0x3003}},      // 55 ReportRateDec
    {9, 56, 1, 1, {0x3007}},      // 56 Shift (Mouse FN)
    {7, 77, 1, 0, {}},            // 57 KeyDisabled (Button off)
    {7, 62, 0, 1, {0x0800}},      // 58 WindowsKey
    {9, 71, 1, 1, {0x30F0}},      // 59 OpenDriver
    {9, 73, 1, 1, {0x30F1}},      // 60 ProfileCycle
    {9, 74, 1, 1, {0x30F2}},      // 61 ProfileUp
    {9, 75, 1, 1, {0x30F3}},      // 62 ProfileDown
    {9, 76, 1, 1, {0x3080}},      // 63 AssignLaunch
    {9, 101, 1, 1, {0x30C0}},     // 64 AssignString
    {9, 106, 1, 1, {0x3010}},     // 65 WheelMode
    {6, 107, 0, 1, {0x004C}},     // 66 Delete
    {7, 108, 0, 1, {0x0046}},     // 67 ScreenShot
};

std::array<FunctionEntry, FUNCTION_CATALOGUE_SIZE> BuildCatalogue() {
  std::array<FunctionEntry, FUNCTION_CATALOGUE_SIZE> catalogue{};
  for (int i = 0; i < FUNCTION_CATALOGUE_SIZE; ++i) {
    const EntryData& data = ENTRIES[i];
    const FunctionView view = catalogue[static_cast<std::size_t>(i)].View();
    view.SetKindByte(data.Kind);
    view.SetFunctionId(data.FunctionId);
    view.SetRepeatCount(data.Repeat);
    view.SetEventCount(data.EventCount);
    for (std::size_t e = 0; e < data.Events.size(); ++e) view.SetEvent(static_cast<int>(e), data.Events[e]);
  }
  return catalogue;
}

}  // namespace

std::span<const FunctionEntry, FUNCTION_CATALOGUE_SIZE> FunctionCatalogue() {
  static const std::array<FunctionEntry, FUNCTION_CATALOGUE_SIZE> catalogue = BuildCatalogue();
  return catalogue;
}

const FunctionEntry& CatalogueEntry(int index) {
  if (index < 0 || index >= FUNCTION_CATALOGUE_SIZE) {
    std::fprintf(stderr, "function catalogue has no entry %d\n", index);
    std::abort();
  }
  return FunctionCatalogue()[static_cast<std::size_t>(index)];
}

}  // namespace r36
