/*
 * Runs the insert page as two skin screens shown over the macro manager: the insert screen with
 * its start button, pause options and mode menu, and the delay screen placed inside it for the
 * delay modes. Clicks on the insert screen go through OnButton, which either edits the page's own
 * header in `settings_` or calls StartClicked, OkClicked or CancelClicked. These drive the manager
 * through `host_` and edit the shared MacroEditSession. The first start in an opening keeps a
 * Snapshot of the edit record, the current row and the item count. Ok and Cancel restore the
 * header from it, and Cancel also restores the macro, before Close drops it.
 */
#include "app/dialogs/macro_insert_page.h"

#include <algorithm>
#include <array>

#include "app/dialogs/dialog_menu.h"
#include "app/dialogs/dialog_screen.h"
#include "app/dialogs/pause_options.h"
#include "app/dialogs/setup_fields.h"
#include "base/utf.h"
#include "macro/macro_store.h"
#include "skin/dialog_captions.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

constexpr std::string_view INSERT_PAGE = "InsertPage";
constexpr std::string_view DELAY_PAGE = "InsertDelayPage";
// Point size of every caption label on both screens.
constexpr int CAPTION_POINTS = 10;
// Pause length in milliseconds used when the delay field is empty the first time it is shown, and
// on Ok when its text is not a number.
constexpr int DEFAULT_INSERT_PAUSE_MS = 20;

// Indexed by InsertMode, so the order must match the enum: before, after, delay before, delay
// after.
constexpr std::array<int, 4> MODE_TEXTS = {TEXT_START_RECORD_BEFORE, TEXT_START_RECORD_AFTER, TEXT_INSERT_DELAY_BEFORE,
                                           TEXT_INSERT_DELAY_AFTER};
// Radio group of the page's pause buttons; the start button is made with group -1.
constexpr int DELAY_RADIO_GROUP = 1;

std::u16string NumberText(int value) { return Utf8ToUtf16(std::to_string(value)); }

// `area` moved by the top-left corner of `origin`.
SkinRect Offset(const SkinRect& area, const SkinRect& origin) {
  // Example: a rect at 10,5 to 110,45 inside a page whose area starts at 200,300 becomes 210,305
  // to 310,345 in window coordinates.
  return {area.Left + origin.Left, area.Top + origin.Top, area.Right + origin.Left, area.Bottom + origin.Top};
}

}  // namespace

InsertPageSettings DefaultInsertPageSettings() { return {DefaultMacroRecord(), INSERT_RECORD_AFTER}; }

MacroInsertPage::MacroInsertPage(DialogDesktop& desktop, const std::string& skinsFolder, MacroEditSession& session,
                                 InsertPageSettings& settings, InsertPageHost host)
    : desktop_(desktop), session_(session), settings_(settings), host_(std::move(host)) {
  // The callback holds only a weak pointer to `alive_`, so it reaches OnButton only while that
  // flag still exists.
  insert_ = BuildPageScreen(desktop_, INSERT_PAGE, skinsFolder, "skin_macro_insert.ini",
                            [this, alive = std::weak_ptr<bool>(alive_)](TSkin&, TSkinButton& button) {
                              if (!alive.expired()) OnButton(button);
                            });
  delay_ =
      BuildPageScreen(desktop_, DELAY_PAGE, skinsFolder, "skin_macro_insert_delay.ini", [](TSkin&, TSkinButton&) {});
  // Both screens or neither: if one fails, the other is dropped too, Available() is false, and
  // every method that checks it does nothing.
  if (!insert_ || !delay_) {
    insert_.reset();
    delay_.reset();
    return;
  }
  SetUpScreens();
}

MacroInsertPage::~MacroInsertPage() {
  *alive_ = false;
  if (!Available()) return;
  // Showing a null screen takes the page off the desktop; the delay page goes first because it
  // lies inside the insert page.
  desktop_.ShowPage(DELAY_PAGE, nullptr, {});
  desktop_.ShowPage(INSERT_PAGE, nullptr, {});
}

void MacroInsertPage::SetUpScreens() {
  TSkin& page = *insert_;
  // Dragging a page would move the whole dialog, also while recording.
  page.SetDraggable(false);
  delay_->SetDraggable(false);
  // This hidden button only marks where ShowMode puts the delay page.
  page.SetButtonVisible("Page Insert Option", false);
  SetDialogButton(page, "Ok", GetText(TEXT_SAVE_83));
  SetDialogButton(page, "Cancel", GetText(TEXT_CANCEL));
  page.MakeCheckButton("BUTTON_Start_Record", -1, false);
  MakePauseButtons(page, DELAY_RADIO_GROUP);
  SetDialogLabel(page, "Caption Delay On", GetText(TEXT_RECORD_DELAY), ALIGN_LEFT, CAPTION_POINTS);
  SetDialogLabel(page, "Caption Delay Off", GetText(TEXT_WITHOUT_DELAY), ALIGN_LEFT, CAPTION_POINTS);
  SetDialogLabel(page, "Caption Delay Fixed", GetText(TEXT_DELAY), ALIGN_LEFT, CAPTION_POINTS);
  SetDialogLabel(*delay_, "Caption Delay Fixed", GetText(TEXT_INSERT_DELAY), ALIGN_LEFT, CAPTION_POINTS);
}

