// The macro manager's two lists (stored macros, events of the chosen one) and renaming a
// macro through the name field.
#include <algorithm>

#include "app/dialogs/macro_manager.h"

namespace r36 {

namespace {

std::pair<RowDevice, RowAction> RowPictures(EventKind kind) {
  switch (kind) {
    case EventKind::KEY_RELEASE:
      return {RowDevice::KEYBOARD, RowAction::UP};
    case EventKind::PAUSE:
      return {RowDevice::DELAY, RowAction::DELAY};
    case EventKind::MOUSE_PRESS:
      return {RowDevice::MOUSE, RowAction::DOWN};
    case EventKind::MOUSE_RELEASE:
      return {RowDevice::MOUSE, RowAction::UP};
    default:
      return {RowDevice::KEYBOARD, RowAction::DOWN};
  }
}

}  // namespace

void MacroManager::ShowMacros() {
  std::vector<ListRow> rows;
  const int selected = session_.SelectedMacro();
  for (int i = 0; i < session_.Store().Count(); ++i) rows.push_back({session_.Store().Name(i), i == selected});
  desktop_.SetListRows(MACRO_LIST, rows, selected);
}

void MacroManager::ShowEvents() {
  std::vector<ListRow> rows;
  const MacroEventList& events = session_.Events();
  for (int i = 0; i < events.Count(); ++i) {
    const MacroEventItem& item = events.Item(i);
    const auto [device, action] = RowPictures(item.Kind());
    rows.push_back({item.Text, item.Selected, device, action});
  }
  desktop_.SetListRows(EVENT_LIST, rows, events.Current());
}
void MacroManager::ListSelection(std::string_view list, const std::vector<int>& selected, int current) {
  if (list == MACRO_LIST) {
    if (session_.Store().IsValidIndex(current) && current != session_.SelectedMacro()) SelectMacro(current);
    return;
  }
  if (list != EVENT_LIST) return;
  MacroEventList& events = session_.Events();
  for (int i = 0; i < events.Count(); ++i) events.SetSelected(i, std::ranges::find(selected, i) != selected.end());
  events.SetCurrent(current);
  // A click that leaves one row selected away from the caret takes the caret there.
  if (selected.size() == 1 && !events.IsSelected(events.Current())) events.SetCurrent(selected.front());
  UpdateButtons();
}

void MacroManager::ListActivated(std::string_view list, int row) {
  if (list == MACRO_LIST && session_.Store().IsValidIndex(row)) {
    SelectMacro(row);
    StartRenaming();
  } else if (list == EVENT_LIST && session_.Events().IsValidIndex(row) &&
             session_.Events().Item(row).Kind() == EventKind::PAUSE) {
    session_.Events().SelectOnly(row);
    if (Enabling().MenuEditDelay) OpenPauseEditor(row);
  }
}

void MacroManager::ListMenu(std::string_view list, int row, SkinPoint at) {
  if (list != EVENT_LIST) return;
  MacroEventList& events = session_.Events();
  if (events.IsValidIndex(row) && !events.IsSelected(row)) events.SelectOnly(row);
  ShowEvents();
  UpdateButtons();
  OpenItemMenu(at);
}
// A press away from an editor ends it: the left button keeps what was typed, the right one
// restores it. The permanent name field also stays open for presses on the lists.
void MacroManager::MousePressed(bool left, std::string_view under) {
  if (Recording() || !desktop_.DialogActive()) return;
  if (pauseRow_ >= 0) {
    if (under != PAUSE_FIELD.Name) ClosePauseEditor(!left);
    return;
  }
  if (under == MACRO_NAME_FIELD.Name || !Enabling().NameField) return;
  if (PermanentNameField() ? !Renaming() || under == MACRO_LIST || under == EVENT_LIST : !renamingInPlace_) return;
  if (left && Hovered("BUTTON_New")) return;
  FieldCommitted(MACRO_NAME_FIELD.Name, !left || Hovered("Macro_Select"));
}

// The name field holds something other than the selected macro's name, or the macro has
// none yet.
bool MacroManager::Renaming() const {
  const int selected = session_.SelectedMacro();
  const std::u16string typed = desktop_.FieldText(MACRO_NAME_FIELD.Name);
  if (selected < 0) return !typed.empty();
  const std::u16string name = session_.Store().Name(selected);
  return name.empty() || typed != name;
}

bool MacroManager::Hovered(std::string_view control) const {
  const TSkinButton* button = screen_.FindButton(control);
  return button != nullptr && button->MainArea.Over;
}

void MacroManager::FieldCommitted(std::string_view field, bool cancel) {
  if (field == PAUSE_FIELD.Name && pauseRow_ >= 0) return ClosePauseEditor(cancel);
  if (field != MACRO_NAME_FIELD.Name || Recording()) return;
  const std::u16string name = desktop_.FieldText(MACRO_NAME_FIELD.Name);
  if (session_.SelectedMacro() < 0 && name.empty()) return;
  if (renamingInPlace_) {
    renamingInPlace_ = false;
    desktop_.PlaceField(MACRO_NAME_FIELD, {});
  }
  if (cancel)
    session_.CancelRename(selectionBeforeRename_);
  else
    session_.ConfirmRename(name);
  Refresh();
}

// With a name field of its own the screen gives it the focus; otherwise the field opens
// over the selected macro's row.
void MacroManager::StartRenaming() {
  if (PermanentNameField()) return desktop_.FocusField(MACRO_NAME_FIELD.Name);
  const SkinRect row = desktop_.ListRowRect(MACRO_LIST, session_.SelectedMacro());
  if (row.Empty()) return;
  renamingInPlace_ = true;
  desktop_.PlaceField(MACRO_NAME_FIELD, row);
  desktop_.SetFieldText(MACRO_NAME_FIELD.Name, session_.EditRecord().Name());
  desktop_.FocusField(MACRO_NAME_FIELD.Name);
}

bool MacroManager::PermanentNameField() const { return screen_.FindButton("Edit_Macro_Name") != nullptr; }
}  // namespace r36
