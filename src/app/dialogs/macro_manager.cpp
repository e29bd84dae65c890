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
#include "skin/dialog_captions.h"
#include "skin/skin_control_role.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

constexpr int CAPTION_POINTS = 10;
constexpr int DEFAULT_ROW_HEIGHT = 16;
constexpr int NEW_PAUSE_MS = 20;
// The control the event list lies over.
constexpr std::string_view EVENT_LIST_CONTROL = "BUTTON_List_key_sequence_ex";

constexpr std::array<std::string_view, 3> LOOP_BUTTONS = {"BUTTON_LoopTimes", "BUTTON_LoopTimes_Until_Press",
                                                         "BUTTON_LoopTimes_Until_Release"};
// Clicking one of these labels acts on its loop button.
constexpr std::array<std::string_view, 3> LOOP_LABELS = {"Caption Edit Times", "Caption BUTTON_LoopTimes_Until_Press",
                                                        "Caption BUTTON_LoopTimes_Until_Release"};
constexpr std::array<std::string_view, 2> RECORD_BUTTONS = {"Record After", "Record Before"};
constexpr std::array<std::string_view, 4> COLUMN_MARKERS = {
    "BUTTON_List_key_sequence_ex_No", "BUTTON_List_key_sequence_ex_Device", "BUTTON_List_key_sequence_ex_Action",
    "BUTTON_List_key_sequence_ex_Key"};

struct Caption {
  std::string_view Control;
  int TextId;
};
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
struct MouseChoice {
  int TextId;
  std::uint8_t Mask;
};
constexpr std::array<MouseChoice, 5> MOUSE_CHOICES = {{{TEXT_LEFT_148, MOUSE_LEFT},
                                                      {TEXT_RIGHT_149, MOUSE_RIGHT},
                                                      {TEXT_MIDDLE, MOUSE_MIDDLE},
                                                      {TEXT_FORWARD, MOUSE_FORWARD},
                                                      {TEXT_BACKWARD, MOUSE_BACKWARD}}};

std::pair<RowDevice, RowAction> RowPictures(EventKind kind) {
  switch (kind) {
    case EventKind::KEY_RELEASE: return {RowDevice::KEYBOARD, RowAction::UP};
    case EventKind::PAUSE: return {RowDevice::DELAY, RowAction::DELAY};
    case EventKind::MOUSE_PRESS: return {RowDevice::MOUSE, RowAction::DOWN};
    case EventKind::MOUSE_RELEASE: return {RowDevice::MOUSE, RowAction::UP};
    default: return {RowDevice::KEYBOARD, RowAction::DOWN};
  }
}

std::u16string NumberText(int value) { return Utf8ToUtf16(std::to_string(value)); }

PopupItem Item(int textId, int tag) { return {GetText(textId), tag, true, false, false, {}, {}}; }

std::vector<PopupItem> MouseMenu() {
  std::vector<PopupItem> buttons;
  for (std::size_t b = 0; b < MOUSE_CHOICES.size(); ++b) {
    const int base = MENU_MOUSE + 3 * static_cast<int>(b);
    PopupItem button = Item(MOUSE_CHOICES[b].TextId, 0);
    button.Children = {Item(TEXT_DOWN, base), Item(TEXT_UP, base + 1), Item(TEXT_CLICK, base + 2)};
    buttons.push_back(std::move(button));
  }
  return buttons;
}

}  // namespace

MacroManager::MacroManager(TSkin& screen, DialogDesktop& desktop, MacroEditSession& session, const KeyNames& keyNames,
                           KeyCapture& capture, MacroManagerHost host)
    : screen_(screen), desktop_(desktop), session_(session), keyNames_(keyNames), capture_(capture),
      host_(std::move(host)) {}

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
  screen_.MakeCheckButton(LOOP_BUTTONS, 1, false);
  MakePauseButtons(screen_, 2);
  screen_.MakeCheckButton(RECORD_BUTTONS, 3, false);
  for (std::string_view name : {"BUTTON_Start_Record", "Macro_Item_Insert"})
    screen_.MakeCheckButton(name, -1, false);
  screen_.SetButtonText("BUTTON_Start_Record", GetText(TEXT_START));
  screen_.SetButtonText("Macro_Select", u"");
  for (std::string_view marker : COLUMN_MARKERS) screen_.SetButtonEnabled(marker, false);

  // The number fields follow their captions, drawn with edit boxes of their own.
  for (const auto& [caption, control, picture] : FIELDS_AFTER_CAPTIONS) {
    PlaceAfterCaption(screen_, desktop_.DialogEnvironment().Text, desktop_.DialogFontFace(), caption, control);
    screen_.SetButtonPictures(control, host_.SkinsFolder, picture, picture, picture, picture, false);
  }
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
        events.Columns[i] = {r.Left - list->MainArea.Rect().Left, r.Width()};
        if (i == 3 && r.Height() > 0) events.RowHeight = r.Height();
      }
  }
  keyColumn_ = events.Columns[3].first;
  desktop_.ShowList(events, EVENT_LIST_CONTROL);
  CreateInsertPage();
  screen_.RedrawButtons({}, false);
}

