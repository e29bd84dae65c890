// The macro manager's item menu on the event list (record, pause and mouse items, deletion)
// and the pause editor it opens over a row.
#include <algorithm>
#include <array>

#include "app/dialogs/macro_manager.h"
#include "device/event_word.h"
#include "skin/skin_control_role.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

// Length in milliseconds given to a pause inserted from the menu; the pause editor opens over the
// new row right after, so the user can change it at once.
constexpr int NEW_PAUSE_MS = 20;

struct MouseChoice {
  int TextId;
  std::uint8_t Mask;
};
// The order of these rows fixes the mouse tags: button b owns MENU_MOUSE + 3 * b to + 2, so Middle
// (index 2) gives 106 down, 107 up and 108 click, and ItemMenuChosen divides by three to find the
// mask again.
constexpr std::array<MouseChoice, 5> MOUSE_CHOICES = {{{TEXT_LEFT_148, MOUSE_LEFT},
                                                       {TEXT_RIGHT_149, MOUSE_RIGHT},
                                                       {TEXT_MIDDLE, MOUSE_MIDDLE},
                                                       {TEXT_FORWARD, MOUSE_FORWARD},
                                                       {TEXT_BACKWARD, MOUSE_BACKWARD}}};

// Parent captions get tag 0, and ItemMenuChosen only runs for a positive result, so those items
// carry no action of their own.
PopupItem Item(int textId, int tag) { return {.Caption = GetText(textId), .Tag = tag}; }

// Each button's items take three tags from `firstTag` on: down, up and click.
std::vector<PopupItem> MouseMenu(int firstTag) {
  std::vector<PopupItem> buttons;
  for (std::size_t b = 0; b < MOUSE_CHOICES.size(); ++b) {
    const int base = firstTag + 3 * static_cast<int>(b);
    PopupItem button = Item(MOUSE_CHOICES[b].TextId, 0);
    button.Children = {Item(TEXT_DOWN, base), Item(TEXT_UP, base + 1), Item(TEXT_CLICK, base + 2)};
    buttons.push_back(std::move(button));
  }
  return buttons;
}

}  // namespace

// Each item appears only where Enabling allows it, and no menu shows when none applies.
void MacroManager::OpenItemMenu(SkinPoint at) {
  const MacroManagerEnabling e = Enabling();
  if (!e.Menu) return;
  std::vector<PopupItem> items;
  if (e.MenuInsert) {
    items.push_back(Item(TEXT_START_RECORD_BEFORE, MENU_RECORD_BEFORE));
    items.push_back(Item(TEXT_START_RECORD_AFTER, MENU_RECORD_AFTER));
    items.push_back(Item(TEXT_INSERT_DELAY_BEFORE, MENU_INSERT_DELAY));
    items.push_back(Item(TEXT_INSERT_DELAY_AFTER, MENU_INSERT_DELAY_AFTER));
    PopupItem mouse = Item(TEXT_INSERT_MOUSE_EVENT, 0);
    mouse.Children = MouseMenu(MENU_MOUSE);
    items.push_back(std::move(mouse));
  }
  if (e.MenuEditDelay) items.push_back(Item(TEXT_EDIT_DELAY, MENU_EDIT_DELAY));
  if (e.MenuDelete) items.push_back(Item(TEXT_DELETE_147, MENU_DELETE));
  if (items.empty()) return;
  const TSkinButton* list = screen_.FindButton(EVENT_LIST_CONTROL);
  const std::u16string title = list != nullptr ? AccessibleName(*list) : std::u16string();
  // The menu is anchored to a rectangle from one pixel left of the point to the point. Its title
  // is the event list control's accessible name, or empty when the screen has no such control.
  const int chosen = desktop_.PopupMenu({std::move(items), {at.X - 1, at.Y, at.X, at.Y}, false, 0, title});
  if (chosen > 0) ItemMenuChosen(chosen);
}

