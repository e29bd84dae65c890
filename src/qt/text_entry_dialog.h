#pragma once
// The skinned dialog that asks for one text: the program of "Launch Program"
// ("skin_lanuch_program.ini", with a browse button) or the string of "Assign a string"
// ("skin_send_string.ini").

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/shell_platform.h"
#include "qt/skin_dialog_context.h"

namespace r36 {

inline constexpr std::string_view LAUNCH_PROGRAM_SKIN = "skin_lanuch_program.ini";
inline constexpr std::string_view SEND_STRING_SKIN = "skin_send_string.ini";
// Longest text of the field, in UTF-16 units.
inline constexpr int TEXT_ENTRY_MAX_LENGTH = 520;
// Longest text of the name field.
inline constexpr int NAME_ENTRY_MAX_LENGTH = 20;

// The request (TextEntryRequest) is declared with the desktop interface of the main window.

// Picks an existing file, starting from the field's text; nothing when the user cancels.
using FileChooser = std::function<std::optional<QString>(const QString& current)>;

// Shows the dialog until "Ok" (DIALOG_OK) or "Cancel" / "Exit" (DIALOG_CANCEL). After OK
// the request's Text (and NameText, when the name field is shown) hold what the fields
// hold; after Cancel the request is unchanged. "browser" asks chooseFile, or a file dialog when none
// is given, and a chosen path replaces the field's text. A skin file that cannot be read
// answers DIALOG_CANCEL at once.
int EditText(const SkinDialogContext& context, TextEntryRequest& request, FileChooser chooseFile = {});

}  // namespace r36