void MacroInsertPage::Open(const SkinRect& area) {
  if (!Available()) return;
  area_ = area;
  open_ = true;
  desktop_.ShowPage(INSERT_PAGE, insert_.get(), area_);
  // Places the fixed-pause field on the insert screen; ShowMode then hides it again in a delay
  // mode.
  desktop_.ShowPageField(INSERT_FIXED_DELAY_FIELD, INSERT_PAGE, "Edit_Fixed_Delay");
  ShowMode();
  if (host_.OpenChanged) host_.OpenChanged(true);
}

// A record mode shows the page's fixed pause; a delay mode the delay page over it.
void MacroInsertPage::ShowMode() {
  // `settings_.Mode` must be 0 to 3, since it indexes MODE_TEXTS directly.
  insert_->SetButtonText("Insert Mode Select", GetText(MODE_TEXTS[static_cast<std::size_t>(settings_.Mode)]));
  desktop_.SetFieldVisible(INSERT_FIXED_DELAY_FIELD.Name, RecordMode());
  if (RecordMode()) {
    desktop_.ShowPage(DELAY_PAGE, nullptr, {});
  } else {
    const TSkinButton* place = insert_->FindButton("Page Insert Option");
    const SkinRect at = place != nullptr ? Offset(place->MainArea.Rect(), area_) : area_;
    // Read before the field is placed, so an empty field means it was never filled; text typed in
    // an earlier opening is kept.
    const bool first = desktop_.FieldText(INSERT_DELAY_FIELD.Name).empty();
    desktop_.ShowPage(DELAY_PAGE, delay_.get(), at);
    desktop_.ShowPageField(INSERT_DELAY_FIELD, DELAY_PAGE, "Edit_Fixed_Delay");
    if (first) desktop_.SetFieldText(INSERT_DELAY_FIELD.Name, NumberText(DEFAULT_INSERT_PAUSE_MS));
  }
  UpdateControls();
}

void MacroInsertPage::Close() {
  if (!open_) return;
  open_ = false;
  insertRecording_ = false;
  // Dropping the snapshot makes the next start in a later opening take a new one.
  snapshot_.reset();
  desktop_.ShowPage(DELAY_PAGE, nullptr, {});
  desktop_.ShowPage(INSERT_PAGE, nullptr, {});
  if (host_.OpenChanged) host_.OpenChanged(false);
}

void MacroInsertPage::UpdateControls() {
  if (!Available()) return;
  TSkin& page = *insert_;
  const bool recording = host_.Recording();
  // Recording started from the manager does not count as this page's recording.
  const bool recordingHere = recording && insertRecording_;
  const int items = session_.Events().Count();
  page.SetButtonChecked("BUTTON_Start_Record", recordingHere);
  page.SetButtonText("BUTTON_Start_Record", GetText(recordingHere ? TEXT_STOP_195 : TEXT_START));
  // The start button stays on while recording here, so it can stop it; otherwise it needs room for
  // another event.
  page.SetButtonEnabled("BUTTON_Start_Record", RecordMode() && (recordingHere || items < MAX_EVENTS));
  // Example: with a snapshot taken at 12 items and 15 items now, `changed` is true.
  const bool changed = snapshot_ && items != snapshot_->Items;
  // Ok is always on in a delay mode; in a record mode it needs a recording under way or one that
  // changed the item count.
  page.SetButtonEnabled("Ok", !RecordMode() || recordingHere || (insertRecording_ && changed));
  page.SetButtonEnabled("Insert Mode Select", !recording);

  ShowPauseOptions(page, settings_.Header.RecordFlags());
  EnablePauseButtons(page, !recording);
  desktop_.SetFieldEnabled(INSERT_FIXED_DELAY_FIELD.Name, !recording);
  desktop_.SetFieldText(
      INSERT_FIXED_DELAY_FIELD.Name,
      NumberText(std::clamp(settings_.Header.FixedDelayMs(), FIXED_DELAY_LIMITS.Min, FIXED_DELAY_LIMITS.Max)));
}

bool MacroInsertPage::ControlActive() const {
  return open_ && Available() && (insert_->IsAnyButtonActive() || delay_->IsAnyButtonActive());
}

// Stored in the page's header only; StartClicked copies it into the edit record.
void MacroInsertPage::FixedDelayEdited(int value) { settings_.Header.SetFixedDelayMs(value); }

