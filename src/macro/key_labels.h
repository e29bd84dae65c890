#pragma once
// The texts that label a key on the device page, in the tray and on the command line.

#include <string>
#include <string_view>
#include <vector>

#include "assign/setup_mode.h"
#include "device/key_assignment_record.h"
#include "device/profile_data.h"

namespace r36 {

class KeyNames;

// The setup dialog's label of a record in `mode`: for a combination the chosen modifiers and
// the key joined with "+", for mouse fire the button's menu text, for key fire the key's
// name, for the macro modes the name.
std::u16string AssignmentText(SetupMode mode, const KeyAssignmentRecord& record, const KeyNames& keyNames);

// The label of a function the program does not know (read back from the keyboard with
// no name id); the same in every language.
inline constexpr std::u16string_view UNKNOWN_FUNCTION_LABEL = u"Unknown function";

// The label of macro button `button` (0..3) of a profile, taken from what the key does:
// - a key that starts a program or types a text as the menu makes it (its name, kind and
//   one event agree): the program's file name or the text (the menu caption while empty);
// - any other key whose events start a program or type a text: "Launch: " with the whole
//   path or "Type: " with the text, whatever name its record carries;
// - the setup dialog's label for fire, combination and macro functions;
// - otherwise the name of the menu function its events play, UNKNOWN_FUNCTION_LABEL for a
//   function without a name id or whose events match no menu function.
std::u16string ButtonLabel(const ProfileData& profile, int button, const KeyNames& keyNames);

// One line for each key of the profile that starts a program or types a text, saying
// which ("P1 starts /opt/games/x.sh", "P2 types: gg wp" shortened); empty when none does.
// Shown before a profile from elsewhere is taken.
std::vector<std::u16string> HostActionLines(const ProfileData& profile);

// A typed text as labels show it: at most 24 characters, then "…"; control characters
// (a line break sends Enter) as "↵".
std::u16string ShortenedText(std::u16string_view text);

// The last component of a path written with "/" or "\" separators.
std::u16string_view FileNamePart(std::u16string_view path);

}  // namespace r36
