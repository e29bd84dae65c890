/*
 * Runs the part every skinned dialog shares: RunOpen marks the dialog open, notifies the owner,
 * makes it the desktop's dialog input, runs the body, then frees the screen and undoes those steps
 * in reverse. Screens come from skin files checked for their required controls, and every button
 * press on them passes through OnScreenButton. That method ends the modal wait for "Ok", "Cancel"
 * and "Exit" and hands every other button to the subclass.
 */
#include "app/dialogs/modal_dialog.h"

#include "app/dialogs/dialog_screen.h"
#include "base/utf.h"
#include "skin/screen_controls.h"

namespace r36 {

ModalDialog::ModalDialog(DialogDesktop& desktop, std::string skinsFolder, std::function<void(bool open)> modalNotify)
    : desktop_(desktop), skinsFolder_(std::move(skinsFolder)), modalNotify_(std::move(modalNotify)) {}

// Only an open dialog is the desktop's input, so only then is that pointer cleared before the
// object goes away.
ModalDialog::~ModalDialog() {
  *alive_ = false;
  if (open_) desktop_.SetDialogInput(nullptr);
  FreeScreen();
}

int ModalDialog::RunOpen(const std::function<int()>& body) {
  // A nested or repeated open returns at once and leaves the running dialog's state alone.
  if (open_) return DIALOG_CANCEL;
  open_ = true;
  if (modalNotify_) modalNotify_(true);
  desktop_.SetDialogInput(this);
  fieldsShown_.clear();
  const int result = body();
  // The screen is freed while the dialog is still the input and still open, so the window forgets
  // it before the owner hears of the close.
  FreeScreen();
  desktop_.SetDialogInput(nullptr);
  open_ = false;
  if (modalNotify_) modalNotify_(false);
  return result;
}

void ModalDialog::CloseAsCancel() {
  if (!open_) return;
  Cancelled();
  desktop_.EndModal(DIALOG_CANCEL);
}

bool ModalDialog::BuildScreen(const DialogScreenFile& file) {
  FreeScreen();
  screen_ = LoadScreen(file);
  return screen_ != nullptr;
}

std::unique_ptr<TSkin> ModalDialog::LoadScreen(const DialogScreenFile& file) {
  // Set before the build, so a later FreeScreen tells the window to forget even a screen that
  // failed to build.
  windowUsed_ = true;
  auto screen =
      BuildDialogScreen(desktop_, skinsFolder_, file.File, [this, alive = AliveToken()](TSkin&, TSkinButton& button) {
        if (!alive.expired()) OnScreenButton(button);
      });
  if (!screen) {
    desktop_.ShowSkinFault(Utf8ToUtf16(screen.ErrorText()));
    return nullptr;
  }
  // A skin lacking any required control is refused, and the fault names the full skin path and the
  // missing controls.
  if (const auto missing = screen.Value()->MissingButtons(file.Required); !missing.empty()) {
    desktop_.ShowSkinFault(Utf8ToUtf16(MissingControlsText(skinsFolder_ + std::string(file.File), missing)));
    return nullptr;
  }
  return std::move(screen).Value();
}

void ModalDialog::FreeScreen() {
  if (windowUsed_) desktop_.ForgetScreen();
  windowUsed_ = false;
  screen_.reset();
  fieldsShown_.clear();
}

void ModalDialog::ShowField(const FieldDescription& field, std::string_view control) {
  // A control the skin does not have gets no field, and it is not recorded as shown.
  if (!screen_ || screen_->FindButton(control) == nullptr) return;
  desktop_.ShowField(field, control);
  fieldsShown_.insert(field.Name);
}

void ModalDialog::OnScreenButton(TSkinButton& button) {
  const std::string_view name = button.Name;
  if (name == "Ok") return desktop_.EndModal(Accept() ? DIALOG_OK : DIALOG_CANCEL);
  if (name == "Cancel" || name == "Exit") {
    Cancelled();
    return desktop_.EndModal(DIALOG_CANCEL);
  }
  OnButton(button);
}

}  // namespace r36