void MacroInsertPage::OnButton(TSkinButton& button) {
  const std::string_view name = button.Name;
  KeyAssignmentRecord& header = settings_.Header;
  // Returns without UpdateControls, because ShowMode calls it after a mode is chosen.
  if (name == "Insert Mode Select") {
    ChooseMode(button);
    return;
  }
  if (name == "BUTTON_Start_Record") {
    StartClicked();
  } else if (name == "Ok") {
    // Ok and Cancel close the page, so the controls are not updated here.
    return OkClicked();
  } else if (name == "Cancel") {
    return CancelClicked();
  } else if (const auto flags = PauseOptionsClicked(button, header.RecordFlags())) {
    header.SetRecordFlags(*flags);
  }
  UpdateControls();
}

void MacroInsertPage::ChooseMode(TSkinButton& button) {
  std::vector<PopupItem> items;
  for (std::size_t tag = 0; tag < MODE_TEXTS.size(); ++tag)
    items.push_back({.Caption = GetText(MODE_TEXTS[tag]),
                     .Tag = static_cast<int>(tag),
                     .Checked = static_cast<int>(tag) == settings_.Mode});
  const SkinPoint origin = desktop_.DialogOrigin();
  const int chosen =
      desktop_.PopupMenu(MenuUnder(button, {origin.X + area_.Left, origin.Y + area_.Top}, std::move(items)));
  // Choices outside the four modes are ignored, as is any choice made after the page closed while
  // the menu was open.
  if (chosen < 0 || chosen >= static_cast<int>(MODE_TEXTS.size()) || !open_) return;
  settings_.Mode = chosen;
  ShowMode();
}

// The first start keeps the macro as it was, for "Cancel". Every start records with the
// page's own pause options, which the edit record's header carries meanwhile.
void MacroInsertPage::StartClicked() {
  if (!RecordMode()) return;
  // Set before the toggle check, so a stop click also marks the page as the one that recorded.
  insertRecording_ = true;
  KeyAssignmentRecord& record = session_.EditRecord();
  MacroEventList& events = session_.Events();
  if (host_.Recording()) return host_.StartStop(false, -1);
  if (session_.SelectedMacro() < 0) return;
  // Only the first start takes the snapshot, so Cancel goes back past every recording of this
  // opening.
  if (!snapshot_) snapshot_ = std::make_unique<Snapshot>(Snapshot{record, events.Current(), events.Count()});
  // The record takes the page's header for the recording, but keeps its own name.
  settings_.Header.SetName(record.Name());
  record.SetHeader(settings_.Header);
  const bool after = settings_.Mode == INSERT_RECORD_AFTER;
  int position = -1;
  // Example: current row 4 gives 5 after or 4 before; with no current row a non-empty list gives
  // its end or 0, and an empty list gives -1.
  if (events.IsValidIndex(events.Current()))
    position = events.Current() + (after ? 1 : 0);
  else if (!events.Empty())
    position = after ? events.Count() : 0;
  host_.StartStop(true, position);
}

// A delay mode puts its pause in; the macro keeps the header it had before the page.
void MacroInsertPage::OkClicked() {
  insertRecording_ = false;
  if (host_.Recording()) host_.StartStop(false, -1);
  MacroEventList& events = session_.Events();
  if (!RecordMode()) {
    const std::u16string text = desktop_.FieldText(INSERT_DELAY_FIELD.Name);
    const int length = FieldNumber(text) ? ClampedFieldValue(text, FIXED_DELAY_LIMITS) : DEFAULT_INSERT_PAUSE_MS;
    const int current = events.Current();
    // Example: current row 9 of 10 in delay-after mode gives 10, not a valid index, so `at`
    // becomes -1.
    int at = settings_.Mode == INSERT_DELAY_BEFORE ? current : current + 1;
    if (!events.IsValidIndex(at)) at = -1;
    const int inserted = events.InsertPause(length, at);
    if (inserted >= 0) {
      // The new pause becomes the current and only selected row.
      events.SetCurrent(inserted);
      events.SelectOnly(inserted);
    }
  }
  if (snapshot_) {
    KeyAssignmentRecord& record = session_.EditRecord();
    const std::u16string name = record.Name();
    // Puts back the header from before the page's first recording, keeping the name it has now.
    record.SetHeader(snapshot_->Record);
    record.SetName(name);
  }
  // Writes the event list back into the macro before the page closes.
  session_.BuildMacroBlock();
  Close();
}

// The store gets the macro of before back too: stopping the recording had stored it.
void MacroInsertPage::CancelClicked() {
  insertRecording_ = false;
  if (host_.Recording()) host_.StartStop(false, -1);
  if (snapshot_) {
    KeyAssignmentRecord& record = session_.EditRecord();
    const std::u16string name = record.Name();
    // The whole record goes back, not just its header, and StoreEdit writes it to the store.
    record = snapshot_->Record;
    record.SetName(name);
    session_.StoreEdit(session_.SelectedMacro());
    const int current = snapshot_->Current;
    // Refresh refills the event list from the record, so the snapshot's current row is set only
    // afterwards.
    host_.Refresh();
    session_.Events().SetCurrent(current);
    session_.Events().SelectOnly(current);
  }
  Close();
}

}  // namespace r36
