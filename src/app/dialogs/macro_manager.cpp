/*
 * Drives the macro manager screen, whose data lives in the shared MacroEditSession: the store of
 * macros, the selected macro, its edit record and its event list. SetUp labels the controls,
 * groups the check buttons, places the number fields and the two lists, and creates the insert
 * page when the host gives it settings. OnButton turns each click into an edit of the session,
 * then calls UpdateButtons. UpdateButtons takes its enabled states from ManagerEnabling, fed by a
 * MacroManagerState built in Enabling, and updates the insert page last. Refresh reloads
 * everything from the session, and Rebuild writes the event list back into the macro after item
 * edits. Save stops recording, names unnamed macros and saves the store.
 */
#include "app/dialogs/macro_manager.h"

#include <algorithm>
#include <array>
#include <span>

#include "app/dialogs/dialog_menu.h"
#include "app/dialogs/field_after_caption.h"
#include "app/dialogs/pause_options.h"
#include "assign/function_catalogue.h"
#include "base/utf.h"
#include "device/event_word.h"
#include "macro/macro_files.h"
#include "macro/macro_transfer.h"
#include "macro/stored_file_names.h"
#include "skin/dialog_captions.h"
#include "skin/skin_control_role.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

// Point size of the caption labels.
constexpr int CAPTION_POINTS = 10;
// Row height used when the skin has no control to take the height from.
constexpr int DEFAULT_ROW_HEIGHT = 16;

// Order matters: a button's index here is the repeat mode passed to SelectRepeatMode.
constexpr std::array<std::string_view, 3> LOOP_BUTTONS = {"BUTTON_LoopTimes", "BUTTON_LoopTimes_Until_Press",
                                                          "BUTTON_LoopTimes_Until_Release"};
// Clicking one of these labels acts on its loop button.
constexpr std::array<std::string_view, 3> LOOP_LABELS = {"Caption Edit Times", "Caption BUTTON_LoopTimes_Until_Press",
                                                         "Caption BUTTON_LoopTimes_Until_Release"};
// The first entry sets RECORD_INSERT_AFTER and the second clears it.
constexpr std::array<std::string_view, 2> RECORD_BUTTONS = {"Record After", "Record Before"};
// Their rects give the event list's four columns; the fourth also gives the row height.
constexpr std::array<std::string_view, 4> COLUMN_MARKERS = {
    "BUTTON_List_key_sequence_ex_No", "BUTTON_List_key_sequence_ex_Device", "BUTTON_List_key_sequence_ex_Action",
    "BUTTON_List_key_sequence_ex_Key"};

struct Caption {
  std::string_view Control;
  int TextId;
};
// "Ok" becomes a dialog button, "Caption Title" the title, and every other control a left-aligned
// label.
constexpr std::array<Caption, 20> CAPTIONS = {{
    {"Caption Macro Select", TEXT_MACRO_SELECT},
    {"Caption Macro Name", TEXT_ASSIGN_MACRO_158},
    {"Caption Insert Option", TEXT_PLAYBACK_OPTION},
    {"Caption Edit Times", TEXT_REPEAT},
    {"Caption BUTTON_LoopTimes_Until_Press", TEXT_REPEAT_UNTIL_KEY_PRESS},
    {"Caption BUTTON_LoopTimes_Until_Release", TEXT_REPEAT_UNTIL_KEY_RELEASE},
    {"Caption Delay Time", TEXT_DELAY_TIME},
    {"Caption Delay On", TEXT_RECORD_DELAY},
    {"Caption Delay Off", TEXT_WITHOUT_DELAY},
    {"Caption Delay Fixed", TEXT_DELAY},
    {"Caption Record After", TEXT_START_RECORD_AFTER},
    {"Caption Record Before", TEXT_START_RECORD_BEFORE},
    {"Caption Record Mode", TEXT_RECORD_MODE},
    {"Caption Key SeqEx NO", TEXT_NO},
    {"Caption Key SeqEx Device", TEXT_DEVICE},
    {"Caption Key SeqEx Action", TEXT_ACT},
    {"Caption Key SeqEx Key", TEXT_KEY},
    {"Caption Macro Data", TEXT_KEY_COMBINNATION},
    {"Caption Title", TEXT_MACRO_MANAGER},
    {"Ok", TEXT_SAVE_83},
}};