void MacroManager::CreateInsertPage() {
  if (host_.InsertSettings == nullptr) return;
  InsertPageHost host;
  host.StartStop = [this](bool on, int position) { StartStop(on, position); };
  host.Recording = [this] { return Recording(); };
  host.Refresh = [this] { Refresh(); };
  host.RepeatValue = host_.RepeatValue;
  host.OpenChanged = [this](bool open) { InsertPageOpened(open); };
  insert_ = std::make_unique<MacroInsertPage>(desktop_, host_.SkinsFolder, session_, *host_.InsertSettings,
                                              std::move(host));
}

void MacroManager::Refresh() {
  selectionBeforeRename_ = session_.SelectedMacro();
  session_.FillListFromBlock(keyNames_);
  ShowMacros();
  ShowEvents();
  ShowName();
  ShowOptions();
  UpdateButtons();
}

void MacroManager::ShowMacros() {
  std::vector<ListRow> rows;
  const int selected = session_.SelectedMacro();
  for (int i = 0; i < session_.Store().Count(); ++i) rows.push_back({session_.Store().Name(i), i == selected});
  desktop_.SetListRows(MACRO_LIST, rows, selected);
}

void MacroManager::ShowEvents() {
  std::vector<ListRow> rows;
  const MacroEventList& events = session_.Events();
  for (int i = 0; i < events.Count(); ++i) {
    const MacroEventItem& item = events.Item(i);
    const auto [device, action] = RowPictures(item.Kind());
    rows.push_back({item.Text, item.Selected, device, action});
  }
  desktop_.SetListRows(EVENT_LIST, rows, events.Current());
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
  desktop_.SetFieldText(REPEAT_FIELD.Name, NumberText(record.RepeatCount() == 0 ? 1 : record.RepeatCount()));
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
  desktop_.SetListEnabled(EVENT_LIST, e.Lists && pauseRow_ < 0);
  // The insert page has record buttons of its own.
  const bool pageOpen = insert_ && insert_->IsOpen();
  const bool recording = Recording() && !pageOpen;
  screen_.SetButtonChecked("Macro_Item_Insert", pageOpen);
  screen_.SetButtonChecked("BUTTON_Start_Record", recording);
  screen_.SetButtonText("BUTTON_Start_Record", GetText(recording ? TEXT_STOP_195 : TEXT_START));
  screen_.SetButtonEnabled("BUTTON_Start_Record", !pageOpen);
  screen_.SetButtonChecked("BUTTON_Record_Start", recording);
  screen_.SetButtonEnabled("BUTTON_Record_Start", !recording && !pageOpen);
  screen_.SetButtonEnabled("BUTTON_Record_Stop", recording);
  screen_.SetDraggable(!Recording());
  if (insert_) insert_->UpdateControls();
}

void MacroManager::InsertPageClicked(bool checked) {
  const TSkinButton* place = screen_.FindButton("Page Insert Option");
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
    ShowOptions();
  } else if (const auto r = std::ranges::find(RECORD_BUTTONS, name); r != RECORD_BUTTONS.end()) {
    const bool after = r == RECORD_BUTTONS.begin();
    record.SetRecordFlags(static_cast<std::uint8_t>((record.RecordFlags() & ~RECORD_INSERT_AFTER) |
                                                    (after ? RECORD_INSERT_AFTER : 0)));
  } else if (const auto l = std::ranges::find(LOOP_BUTTONS, name); l != LOOP_BUTTONS.end()) {
    record.SelectRepeatMode(static_cast<int>(l - LOOP_BUTTONS.begin()));
  } else if (const auto label = std::ranges::find(LOOP_LABELS, name); label != LOOP_LABELS.end()) {
    record.SelectRepeatMode(static_cast<int>(label - LOOP_LABELS.begin()));
    ShowOptions();
  } else if (name == "BUTTON_Start_Record" || name == "BUTTON_Record_Start" || name == "BUTTON_Record_Stop") {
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
    Rebuild();
  } else {
    return false;
  }
  UpdateButtons();
  return true;
}

