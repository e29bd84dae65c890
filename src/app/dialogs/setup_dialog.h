#pragma once
// The setup dialog `TFormSetup`: one skinned modal dialog that completes a key's
// assignment, in the mode the assignment menu asks for: a key combination, a repeating
// mouse button, a repeating key, the macro manager or a stored macro. The dialog edits a copy of
// the key's record and gives it back only when "Ok" could build its function. Everything it
// shows goes through DialogDesktop, so the tests run it as the program does.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/dialog_desktop.h"
#include "app/dialogs/macro_manager.h"
#include "app/dialogs/modal_dialog.h"
#include "app/dialogs/setup_fields.h"
#include "assign/setup_mode.h"
#include "device/key_assignment_record.h"
#include "macro/capture_exit.h"
#include "macro/key_capture.h"
#include "macro/macro_edit_session.h"

namespace r36 {

class KeyNames;

// The skin file of each mode, as the assignment menu passes it.
std::string_view SetupSkinFile(SetupMode mode);

struct SetupDialogSetup {
  std::string SkinsFolder;             // with trailing "/"
  std::filesystem::path ConfigFolder;  // where the macro store is
  // Told true when the dialog opens and false when it has closed.
  std::function<void(bool open)> ModalNotify;
  // Tells the user about a fault the dialog met (a macro store that could not be read).
  std::function<void(const std::u16string& text)> ShowError;
  // The skinned message box: DIALOG_OK for OK.
  std::function<int(const std::string& skinFile, const std::u16string& text)> MessageBox;
  // A macro file to write (proposing a name) or to read; nothing when cancelled.
  std::function<std::optional<std::filesystem::path>(bool save, const std::u16string& name)> ChooseMacroFile;
};

class TFormSetup : public ModalDialog {
 public:
  TFormSetup(DialogDesktop& desktop, const KeyNames& keyNames, SetupDialogSetup setup);
  ~TFormSetup() override;

  // Runs the dialog on `record` until the user answers; DIALOG_OK when "Ok" built the
  // function and `record` now holds it, DIALOG_CANCEL otherwise (record unchanged).
  int Execute(std::string_view skinFile, SetupMode mode, KeyAssignmentRecord& record);

  // --- What the desktop reports while the dialog runs ---
  // A key went down or up anywhere in the application. True: the key is the dialog's and
  // nobody else may see it.
  bool KeyboardEvent(int virtualKey, int scanCode, int hookFlags, std::uint32_t timeMs) override;
  // The user changed the text of a number field (named by its FieldDescription).
  void FieldEdited(std::string_view field) override;
  // Enter (or leaving a pause editor) commits a text field; Esc cancels it.
  void FieldCommitted(std::string_view field, bool cancel);
  void FieldCommitted(std::string_view field) override { FieldCommitted(field, false); }
  void FieldReverted(std::string_view field) override { FieldCommitted(field, true); }
  // A mouse button went down or up anywhere in the application; `overDialog` when the
  // pointer was over the dialog's window while it was the active one.
  void MouseButtonEvent(std::uint8_t mask, bool down, std::uint32_t timeMs, bool overDialog) override;
  // The macro manager's lists: the user changed the selection, double-clicked a row, or
  // asked for the row's menu at a point of the screen.
  void ListSelection(std::string_view list, const std::vector<int>& selected, int current) override;
  void ListActivated(std::string_view list, int row) override;
  void ListMenu(std::string_view list, int row, SkinPoint at) override;
  // A mouse button went down in the application over the named field or list (empty when
  // over neither).
  void MousePressed(bool left, std::string_view under) override;
  // The application became the active one, or another program did.
  void ApplicationActivated(bool active) override;

  // --- State, for the window and the tests ---
  SetupMode Mode() const { return mode_; }
  const KeyAssignmentRecord& EditRecord() const { return session_.EditRecord(); }
  bool KeyFilterInstalled() const { return keyFilterOn_; }
  std::uint16_t CapturedKeyEvent() const { return keyTag_; }
  int MenuTag() const { return menuTag_; }
  const MacroStore& Store() const { return session_.Store(); }
  const MacroEventList& Events() const { return session_.Events(); }
  MacroManager* Manager() const { return manager_.get(); }

 private:
  bool Accept() override;
  void Cancelled() override;
  void OnButton(TSkinButton& button) override;
  void SetUpControls();
  void SetUpCombination(TSkin& skin);
  void SetUpFire(TSkin& skin);
  void SetUpMacroChoice(TSkin& skin);
  void SetUpMacroManager(TSkin& skin);
  bool LoadMacros();
  void Refresh();
  void RefreshModifiers();
  void ChooseMouseButton(TSkinButton& button);
  void ChooseMacro(TSkinButton& button);
  void ShowMacroName();
  bool BuildFunction();
  void SetInputFilter(bool wanted);
  void KeyFieldExitStep(CaptureExitStep step);
  void LeaveCapture(bool keyField, bool back);
  void SetNumberField(const FieldDescription& field, int value);
  int NumberFieldValue(const FieldDescription& field) const;
  NumberLimits LimitsOf(std::string_view field) const;

  const KeyNames& keyNames_;
  SetupDialogSetup setup_;
  MacroEditSession session_;
  KeyCapture capture_;
  CaptureExit captureExit_;
  struct KeyFieldValue {
    std::uint16_t Event;
    std::u16string Name;
  };
  std::optional<KeyFieldValue> keyFieldMark_;
  std::unique_ptr<MacroManager> manager_;
  InsertPageSettings insertSettings_ = DefaultInsertPageSettings();
  SetupMode mode_ = SetupMode::COMBINATION;
  int menuTag_ = 0;
  std::uint16_t keyTag_ = 0;
  bool keyFilterWanted_ = false;
  bool keyFilterOn_ = false;
};

}  // namespace r36
