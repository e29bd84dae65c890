#pragma once
// What the setup dialog needs from the desktop: a window for its skin screen, the edit
// fields it hosts over the screen's controls, an application-wide key filter, popup menus
// and a modal wait. The tray program implements it with Qt; tests with a scripted fake.

#include <string>
#include <string_view>

#include "app/shell_platform.h"
#include "skin/skin_model.h"

namespace r36 {

enum class SetupField {
  KEY,    // shows the captured key's name; not typed into
  SPEED,  // a centred number field of 3 digits
  REPEAT,  // a centred number field of 3 digits
};

class SetupDesktop {
 public:
  virtual ~SetupDesktop() = default;

  // What a new screen of the dialog's window draws with; the handler is set by the caller.
  virtual SkinEnvironment DialogEnvironment() = 0;
  // The window's font face for the screen's captions.
  virtual std::string DialogFontFace() const = 0;
  // Shows `skin` on the window, centred over the main window and shaped by its mask with
  // white as the key colour.
  virtual void PlaceDialog(TSkin& skin) = 0;
  // The top-left corner of the window's screen in screen coordinates.
  virtual SkinPoint DialogOrigin() const = 0;
  // The screen is about to be destroyed: the window forgets it and hides its fields.
  virtual void ForgetScreen() = 0;

  // Places a field over a control of the placed screen and shows it; the key field takes
  // the keyboard focus.
  virtual void ShowField(SetupField field, std::string_view control) = 0;
  virtual void SetFieldText(SetupField field, const std::u16string& text) = 0;
  virtual std::u16string FieldText(SetupField field) const = 0;
  // The key field is shown and has the keyboard focus.
  virtual bool KeyFieldFocused() const = 0;
  // The dialog's window is the application's active window.
  virtual bool DialogActive() const = 0;
  // The application is the desktop's active one (its windows take the keyboard).
  virtual bool ApplicationActive() const = 0;

  // Installs or removes the filter that hands every key event of the application to the
  // dialog (TFormSetup::KeyboardEvent) before any window sees it.
  virtual void SetKeyFilter(bool on) = 0;

  // Shows a popup menu; the chosen leaf's tag, or -1.
  virtual int PopupMenu(const PopupRequest& request) = 0;
  // Shows the window application-modal and waits until EndModal; 2 when the wait ends
  // otherwise (the window was closed, the program ends).
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;
};

}  // namespace r36
