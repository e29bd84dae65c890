#pragma once
// The working list of a macro's events while it is edited: an ordered list of at most 125
// items with display text and tag, multiple selection and one current item (the caret).
// Views draw it; the record's events are rebuilt from it after every change.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/function_entry.h"

namespace r36 {

class KeyNames;

// What an item shows: the device and action pictures of a row are chosen by it.
enum class EventKind : std::uint16_t { KEY_PRESS = 0, KEY_RELEASE = 1, PAUSE = 2, MOUSE_PRESS = 3, MOUSE_RELEASE = 4 };

// The pause length a pause item gets when its text holds no number.
inline constexpr int PAUSE_TEXT_DEFAULT_MS = 10;

struct MacroEventItem {
  std::u16string Text;
  // The event word in the high 16 bits, the EventKind in the low 16 bits.
  std::uint32_t Tag = 0;
  bool Selected = false;

  std::uint16_t Event() const { return static_cast<std::uint16_t>(Tag >> 16); }
  EventKind Kind() const { return static_cast<EventKind>(Tag & 0xFFFF); }
};

constexpr std::uint32_t MakeEventTag(std::uint16_t event, EventKind kind) {
  return (static_cast<std::uint32_t>(event) << 16) | static_cast<std::uint32_t>(kind);
}

// "%d ms".
std::u16string PauseText(int ms);
// "MS-Left", "MS-Right", "MS-Middle", "MS-Backward", "MS-Forward"; empty for any other mask.
std::u16string MouseButtonText(std::uint8_t mask);
// The pause length typed into a pause item: the text before the first "ms", trimmed, as a
// decimal number; no number gives 10; the result is kept within 1..16383.
int ParsePauseText(std::u16string_view text);
// The item that shows an event of a stored block, or nothing for events that no item can
// show: invalid action or device bits, a key usage without a name, an unknown mouse mask.
std::optional<MacroEventItem> ItemForEvent(std::uint16_t event, const KeyNames& keyNames);

class MacroEventList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  bool Full() const { return Count() >= MAX_EVENTS; }
  bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
  // The item at a valid index.
  const MacroEventItem& Item(int index) const;
  // The event words in list order.
  std::vector<std::uint16_t> Events() const;

  // The caret: -1 when there is none. An invalid index clears it.
  int Current() const { return current_; }
  void SetCurrent(int index);
  bool IsSelected(int index) const { return IsValidIndex(index) && items_[Index(index)].Selected; }
  void SetSelected(int index, bool selected);
  // Makes `index` the current item and the only selected one (-1 clears both).
  void SelectOnly(int index);
  int SelectedCount() const;
  int FirstSelected() const;
  int LastSelected() const;

  // Each insert answers the index of the new item, or -1 when the list is full. Items go
  // before `at` when it is a valid index, otherwise to the end. The current item stays on
  // the item it was on.
  int InsertEvent(std::u16string text, std::uint16_t event, EventKind kind, int at);
  // A pause of ms milliseconds, kept within 1..16383.
  int InsertPause(int ms, int at);
  // A press or release of one of the five mouse buttons; other events are refused (-1).
  int InsertMouse(std::uint16_t event, int at);
  // Press and release of a button at the same place, press first. Refused (-1) unless both
  // fit, so that no press is left without its release; answers the index of the press.
  int InsertMouseClick(std::uint8_t mask, int at);

  // Removes the selected items; the item now at the first removed position (or the last
  // item) becomes current and the only selected one. False when nothing was selected.
  bool DeleteSelected();
  void DeleteAll();
  // Moves the selected items one place up (-1) or down (+1) as a block. False, and nothing
  // changes, with fewer than 2 items, no current item, nothing selected or when the block
  // would pass an end.
  bool MoveSelected(int step);
  // Commits the pause editor of item `index`: the item becomes a pause of the length
  // ParsePauseText reads from `text`. With `cancel` the item stays as it is. False for an
  // invalid index.
  bool SetPause(int index, std::u16string_view text, bool cancel);

 private:
  static std::size_t Index(int index) { return static_cast<std::size_t>(index); }
  int InsertItem(MacroEventItem item, int at);

  std::vector<MacroEventItem> items_;
  int current_ = -1;
};

}  // namespace r36
