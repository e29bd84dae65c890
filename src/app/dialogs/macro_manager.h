#pragma once
// The macro manager: the setup dialog's screen that keeps the stored macros, shows the
// events of the chosen one, edits them (pauses, mouse events, order, deletion), records
// keys and mouse buttons into it, and on "Ok" (SAVE) names and saves the store and gives
// the key the macro. Everything it shows goes through DialogDesktop.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/dialogs/dialog_desktop.h"
#include "app/dialogs/macro_insert_page.h"
#include "app/dialogs/macro_manager_rules.h"
#include "app/dialogs/setup_fields.h"
#include "macro/capture_exit.h"
#include "macro/key_capture.h"
#include "macro/macro_edit_session.h"
#include "macro/macro_recording.h"

namespace r36 {

class KeyNames;

// What the manager asks of the dialog around it.
struct MacroManagerHost {
  // A question in "skin_message.ini"; true for OK.
  std::function<bool(int textId)> Ask;
  // A notice in "skin_message_hint.ini".
  std::function<void(int textId)> Tell;
  // Hands the application's keys and mouse buttons to the dialog, or stops that.
  std::function<void(bool on)> SetInputFilter;
  // A macro file to write (`save`, proposing `name`) or to read; nothing when cancelled.
  std::function<std::optional<std::filesystem::path>(bool save, const std::u16string& name)> ChooseFile;
  // Tells the user what went wrong with a macro file.
  std::function<void(const std::u16string& text)> ShowError;
  // Where the macro store's file is.
  std::filesystem::path ConfigFolder;
  // Where the insert page's skins are, and what it keeps between openings (no insert page
  // without them).
  std::string SkinsFolder;
  InsertPageSettings* InsertSettings = nullptr;
};

class MacroManager {
 public:
  MacroManager(TSkin& screen, DialogDesktop& desktop, MacroEditSession& session, const KeyNames& keyNames,
               KeyCapture& capture, MacroManagerHost host);
  ~MacroManager();

  // Captions, radio groups, fields and lists of the screen.
  void SetUp();
  // Everything shown from the edit record and the store.
  void Refresh();
  // A control of the screen; false when it is not one of the manager's.
  bool OnButton(TSkinButton& button);
  // "Ok": names the unnamed macros, saves the store and builds the key's macro; false
  // when there is none to give the key.
  bool Save();

  void ListSelection(std::string_view list, const std::vector<int>& selected, int current);
  void ListActivated(std::string_view list, int row);
  void ListMenu(std::string_view list, int row, SkinPoint at);
  void FieldCommitted(std::string_view field, bool cancel);
  // A mouse button went down in the application over the named field or list (empty when
  // over neither).
  void MousePressed(bool left, std::string_view under);
  void FixedDelayEdited(int value);
  // The insert page's fixed pause field changed.
  void InsertFixedDelayEdited(int value);
  // The name field's text changed: a name another macro has shows in the warning colour.
  void NameEdited();

  bool Recording() const { return recording_ != nullptr; }
  // While recording: a key taken from the filter, a mouse button over the dialog but off its
  // controls.
  void RecordKey(const CapturedKey& key);
  void RecordButton(const CapturedButton& button);
  void StopRecording();
  // While recording: a key's meaning for leaving the recording by keyboard, given before
  // the key is recorded. Leaving takes back the modifiers that led to it and stops.
  void RecordingExitStep(CaptureExitStep step);
  // A control of the screen or of the insert page is under the pointer or held.
  bool ControlActive() const;
  MacroInsertPage* InsertPage() const { return insert_.get(); }

  MacroManagerEnabling Enabling() const;

 private:
  // The item menu's tags; mouse items are MENU_MOUSE + 3 * button + (0 down, 1 up, 2 click).
  enum ItemMenuTag {
    MENU_RECORD_BEFORE = 1,
    MENU_RECORD_AFTER,
    MENU_INSERT_DELAY,
    MENU_INSERT_DELAY_AFTER,
    MENU_EDIT_DELAY,
    MENU_DELETE,
    MENU_MOUSE = 100,
  };
  // The control the event list lies over.
  static constexpr std::string_view EVENT_LIST_CONTROL = "BUTTON_List_key_sequence_ex";

  void ShowMacros();
  void ShowEvents();
  void ShowName();
  void ShowOptions();
  void UpdateButtons();
  void StartStop(bool on, int position);
  void StartRecordingClicked();
  void NewClicked();
  void DeleteClicked();
  void CopyClicked();
  void DeleteAllClicked();
  void ExportClicked();
  void ImportClicked();
  void ChooseMacro(TSkinButton& button);
  void SelectMacro(int index);
  void OpenItemMenu(SkinPoint at);
  void ItemMenuChosen(int tag);
  void AfterItemAction();
  void OpenPauseEditor(int row);
  void ClosePauseEditor(bool cancel);
  void Rebuild();
  bool Renaming() const;
  void StartRenaming();
  bool PermanentNameField() const;
  bool Hovered(std::string_view control) const;
  void CreateInsertPage();
  void InsertPageClicked(bool checked);
  void InsertPageOpened(bool open);

  TSkin& screen_;
  DialogDesktop& desktop_;
  MacroEditSession& session_;
  const KeyNames& keyNames_;
  KeyCapture& capture_;
  MacroManagerHost host_;
  std::unique_ptr<MacroRecording> recording_;
  std::unique_ptr<MacroInsertPage> insert_;
  int pauseRow_ = -1;
  int keyColumn_ = 0;  // where the event list's text column starts
  int selectionBeforeRename_ = -1;
  bool renamingInPlace_ = false;  // the macro Esc in the name field selects again
};

}  // namespace r36
