#pragma once
// A popup menu as the window and the dialogs ask the desktop for one: its items and where
// it opens.

#include <string>
#include <vector>

#include "skin/skin_model.h"

namespace r36 {

// One entry of a popup menu. Leaf items answer their tag when chosen. Every member has an
// initialiser, so that designated initialisers may leave any of them out.
struct PopupItem {
  std::u16string Caption{};
  int Tag = 0;
  bool Enabled = true;
  bool Default = false;  // drawn bold
  bool Separator = false;
  std::vector<PopupItem> Children{};
  std::string Font{};    // the item's font face; empty: the window's font
  bool Checked = false;  // drawn with a check mark
};

struct PopupRequest {
  std::vector<PopupItem> Items;
  // The anchor in screen coordinates: the menu opens at its bottom-left corner, or at its
  // top-right corner when `Beside` is set.
  SkinRect Anchor;
  bool Beside = false;
  int MinWidth = 0;
  // What screen readers call the menu: the control it opens from.
  std::u16string Title;
};

}  // namespace r36
