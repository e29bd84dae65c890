#include "app/dialogs/edit_dialog.h"

#include <filesystem>

#include "skin/skin_screen_loader.h"

namespace r36 {

TFormEdit::TFormEdit(DialogDesktop& desktop, EditDialogSetup setup) : desktop_(desktop), setup_(std::move(setup)) {}

TFormEdit::~TFormEdit() {
  *alive_ = false;
  FreeScreen();
}

bool TFormEdit::BuildScreen(std::string_view skinFile) {
  FreeScreen();
  fieldsShown_.clear();
  auto files = LoadSkinScreen(std::filesystem::path(setup_.SkinsFolder + std::string(skinFile)));
  if (!files) return false;
  SkinEnvironment environment = desktop_.DialogEnvironment();
  environment.Handler = [this, alive = std::weak_ptr<bool>(alive_)](TSkin&, TSkinButton& button) {
    if (!alive.expired()) OnButton(button);
  };
  auto skin = TSkin::Create(std::move(files).Value().File, std::move(files).Value().Pictures, environment);
  if (!skin) return false;
  screen_ = std::move(skin).Value();
  screen_->SetSkinFont(desktop_.DialogFontFace(), 1, false);
  return true;
}

void TFormEdit::FreeScreen() {
  if (!screen_) return;
  desktop_.ForgetScreen();
  screen_.reset();
  fieldsShown_.clear();
}

void TFormEdit::FieldCommitted(std::string_view field) {
  if (open_ && fieldsShown_.contains(field)) CommitField(field);
}

void TFormEdit::FieldReverted(std::string_view field) {
  if (open_ && fieldsShown_.contains(field)) RevertField(field);
}

// A press elsewhere than in a field ends its editing: the left button keeps the text, the
// right one restores it. Only while the dialog is the window in front.
void TFormEdit::MousePressed(bool left, std::string_view field) {
  if (!open_ || !desktop_.DialogActive()) return;
  const std::set<std::string_view> shown = fieldsShown_;
  for (std::string_view other : shown) {
    if (other == field) continue;
    if (left)
      CommitField(other);
    else
      RevertField(other);
  }
}

}  // namespace r36
