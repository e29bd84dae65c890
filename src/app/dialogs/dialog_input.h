#pragma once
// What the desktop reports to the open dialog while it runs: edits of its fields, mouse
// presses, choices in its lists, picks on its colour panel, and while its input filter is
// on every key and mouse button of the application. A dialog takes the reports it needs;
// the others do nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/dialogs/colour_panel.h"
#include "skin/skin_model.h"

namespace r36 {

class DialogInput {
 public:
  virtual ~DialogInput() = default;

  // The user changed the text of a number or text field, named by its description.
  virtual void FieldEdited(std::string_view /*field*/) {}
  // Enter in a text field; Esc in it.
  virtual void FieldCommitted(std::string_view /*field*/) {}
  virtual void FieldReverted(std::string_view /*field*/) {}
  // Tab or Shift+Tab left a text field: where a press elsewhere ends a field's edit, this
  // is the keyboard's way of doing so.
  virtual void FieldLeftByTab(std::string_view /*field*/) {}
  // A mouse button went down in the application: left or not, and the text field or list
  // under the pointer (empty when none).
  virtual void MousePressed(bool /*left*/, std::string_view /*under*/) {}
  // A list's selection changed, a row was double-clicked, or its menu was asked for at a
  // point of the screen.
  virtual void ListSelection(std::string_view /*list*/, const std::vector<int>& /*selected*/, int /*current*/) {}
  virtual void ListActivated(std::string_view /*list*/, int /*row*/) {}
  virtual void ListMenu(std::string_view /*list*/, int /*row*/, SkinPoint /*at*/) {}
  // While the input filter is on: a mouse button (MOUSE_LEFT ... MOUSE_FORWARD) went down
  // or up in the application; `overDialog` when over the dialog's window.
  virtual void MouseButtonEvent(std::uint8_t /*mask*/, bool /*down*/, std::uint32_t /*timeMs*/, bool /*overDialog*/) {}
  // While the input filter is on: a key went down or up anywhere in the application, as
  // the key capture takes it (virtual-key code, scan code, hook flags, time). True: the key
  // is the dialog's and nobody else may see it.
  virtual bool KeyboardEvent(int /*virtualKey*/, int /*scanCode*/, int /*hookFlags*/, std::uint32_t /*timeMs*/) {
    return false;
  }
  // A colour picked on the full-colour panel or its bar.
  virtual void ColourPicked(const HsvColour& /*colour*/) {}
  // The application became the active one, or another program did.
  virtual void ApplicationActivated(bool /*active*/) {}
};

}  // namespace r36
