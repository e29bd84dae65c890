#pragma once
// Keyboard use of skinned screens: where the keyboard focus can rest, the order in which Tab
// visits those places, and what the keys do there. One window may show several screens
// (the main window shows a device page over the main screen); they share one order, in
// which a screen shown over another takes the place of one control of the one below.

#include <optional>
#include <span>
#include <vector>

#include "skin/skin_model.h"

namespace r36 {

// A screen as a window shows it: its top-left corner in the window.
struct PlacedScreen {
  TSkin* Screen = nullptr;
  SkinPoint Origin;
};

// One place of the keyboard focus: a control of a screen.
struct FocusStop {
  TSkin* Screen = nullptr;
  TSkinButton* Button = nullptr;
  bool operator==(const FocusStop&) const = default;
};

enum class SkinKey { TAB, BACK_TAB, ACTIVATE, LEFT, RIGHT, UP, DOWN, PAGE_UP, PAGE_DOWN, ESCAPE };

// Whether the focus can rest on the control: visible, not a label, and either hosting a
// window control or enabled with something a key can do (not a progress bar or picture).
bool TakesFocus(const TSkinButton& button);

// The places of the screens in the order Tab visits them. The first screen is the window's
// own; the others lie over it. A screen's own order is the one its skin gives (FOCUSORDER)
// followed by its other places in reading order: rows from the top, each from the left,
// where a row is what starts above the bottom of its first control. Of a radio group only
// the chosen button (else the first) is a place; the arrow keys move within the group.
std::vector<FocusStop> FocusOrder(std::span<const PlacedScreen> screens);

// The keyboard focus of one window. The screens are passed with every call because they
// come and go with the pages and dialogs the window shows; a place whose screen or control
// is gone counts as no place.
class SkinFocus {
 public:
  // Handles a key on the focused place; false when the key means nothing there, so that
  // the window may use it. Keys other than Tab and Escape act only while the mark shows.
  bool HandleKey(std::span<const PlacedScreen> screens, SkinKey key);
  // The focused place, when it is still there.
  std::optional<FocusStop> Current(std::span<const PlacedScreen> screens) const;
  // Puts the focus on a place; with `mark` it shows the focus mark (hosted window
  // controls show their own focus and never get the mark).
  void MoveTo(std::span<const PlacedScreen> screens, FocusStop stop, bool mark);
  // The mouse took over: the mark goes, the place stays for the next Tab.
  void HideMark(std::span<const PlacedScreen> screens);
  bool MarkShown() const { return marked_; }

 private:
  bool MoveInOrder(std::span<const PlacedScreen> screens, bool forward);
  bool MoveInRadioGroup(std::span<const PlacedScreen> screens, const FocusStop& stop, int direction);

  FocusStop current_;
  bool marked_ = false;
};

// The control Escape stands for: the first of "Cancel", "Exit" and "Close" that a key can
// click on the screens, or nothing.
std::optional<FocusStop> EscapeControl(std::span<const PlacedScreen> screens);

}  // namespace r36