void MacroManager::FixedDelayEdited(int value) { session_.EditRecord().SetFixedDelayMs(value); }

void MacroManager::NameEdited() {
  const std::u16string name = desktop_.FieldText(MACRO_NAME_FIELD.Name);
  const int owner = session_.Store().FindByName(name);
  desktop_.SetFieldWarning(MACRO_NAME_FIELD.Name, !name.empty() && owner >= 0 && owner != session_.SelectedMacro());
}

void MacroManager::NewClicked() {
  if (session_.NewMacroFromField(desktop_.FieldText(MACRO_NAME_FIELD.Name)) < 0) return;
  Refresh();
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
  if (Status written = ExportMacro(session_.EditRecord(), *path); !written && host_.ShowError)
    host_.ShowError(Utf8ToUtf16(written.ErrorText()));
}

// A file that cannot be used is named in a message; the store stays as it was.
void MacroManager::ImportClicked() {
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
  for (int i = 0; i < session_.Store().Count(); ++i) items.push_back({session_.Store().Name(i), i, true, false, false, {}, {}});
  const int chosen = desktop_.PopupMenu(MenuUnder(button, desktop_.DialogOrigin(), std::move(items)));
  if (session_.Store().IsValidIndex(chosen)) SelectMacro(chosen);
}

void MacroManager::SelectMacro(int index) {
  session_.LoadForEdit(index);
  Refresh();
}

void MacroManager::StartRecordingClicked() {
  if (!Recording() && session_.SelectedMacro() < 0) {
    host_.Tell(TEXT_BEFORE_YOU_START_RECORDING_PLEASE);
    return;
  }
  StartStop(!Recording(), -1);
}

