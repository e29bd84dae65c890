/*
 * Moves keyboard focus over a window's screen and the screens laid over it. FocusOrder builds the
 * Tab order: on each screen, controls named in its FocusOrder come first, then the rest by reading
 * order. An overlying screen is sorted as one block at its position, and each radio group gives a
 * single stop. SkinFocus keeps the current stop and whether its mark is shown. Each call gets the
 * current screens and uses Exists to check the stop is still on one of them before using it.
 * HandleKey sends Tab, Escape, activation, radio arrows and value keys to the screens' ClickByKey
 * and StepByKey.
 */
#include "skin/skin_focus.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace r36 {

namespace {

// For each name in this order, every screen is searched, and the first visible and enabled match
// wins.
constexpr std::string_view ESCAPE_CONTROLS[] = {"Cancel", "Exit", "Close"};
// A page of a spin box or slider is this share of its range, at least one step.
constexpr int STEPS_PER_RANGE = 10;

// A control, or a whole screen lying over the window's own screen, in window coordinates.
struct OrderItem {
  // Window-coordinate rectangle used only for sorting.
  SkinRect Rect;
  // One stop for a control, or a whole overlying screen's order kept together as a block.
  std::vector<FocusStop> Stops;
};

SkinRect Moved(const SkinRect& rect, SkinPoint origin) {
  return {rect.Left + origin.X, rect.Top + origin.Y, rect.Right + origin.X, rect.Bottom + origin.Y};
}

// Where the control shows itself; a control sized to an empty caption still has its face.
SkinRect PlaceOf(const TSkinButton& button) {
  const SkinRect main = button.MainArea.Rect();
  // A control auto-sized to an empty caption has an empty main area, so its base rectangle is
  // used.
  return main.Empty() ? button.BaseRect : main;
}

void SortInReadingOrder(std::vector<OrderItem>& items) {
  std::stable_sort(items.begin(), items.end(), [](const OrderItem& a, const OrderItem& b) {
    return a.Rect.Top != b.Rect.Top ? a.Rect.Top < b.Rect.Top : a.Rect.Left < b.Rect.Left;
  });
  // Items whose top lies above the first item's bottom share its row and are then ordered by left
  // alone. For example, tops 10 (bottom 30), 25 and 40 give a row of the first two.
  for (std::size_t start = 0; start < items.size();) {
    std::size_t end = start + 1;
    while (end < items.size() && items[end].Rect.Top < items[start].Rect.Bottom) ++end;
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(start),
                     items.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const OrderItem& a, const OrderItem& b) { return a.Rect.Left < b.Rect.Left; });
    start = end;
  }
}

bool IsRadio(const TSkinButton& button) { return button.Kind == skCheck && button.RadioGroup >= 0; }

// Of each radio group the button that stands for it in the order: the chosen one that takes
// the focus, else the first that does.
std::map<int, const TSkinButton*> RadioPlaces(const TSkin& screen) {
  std::map<int, const TSkinButton*> places;
  for (const auto& button : screen.Buttons()) {
    if (!IsRadio(*button) || !TakesFocus(*button)) continue;
    // operator[] inserts a null entry the first time a group is seen.
    const TSkinButton*& place = places[button->RadioGroup];
    // A checked member replaces an unchecked one; otherwise the first one met stays.
    if (place == nullptr || (button->Checked && !place->Checked)) place = button.get();
  }
  return places;
}

std::vector<FocusStop> ScreenOrder(TSkin& screen, SkinPoint origin, std::vector<OrderItem> overlying) {
  const auto radioPlaces = RadioPlaces(screen);
  const auto isPlace = [&radioPlaces](const TSkinButton& button) {
    // at() is reached only for a radio that takes focus, and RadioPlaces entered every such
    // radio's group.
    return TakesFocus(button) && (!IsRadio(button) || radioPlaces.at(button.RadioGroup) == &button);
  };
  std::vector<FocusStop> order;
  const auto listed = [&order](const TSkinButton& button) {
    return std::any_of(order.begin(), order.end(), [&button](const FocusStop& stop) { return stop.Button == &button; });
  };
  // Names that are unknown, not a focus place or already listed are skipped.
  for (const std::string& name : screen.File().Ini.FocusOrder) {
    TSkinButton* button = screen.FindButton(name);
    if (button != nullptr && isPlace(*button) && !listed(*button)) order.push_back({&screen, button});
  }
  // Overlying screens are sorted together with this screen's remaining controls.
  std::vector<OrderItem> items = std::move(overlying);
  for (const auto& button : screen.Buttons())
    if (isPlace(*button) && !listed(*button))
      items.push_back({Moved(PlaceOf(*button), origin), {{&screen, button.get()}}});
  SortInReadingOrder(items);
  for (const OrderItem& item : items) order.insert(order.end(), item.Stops.begin(), item.Stops.end());
  return order;
}