struct FieldAfterCaption {
  std::string_view Caption, Control, Picture;
};
constexpr std::array<FieldAfterCaption, 2> FIELDS_AFTER_CAPTIONS = {{
    {"Caption Edit Times", "Edit_Times", "Macro_RepeatEdit.bmp"},
    {"Caption Delay Fixed", "Edit_Fixed_Delay", "Macro_DelayEdit.bmp"},
}};

std::u16string NumberText(int value) { return Utf8ToUtf16(std::to_string(value)); }

}  // namespace

MacroManager::MacroManager(TSkin& screen, DialogDesktop& desktop, MacroEditSession& session, const KeyNames& keyNames,
                           KeyCapture& capture, MacroManagerHost host)
    : screen_(screen),
      desktop_(desktop),
      session_(session),
      keyNames_(keyNames),
      capture_(capture),
      host_(std::move(host)) {}

// A recording must not outlive the manager that started it.
MacroManager::~MacroManager() { StopRecording(); }

void MacroManager::SetUp() {
  // Marks where the insert page goes; hidden, it takes no clicks from the controls under it.
  screen_.SetButtonVisible("Page Insert Option", false);
  for (const Caption& caption : CAPTIONS) {
    if (caption.Control == "Ok")
      SetDialogButton(screen_, caption.Control, GetText(caption.TextId));
    else if (caption.Control == "Caption Title")
      SetDialogTitle(screen_, caption.Control, GetText(caption.TextId));
    else
      SetDialogLabel(screen_, caption.Control, GetText(caption.TextId), ALIGN_LEFT, CAPTION_POINTS);
  }
  // Radio groups: 1 for the repeat modes, 2 for the pause options and 3 for before or after; -1
  // makes independent check buttons.
  screen_.MakeCheckButton(LOOP_BUTTONS, 1, false);
  MakePauseButtons(screen_, 2);
  screen_.MakeCheckButton(RECORD_BUTTONS, 3, false);
  for (std::string_view name : {"BUTTON_Start_Record", "Macro_Item_Insert"}) screen_.MakeCheckButton(name, -1, false);
  screen_.SetButtonText("BUTTON_Start_Record", GetText(TEXT_START));
  // The macro button stays blank until ShowName fills it in.
  screen_.SetButtonText("Macro_Select", u"");
  // Used only for their geometry, these markers take no clicks.
  for (std::string_view marker : COLUMN_MARKERS) screen_.SetButtonEnabled(marker, false);

  // The number fields follow their captions, drawn with edit boxes of their own.
  for (const auto& [caption, control, picture] : FIELDS_AFTER_CAPTIONS) {
    PlaceAfterCaption(screen_, desktop_.DialogEnvironment().Text, desktop_.DialogFontFace(), caption, control);
    screen_.SetButtonPictures(control, host_.SkinsFolder, picture, picture, picture, picture, false);
  }
  // The fixed-pause field is shown only when the skin has a control for it.
  if (screen_.FindButton("Edit_Fixed_Delay")) desktop_.ShowField(FIXED_DELAY_FIELD, "Edit_Fixed_Delay");
  if (PermanentNameField()) {
    desktop_.ShowField(MACRO_NAME_FIELD, "Edit_Macro_Name");
    desktop_.FocusField(MACRO_NAME_FIELD.Name);
  }

  ListDescription macros{MACRO_LIST, false, DEFAULT_ROW_HEIGHT, {}};
  if (const TSkinButton* height = screen_.FindButton("BUTTON_List_MacroName ItemHeight"))
    macros.RowHeight = std::max(1, height->MainArea.Rect().Height());
  desktop_.ShowList(macros, "BUTTON_List_MacroName");

  ListDescription events{EVENT_LIST, true, DEFAULT_ROW_HEIGHT, {}};
  if (const TSkinButton* list = screen_.FindButton(EVENT_LIST_CONTROL)) {
    for (std::size_t i = 0; i < COLUMN_MARKERS.size(); ++i)
      if (const TSkinButton* marker = screen_.FindButton(COLUMN_MARKERS[i])) {
        const SkinRect r = marker->MainArea.Rect();
        // Columns are measured from the list's left edge. Example: a list at left 20 and a marker
        // at 140, 200 wide, give a column at 120, 200 wide.
        events.Columns[i] = {r.Left - list->MainArea.Rect().Left, r.Width()};
        if (i == 3 && r.Height() > 0) events.RowHeight = r.Height();
      }
  }
  // With no key marker, this keeps the default column value.
  keyColumn_ = events.Columns[3].first;
  desktop_.ShowList(events, EVENT_LIST_CONTROL);
  // Created after the lists, so the page's screens come after the manager's controls.
  CreateInsertPage();
  screen_.RedrawButtons({}, false);
}

