/*
 * Writes and reads the function blocks for mouse fire, key fire and key combinations. Each builder
 * validates the choices first, then fills a copy of the catalogue entry (repeat count, event
 * count, events) and hands it to the record with SetFunction, so a refusal leaves the record
 * untouched. The readers take the choices back from the record's function view: speed from the
 * first pause, keys only through the key-name table, and combination modifiers from the header or,
 * failing that, from the events.
 */
#include "macro/macro_encodings.h"

#include <algorithm>
#include <utility>

#include "assign/function_catalogue.h"
#include "skin/key_names.h"

namespace r36 {

namespace {

constexpr int FIRE_EVENT_COUNT = 4;
constexpr int COMBINATION_EVENT_COUNT = 5;
constexpr int COMBINATION_KEY_EVENT = 4;
constexpr std::array<std::uint16_t, 4> MODIFIER_EVENTS = {MODIFIER_CTRL, MODIFIER_SHIFT, MODIFIER_ALT, MODIFIER_WIN};

// Keyboard and consumer presses both count as keys; mouse and pause words do not.
bool IsKeyPress(std::uint16_t event) {
  const EventDevice device = DeviceOf(event);
  return ActionOf(event) == EventAction::PRESS && (device == EventDevice::KEYBOARD || device == EventDevice::CONSUMER);
}

// Out-of-range speeds are clamped before the pause word is made: 0 becomes a 1 ms pause, 300 a 255
// ms pause.
std::uint16_t SpeedPause(int speed) {
  return PauseEvent(static_cast<std::uint16_t>(std::clamp(speed, FIRE_SPEED_MIN, FIRE_SPEED_MAX)));
}

// Clamped to a byte: 300 gives 255 and -5 gives 0 (repeat while held).
std::uint8_t TimesByte(int times) { return static_cast<std::uint8_t>(std::clamp(times, 0, FIRE_TIMES_MAX)); }

// The four fire events around a press and its release.
void SetFire(KeyAssignmentRecord& record, int catalogueIndex, std::uint16_t press, int speed, int times) {
  // The catalogue entry supplies kind byte and function id; only the counts and events are filled
  // here.
  FunctionEntry entry = CatalogueEntry(catalogueIndex);
  const FunctionView function = entry.View();
  function.SetRepeatCount(TimesByte(times));
  function.SetEventCount(FIRE_EVENT_COUNT);
  function.SetEvent(0, press);
  function.SetEvent(1, SpeedPause(speed));
  // The release is derived from the same press, so both halves name the same button or key, and
  // both pauses have the same length.
  function.SetEvent(2, ReleaseOf(press));
  function.SetEvent(3, SpeedPause(speed));
  record.SetFunction(entry);
}

// The key press at `index` when it is part of the sequence and the key-name table names it.
void ReadKey(const KeyAssignmentRecord& record, int index, const KeyNames& keyNames, std::uint16_t& event,
             std::u16string& text) {
  const ConstFunctionView function = record.Function();
  // On any of these returns `event` and `text` keep what the caller had, 0 and empty for fresh
  // choices.
  if (index >= function.EventCount()) return;
  const std::uint16_t candidate = function.Event(index);
  if (!IsKeyPress(candidate)) return;
  std::u16string name = keyNames.KeyNameFromUsage(UsageFromEvent(candidate)).Name;
  if (name.empty()) return;
  event = candidate;
  text = std::move(name);
}

// The speed is the low byte of event 1, the pause after the press; 0 is raised to the minimum of
// 1.
int ReadSpeed(const KeyAssignmentRecord& record) { return std::max(FIRE_SPEED_MIN, record.Function().Event(1) & 0xFF); }

}  // namespace

bool BuildMouseFire(KeyAssignmentRecord& record, const MouseFireChoices& choices) {
  const std::uint8_t button = choices.Button;
  // Backward and forward buttons are refused, as is any other mask.
  if (button != MOUSE_LEFT && button != MOUSE_RIGHT && button != MOUSE_MIDDLE) return false;
  SetFire(record, CATALOGUE_MOUSE_FIRE, MouseEvent(button, false), choices.Speed, choices.Times);
  return true;
}

bool BuildKeyFire(KeyAssignmentRecord& record, const KeyFireChoices& choices) {
  // 0 is tested apart from IsKeyPress so "no key" is refused outright.
  if (choices.KeyEvent == 0 || !IsKeyPress(choices.KeyEvent)) return false;
  SetFire(record, CATALOGUE_KEY_FIRE, choices.KeyEvent, choices.Speed, choices.Times);
  return true;
}

bool BuildKeyCombination(KeyAssignmentRecord& record, const KeyCombinationChoices& choices) {
  // With None set, chosen modifiers do not count, so None with no key is refused.
  const bool anyModifier =
      !choices.None && std::any_of(choices.Modifiers.begin(), choices.Modifiers.end(), [](bool on) { return on; });
  // Both checks run before anything is written, keeping a refused record unchanged. A
  // modifier-only combination passes: Ctrl+Shift gives events Ctrl, Shift, 0, 0, 0.
  if (choices.KeyEvent != 0 && !IsKeyPress(choices.KeyEvent)) return false;
  if (choices.KeyEvent == 0 && !anyModifier) return false;

  record.SetModifierNone(choices.None);
  FunctionEntry entry = CatalogueEntry(CATALOGUE_COMBINATION);
  const FunctionView function = entry.View();
  function.SetRepeatCount(0);
  function.SetEventCount(COMBINATION_EVENT_COUNT);
  for (int i = 0; i < 4; ++i) {
    const bool chosen = choices.Modifiers[static_cast<std::size_t>(i)];
    // The header keeps all four choices even under None; only the events are zeroed then.
    record.SetComboModifier(static_cast<ComboModifier>(i), chosen);
    function.SetEvent(i, chosen && !choices.None ? MODIFIER_EVENTS[static_cast<std::size_t>(i)] : 0);
  }
  // The key slot is always written, 0 for a modifier-only combination.
  function.SetEvent(COMBINATION_KEY_EVENT, choices.KeyEvent);
  record.SetFunction(entry);
  return true;
}

MouseFireChoices ReadMouseFire(const KeyAssignmentRecord& record) {
  const ConstFunctionView function = record.Function();
  MouseFireChoices choices;
  const std::uint16_t mask = function.Event(0) & 0xFF;
  // Any mask other than right or middle reads back as left.
  choices.Button = mask == MOUSE_RIGHT ? MOUSE_RIGHT : mask == MOUSE_MIDDLE ? MOUSE_MIDDLE : MOUSE_LEFT;
  choices.Speed = ReadSpeed(record);
  // The raw repeat byte, 0 meaning while held.
  choices.Times = function.RepeatCount();
  return choices;
}

KeyFireChoices ReadKeyFire(const KeyAssignmentRecord& record, const KeyNames& keyNames) {
  KeyFireChoices choices;
  ReadKey(record, 0, keyNames, choices.KeyEvent, choices.KeyText);
  choices.Speed = ReadSpeed(record);
  choices.Times = record.Function().RepeatCount();
  return choices;
}

KeyCombinationChoices ReadKeyCombination(const KeyAssignmentRecord& record, const KeyNames& keyNames) {
  KeyCombinationChoices choices;
  choices.None = record.ModifierNone();
  for (int i = 0; i < 4; ++i)
    choices.Modifiers[static_cast<std::size_t>(i)] = record.ComboModifier(static_cast<ComboModifier>(i));
  // A combination read back from the keyboard comes without the header that keeps the
  // choices; its modifier events then tell them.
  const bool noChoice = std::none_of(choices.Modifiers.begin(), choices.Modifiers.end(), [](bool on) { return on; });
  // Only used when the header is clear, None is off and the block really is a combination; a
  // modifier counts as chosen when event i is exactly its modifier word.
  if (!choices.None && noChoice && record.Function().Kind() == KIND_COMBINATION)
    for (std::size_t i = 0; i < MODIFIER_EVENTS.size(); ++i)
      choices.Modifiers[i] = record.Function().Event(static_cast<int>(i)) == MODIFIER_EVENTS[i];
  ReadKey(record, COMBINATION_KEY_EVENT, keyNames, choices.KeyEvent, choices.KeyText);
  return choices;
}

}  // namespace r36
