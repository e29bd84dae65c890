/*
 * Holds the parts of TFormEdit shared by both modes: building and freeing the skin screen, routing
 * button presses, and passing the desktop's reports on by mode. The screen's button handler
 * captures a weak reference to alive_ and forwards presses only while that reference has not
 * expired. FreeScreen detaches the chooser, then tells the desktop, then destroys the screen.
 * Field reports act only while the dialog is open and only on fields in fieldsShown_.
 */
#include "app/dialogs/edit_dialog.h"

#include <filesystem>

#include "app/dialogs/dialog_screen.h"
#include "skin/dialog_captions.h"
#include "skin/skin_screen_loader.h"

namespace r36 {

TFormEdit::TFormEdit(DialogDesktop& desktop, Host& host, EditDialogSetup setup)
    : desktop_(desktop), setup_(std::move(setup)), chooser_(desktop, host) {
  // Chooser edits come back to this form through ColourChanged.
  chooser_.OnChanged = [this] { ColourChanged(); };
}

TFormEdit::~TFormEdit() {
  *alive_ = false;
  FreeScreen();
}

// Any earlier screen and its shown fields are dropped first. The return value is true when a new
// screen exists.
bool TFormEdit::BuildScreen(std::string_view skinFile) {
  FreeScreen();
  fieldsShown_.clear();
  screen_ = BuildDialogScreen(desktop_, setup_.SkinsFolder, skinFile,
                              [this, alive = std::weak_ptr<bool>(alive_)](TSkin&, TSkinButton& button) {
                                if (!alive.expired()) OnButton(button);
                              });
  return screen_ != nullptr;
}

void TFormEdit::FreeScreen() {
  // Calling it again without a screen does nothing.
  if (!screen_) return;
  chooser_.Attach(nullptr);
  desktop_.ForgetScreen();
  screen_.reset();
  fieldsShown_.clear();
}

void TFormEdit::FieldCommitted(std::string_view field) {
  // A name not among the shown fields is ignored.
  if (open_ && fieldsShown_.contains(field)) CommitField(field);
}

void TFormEdit::FieldReverted(std::string_view field) {
  if (open_ && fieldsShown_.contains(field)) RevertField(field);
}

void TFormEdit::FieldEdited(std::string_view field) {
  if (open_ && mode_ == Mode::LIGHT_SYNC) chooser_.FieldEdited(field);
}

void TFormEdit::ColourPicked(const HsvColour& colour) {
  if (open_ && mode_ == Mode::LIGHT_SYNC) chooser_.PanelPicked(colour);
}

void TFormEdit::OnButton(TSkinButton& button) {
  const std::string_view name = button.Name;
  // Ok, Cancel and Exit end the modal wait in either mode, before the mode-specific handlers see
  // the press.
  if (name == "Ok") return desktop_.EndModal(DIALOG_OK);
  if (name == "Cancel" || name == "Exit") return desktop_.EndModal(DIALOG_CANCEL);
  if (mode_ == Mode::LIGHT_SYNC)
    OnLightButton(button);
  else
    OnProfileButton(name);
}

// A press elsewhere than in a field ends its editing: the left button keeps the text, the
// right one restores it. Only while the dialog is the window in front.
void TFormEdit::MousePressed(bool left, std::string_view field) {
  if (!open_ || !desktop_.DialogActive()) return;
  // The loop runs over a copy, so it stays valid if committing or reverting changes fieldsShown_.
  const std::set<std::string_view> shown = fieldsShown_;
  for (std::string_view other : shown) {
    // The field under the pointer keeps its edit.
    if (other == field) continue;
    if (left)
      CommitField(other);
    else
      RevertField(other);
  }
}

}  // namespace r36
