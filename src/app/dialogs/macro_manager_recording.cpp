// The macro manager's recording: starting and stopping it, and the keys and mouse buttons
// it takes while it runs.
#include "app/dialogs/macro_manager.h"
#include "assign/function_catalogue.h"
#include "text/text_ids.h"

namespace r36 {

void MacroManager::StartRecordingClicked() {
  // Starting needs a selected macro, while stopping is always allowed. Position -1 makes a start
  // from the button empty the macro and record from the beginning.
  if (!Recording() && session_.SelectedMacro() < 0) {
    host_.Tell(TEXT_BEFORE_YOU_START_RECORDING_PLEASE);
    return;
  }
  StartStop(!Recording(), -1);
}

// Starting at the end empties the macro first; stopping builds it from what was recorded.
void MacroManager::StartStop(bool on, int position) {
  // A request for the current state does nothing, so repeated stops are harmless.
  if (on == Recording()) return;
  MacroEventList& events = session_.Events();
  if (on) {
    if (position < 0) {
      session_.EditRecord().SetFunction(CatalogueEntry(CATALOGUE_MACRO));
      events.DeleteAll();
    }
    session_.NameUnnamed(false);
    // Two bits of the record's flags become the options for recording delays and for using a fixed
    // delay, together with the record's fixed delay.
    const std::uint8_t flags = session_.EditRecord().RecordFlags();
    recording_ = std::make_unique<MacroRecording>(
        events, position,
        RecordingOptions{(flags & RECORD_DELAY_ON) != 0, (flags & RECORD_FIXED_DELAY) != 0,
                         session_.EditRecord().FixedDelayMs()});
    // The capture state is reset before the filter starts handing keys to RecordKey.
    capture_.Reset();
    host_.SetInputFilter(true);
  } else {
    // The filter stops before the recording is destroyed; RecordKey and RecordButton also ignore
    // input once recording_ is null.
    host_.SetInputFilter(false);
    recording_.reset();
    // The caret is kept across the block build and the reload from the store, then selected alone
    // again. An empty list builds no block.
    const int current = events.Current();
    if (!events.Empty()) session_.BuildMacroBlock();
    session_.LoadForEdit(session_.SelectedMacro());
    events.SelectOnly(current);
  }
  ShowMacros();
  ShowEvents();
  ShowName();
  UpdateButtons();
}

void MacroManager::StopRecording() {
  if (Recording()) StartStop(false, -1);
}

void MacroManager::RecordingExitStep(CaptureExitStep step) {
  // MARK and UNMARK only move the recording's mark; both LEAVE steps take back the modifiers and
  // stop.
  if (!recording_) return;
  switch (step) {
    case CaptureExitStep::MARK:
      return recording_->Mark();
    case CaptureExitStep::UNMARK:
      return recording_->DropMark();
    case CaptureExitStep::LEAVE:
    case CaptureExitStep::LEAVE_BACK:
      recording_->TakeBack();
      return StopRecording();
    case CaptureExitStep::NONE:
      return;
  }
}

void MacroManager::RecordKey(const CapturedKey& key) {
  if (!recording_) return;
  // A false result ends recording, after the list has been redrawn with the last event.
  const bool open = recording_->AddKey(key);
  ShowEvents();
  if (!open) StopRecording();
}

void MacroManager::RecordButton(const CapturedButton& button) {
  if (!recording_) return;
  const bool open = recording_->AddButton(button);
  ShowEvents();
  if (!open) StopRecording();
}
}  // namespace r36