void MacroManager::CreateInsertPage() {
  // No settings from the host means no insert page; `insert_` stays null and every use checks it.
  if (host_.InsertSettings == nullptr) return;
  InsertPageHost host;
  host.StartStop = [this](bool on, int position) { StartStop(on, position); };
  host.Recording = [this] { return Recording(); };
  host.Refresh = [this] { Refresh(); };
  host.OpenChanged = [this](bool open) { InsertPageOpened(open); };
  insert_ =
      std::make_unique<MacroInsertPage>(desktop_, host_.SkinsFolder, session_, *host_.InsertSettings, std::move(host));
}

void MacroManager::Refresh() {
  // Kept before the list is refilled, so a later rename knows which macro was selected.
  selectionBeforeRename_ = session_.SelectedMacro();
  session_.FillListFromBlock(keyNames_);
  ShowMacros();
  ShowEvents();
  ShowName();
  ShowOptions();
  // Buttons come last, because their states depend on the list and the record just shown.
  UpdateButtons();
}

void MacroManager::ShowName() {
  const std::u16string name = session_.EditRecord().Name();
  desktop_.SetFieldText(MACRO_NAME_FIELD.Name, name);
  desktop_.SetFieldWarning(MACRO_NAME_FIELD.Name, false);
  screen_.SetButtonText("Macro_Select", name);
}

void MacroManager::ShowOptions() {
  const KeyAssignmentRecord& record = session_.EditRecord();
  const std::uint8_t flags = record.RecordFlags();
  ShowPauseOptions(screen_, flags);
  const bool after = (flags & RECORD_INSERT_AFTER) != 0;
  screen_.SetButtonChecked(RECORD_BUTTONS[0], after);
  screen_.SetButtonChecked(RECORD_BUTTONS[1], !after);
  screen_.SetButtonChecked(LOOP_BUTTONS[0], record.RepeatTimesSelected());
  screen_.SetButtonChecked(LOOP_BUTTONS[1], record.RepeatUntilPressSelected());
  screen_.SetButtonChecked(LOOP_BUTTONS[2], record.RepeatUntilReleaseSelected());
  // The repeat count typed but not yet built into the macro gives way to the record's.
  session_.SetRepeatCount(record.RepeatCount());
  desktop_.SetFieldText(REPEAT_FIELD.Name, NumberText(session_.RepeatCount()));
  desktop_.SetFieldText(FIXED_DELAY_FIELD.Name,
                        NumberText(std::clamp(record.FixedDelayMs(), FIXED_DELAY_LIMITS.Min, FIXED_DELAY_LIMITS.Max)));
}

