#pragma once
// The texts that label a key on the device page, in the tray and on the command line.

#include <string>
#include <string_view>

#include "assign/setup_mode.h"
#include "device/key_assignment_record.h"

namespace r36 {

class KeyNames;

// The setup dialog's label of a record in `mode`: for a combination the chosen modifiers and
// the key joined with "+", for mouse fire the button's menu text, for key fire the key's
// name, for the macro modes the name.
std::u16string AssignmentText(SetupMode mode, const KeyAssignmentRecord& record, const KeyNames& keyNames);

// The label of a function the program does not know (read back from the keyboard with
// no name id); the same in every language.
inline constexpr std::u16string_view UNKNOWN_FUNCTION_LABEL = u"Unknown function";

// The label of a macro button: the setup dialog's label for fire, combination and macro
// functions; the program's file name or the text for launch program and send string (the
// menu caption while they are empty); otherwise the function's name;
// UNKNOWN_FUNCTION_LABEL for a function without a name id.
std::u16string ButtonLabel(const KeyAssignmentRecord& record, std::u16string_view launchPath,
                           std::u16string_view sendText, const KeyNames& keyNames);

// The last component of a path written with "/" or "\" separators.
std::u16string_view FileNamePart(std::u16string_view path);

}  // namespace r36
