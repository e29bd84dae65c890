#pragma once
// What every skinned dialog of the core does the same way: it opens once at a time and
// tells the main window so, builds its screens from skin files that must hold the controls
// its code works with, hosts edit fields over them, takes the window's reports while open,
// and ends the modal wait with "Ok", "Cancel" or "Exit".

#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "app/dialogs/dialog_desktop.h"
#include "app/dialogs/dialog_input.h"
#include "skin/dialog_result.h"

namespace r36 {

// A skin file of a dialog with the controls its code works with: a skin lacking a required
// one is refused; an optional one is used when the skin has it.
struct DialogScreenFile {
  std::string_view File;
  std::span<const std::string_view> Required;
  std::span<const std::string_view> Optional = {};
};

class ModalDialog : public DialogInput {
 public:
  ~ModalDialog() override;
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  bool Open() const { return open_; }
  // Ends the open dialog the way its "Cancel" would (the window it stands over is closing);
  // nothing when it is not open.
  void CloseAsCancel();
  // The dialog's screen while it is open, else null.
  TSkin* Screen() const { return screen_.get(); }

 protected:
  // `modalNotify` is told true when the dialog opens and false when it has closed.
  ModalDialog(DialogDesktop& desktop, std::string skinsFolder, std::function<void(bool open)> modalNotify);

  // Runs `body` as the open dialog and then frees its screen; DIALOG_CANCEL without
  // running it while the dialog is open already.
  int RunOpen(const std::function<int()>& body);
  // Builds the dialog's screen; false, after telling the user which file or control is
  // missing, when the skin does not make it.
  bool BuildScreen(const DialogScreenFile& file);
  // The same for a further screen the dialog keeps itself; null when refused.
  std::unique_ptr<TSkin> LoadScreen(const DialogScreenFile& file);
  // The window forgets the screens and their fields.
  void FreeScreen();
  // Shows a field over a control of the screen, when the screen has it.
  void ShowField(const FieldDescription& field, std::string_view control);
  bool FieldShown(std::string_view field) const { return fieldsShown_.contains(field); }
  const std::set<std::string_view>& FieldsShown() const { return fieldsShown_; }
  // False while the dialog is being destroyed: a callback arriving then must not act.
  std::weak_ptr<bool> AliveToken() const { return alive_; }

  // "Ok" ends the wait with DIALOG_OK when Accept agrees (else DIALOG_CANCEL); "Cancel" and
  // "Exit" end it with DIALOG_CANCEL after Cancelled. Every other button goes to OnButton.
  virtual bool Accept() { return true; }
  virtual void Cancelled() {}
  virtual void OnButton(TSkinButton& button) = 0;

  DialogDesktop& desktop_;
  std::unique_ptr<TSkin> screen_;

 private:
  void OnScreenButton(TSkinButton& button);

  std::string skinsFolder_;
  std::function<void(bool open)> modalNotify_;
  bool open_ = false;
  bool windowUsed_ = false;
  std::set<std::string_view> fieldsShown_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace r36
