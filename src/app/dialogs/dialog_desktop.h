#pragma once
// What the skinned dialogs of the core need from the desktop: a window for their skin
// screen, edit fields hosted over the screen's controls, an application-wide key filter,
// popup menus and a modal wait. What the user does there goes to the open dialog's
// DialogInput. The tray program implements it with Qt; tests with a scripted fake.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/dialogs/colour_panel.h"
#include "app/dialogs/dialog_input.h"
#include "app/dialogs/popup_request.h"
#include "skin/skin_model.h"

namespace r36 {

enum class FieldKind {
  KEY_NAME,  // shows a captured key's name; not typed into
  NUMBER,    // centred digits
  PATH,      // a read-only path
  TEXT,      // typed into; Enter and Esc go to the dialog, which commits or restores the text
};

struct FieldDescription {
  std::string_view Name;  // the field's own name, also for tests and accessibility
  FieldKind Kind;
  int MaxLength;
};

// A list hosted over a skin control. Rows of an event list show their number, the device
// and action pictures of their kind and their text in the given columns.
struct ListDescription {
  std::string_view Name;
  bool Events = false;  // an event list (else a list of names)
  int RowHeight = 16;
  // x offset from the list's left edge and width of the number, device, action and text
  // columns of an event list.
  std::array<std::pair<int, int>, 4> Columns{};
};

// The pictures of an event row.
enum class RowDevice { KEYBOARD, DELAY, MOUSE };
enum class RowAction { DOWN, UP, DELAY };

struct ListRow {
  std::u16string Text;
  bool Selected = false;
  RowDevice Device = RowDevice::KEYBOARD;
  RowAction Action = RowAction::DOWN;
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
  // Pages: further screens shown over part of the shown screen, each in its own area of
  // the window and taking the mouse there. A page's screen is built on its environment.
  virtual SkinEnvironment PageEnvironment(std::string_view page) = 0;
  // Shows `skin` as the page at `area` (window coordinates); null hides the page, with the
  // fields over it, and forgets its screen.
  virtual void ShowPage(std::string_view page, TSkin* skin, const SkinRect& area) = 0;
  // The top-left corner of the window's screen in screen coordinates.
  virtual SkinPoint DialogOrigin() const = 0;
  // The screens are about to be destroyed: the window goes, with its fields.
  virtual void ForgetScreen() = 0;

  // Places a field over a control of the shown screen and shows it; a key-name field
  // takes the keyboard focus.
  virtual void ShowField(const FieldDescription& field, std::string_view control) = 0;
  // The same over a control of a shown page.
  virtual void ShowPageField(const FieldDescription& field, std::string_view page, std::string_view control) = 0;
  // Hides a shown field, or shows it again where it was.
  virtual void SetFieldVisible(std::string_view field, bool visible) = 0;
  virtual void SetFieldText(std::string_view field, const std::u16string& text) = 0;
  virtual std::u16string FieldText(std::string_view field) const = 0;
  // The field is shown and has the keyboard focus.
  virtual bool FieldFocused(std::string_view field) const = 0;
  virtual void SetFieldEnabled(std::string_view field, bool enabled) = 0;
  // Shows the field's text in the warning colour (fuchsia), or in its own again.
  virtual void SetFieldWarning(std::string_view field, bool warning) = 0;
  // Places a field over the given rectangle of the shown screen (an in-place editor) and
  // gives it the focus; an empty rectangle hides it.
  virtual void PlaceField(const FieldDescription& field, const SkinRect& area) = 0;

  // Lists: shown over a control, their rows with the caret row (-1: none), enabled or not.
  virtual void ShowList(const ListDescription& list, std::string_view control) = 0;
  virtual void SetListRows(std::string_view list, const std::vector<ListRow>& rows, int current) = 0;
  virtual void SetListEnabled(std::string_view list, bool enabled) = 0;
  // The rectangle of a row on the screen, empty when it is not in view.
  virtual SkinRect ListRowRect(std::string_view list, int row) const = 0;
  // Gives a shown field the keyboard focus with its whole text selected.
  virtual void FocusField(std::string_view field) = 0;
  // Moves the keyboard focus to the next (or previous) control of the dialog, as Tab does.
  virtual void MoveKeyboardFocus(bool back) = 0;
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

  // Installs or removes the filter that hands every key and mouse-button event of the
  // application to the dialog before any window sees it.
  virtual void SetInputFilter(bool on) = 0;

  // Shows a popup menu; the chosen leaf's tag, or -1.
  virtual int PopupMenu(const PopupRequest& request) = 0;
  // Shows the window application-modal and waits until EndModal; DIALOG_CANCEL when the
  // wait ends otherwise (the window was closed, the program ends).
  virtual int RunModal() = 0;
  virtual void EndModal(int result) = 0;
  // The dialog that the window's reports go to while it is open; null: none.
  virtual void SetDialogInput(DialogInput* input) = 0;
  // Tells the user, in the skinned message box, why a dialog could not open (its skin).
  virtual void ShowSkinFault(const std::u16string& text) = 0;
};

}  // namespace r36