bool Exists(std::span<const PlacedScreen> screens, const FocusStop& stop) {
  for (const PlacedScreen& placed : screens) {
    // A stop matches only when its screen is among those given and its button is still one of that
    // screen's buttons.
    if (placed.Screen != stop.Screen || placed.Screen == nullptr) continue;
    for (const auto& button : placed.Screen->Buttons())
      if (button.get() == stop.Button) return true;
  }
  return false;
}

SkinPoint OriginOf(std::span<const PlacedScreen> screens, const TSkin* screen) {
  for (const PlacedScreen& placed : screens)
    if (placed.Screen == screen) return placed.Origin;
  // An unplaced screen gets a default origin.
  return {};
}

// Integer division: a range of 0 to 255 pages by 25, and 0 to 5 by 1.
int PageOf(int min, int max) { return std::max(1, (max - min) / STEPS_PER_RANGE); }

// The value change of a key on a spin box or slider, or 0 when the key does not change it.
int StepsOf(const TSkinButton& button, SkinKey key) {
  int page = 0;
  if (button.Kind == skSpin)
    page = PageOf(button.Spin.Min, button.Spin.Max);
  else if (button.Kind == skSlider)
    page = PageOf(button.Slider.Min, button.Slider.Max);
  else
    return 0;
  switch (key) {
    case SkinKey::RIGHT:
    case SkinKey::UP:
      return 1;
    case SkinKey::LEFT:
    case SkinKey::DOWN:
      return -1;
    case SkinKey::PAGE_UP:
      return page;
    case SkinKey::PAGE_DOWN:
      return -page;
    default:
      return 0;
  }
}

int RadioDirection(SkinKey key) {
  if (key == SkinKey::RIGHT || key == SkinKey::DOWN) return 1;
  if (key == SkinKey::LEFT || key == SkinKey::UP) return -1;
  return 0;
}

}  // namespace

bool TakesFocus(const TSkinButton& button) {
  if (!button.Visible || button.Label) return false;
  // Hosted controls take focus even when disabled or without a place, as long as they are visible
  // and not labels.
  if (button.Hosted) return true;
  if (!button.EffectivelyEnabled() || button.Kind == skProgress || button.Kind == skPicture) return false;
  return !PlaceOf(button).Empty();
}

std::vector<FocusStop> FocusOrder(std::span<const PlacedScreen> screens) {
  // With no base screen there is no order at all.
  if (screens.empty() || screens.front().Screen == nullptr) return {};
  std::vector<OrderItem> overlying;
  for (const PlacedScreen& placed : screens.subspan(1)) {
    if (placed.Screen == nullptr) continue;
    const Picture& picture = placed.Screen->WorkPicture();
    // An overlying screen sorts by its whole work picture placed at its origin.
    const SkinRect rect = Moved({0, 0, picture.Width, picture.Height}, placed.Origin);
    overlying.push_back({rect, ScreenOrder(*placed.Screen, placed.Origin, {})});
  }
  return ScreenOrder(*screens.front().Screen, screens.front().Origin, std::move(overlying));
}

std::optional<FocusStop> EscapeControl(std::span<const PlacedScreen> screens) {
  for (const std::string_view name : ESCAPE_CONTROLS) {
    for (const PlacedScreen& placed : screens) {
      TSkinButton* button = placed.Screen != nullptr ? placed.Screen->FindButton(name) : nullptr;
      if (button != nullptr && button->Visible && button->EffectivelyEnabled()) return FocusStop{placed.Screen, button};
    }
  }
  return std::nullopt;
}