void MacroManager::ItemMenuChosen(int tag) {
  MacroEventList& events = session_.Events();
  const int current = events.Current();
  const bool valid = events.IsValidIndex(current);
  int pauseAt = -1;
  switch (tag) {
    case MENU_RECORD_BEFORE:
    case MENU_RECORD_AFTER:
      // The row is the caret for "before" and the next row for "after" (caret 3 gives 4). With no
      // valid caret the position is -1, which StartStop treats as emptying the macro and recording
      // from scratch.
      return StartStop(!Recording(), valid ? current + (tag == MENU_RECORD_AFTER ? 1 : 0) : -1);
    case MENU_INSERT_DELAY:
    case MENU_INSERT_DELAY_AFTER: {
      // "After" passes -1 when the caret is on the last row or invalid: with 5 events, caret 2
      // gives 3, and caret 4 gives -1.
      const int at = tag == MENU_INSERT_DELAY ? current : (valid && current + 1 < events.Count() ? current + 1 : -1);
      pauseAt = events.InsertPause(NEW_PAUSE_MS, at);
      // The caret moves to the new pause, so AfterItemAction selects only that pause and the
      // editor opens over it.
      if (pauseAt >= 0) events.SetCurrent(pauseAt);
      break;
    }
    case MENU_EDIT_DELAY:
      pauseAt = valid ? current : -1;
      break;
    case MENU_DELETE:
      events.DeleteSelected();
      break;
    default: {
      const int choice = tag - MENU_MOUSE;
      // Tags outside MENU_MOUSE to MENU_MOUSE + 14 return here, with no redraw.
      if (choice < 0 || choice >= 3 * static_cast<int>(MOUSE_CHOICES.size())) return;
      const std::uint8_t mask = MOUSE_CHOICES[static_cast<std::size_t>(choice / 3)].Mask;
      // choice % 3 picks down (0), up (1) or click (2); tag 104 gives choice 4, which is Right
      // (index 1) up. The down and up words join a fixed high part for each direction with the
      // button's mask.
      const int inserted =
          choice % 3 == 2
              ? events.InsertMouseClick(mask, current)
              : events.InsertMouse(static_cast<std::uint16_t>((choice % 3 == 0 ? 0x2000 : 0x6000) | mask), current);
      if (inserted >= 0) events.SetCurrent(inserted);
    }
  }
  // The list is rebuilt before the editor is placed, so the editor lies over the row as it is now
  // shown.
  AfterItemAction();
  if (pauseAt >= 0) OpenPauseEditor(pauseAt);
}

void MacroManager::AfterItemAction() {
  MacroEventList& events = session_.Events();
  // The selection shrinks to the caret row, so a multi-row selection never survives a menu action.
  events.SelectOnly(events.Current());
  Rebuild();
  UpdateButtons();
}

// The editor of a pause item lies over the row's text column; the list waits meanwhile.
void MacroManager::OpenPauseEditor(int row) {
  SkinRect area = desktop_.ListRowRect(EVENT_LIST, row);
  // No rectangle means the row is not shown, so nothing opens and pauseRow_ stays -1.
  if (area.Empty() || !session_.Events().IsValidIndex(row)) return;
  // The left edge is clamped to keep at least one pixel: with Left 10, Right 200 and keyColumn_ 30
  // it becomes 40, and with keyColumn_ 250 it becomes 199.
  area.Left = std::min(area.Left + keyColumn_, area.Right - 1);
  // While this is not negative, MousePressed and FieldCommitted send their input to
  // ClosePauseEditor.
  pauseRow_ = row;
  desktop_.SetListEnabled(EVENT_LIST, false);
  desktop_.PlaceField(PAUSE_FIELD, area);
  desktop_.SetFieldText(PAUSE_FIELD.Name, session_.Events().Item(row).Text);
}

void MacroManager::ClosePauseEditor(bool cancel) {
  const int row = pauseRow_;
  // The row is cleared first, so the editor already counts as closed during the rebuild. SetPause
  // gets the typed text and the cancel flag.
  pauseRow_ = -1;
  session_.Events().SetPause(row, desktop_.FieldText(PAUSE_FIELD.Name), cancel);
  // Placing the field with an empty rectangle hides it.
  desktop_.PlaceField(PAUSE_FIELD, {});
  Rebuild();
  UpdateButtons();
}
}  // namespace r36
