#pragma once
// The macro manager's insert page: a second screen over the manager's options where a
// person records into the middle of the macro (before or after the current row) with
// recording options of its own, or, on the delay page inside it, types the length of a
// pause to put before or after the current row. "Ok" keeps what was done; "Cancel" brings
// back the macro as it was before the page's first recording.

#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/dialog_desktop.h"
#include "device/key_assignment_record.h"
#include "macro/macro_edit_session.h"

namespace r36 {

enum InsertMode { INSERT_RECORD_BEFORE = 0, INSERT_RECORD_AFTER, INSERT_DELAY_BEFORE, INSERT_DELAY_AFTER };

// What the page keeps from one opening of the dialog to the next.
struct InsertPageSettings {
  // The recording options of the page, in a record's header.
  KeyAssignmentRecord Header;
  int Mode = INSERT_RECORD_AFTER;
};
InsertPageSettings DefaultInsertPageSettings();

// What the page asks of the manager.
struct InsertPageHost {
  // Starts or stops recording into the event list at a position (-1 appends) with the
  // edit record's pause options.
  std::function<void(bool on, int position)> StartStop;
  std::function<bool()> Recording;
  // Shows the edit record, its events and the buttons again.
  std::function<void()> Refresh;
  // The page opened or closed: the manager hides or shows its own fields and updates.
  std::function<void(bool open)> OpenChanged;
};

class MacroInsertPage {
 public:
  MacroInsertPage(DialogDesktop& desktop, const std::string& skinsFolder, MacroEditSession& session,
                  InsertPageSettings& settings, InsertPageHost host);
  ~MacroInsertPage();
  MacroInsertPage(const MacroInsertPage&) = delete;
  MacroInsertPage& operator=(const MacroInsertPage&) = delete;

  // Both screens could be built.
  bool Available() const { return insert_ && delay_; }
  bool IsOpen() const { return open_; }
  // Recording was started from the page (and the page was not closed since).
  bool InsertRecording() const { return insertRecording_; }
  int Mode() const { return settings_.Mode; }

  // Opens the page over `area` of the window in the mode chosen last.
  void Open(const SkinRect& area);
  // Closes the page; what was recorded stays.
  void Close();
  // Shows the recording state and the page's options on its controls.
  void UpdateControls();
  // A control of the page is under the pointer or held.
  bool ControlActive() const;
  // The fixed pause typed on the page.
  void FixedDelayEdited(int value);

  TSkin* Screen() const { return insert_.get(); }
  TSkin* DelayScreen() const { return delay_.get(); }

 private:
  void SetUpScreens();
  void OnButton(TSkinButton& button);
  void ChooseMode(TSkinButton& button);
  void ShowMode();
  void StartClicked();
  void OkClicked();
  void CancelClicked();
  bool RecordMode() const { return settings_.Mode == INSERT_RECORD_BEFORE || settings_.Mode == INSERT_RECORD_AFTER; }

  DialogDesktop& desktop_;
  MacroEditSession& session_;
  InsertPageSettings& settings_;
  InsertPageHost host_;
  std::unique_ptr<TSkin> insert_;
  std::unique_ptr<TSkin> delay_;
  SkinRect area_;
  bool open_ = false;
  bool insertRecording_ = false;
  // The macro before the page's first recording.
  struct Snapshot {
    KeyAssignmentRecord Record;
    int Current = -1;
    int Items = 0;
  };
  std::unique_ptr<Snapshot> snapshot_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace r36
