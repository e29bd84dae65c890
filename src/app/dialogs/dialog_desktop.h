#pragma once
// What the skinned dialogs of the core need from the desktop: a window for their skin
// screen, edit fields hosted over the screen's controls, an application-wide key filter,
// popup menus and a modal wait. The tray program implements it with Qt; tests with a
// scripted fake.

#include <string>
#include <string_view>

#include "app/dialogs/colour_panel.h"
#include "app/shell_platform.h"
#include "skin/skin_model.h"

namespace r36 {

enum class FieldKind {
  KEY_NAME,  // shows a captured key's name; not typed into
  NUMBER,    // centred digits
  PATH,      // a read-only path
  TEXT,      // typed into; Enter and Esc go to the dialog, which commits or restores the text
};

struct FieldSpec {
  std::string_view Name;  // the field's own name, also for tests and accessibility
  FieldKind Kind;
  int MaxLength;
};

class DialogDesktop {
 public:
  virtual ~DialogDesktop() = default;

  // What a new screen of the dialog's window draws with; the handler is set by the caller.
  virtual SkinEnvironment DialogEnvironment() = 0;
  // The window's font face for the screen's captions.
  virtual std::string DialogFontFace() const = 0;
  // Shows `skin` on the window (in place of a screen shown before, whose fields are then
  // hidden), centred over the main window and shaped by its mask with white as the key
  // colour.
  virtual void PlaceDialog(TSkin& skin) = 0;
  // The same placed in `area` of the screen (its top-left corner, kept on the screen)
  // instead of centred.
  virtual void PlaceDialogAt(TSkin& skin, const SkinRect& area) = 0;
  // The top-left corner of the window's screen in screen coordinates.
  virtual SkinPoint DialogOrigin() const = 0;
  // The screens are about to be destroyed: the window goes, with its fields.
  virtual void ForgetScreen() = 0;

  // Places a field over a control of the shown screen and shows it; a key-name field
  // takes the keyboard focus.
  virtual void ShowField(const FieldSpec& field, std::string_view control) = 0;
  virtual void SetFieldText(std::string_view field, const std::u16string& text) = 0;
  virtual std::u16string FieldText(std::string_view field) const = 0;
  // The field is shown and has the keyboard focus.
  virtual bool FieldFocused(std::string_view field) const = 0;
  // Gives a shown field the keyboard focus with its whole text selected.
  virtual void FocusField(std::string_view field) = 0;
  virtual void SetFieldEnabled(std::string_view field, bool enabled) = 0;
  // Whether a Ctrl key is held down now.
  virtual bool ControlKeyHeld() const = 0;

  // The full-colour panel over one control of the shown screen and its track bar over
  // another; picks with the mouse go to the dialog. Either control may be missing.
  virtual void ShowColourPanel(std::string_view panelControl, std::string_view barControl) = 0;
  // The colour the panel and bar point at, and whether they are shown and take picks.
  virtual void SetColourPanel(const HsvColour& colour, bool visible, bool enabled) = 0;
  // The dialog's window is the application's active window.
  virtual bool DialogActive() const = 0;
  // The application is the desktop's active one (its windows take the keyboard).
  virtual bool ApplicationActive() const = 0;

  // Installs or removes the filter that hands every key event of the application to the
  // dialog before any window sees it.
  virtual void SetKeyFilter(bool on) = 0;

  // Shows a popup menu; the chosen leaf's tag, or -1.
  virtual int PopupMenu(const PopupRequest& request) = 0;
  // Shows the window application-modal and waits until EndModal; 2 when the wait ends
  // otherwise (the window was closed, the program ends).
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;
};

}  // namespace r36