MacroManagerEnabling MacroManager::Enabling() const {
  const MacroEventList& events = session_.Events();
  MacroManagerState s;
  s.MacroSelected = session_.SelectedMacro() >= 0;
  s.SelectedNamed = s.MacroSelected && !session_.Store().Name(session_.SelectedMacro()).empty();
  s.MacroCount = session_.Store().Count();
  s.UnnamedMacro = session_.Store().FindByName(u"") >= 0;
  s.Recording = Recording();
  s.InsertPagesAvailable = insert_ && insert_->Available();
  s.InsertPageOpen = insert_ && insert_->IsOpen();
  s.InsertRecording = s.InsertPageOpen && insert_->InsertRecording();
  s.Items = events.Count();
  s.Selected = events.SelectedCount();
  s.Current = events.Current();
  // The kind of the current row is known only when the current row is a valid index.
  if (events.IsValidIndex(s.Current)) s.CurrentKind = events.Item(s.Current).Kind();
  s.FirstSelected = events.FirstSelected();
  s.LastSelected = events.LastSelected();
  return ManagerEnabling(s);
}

void MacroManager::UpdateButtons() {
  const MacroManagerEnabling e = Enabling();
  const std::pair<std::string_view, bool> controls[] = {
      {"BUTTON_New", e.New},
      {"BUTTON_ImportMacro", e.Import},
      {"BUTTON_ExportMacro", e.Export && !session_.Events().Empty()},
      {"BUTTON_Delete", e.Delete},
      {"BUTTON_Copy", e.Copy},
      {"Macro_Select", e.MacroSelect},
      {"Insert_Delay", e.InsertDelay},
      {"Macro_Item_Delete", e.ItemDelete},
      {"Macro_Item_Up", e.ItemUp},
      {"Macro_Item_Down", e.ItemDown},
      {"Macro_Item_Insert", e.ItemInsert},
      {"Macro_Item_Delete_All", e.DeleteAll},
      {"Ok", e.Ok},
  };
  for (const auto& [name, enabled] : controls) screen_.SetButtonEnabled(name, enabled);
  for (auto group : {std::span<const std::string_view>(LOOP_BUTTONS), std::span<const std::string_view>(LOOP_LABELS),
                     std::span<const std::string_view>(RECORD_BUTTONS)})
    screen_.SetButtonEnabled(group, e.Options);
  EnablePauseButtons(screen_, e.Options);
  desktop_.SetFieldEnabled(REPEAT_FIELD.Name, e.Options);
  desktop_.SetFieldEnabled(FIXED_DELAY_FIELD.Name, e.Options);
  desktop_.SetFieldEnabled(MACRO_NAME_FIELD.Name, e.NameField);
  desktop_.SetListEnabled(MACRO_LIST, e.Lists);
  // While a pause row is being edited, the event list takes no clicks.
  desktop_.SetListEnabled(EVENT_LIST, e.Lists && pauseRow_ < 0);
  // The insert page has record buttons of its own.
  const bool pageOpen = insert_ && insert_->IsOpen();
  // While the insert page is open, the manager's own record buttons show not recording and are
  // disabled; the page has its own.
  const bool recording = Recording() && !pageOpen;
  screen_.SetButtonChecked("Macro_Item_Insert", pageOpen);
  screen_.SetButtonChecked("BUTTON_Start_Record", recording);
  screen_.SetButtonText("BUTTON_Start_Record", GetText(recording ? TEXT_STOP_195 : TEXT_START));
  screen_.SetButtonEnabled("BUTTON_Start_Record", !pageOpen);
  screen_.SetButtonChecked("BUTTON_Record_Start", recording);
  screen_.SetButtonEnabled("BUTTON_Record_Start", !recording && !pageOpen);
  screen_.SetButtonEnabled("BUTTON_Record_Stop", recording);
  // The dialog cannot be dragged during any recording, including one from the insert page.
  screen_.SetDraggable(!Recording());
  // The page's controls follow the same state, so they are updated after the manager's.
  if (insert_) insert_->UpdateControls();
}

void MacroManager::InsertPageClicked(bool checked) {
  const TSkinButton* place = screen_.FindButton("Page Insert Option");
  // The page opens over the hidden placeholder's rect; without the page or the placeholder, any
  // click closes it.
  if (checked && insert_ && insert_->Available() && place != nullptr)
    insert_->Open(place->MainArea.Rect());
  else if (insert_)
    insert_->Close();
}

