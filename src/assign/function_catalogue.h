#pragma once
// The ready-made functions behind the key-assignment menu: 68 read-only entries, each a
// function block with its companion word (always 0). Blocks read back from the keyboard
// are recognised against the same entries.

#include <span>

#include "device/function_entry.h"

namespace r36 {

inline constexpr int FUNCTION_CATALOGUE_SIZE = 68;

// Entries other code refers to by number.
inline constexpr int CATALOGUE_MACRO = 0;
inline constexpr int CATALOGUE_KEY_FIRE = 1;
inline constexpr int CATALOGUE_MOUSE_FIRE = 2;
inline constexpr int CATALOGUE_COMBINATION = 3;
inline constexpr int CATALOGUE_BUTTON_OFF = 57;
inline constexpr int CATALOGUE_LAUNCH_PROGRAM = 63;
inline constexpr int CATALOGUE_SEND_STRING = 64;

std::span<const FunctionEntry, FUNCTION_CATALOGUE_SIZE> FunctionCatalogue();

// Entry 0..67; any other index is a programming error and aborts.
const FunctionEntry& CatalogueEntry(int index);

}  // namespace r36
