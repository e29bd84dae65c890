/*
 * Builds a skinned dialog from the given skin file, ties its buttons to finish codes, fills its
 * captions and button texts, and runs it modally. The result is whatever code the clicked button
 * finished with.
 */
#include "qt/message_box.h"

#include "qt/skin_dialog.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFF;

}  // namespace

int ShowMessageBox(const SkinDialogContext& context, std::string_view skinFile, std::u16string_view message,
                   std::u16string_view title, std::u16string_view secondMessage) {
  // Held until the function returns, so it spans both the building and the modal run.
  const ModalNotice notice(context);
  SkinDialog dialog(context);
  // Clicks on buttons with any other name leave the dialog open.
  const bool built = dialog.BuildScreen(skinFile, [&dialog](TSkin&, TSkinButton& button) {
    if (button.Name == "Ok") dialog.Finish(DIALOG_OK);
    if (button.Name == "Cancel" || button.Name == "Exit") dialog.Finish(DIALOG_CANCEL);
  });
  // Nothing has been placed or shown yet, so a failed build only answers cancel.
  if (!built) return DIALOG_CANCEL;
  dialog.CentreOverMainWindow();
  TSkin& skin = *dialog.Skin();
  // The fallback title is used both for the window's title bar and for the skin's caption.
  const std::u16string shownTitle = title.empty() ? GetText(TEXT_WARNING) : std::u16string(title);
  dialog.setWindowTitle(QString::fromStdU16String(shownTitle));
  SetDialogTitle(skin, "Caption Title", shownTitle);
  // The message may run over several lines; the area holds four at this size.
  SetDialogLabel(skin, "Caption Message", message, ALIGN_LEFT, 12, WHITE, true);
  // The second line is centred and smaller, and takes no last argument.
  SetDialogLabel(skin, "Caption Message1", secondMessage, ALIGN_CENTER, 8, WHITE);
  SetDialogButton(skin, "Ok", GetText(TEXT_OK));
  SetDialogButton(skin, "Cancel", GetText(TEXT_CANCEL));
  return dialog.RunModal();
}

}  // namespace r36