// The page lies over the options: their fields step aside while it is open.
void MacroManager::InsertPageOpened(bool open) {
  desktop_.SetFieldVisible(REPEAT_FIELD.Name, !open);
  desktop_.SetFieldVisible(FIXED_DELAY_FIELD.Name, !open);
  SetDialogLabel(screen_, "Caption Insert Option", GetText(open ? TEXT_INSERT : TEXT_PLAYBACK_OPTION), ALIGN_LEFT,
                 CAPTION_POINTS);
  ShowEvents();
  ShowOptions();
  UpdateButtons();
}

bool MacroManager::ControlActive() const {
  return screen_.IsAnyButtonActive() || (insert_ && insert_->ControlActive());
}

void MacroManager::InsertFixedDelayEdited(int value) {
  if (insert_) insert_->FixedDelayEdited(value);
}

bool MacroManager::OnButton(TSkinButton& button) {
  // Any click first closes an open pause editor, discarding its edit because of the false
  // argument.
  if (pauseRow_ >= 0) ClosePauseEditor(false);
  const std::string_view name = button.Name;
  KeyAssignmentRecord& record = session_.EditRecord();
  if (name == "BUTTON_New") {
    NewClicked();
  } else if (name == "BUTTON_Delete") {
    DeleteClicked();
  } else if (name == "BUTTON_Copy") {
    CopyClicked();
  } else if (name == "BUTTON_ExportMacro") {
    ExportClicked();
  } else if (name == "BUTTON_ImportMacro") {
    ImportClicked();
  } else if (name == "Macro_Select") {
    ChooseMacro(button);
  } else if (const auto flags = PauseOptionsClicked(button, record.RecordFlags())) {
    record.SetRecordFlags(*flags);
    // ShowOptions makes the pause buttons show the flags just stored.
    ShowOptions();
  } else if (const auto r = std::ranges::find(RECORD_BUTTONS, name); r != RECORD_BUTTONS.end()) {
    const bool after = r == RECORD_BUTTONS.begin();
    // Only the RECORD_INSERT_AFTER bit changes; the other flags are kept.
    record.SetRecordFlags(
        static_cast<std::uint8_t>((record.RecordFlags() & ~RECORD_INSERT_AFTER) | (after ? RECORD_INSERT_AFTER : 0)));
  } else if (const auto l = std::ranges::find(LOOP_BUTTONS, name); l != LOOP_BUTTONS.end()) {
    record.SelectRepeatMode(static_cast<int>(l - LOOP_BUTTONS.begin()));
  } else if (const auto label = std::ranges::find(LOOP_LABELS, name); label != LOOP_LABELS.end()) {
    record.SelectRepeatMode(static_cast<int>(label - LOOP_LABELS.begin()));
    // A label click does not check its button, so ShowOptions checks the button of the new mode.
    ShowOptions();
  } else if (name == "BUTTON_Start_Record" || name == "BUTTON_Record_Start" || name == "BUTTON_Record_Stop") {
    // All three record buttons go to one handler.
    StartRecordingClicked();
  } else if (name == "Insert_Delay") {
    ItemMenuChosen(MENU_INSERT_DELAY);
  } else if (name == "Macro_Item_Delete") {
    ItemMenuChosen(MENU_DELETE);
  } else if (name == "Macro_Item_Delete_All") {
    DeleteAllClicked();
  } else if (name == "Macro_Item_Insert") {
    InsertPageClicked(button.Checked);
  } else if (name == "Macro_Item_Up" || name == "Macro_Item_Down") {
    session_.Events().MoveSelected(name == "Macro_Item_Up" ? -1 : 1);
    // Moving rows changes the macro, so it is rebuilt from the list.
    Rebuild();
  } else {
    // Unknown names are left to the caller, and no buttons are updated.
    return false;
  }
  UpdateButtons();
  return true;
}

void MacroManager::FixedDelayEdited(int value) { session_.EditRecord().SetFixedDelayMs(value); }

