/*
 * Turns event words into labelled list items and manages the working list: insertion, selection,
 * the caret (current_), deletion and moving. Each item pairs its display text with a tag that
 * MakeEventTag builds from the event and its kind; Events() collects just the words for the macro
 * block. Pause texts are read leniently and kept within 1..EVENT_PAUSE_MAX_MS. List positions go
 * through Index before items_ is indexed, and inserts and moves keep the caret on the item it was
 * on.
 */
#include "macro/macro_event_list.h"

#include <algorithm>
#include <utility>

#include "device/event_word.h"
#include "skin/key_names.h"

namespace r36 {

namespace {

constexpr int PAUSE_MIN_MS = 1;
constexpr int PAUSE_MAX_MS = EVENT_PAUSE_MAX_MS;

// Each char is widened on its own, which is enough for the digits and unit that std::to_string and
// PauseText produce.
std::u16string AsciiToUtf16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Every code unit up to the space counts as blank, control characters included.
bool IsBlank(char16_t c) { return c <= u' '; }

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number with an optional sign; values beyond the pause range saturate so that
// long digit strings need no wider type.
std::optional<int> ParseDecimal(std::u16string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
    negative = text.front() == u'-';
    text.remove_prefix(1);
  }
  // An empty text or a lone sign is not a number, so the caller falls back to the default pause.
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    // The cap keeps the value one past the pause maximum, which the later clamp turns into the
    // maximum: "99999999999" ends as PAUSE_MAX_MS.
    value = std::min(value * 10 + (c - u'0'), PAUSE_MAX_MS + 1);
  }
  return negative ? -value : value;
}

bool IsMouseButtonEvent(std::uint16_t event) {
  const EventAction action = ActionOf(event);
  // Only plain press or release words of a named button pass; any bit in 0x0F00 or an unknown mask
  // is refused.
  return (action == EventAction::PRESS || action == EventAction::RELEASE) && DeviceOf(event) == EventDevice::MOUSE &&
         (event & 0x0F00) == 0 && !MouseButtonText(static_cast<std::uint8_t>(event & 0xFF)).empty();
}

MacroEventItem PauseItem(int ms) {
  // 0 and negative lengths become 1 ms, longer ones the maximum.
  const int length = std::clamp(ms, PAUSE_MIN_MS, PAUSE_MAX_MS);
  return {PauseText(length), MakeEventTag(PauseEvent(static_cast<std::uint16_t>(length)), EventKind::PAUSE)};
}

MacroEventItem MouseItem(std::uint16_t event) {
  const EventKind kind = ActionOf(event) == EventAction::PRESS ? EventKind::MOUSE_PRESS : EventKind::MOUSE_RELEASE;
  return {MouseButtonText(static_cast<std::uint8_t>(event & 0xFF)), MakeEventTag(event, kind)};
}

}  // namespace

std::u16string PauseText(int ms) { return AsciiToUtf16(std::to_string(ms) + " ms"); }

std::u16string MouseButtonText(std::uint8_t mask) {
  switch (mask) {
    case MOUSE_LEFT:
      return u"MS-Left";
    case MOUSE_RIGHT:
      return u"MS-Right";
    case MOUSE_MIDDLE:
      return u"MS-Middle";
    case MOUSE_BACKWARD:
      return u"MS-Backward";
    case MOUSE_FORWARD:
      return u"MS-Forward";
    default:
      return {};
  }
}

int ParsePauseText(std::u16string_view text) {
  // The text is cut at the first "ms": " 250 ms" becomes " 250 ", trimmed to 250. "abc" gives the
  // default and "-5" gives 1.
  const std::size_t unit = text.find(u"ms");
  if (unit != std::u16string_view::npos) text = text.substr(0, unit);
  const std::optional<int> value = ParseDecimal(Trimmed(text));
  return std::clamp(value.value_or(PAUSE_TEXT_DEFAULT_MS), PAUSE_MIN_MS, PAUSE_MAX_MS);
}

std::optional<MacroEventItem> ItemForEvent(std::uint16_t event, const KeyNames& keyNames) {
  const EventAction action = ActionOf(event);
  // Pauses are checked before INVALID, so every pause word gets an item.
  if (action == EventAction::PAUSE)
    return MacroEventItem{PauseText(PauseMsOf(event)), MakeEventTag(event, EventKind::PAUSE)};
  if (action == EventAction::INVALID) return std::nullopt;
  switch (DeviceOf(event)) {
    case EventDevice::KEYBOARD:
    case EventDevice::CONSUMER: {
      std::u16string name = keyNames.KeyNameFromUsage(UsageFromEvent(event)).Name;
      // Keys the key-name table cannot name get no item and so are dropped from the list.
      if (name.empty()) return std::nullopt;
      const EventKind kind = action == EventAction::PRESS ? EventKind::KEY_PRESS : EventKind::KEY_RELEASE;
      return MacroEventItem{std::move(name), MakeEventTag(event, kind)};
    }
    case EventDevice::MOUSE:
      if (!IsMouseButtonEvent(event)) return std::nullopt;
      return MouseItem(event);
    // Device-function events have no list item.
    case EventDevice::DEVICE_FUNCTION:
      break;
  }
  return std::nullopt;
}

