#pragma once
// The program's skinned message box: a question ("skin_message.ini", OK and Cancel) or a
// notice ("skin_message_hint.ini") with a title and two message lines.

#include <string_view>

#include "qt/skin_dialog_context.h"

namespace r36 {

inline constexpr std::string_view MESSAGE_SKIN = "skin_message.ini";
inline constexpr std::string_view MESSAGE_HINT_SKIN = "skin_message_hint.ini";

// Shows the box built from skinFile until "Ok" (DIALOG_OK), "Cancel" or "Exit" (DIALOG_CANCEL)
// is clicked. An empty title shows text 136 ("Warning!"). A skin file that cannot be read
// answers DIALOG_CANCEL at once without showing anything, so that nothing counts as confirmed.
int ShowMessageBox(const SkinDialogContext& context, std::string_view skinFile, std::u16string_view message,
                   std::u16string_view title, std::u16string_view secondMessage);

}  // namespace r36
