/*
 * Manages the macros of the session: creating, copying, renaming, deleting and selecting them in
 * the store, and moving a macro's events between the event list and the edit record. Index checks
 * on store_ guard every change, and LoadForEdit keeps selected_ and editRecord_ in step by taking
 * a stored macro's function block and name under the key's own header. BuildMacroBlock writes the
 * list and repeat mode into editRecord_ and then into the selected slot; FillListFromBlock reads
 * them back. The rename flows treat a macro with an empty name as a placeholder that may be
 * removed or given a numbered name.
 */
#include "macro/macro_edit_session.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "assign/function_catalogue.h"
#include "device/event_word.h"
#include "macro/macro_naming.h"

namespace r36 {

namespace {

constexpr int REPEAT_COUNT_MIN = 1;
constexpr int REPEAT_COUNT_MAX = 255;

// The name is the first KEY_RECORD_NAME_SIZE bytes of the record, so this moves the name alone and
// leaves the rest of `to` as it was.
void CopyName(const KeyAssignmentRecord& from, KeyAssignmentRecord& to) {
  std::copy_n(from.Bytes.begin(), KEY_RECORD_NAME_SIZE, to.Bytes.begin());
}

}  // namespace

MacroEditSession::MacroEditSession() : editRecord_(DefaultMacroRecord()) {}

int MacroEditSession::NewMacro(std::u16string_view name) {
  // Checked before the edit record is reset, so a full store leaves it untouched; the selection is
  // not changed here.
  if (store_.Full()) return -1;
  editRecord_ = DefaultMacroRecord();
  editRecord_.SetName(name);
  return store_.Append(editRecord_);
}

bool MacroEditSession::StoreEdit(int index) {
  if (!store_.IsValidIndex(index)) return false;
  store_.Slot(index) = editRecord_;
  return true;
}

bool MacroEditSession::SetNameAndStore(int index, std::u16string_view name) {
  if (!store_.IsValidIndex(index) || name.empty()) return false;
  editRecord_.SetName(name);
  return StoreEdit(index);
}

bool MacroEditSession::Rename(int index, std::u16string_view name, bool alsoEdit) {
  if (!store_.IsValidIndex(index)) return false;
  store_.Slot(index).SetName(name);
  if (alsoEdit) CopyName(store_.Slot(index), editRecord_);
  return true;
}

bool MacroEditSession::Delete(int index) {
  if (!store_.Remove(index)) return false;
  // After removing the last macro `index` equals Count(), so the new last one is taken: of 3
  // macros, deleting 2 loads min(2, 1) = 1. An emptied store gives -1, which resets the edit
  // record.
  LoadForEdit(std::min(index, store_.Count() - 1));
  return true;
}

void MacroEditSession::LoadForEdit(int index) {
  if (!store_.IsValidIndex(index)) {
    selected_ = -1;
    editRecord_ = DefaultMacroRecord();
    return;
  }
  selected_ = index;
  // The key's header is saved before the stored macro overwrites it and is put back afterwards.
  // The name is copied only after SetHeader, so the name follows the macro instead of the header.
  const KeyAssignmentRecord header = editRecord_;
  editRecord_ = store_.Slot(index);
  editRecord_.SetHeader(header);
  CopyName(store_.Slot(index), editRecord_);
}

void MacroEditSession::NameUnnamed(bool all) {
  // `next` carries on past the last number given, so each search starts after names already handed
  // out in this loop.
  int next = NEW_NAMES.First;
  for (int i = 0; i < store_.Count(); ++i) {
    if ((!all && i != SelectedMacro()) || !store_.Slot(i).Name().empty()) continue;
    const int n = FirstFreeNumber(store_, NEW_NAMES, next);
    // No free number left: the remaining unnamed macros stay unnamed.
    if (n < 0) return;
    Rename(i, NumberedName(NEW_NAMES, n), i == SelectedMacro());
    next = n + 1;
  }
}

int MacroEditSession::NewMacroFromField(std::u16string_view name) {
  // An unnamed macro is found by its empty name. Free name: reuse that slot reset to the default
  // record, or append. Name in use: select that unnamed macro unchanged, or append a new unnamed
  // one. A full store gives -1 and nothing is loaded.
  const int unnamed = store_.FindByName(u"");
  int index = unnamed;
  if (!store_.NameInUse(name)) {
    if (unnamed >= 0) {
      editRecord_ = DefaultMacroRecord();
      editRecord_.SetName(name);
      StoreEdit(unnamed);
    } else {
      index = NewMacro(name);
    }
  } else if (unnamed < 0) {
    index = NewMacro(u"");
  }
  if (index >= 0) LoadForEdit(index);
  return index;
}

int MacroEditSession::Copy() {
  // An empty name means every Copy- name is taken. The edit record is appended as it is, unstored
  // changes and header included, and selected without reloading.
  const std::u16string name = FirstFreeName(store_, COPY_NAMES);
  if (SelectedMacro() < 0 || name.empty() || store_.Full()) return -1;
  editRecord_.SetName(name);
  selected_ = store_.Append(editRecord_);
  return selected_;
}

void MacroEditSession::ConfirmRename(std::u16string_view name) {
  const int selected = SelectedMacro();
  const bool placeholder = selected >= 0 && store_.Slot(selected).Name().empty();
  if (name.empty()) {
    if (placeholder) NameUnnamed(false);
    return;
  }
  // Entering the selected macro's own name finds it as owner, so it is just reloaded.
  int owner = store_.FindByName(name);
  if (owner < 0) {
    // With nothing selected SetNameAndStore refuses the index and nothing changes.
    SetNameAndStore(selected, name);
    return;
  }
  if (placeholder) {
    store_.Remove(selected);
    // Removing the placeholder shifts later macros down: placeholder 1 and owner 3 leave the owner
    // at 2.
    if (owner > selected) --owner;
  }
  LoadForEdit(owner);
}

void MacroEditSession::CancelRename(int previousSelection) {
  const int selected = SelectedMacro();
  if (selected >= 0 && store_.Slot(selected).Name().empty()) {
    store_.Remove(selected);
    // Same shift as in ConfirmRename: placeholder 2 and previous 4 give 3; when the placeholder
    // itself was the previous selection, the macro now at its position, or the last, is taken.
    if (previousSelection > selected) {
      --previousSelection;
    } else if (previousSelection == selected) {
      previousSelection = std::min(selected, store_.Count() - 1);
    }
  }
  LoadForEdit(previousSelection);
}

void MacroEditSession::SetRepeatCount(int count) {
  repeatCount_ = std::clamp(count, REPEAT_COUNT_MIN, REPEAT_COUNT_MAX);
}

bool MacroEditSession::BuildMacroBlock() {
  if (events_.Count() > MAX_EVENTS || SelectedMacro() < 0) return false;
  const FunctionView function = editRecord_.Function();
  function.SetKindByte(KIND_MACRO);
  // The function id comes from the catalogue's macro entry, so a block read from elsewhere gets
  // the same id.
  function.SetFunctionId(CatalogueEntry(CATALOGUE_MACRO).View().FunctionId());
  const std::vector<std::uint16_t> events = events_.Events();
  for (std::size_t i = 0; i < events.size(); ++i) function.SetEvent(static_cast<int>(i), events[i]);
  // The word after the block carries the 125th event and is 0 for shorter macros.
  if (events.size() < static_cast<std::size_t>(MAX_EVENTS)) function.SetExtra(0);
  function.SetEventCount(static_cast<std::uint8_t>(events.size()));

  // The count goes into the header first; the function block then takes it only for repeat-times
  // mode. Loop-until-press sets the loop flag in the kind byte, and any other mode gets 0.
  editRecord_.SetRepeatCount(static_cast<std::uint8_t>(repeatCount_));
  if (editRecord_.RepeatTimesSelected()) {
    function.SetRepeatCount(editRecord_.RepeatCount());
  } else if (editRecord_.RepeatUntilPressSelected()) {
    function.SetKindByte(KIND_MACRO | KIND_LOOP_UNTIL_PRESS);
  } else {
    function.SetRepeatCount(0);
  }
  return StoreEdit(SelectedMacro());
}

void MacroEditSession::FillListFromBlock(const KeyNames& keyNames) {
  events_.DeleteAll();
  const ConstFunctionView function = std::as_const(editRecord_).Function();
  // The stored count is capped, so a block claiming more than MAX_EVENTS events reads only the
  // first MAX_EVENTS.
  const int count = std::min<int>(function.EventCount(), MAX_EVENTS);
  for (int i = 0; i < count; ++i) {
    const std::uint16_t event = function.Event(i);
    // The delay flag is only ever turned on here, never off.
    if (ActionOf(event) == EventAction::PAUSE)
      editRecord_.SetRecordFlags(static_cast<std::uint8_t>(editRecord_.RecordFlags() | RECORD_DELAY_ON));
    std::optional<MacroEventItem> item = ItemForEvent(event, keyNames);
    // Index -1 appends, so the list keeps the block's order.
    if (item) events_.InsertEvent(std::move(item->Text), event, item->Kind(), -1);
  }
}

bool MacroEditSession::CanExport() const {
  return SelectedMacro() >= 0 && !events_.Empty() && !editRecord_.Name().empty();
}

}  // namespace r36