void MacroManager::NameEdited() {
  const std::u16string name = desktop_.FieldText(MACRO_NAME_FIELD.Name);
  const int owner = session_.Store().FindByName(name);
  // Example: with macros "A" at 0 and "B" at 1 and macro 1 selected, typing "A" warns and typing
  // "B" does not; an empty name never warns.
  desktop_.SetFieldWarning(MACRO_NAME_FIELD.Name, !name.empty() && owner >= 0 && owner != session_.SelectedMacro());
}

void MacroManager::NewClicked() {
  // A negative result means no macro was made, and nothing changes.
  if (session_.NewMacroFromField(desktop_.FieldText(MACRO_NAME_FIELD.Name)) < 0) return;
  Refresh();
  // New and copied macros go straight into renaming.
  StartRenaming();
}

void MacroManager::DeleteClicked() {
  const int selected = session_.SelectedMacro();
  if (selected < 0 || !host_.Ask(TEXT_SURE_TO_DELETE_THE_SELECTED)) return;
  session_.Delete(selected);
  Refresh();
}

void MacroManager::CopyClicked() {
  if (session_.Copy() < 0) return;
  Refresh();
  StartRenaming();
}

void MacroManager::ExportClicked() {
  if (!session_.CanExport() || !host_.ChooseFile) return;
  const auto path = host_.ChooseFile(true, session_.EditRecord().Name());
  if (!path) return;
  // The path is first checked against the program's own stored files; the export runs only if that
  // passes.
  Status written = RefuseStoredFile(host_.ConfigFolder, *path);
  if (written) written = ExportMacro(session_.EditRecord(), *path);
  if (!written && host_.ShowError) host_.ShowError(Utf8ToUtf16(written.ErrorText()));
}

// A file that cannot be used is named in a message; the store stays as it was.
void MacroManager::ImportClicked() {
  // A full store or a host without a file chooser makes this click do nothing.
  if (session_.Store().Full() || !host_.ChooseFile) return;
  const auto path = host_.ChooseFile(false, {});
  if (!path) return;
  if (Result<int> imported = ImportMacro(session_, *path); !imported) {
    if (host_.ShowError) host_.ShowError(Utf8ToUtf16(imported.ErrorText()));
    return;
  }
  Refresh();
}

void MacroManager::DeleteAllClicked() {
  if (!host_.Ask(TEXT_DO_YOU_REALLY_WANT_TO)) return;
  session_.Events().DeleteAll();
  Rebuild();
}

void MacroManager::ChooseMacro(TSkinButton& button) {
  std::vector<PopupItem> items;
  // Each item's tag is its index in the store.
  for (int i = 0; i < session_.Store().Count(); ++i) items.push_back({.Caption = session_.Store().Name(i), .Tag = i});
  const int chosen = desktop_.PopupMenu(MenuUnder(button, desktop_.DialogOrigin(), std::move(items)));
  // A choice that is not a store index, such as a dismissed menu, changes nothing.
  if (session_.Store().IsValidIndex(chosen)) SelectMacro(chosen);
}

void MacroManager::SelectMacro(int index) {
  session_.LoadForEdit(index);
  Refresh();
}

// The event list's items are the macro's master copy: it is written back after every edit.
void MacroManager::Rebuild() {
  session_.BuildMacroBlock();
  ShowEvents();
}

bool MacroManager::Save() {
  StopRecording();
  if (pauseRow_ >= 0) ClosePauseEditor(false);
  // Unnamed macros get names before the store is written.
  session_.NameUnnamed(true);
  const bool built = session_.BuildMacroBlock();
  // The count before saving, so macros that joined while saving can be seen.
  const int shown = session_.Store().Count();
  // If saving fails, the error is shown and the session is not marked as stored.
  if (const Status saved = SaveStoreOver(host_.ConfigFolder, session_.StoredBase(), session_.Store()); !saved) {
    if (host_.ShowError) host_.ShowError(Utf8ToUtf16(saved.ErrorText()));
  } else {
    session_.MarkStored();
  }
  // Macros another program stored meanwhile join the list.
  if (session_.Store().Count() != shown) {
    ShowMacros();
    UpdateButtons();
  }
  // Returns whether the macro was built, not whether the store was saved.
  return built;
}

}  // namespace r36