std::optional<FocusStop> SkinFocus::Current(std::span<const PlacedScreen> screens) const {
  if (!Exists(screens, current_)) return std::nullopt;
  return current_;
}

void SkinFocus::MoveTo(std::span<const PlacedScreen> screens, FocusStop stop, bool mark) {
  // The old mark is cleared only if that control still exists and a different stop is taking over.
  if (Exists(screens, current_) && current_ != stop) current_.Screen->SetFocusMark(*current_.Button, false);
  current_ = stop;
  marked_ = mark;
  // Hosted controls never get a drawn mark.
  if (stop.Screen != nullptr && !stop.Button->Hosted) stop.Screen->SetFocusMark(*stop.Button, mark);
}

void SkinFocus::HideMark(std::span<const PlacedScreen> screens) {
  if (!marked_) return;
  marked_ = false;
  if (Exists(screens, current_)) current_.Screen->SetFocusMark(*current_.Button, false);
}

bool SkinFocus::HandleKey(std::span<const PlacedScreen> screens, SkinKey key) {
  if (key == SkinKey::TAB || key == SkinKey::BACK_TAB) return MoveInOrder(screens, key == SkinKey::TAB);
  if (key == SkinKey::ESCAPE) {
    const auto control = EscapeControl(screens);
    // Escape clicks the first escape control found and returns false when there is none.
    return control && control->Screen->ClickByKey(*control->Button);
  }
  const auto current = Current(screens);
  // Other keys act only on an existing, marked, non-hosted focus.
  if (!current || !marked_ || current->Button->Hosted) return false;
  TSkin& screen = *current->Screen;
  TSkinButton& button = *current->Button;
  if (key == SkinKey::ACTIVATE) return screen.ClickByKey(button);
  if (IsRadio(button)) return MoveInRadioGroup(screens, *current, RadioDirection(key));
  const int steps = StepsOf(button, key);
  // A zero step means the key does nothing for this control.
  return steps != 0 && screen.StepByKey(button, steps);
}

bool SkinFocus::MoveInOrder(std::span<const PlacedScreen> screens, bool forward) {
  const std::vector<FocusStop> order = FocusOrder(screens);
  if (order.empty()) return false;
  const auto count = static_cast<std::ptrdiff_t>(order.size());
  const auto found = std::find(order.begin(), order.end(), current_);
  std::ptrdiff_t index = 0;
  // When the current stop is not in the order or is gone, Tab starts at the first stop and
  // Shift+Tab at the last.
  if (found == order.end() || !Exists(screens, current_))
    index = forward ? 0 : count - 1;
  else
    index = ((found - order.begin()) + (forward ? 1 : -1) + count) % count;
  MoveTo(screens, order[static_cast<std::size_t>(index)], true);
  return true;
}

// The next button of the group in reading order, chosen as a click would choose it.
bool SkinFocus::MoveInRadioGroup(std::span<const PlacedScreen> screens, const FocusStop& stop, int direction) {
  if (direction == 0) return false;
  const SkinPoint origin = OriginOf(screens, stop.Screen);
  std::vector<OrderItem> members;
  for (const auto& button : stop.Screen->Buttons())
    if (IsRadio(*button) && button->RadioGroup == stop.Button->RadioGroup && TakesFocus(*button))
      members.push_back({Moved(PlaceOf(*button), origin), {{stop.Screen, button.get()}}});
  SortInReadingOrder(members);
  const auto self = std::find_if(members.begin(), members.end(),
                                 [&stop](const OrderItem& item) { return item.Stops.front() == stop; });
  // There is nowhere to move with fewer than two members or when the stop is not among them.
  if (self == members.end() || members.size() < 2) return false;
  const auto count = static_cast<std::ptrdiff_t>(members.size());
  const FocusStop next =
      members[static_cast<std::size_t>(((self - members.begin()) + direction + count) % count)].Stops.front();
  MoveTo(screens, next, true);
  // Moving also clicks the new button, so the group's choice changes just as with the mouse.
  next.Screen->ClickByKey(*next.Button);
  return true;
}

}  // namespace r36
