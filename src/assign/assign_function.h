#pragma once
// The steps of giving a key a function that need no window: catalogue functions, the
// launch-program and send-string functions once their text is known, and the working
// copy the setup dialog edits.

#include <cstdint>
#include <span>
#include <string_view>

#include "assign/setup_mode.h"
#include "device/key_assignment_record.h"

namespace r36 {

inline constexpr std::size_t KEY_TEXT_MAX_CHARS = 520;
inline constexpr std::size_t KEY_TEXT_BUFFER_SIZE = 2 * (KEY_TEXT_MAX_CHARS + 1);

// Copies the catalogue entry's block and companion word into the record; the name and
// editing header stay as they are.
void AssignCatalogueFunction(KeyAssignmentRecord& record, int entry);

// Launch program or send string: an empty text leaves everything unchanged and answers
// false. Otherwise the text (at most 520 characters) goes into the button's 521-unit
// buffer, the entry's function into the record, and the button number into the low byte
// of the first event word, which tells the program which button's text to use.
bool AssignTextFunction(KeyAssignmentRecord& record, std::span<std::uint8_t, KEY_TEXT_BUFFER_SIZE> textBuffer,
                        int button, int entry, std::u16string_view text);

// The record the setup dialog starts from in `mode`: the two fire modes take only the key's
// function, the others the whole record; the chosen entry replaces the function when its id
// differs.
KeyAssignmentRecord SetupWorkRecord(const KeyAssignmentRecord* keyRecord, SetupMode mode, int entry);

}  // namespace r36