// at() throws std::out_of_range for a bad position.
const MacroEventItem& MacroEventList::Item(int index) const { return items_.at(Index(index)); }

std::vector<std::uint16_t> MacroEventList::Events() const {
  std::vector<std::uint16_t> events;
  events.reserve(items_.size());
  for (const MacroEventItem& item : items_) events.push_back(item.Event());
  return events;
}

// An invalid index clears the caret to -1.
void MacroEventList::SetCurrent(int index) { current_ = IsValidIndex(index) ? index : -1; }

void MacroEventList::SetSelected(int index, bool selected) {
  if (IsValidIndex(index)) items_[Index(index)].Selected = selected;
}

void MacroEventList::SelectOnly(int index) {
  for (MacroEventItem& item : items_) item.Selected = false;
  // An invalid index leaves nothing selected and the caret at -1.
  SetCurrent(index);
  SetSelected(current_, true);
}

int MacroEventList::SelectedCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const auto& item) { return item.Selected; }));
}

int MacroEventList::FirstSelected() const {
  for (int i = 0; i < Count(); ++i)
    if (items_[Index(i)].Selected) return i;
  return -1;
}

int MacroEventList::LastSelected() const {
  for (int i = Count() - 1; i >= 0; --i)
    if (items_[Index(i)].Selected) return i;
  return -1;
}

int MacroEventList::InsertItem(MacroEventItem item, int at) {
  // A full list refuses the item; any invalid `at`, -1 included, appends.
  if (Full()) return -1;
  const int index = IsValidIndex(at) ? at : Count();
  items_.insert(items_.begin() + index, std::move(item));
  // An insert at or before the caret moves it on, so it stays on the same item.
  if (current_ >= index) ++current_;
  return index;
}

int MacroEventList::InsertEvent(std::u16string text, std::uint16_t event, EventKind kind, int at) {
  return InsertItem({std::move(text), MakeEventTag(event, kind)}, at);
}

int MacroEventList::InsertPause(int ms, int at) { return InsertItem(PauseItem(ms), at); }

int MacroEventList::InsertMouse(std::uint16_t event, int at) {
  if (!IsMouseButtonEvent(event)) return -1;
  return InsertItem(MouseItem(event), at);
}

int MacroEventList::InsertMouseClick(std::uint8_t mask, int at) {
  const std::uint16_t press = MouseEvent(mask, false);
  // Room for both events is checked first, so a click is never half inserted.
  if (!IsMouseButtonEvent(press) || Count() + 2 > MAX_EVENTS) return -1;
  const int index = InsertMouse(press, at);
  // The release goes right after the press, or is appended too when the press was.
  InsertMouse(MouseEvent(mask, true), IsValidIndex(at) ? index + 1 : -1);
  return index;
}

bool MacroEventList::DeleteSelected() {
  const int first = FirstSelected();
  if (first < 0) return false;
  std::erase_if(items_, [](const MacroEventItem& item) { return item.Selected; });
  // The caret goes to the item now at the first deleted position, or the last; an emptied list
  // gets -1.
  SelectOnly(std::min(first, Count() - 1));
  return true;
}

void MacroEventList::DeleteAll() {
  items_.clear();
  current_ = -1;
}

bool MacroEventList::MoveSelected(int step) {
  if ((step != -1 && step != 1) || Count() < 2 || current_ < 0) return false;
  const int first = FirstSelected();
  const int last = LastSelected();
  // A block already at the edge it would move past is refused whole.
  if (first < 0 || first + step < 0 || last + step >= Count()) return false;
  // Start with the item nearest the end the block moves towards, so that each item swaps
  // with an unselected neighbour; the caret follows the item it is on.
  const int begin = step < 0 ? first : last;
  const int end = step < 0 ? last + 1 : first - 1;
  // Example: items 1 and 2 of 4 selected, step +1: begin 2, end 0; 2 swaps with 3, then 1 with 2,
  // and the selection sits at 2 and 3. Gaps in the selection move item by item.
  for (int i = begin; i != end; i -= step) {
    if (!items_[Index(i)].Selected) continue;
    std::swap(items_[Index(i)], items_[Index(i + step)]);
    if (current_ == i) {
      current_ = i + step;
    } else if (current_ == i + step) {
      current_ = i;
    }
  }
  return true;
}

bool MacroEventList::SetPause(int index, std::u16string_view text, bool cancel) {
  if (!IsValidIndex(index)) return false;
  MacroEventItem& item = items_[Index(index)];
  // Cancel counts as success and changes nothing.
  if (cancel) return true;
  const bool selected = item.Selected;
  // The item becomes a pause whatever it was before, keeping only its selection flag.
  item = PauseItem(ParsePauseText(text));
  item.Selected = selected;
  return true;
}

}  // namespace r36