// Starting at the end empties the macro first; stopping builds it from what was recorded.
void MacroManager::StartStop(bool on, int position) {
  if (on == Recording()) return;
  MacroEventList& events = session_.Events();
  if (on) {
    if (position < 0) {
      session_.EditRecord().SetFunction(CatalogueEntry(CATALOGUE_MACRO));
      events.DeleteAll();
    }
    session_.NameUnnamed(false);
    const std::uint8_t flags = session_.EditRecord().RecordFlags();
    recording_ = std::make_unique<MacroRecording>(
        events, position,
        RecordingOptions{(flags & RECORD_DELAY_ON) != 0, (flags & RECORD_FIXED_DELAY) != 0,
                         session_.EditRecord().FixedDelayMs()});
    capture_.Reset();
    host_.SetInputFilter(true);
  } else {
    host_.SetInputFilter(false);
    recording_.reset();
    const int current = events.Current();
    if (!events.Empty()) session_.BuildMacroBlock(host_.RepeatValue());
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
  if (!recording_) return;
  switch (step) {
    case CaptureExitStep::MARK: return recording_->Mark();
    case CaptureExitStep::UNMARK: return recording_->DropMark();
    case CaptureExitStep::LEAVE:
    case CaptureExitStep::LEAVE_BACK:
      recording_->TakeBack();
      return StopRecording();
    case CaptureExitStep::NONE: return;
  }
}

void MacroManager::RecordKey(const CapturedKey& key) {
  if (!recording_) return;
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

// The event list's items are the macro's master copy: it is written back after every edit.
void MacroManager::Rebuild() {
  session_.BuildMacroBlock(host_.RepeatValue());
  ShowEvents();
}

void MacroManager::ListSelection(std::string_view list, const std::vector<int>& selected, int current) {
  if (list == MACRO_LIST) {
    if (session_.Store().IsValidIndex(current) && current != session_.SelectedMacro()) SelectMacro(current);
    return;
  }
  if (list != EVENT_LIST) return;
  MacroEventList& events = session_.Events();
  for (int i = 0; i < events.Count(); ++i) events.SetSelected(i, std::ranges::find(selected, i) != selected.end());
  events.SetCurrent(current);
  // A click that leaves one row selected away from the caret takes the caret there.
  if (selected.size() == 1 && !events.IsSelected(events.Current())) events.SetCurrent(selected.front());
  UpdateButtons();
}

void MacroManager::ListActivated(std::string_view list, int row) {
  if (list == MACRO_LIST && session_.Store().IsValidIndex(row)) {
    SelectMacro(row);
    StartRenaming();
  } else if (list == EVENT_LIST && session_.Events().IsValidIndex(row) &&
             session_.Events().Item(row).Kind() == EventKind::PAUSE) {
    session_.Events().SelectOnly(row);
    if (Enabling().MenuEditDelay) OpenPauseEditor(row);
  }
}

void MacroManager::ListMenu(std::string_view list, int row, SkinPoint at) {
  if (list != EVENT_LIST) return;
  MacroEventList& events = session_.Events();
  if (events.IsValidIndex(row) && !events.IsSelected(row)) events.SelectOnly(row);
  ShowEvents();
  UpdateButtons();
  OpenItemMenu(at);
}

void MacroManager::OpenItemMenu(SkinPoint at) {
  const MacroManagerEnabling e = Enabling();
  if (!e.Menu) return;
  std::vector<PopupItem> items;
  if (e.MenuInsert) {
    items.push_back(Item(TEXT_START_RECORD_BEFORE, MENU_RECORD_BEFORE));
    items.push_back(Item(TEXT_START_RECORD_AFTER, MENU_RECORD_AFTER));
    items.push_back(Item(TEXT_INSERT_DELAY_BEFORE, MENU_INSERT_DELAY));
    items.push_back(Item(TEXT_INSERT_DELAY_AFTER, MENU_INSERT_DELAY_AFTER));
    PopupItem mouse = Item(TEXT_INSERT_MOUSE_EVENT, 0);
    mouse.Children = MouseMenu();
    items.push_back(std::move(mouse));
  }
  if (e.MenuEditDelay) items.push_back(Item(TEXT_EDIT_DELAY, MENU_EDIT_DELAY));
  if (e.MenuDelete) items.push_back(Item(TEXT_DELETE_147, MENU_DELETE));
  if (items.empty()) return;
  const TSkinButton* list = screen_.FindButton(EVENT_LIST_CONTROL);
  const std::u16string title = list != nullptr ? AccessibleName(*list) : std::u16string();
  const int chosen = desktop_.PopupMenu({std::move(items), {at.X - 1, at.Y, at.X, at.Y}, false, 0, title});
  if (chosen > 0) ItemMenuChosen(chosen);
}

void MacroManager::ItemMenuChosen(int tag) {
  MacroEventList& events = session_.Events();
  const int current = events.Current();
  const bool valid = events.IsValidIndex(current);
  int pauseAt = -1;
  switch (tag) {
    case MENU_RECORD_BEFORE:
    case MENU_RECORD_AFTER:
      return StartStop(!Recording(), valid ? current + (tag == MENU_RECORD_AFTER ? 1 : 0) : -1);
    case MENU_INSERT_DELAY:
    case MENU_INSERT_DELAY_AFTER: {
      const int at = tag == MENU_INSERT_DELAY ? current : (valid && current + 1 < events.Count() ? current + 1 : -1);
      pauseAt = events.InsertPause(NEW_PAUSE_MS, at);
      if (pauseAt >= 0) events.SetCurrent(pauseAt);
      break;
    }
    case MENU_EDIT_DELAY:
      pauseAt = valid ? current : -1;
      break;
    case MENU_DELETE:
      events.DeleteSelected();
      break;
    default: {
      const int choice = tag - MENU_MOUSE;
      if (choice < 0 || choice >= 3 * static_cast<int>(MOUSE_CHOICES.size())) return;
      const std::uint8_t mask = MOUSE_CHOICES[static_cast<std::size_t>(choice / 3)].Mask;
      const int inserted = choice % 3 == 2 ? events.InsertMouseClick(mask, current)
                                           : events.InsertMouse(static_cast<std::uint16_t>((choice % 3 == 0 ? 0x2000 : 0x6000) | mask), current);
      if (inserted >= 0) events.SetCurrent(inserted);
    }
  }
  AfterItemAction();
  if (pauseAt >= 0) OpenPauseEditor(pauseAt);
}

void MacroManager::AfterItemAction() {
  MacroEventList& events = session_.Events();
  events.SelectOnly(events.Current());
  Rebuild();
  UpdateButtons();
}

// The editor of a pause item lies over the row's text column; the list waits meanwhile.
void MacroManager::OpenPauseEditor(int row) {
  SkinRect area = desktop_.ListRowRect(EVENT_LIST, row);
  if (area.Empty() || !session_.Events().IsValidIndex(row)) return;
  area.Left = std::min(area.Left + keyColumn_, area.Right - 1);
  pauseRow_ = row;
  desktop_.SetListEnabled(EVENT_LIST, false);
  desktop_.PlaceField(PAUSE_FIELD, area);
  desktop_.SetFieldText(PAUSE_FIELD.Name, session_.Events().Item(row).Text);
}

void MacroManager::ClosePauseEditor(bool cancel) {
  const int row = pauseRow_;
  pauseRow_ = -1;
  session_.Events().SetPause(row, desktop_.FieldText(PAUSE_FIELD.Name), cancel);
  desktop_.PlaceField(PAUSE_FIELD, {});
  Rebuild();
  UpdateButtons();
}

// A press away from an editor ends it: the left button keeps what was typed, the right one
// restores it. The permanent name field also stays open for presses on the lists.
void MacroManager::MousePressed(bool left, std::string_view under) {
  if (Recording() || !desktop_.DialogActive()) return;
  if (pauseRow_ >= 0) {
    if (under != PAUSE_FIELD.Name) ClosePauseEditor(!left);
    return;
  }
  if (under == MACRO_NAME_FIELD.Name || !Enabling().NameField) return;
  if (PermanentNameField() ? !Renaming() || under == MACRO_LIST || under == EVENT_LIST : !renamingInPlace_) return;
  if (left && Hovered("BUTTON_New")) return;
  FieldCommitted(MACRO_NAME_FIELD.Name, !left || Hovered("Macro_Select"));
}

// The name field holds something other than the selected macro's name, or the macro has
// none yet.
bool MacroManager::Renaming() const {
  const int selected = session_.SelectedMacro();
  const std::u16string typed = desktop_.FieldText(MACRO_NAME_FIELD.Name);
  if (selected < 0) return !typed.empty();
  const std::u16string name = session_.Store().Name(selected);
  return name.empty() || typed != name;
}

bool MacroManager::Hovered(std::string_view control) const {
  const TSkinButton* button = screen_.FindButton(control);
  return button != nullptr && button->MainArea.Over;
}

void MacroManager::FieldCommitted(std::string_view field, bool cancel) {
  if (field == PAUSE_FIELD.Name && pauseRow_ >= 0) return ClosePauseEditor(cancel);
  if (field != MACRO_NAME_FIELD.Name || Recording()) return;
  const std::u16string name = desktop_.FieldText(MACRO_NAME_FIELD.Name);
  if (session_.SelectedMacro() < 0 && name.empty()) return;
  if (renamingInPlace_) {
    renamingInPlace_ = false;
    desktop_.PlaceField(MACRO_NAME_FIELD, {});
  }
  if (cancel)
    session_.CancelRename(selectionBeforeRename_);
  else
    session_.ConfirmRename(name);
  Refresh();
}

// With a name field of its own the screen gives it the focus; otherwise the field opens
// over the selected macro's row.
void MacroManager::StartRenaming() {
  if (PermanentNameField()) return desktop_.FocusField(MACRO_NAME_FIELD.Name);
  const SkinRect row = desktop_.ListRowRect(MACRO_LIST, session_.SelectedMacro());
  if (row.Empty()) return;
  renamingInPlace_ = true;
  desktop_.PlaceField(MACRO_NAME_FIELD, row);
  desktop_.SetFieldText(MACRO_NAME_FIELD.Name, session_.EditRecord().Name());
  desktop_.FocusField(MACRO_NAME_FIELD.Name);
}

bool MacroManager::PermanentNameField() const { return screen_.FindButton("Edit_Macro_Name") != nullptr; }

bool MacroManager::Save() {
  StopRecording();
  if (pauseRow_ >= 0) ClosePauseEditor(false);
  session_.NameUnnamed(true);
  const bool built = session_.BuildMacroBlock(host_.RepeatValue());
  host_.SaveStore();
  return built;
}

}  // namespace r36
