/*
 * Runs the setup dialog. Execute copies the key's record into the edit session, builds the mode's
 * skinned screen from SETUP_SCREENS, sets up its controls, shows the record's values through
 * Refresh and then runs the desktop's modal loop. In macro-manager mode a MacroManager owns the
 * screen, and most event handlers only forward to it; the other four modes are handled here. Keys
 * and mouse buttons arrive through an input filter, which SetInputFilter and ApplicationActivated
 * install only while it is wanted and the application is active. Accept builds the function from
 * the fields and the tags keyTag_ and menuTag_, and Execute copies the record back only on
 * DIALOG_OK.
 */
#include "app/dialogs/setup_dialog.h"

#include <array>

#include "app/dialogs/dialog_menu.h"
#include "app/dialogs/setup_screens.h"
#include "base/utf.h"
#include "macro/macro_encodings.h"
#include "macro/macro_files.h"
#include "skin/dialog_captions.h"
#include "skin/key_names.h"
#include "skin/skin_screen_loader.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

// Indexed by SetupMode in the same order as SETUP_SCREENS. Execute rejects any mode past
// SETUP_SCREENS before SetUpControls reads this array.
constexpr std::array<int, 5> TITLES = {TEXT_COMBO_KEY, TEXT_MOUSE_CLICK, TEXT_KEYBOARD_KEYS, TEXT_MACRO_MANAGER,
                                       TEXT_SELECT_A_MACRO};
// Skin names of the modifier check buttons. Index i stands for ComboModifier(i) both in
// RefreshModifiers and in OnButton.
constexpr std::array<std::string_view, 4> MODIFIER_BUTTONS = {"Ctrl", "Shift", "Alt", "Win+"};
// Captions shown on those buttons, paired with MODIFIER_BUTTONS by index.
constexpr std::array<std::u16string_view, 4> MODIFIER_CAPTIONS = {u"Ctrl", u"Shift", u"Alt", u"Win"};
// Index 0, 1 and 2 mean repeat a number of times, repeat until a key press and repeat until a key
// release. Refresh checks the buttons in this order, and OnButton passes the same index to
// SelectRepeatMode.
constexpr std::array<std::string_view, 3> REPEAT_BUTTONS = {"Repeat Times", "Repeat Always", "Repeat Break"};
// The mouse-button menu: tag 0 left, 1 right, 2 middle.
constexpr std::array<int, 3> MOUSE_BUTTON_TEXTS = {TEXT_LB_CLICK, TEXT_RB_CLICK, TEXT_MB_CLICK};
// Paired with MOUSE_BUTTON_TEXTS by tag; MouseButtonTag and MouseButtonMask convert between a tag
// and a mask.
constexpr std::array<std::uint8_t, 3> MOUSE_BUTTON_MASKS = {MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE};
// Group the three repeat buttons are made in; the other check buttons are made with -1.
constexpr int REPEAT_RADIO_GROUP = 1;
constexpr int CAPTION_POINTS = 10;
// Smaller point size for the range hints under the fire fields.
constexpr int HINT_POINTS = 8;

constexpr NumberLimits SPEED_LIMITS{FIRE_SPEED_MIN, FIRE_SPEED_MAX};
constexpr NumberLimits FIRE_TIMES_LIMITS{0, FIRE_TIMES_MAX};
// Macro repeat counts start at 1, while fire counts may be 0. LimitsOf chooses between them for
// REPEAT_FIELD by mode.
constexpr NumberLimits MACRO_REPEAT_LIMITS{1, 255};

// The two modes that load the macro store and apply MACRO_REPEAT_LIMITS.
bool IsMacroMode(SetupMode mode) { return mode == SetupMode::MACRO_MANAGER || mode == SetupMode::MACRO_CHOICE; }

// Every mask other than right or middle, left and unknown values included, maps to tag 0. This
// keeps Refresh's index into MOUSE_BUTTON_TEXTS within its three entries.
int MouseButtonTag(std::uint8_t mask) {
  if (mask == MOUSE_RIGHT) return 1;
  if (mask == MOUSE_MIDDLE) return 2;
  return 0;
}

// Reverse of MouseButtonTag. Any tag outside 1..2, such as 0 or a stray 5, gives the left button.
std::uint8_t MouseButtonMask(int tag) {
  return tag >= 1 && tag <= 2 ? MOUSE_BUTTON_MASKS[static_cast<std::size_t>(tag)] : MOUSE_LEFT;
}

void Label(TSkin& skin, std::string_view name, int textId, int points = CAPTION_POINTS) {
  SetDialogLabel(skin, name, GetText(textId), ALIGN_LEFT, points);
}

}  // namespace

// Returns an empty view for a mode past the table, for example a value of 7 cast to SetupMode.
std::string_view SetupSkinFile(SetupMode mode) {
  const auto index = static_cast<std::size_t>(mode);
  return index < SETUP_SCREENS.size() ? SETUP_SCREENS[index].File : std::string_view();
}

TFormSetup::TFormSetup(DialogDesktop& desktop, const KeyNames& keyNames, SetupDialogSetup setup)
    : ModalDialog(desktop, setup.SkinsFolder, setup.ModalNotify),
      keyNames_(keyNames),
      setup_(std::move(setup)),
      capture_(keyNames) {}

// Takes the input filter down if the dialog is destroyed while the filter is still on.
TFormSetup::~TFormSetup() { SetInputFilter(false); }

int TFormSetup::Execute(std::string_view skinFile, SetupMode mode, KeyAssignmentRecord& record) {
  // Checked before RunOpen, so that neither SETUP_SCREENS nor TITLES is ever indexed out of range.
  if (static_cast<std::size_t>(mode) >= SETUP_SCREENS.size()) return DIALOG_CANCEL;
  return RunOpen([&] {
    mode_ = mode;
    // The session edits a copy; the caller's record is written only when the loop ends with
    // DIALOG_OK.
    session_.EditRecord() = record;
    // Tags from an earlier run are cleared, and Refresh sets them again from the record.
    keyTag_ = 0;
    menuTag_ = 0;
    const DialogScreenFile& screen = SETUP_SCREENS[static_cast<std::size_t>(mode)];
    int result = DIALOG_CANCEL;
    if (BuildScreen({skinFile, screen.Required, screen.Optional})) {
      desktop_.PlaceDialog(*screen_);
      SetUpControls();
      // Every run starts with the filter off and the capture state reset; only the key-capturing
      // modes turn it on below.
      SetInputFilter(false);
      // In MACRO_CHOICE an empty store makes LoadMacros return false. The modal loop then never
      // runs, and Execute returns DIALOG_CANCEL.
      if (!IsMacroMode(mode_) || LoadMacros()) {
        Refresh();
        // Only the combination and key-fire screens capture keys from the start. The macro manager
        // can switch the filter through host.SetInputFilter.
        if (mode_ == SetupMode::COMBINATION || mode_ == SetupMode::KEY_FIRE) SetInputFilter(true);
        result = desktop_.RunModal();
        if (result == DIALOG_OK) record = session_.EditRecord();
      }
    }
    // With manager_ empty, every forwarding handler takes the non-manager path until the next
    // macro-manager run makes a new one.
    manager_.reset();
    // The filter comes off however the run ended, including when the screen could not be built.
    SetInputFilter(false);
    return result;
  });
}

void TFormSetup::SetUpControls() {
  TSkin& skin = *screen_;
  SetDialogButton(skin, "Ok", GetText(TEXT_OK));
  SetDialogButton(skin, "Cancel", GetText(TEXT_CANCEL));
  // One set-up runs per mode, and MOUSE_FIRE and KEY_FIRE share SetUpFire. MACRO_MANAGER's set-up
  // runs after the title is set.
  if (mode_ == SetupMode::COMBINATION) SetUpCombination(skin);
  if (mode_ == SetupMode::MOUSE_FIRE || mode_ == SetupMode::KEY_FIRE) SetUpFire(skin);
  if (mode_ == SetupMode::MACRO_CHOICE) SetUpMacroChoice(skin);
  SetDialogTitle(skin, "Caption Title", GetText(TITLES[static_cast<std::size_t>(mode_)]));
  if (mode_ == SetupMode::MACRO_MANAGER) SetUpMacroManager(skin);
}

void TFormSetup::SetUpMacroManager(TSkin& skin) {
  MacroManagerHost host;
  // A question counts as yes only when a MessageBox exists and returns DIALOG_OK. With no
  // MessageBox every question is answered no.
  host.Ask = [this](int textId) {
    return setup_.MessageBox && setup_.MessageBox("skin_message.ini", GetText(textId)) == DIALOG_OK;
  };
  // Shows a hint box and ignores whatever it returns.
  host.Tell = [this](int textId) {
    if (setup_.MessageBox) setup_.MessageBox("skin_message_hint.ini", GetText(textId));
  };
  host.SetInputFilter = [this](bool on) { SetInputFilter(on); };
  host.ChooseFile = setup_.ChooseMacroFile;
  host.ShowError = setup_.ShowError;
  host.ConfigFolder = setup_.ConfigFolder;
  host.SkinsFolder = setup_.SkinsFolder;
  // Points at a member of the dialog, so the insert-page settings outlive each run's manager and
  // carry over to the next Execute.
  host.InsertSettings = &insertSettings_;
  manager_ = std::make_unique<MacroManager>(skin, desktop_, session_, keyNames_, capture_, std::move(host));
  manager_->SetUp();
  // The repeat number field is placed over the manager screen's Edit_Times control.
  ShowField(REPEAT_FIELD, "Edit_Times");
}

void TFormSetup::SetUpCombination(TSkin& skin) {
  skin.MakeCheckButton("None", -1, false);
  skin.SetButtonText("None", GetText(TEXT_NONE));
  for (std::size_t i = 0; i < MODIFIER_BUTTONS.size(); ++i) {
    skin.MakeCheckButton(MODIFIER_BUTTONS[i], -1, false);
    skin.SetButtonText(MODIFIER_BUTTONS[i], MODIFIER_CAPTIONS[i]);
  }
  Label(skin, "Caption Single Key", TEXT_SINGLE_KEY);
  // The button's own text is cleared because the key field shown over it carries the key's name.
  skin.SetButtonText("Single Key", u"");
  ShowField(KEY_FIELD, "Single Key");
}

void TFormSetup::SetUpFire(TSkin& skin) {
  Label(skin, "Button Caption", TEXT_BUTTON);
  Label(skin, "Speed Caption", TEXT_SPEED_172);
  Label(skin, "Times Caption", TEXT_FREQUENCY);
  Label(skin, "Speed Hint Caption", TEXT_SPEED_VALUES_RANGE_FROM_1, HINT_POINTS);
  Label(skin, "Times Hint Caption", TEXT_NUMBER_VALUE_RANGE_0_TO, HINT_POINTS);
  // Only KEY_FIRE puts the key field over btn. In MOUSE_FIRE, btn stays a button that opens the
  // mouse-button menu.
  if (mode_ == SetupMode::KEY_FIRE) ShowField(KEY_FIELD, "btn");
  ShowField(SPEED_FIELD, "speed");
  ShowField(REPEAT_FIELD, "times");
}

void TFormSetup::SetUpMacroChoice(TSkin& skin) {
  skin.MakeCheckButton(REPEAT_BUTTONS, REPEAT_RADIO_GROUP, false);
  for (std::string_view name : REPEAT_BUTTONS) skin.SetButtonText(name, u"");
  skin.SetButtonText("Macro Select", u"");
  Label(skin, "Caption Macro Select", TEXT_PLEASE_SELECT_A_MACRO_FROM);
  Label(skin, "Caption Repeat Times", TEXT_REPEAT);
  Label(skin, "Caption Repeat Always", TEXT_REPEAT_UNTIL_KEY_PRESS);
  Label(skin, "Caption Repeat Break", TEXT_REPEAT_UNTIL_KEY_RELEASE);
  ShowField(REPEAT_FIELD, "Edit_Times");
}

// Reads the store and selects the macro the key plays; false when there is nothing to
// choose from.
bool TFormSetup::LoadMacros() {
  MacroStore& store = session_.Store();
  // A store that fails to load is reported, and the dialog goes on with whatever the store then
  // holds.
  if (Status loaded = LoadStore(setup_.ConfigFolder, store); !loaded && setup_.ShowError)
    setup_.ShowError(Utf8ToUtf16(loaded.ErrorText()));
  session_.MarkStored();
  // Only the choice screen needs at least one macro; the manager opens even when the store is
  // empty.
  if (mode_ == SetupMode::MACRO_CHOICE && store.Count() == 0) return false;
  const int found = store.FindByName(session_.EditRecord().Name());
  // An empty name loads nothing (-1). Otherwise FindByName's result is passed on as it stands.
  session_.LoadForEdit(session_.EditRecord().Name().empty() ? -1 : found);
  session_.FillListFromBlock(keyNames_);
  ShowMacroName();
  return true;
}

void TFormSetup::ShowMacroName() {
  const std::u16string name = session_.Store().Name(session_.SelectedMacro());
  screen_->SetButtonText("Macro Select", name);
  // Both names are written: Macro Select is the choice screen's button, and Macro_Select is the
  // manager screen's.
  screen_->SetButtonText("Macro_Select", name);
}

void TFormSetup::Refresh() {
  // The manager fills its own screen, so none of the cases below runs in that mode.
  if (manager_) return manager_->Refresh();
  const KeyAssignmentRecord& record = session_.EditRecord();
  switch (record.Function().Kind()) {
    case KIND_MOUSE_FIRE: {
      const MouseFireChoices fire = ReadMouseFire(record);
      // An unknown mask shows as the left button, and menuTag_ stays in 0..2 for the index on the
      // next line.
      menuTag_ = MouseButtonTag(fire.Button);
      screen_->SetButtonText("btn", GetText(MOUSE_BUTTON_TEXTS[static_cast<std::size_t>(menuTag_)]));
      SetNumberField(SPEED_FIELD, fire.Speed);
      SetNumberField(REPEAT_FIELD, fire.Times);
      break;
    }
    case KIND_KEY_FIRE: {
      const KeyFireChoices fire = ReadKeyFire(record, keyNames_);
      // A KeyEvent of 0 means the record holds no key, so keyTag_ and the field keep what they
      // had.
      if (fire.KeyEvent != 0) {
        keyTag_ = fire.KeyEvent;
        desktop_.SetFieldText(KEY_FIELD.Name, fire.KeyText);
      }
      SetNumberField(SPEED_FIELD, fire.Speed);
      SetNumberField(REPEAT_FIELD, fire.Times);
      break;
    }
    case KIND_COMBINATION: {
      const KeyCombinationChoices combination = ReadKeyCombination(record, keyNames_);
      if (combination.KeyEvent != 0) {
        keyTag_ = combination.KeyEvent;
        desktop_.SetFieldText(KEY_FIELD.Name, combination.KeyText);
      }
      RefreshModifiers();
      break;
    }
    case KIND_MACRO:
      for (std::size_t i = 0; i < REPEAT_BUTTONS.size(); ++i) {
        const bool chosen = i == 0 ? record.RepeatTimesSelected()
                                   : (i == 1 ? record.RepeatUntilPressSelected() : record.RepeatUntilReleaseSelected());
        screen_->SetButtonChecked(REPEAT_BUTTONS[i], chosen);
      }
      // The field shows the session's count clamped by SetNumberField to 1..255, so a stored 0
      // appears as 1.
      session_.SetRepeatCount(record.RepeatCount());
      SetNumberField(REPEAT_FIELD, session_.RepeatCount());
      break;
    default:
      break;
  }
}

// "None" unchecks and disables the four modifiers; without it they show the choices kept
// in the record, so that unchecking "None" brings the earlier choices back.
void TFormSetup::RefreshModifiers() {
  const KeyAssignmentRecord& record = session_.EditRecord();
  const bool none = record.ModifierNone();
  screen_->SetButtonChecked("None", none);
  for (std::size_t i = 0; i < MODIFIER_BUTTONS.size(); ++i) {
    screen_->SetButtonEnabled(MODIFIER_BUTTONS[i], !none);
    screen_->SetButtonChecked(MODIFIER_BUTTONS[i], !none && record.ComboModifier(static_cast<ComboModifier>(i)));
  }
}

bool TFormSetup::Accept() {
  const bool built = BuildFunction();
  // The filter comes off whether or not the function could be built.
  SetInputFilter(false);
  return built;
}

void TFormSetup::Cancelled() {
  // A recording that is still running is stopped on cancel.
  if (manager_) manager_->StopRecording();
  SetInputFilter(false);
}

void TFormSetup::OnButton(TSkinButton& button) {
  const std::string_view name = button.Name;
  KeyAssignmentRecord& record = session_.EditRecord();
  // In manager mode every button goes to the manager, and none of the checks below runs.
  if (manager_) {
    manager_->OnButton(button);
    return;
  }
  if (mode_ == SetupMode::COMBINATION) {
    if (name == "None") {
      // Checking None leaves the modifier choices stored in the record; RefreshModifiers only
      // hides and disables them.
      record.SetModifierNone(button.Checked);
      RefreshModifiers();
    }
    for (std::size_t i = 0; i < MODIFIER_BUTTONS.size(); ++i)
      if (name == MODIFIER_BUTTONS[i]) record.SetComboModifier(static_cast<ComboModifier>(i), button.Checked);
  }
  if (mode_ == SetupMode::MOUSE_FIRE && name == "btn") ChooseMouseButton(button);
  if (mode_ == SetupMode::MACRO_CHOICE) {
    if (name == "Macro Select") ChooseMacro(button);
    for (std::size_t i = 0; i < REPEAT_BUTTONS.size(); ++i)
      if (name == REPEAT_BUTTONS[i]) record.SelectRepeatMode(static_cast<int>(i));
  }
}

void TFormSetup::ChooseMouseButton(TSkinButton& button) {
  std::vector<PopupItem> items;
  for (std::size_t tag = 0; tag < MOUSE_BUTTON_TEXTS.size(); ++tag)
    items.push_back({.Caption = GetText(MOUSE_BUTTON_TEXTS[tag]), .Tag = static_cast<int>(tag)});
  const int chosen = desktop_.PopupMenu(MenuUnder(button, desktop_.DialogOrigin(), std::move(items)));
  // A negative tag, or one past the three entries, leaves menuTag_ and the button text unchanged.
  if (chosen < 0 || chosen >= static_cast<int>(MOUSE_BUTTON_TEXTS.size()) || !screen_) return;
  menuTag_ = chosen;
  screen_->SetButtonText(button, GetText(MOUSE_BUTTON_TEXTS[static_cast<std::size_t>(chosen)]));
}

void TFormSetup::ChooseMacro(TSkinButton& button) {
  std::vector<PopupItem> items;
  const std::vector<std::u16string> names = session_.Store().Names();
  // Each tag is the macro's index in the store, so the chosen tag can be loaded directly.
  for (std::size_t i = 0; i < names.size(); ++i) items.push_back({.Caption = names[i], .Tag = static_cast<int>(i)});
  const int chosen = desktop_.PopupMenu(MenuUnder(button, desktop_.DialogOrigin(), std::move(items)));
  // IsValidIndex turns away a negative or stray tag, and nothing changes.
  if (!session_.Store().IsValidIndex(chosen) || !screen_) return;
  menuTag_ = chosen;
  session_.LoadForEdit(chosen);
  session_.FillListFromBlock(keyNames_);
  ShowMacroName();
}

// Builds the function the record's kind asks for from what the screen shows; false, with
// the record unchanged, when the choices do not make one.
bool TFormSetup::BuildFunction() {
  KeyAssignmentRecord& record = session_.EditRecord();
  // A field the mode does not show reads as the record's repeat count, or as 0 for speed.
  const int speed = NumberFieldValue(SPEED_FIELD);
  const int times = NumberFieldValue(REPEAT_FIELD);
  switch (record.Function().Kind()) {
    case KIND_MOUSE_FIRE:
      return BuildMouseFire(record, {MouseButtonMask(menuTag_), speed, times});
    case KIND_KEY_FIRE:
      // The key text is left empty; only keyTag_ carries the captured key.
      return BuildKeyFire(record, {keyTag_, {}, speed, times});
    case KIND_COMBINATION: {
      // Modifiers come from the record as OnButton set them; only the key is replaced by the
      // captured one.
      KeyCombinationChoices choices = ReadKeyCombination(record, keyNames_);
      choices.KeyEvent = keyTag_;
      return BuildKeyCombination(record, choices);
    }
    case KIND_MACRO:
      // The manager saves its own edits; otherwise the session builds the macro block.
      return manager_ ? manager_->Save() : session_.BuildMacroBlock();
    default:
      return false;
  }
}

bool TFormSetup::KeyboardEvent(int virtualKey, int scanCode, int hookFlags, std::uint32_t timeMs) {
  // While the filter is off nothing is captured, and the key is not kept.
  if (!keyFilterOn_) return false;
  const bool active = desktop_.DialogActive();
  const bool keyField = desktop_.FieldFocused(KEY_FIELD.Name);
  // Every key is fed to the capture and to captureExit_, even one that is not kept, so their state
  // follows the keyboard.
  const std::optional<CapturedKey> key = capture_.TakeKey(virtualKey, scanCode, hookFlags, timeMs);
  const bool recording = manager_ && manager_->Recording();
  const CaptureExitStep step = key ? captureExit_.Take(*key) : CaptureExitStep::NONE;
  const bool leave = step == CaptureExitStep::LEAVE || step == CaptureExitStep::LEAVE_BACK;
  // A leave step moves out of the key field or a recording only while the dialog is active, and
  // that key is swallowed.
  if (leave && active && (keyField || recording)) {
    LeaveCapture(keyField, step == CaptureExitStep::LEAVE_BACK);
    return true;
  }
  // Marks are updated before the new key is shown, so a mark holds the key from before this press.
  if (keyField) KeyFieldExitStep(step);
  // Only a key-down changes the shown key; releases leave it as it is.
  if (key && key->Down && keyField) {
    keyTag_ = key->Event;
    desktop_.SetFieldText(KEY_FIELD.Name, key->Name);
  }
  if (recording && !keyField) manager_->RecordingExitStep(step);
  if (key && recording && !keyField) manager_->RecordKey(*key);
  // True keeps the key for the dialog. False lets others see it, for example while a number field
  // has the focus.
  return active && (keyField || recording);
}

void TFormSetup::KeyFieldExitStep(CaptureExitStep step) {
  // MARK saves the field's key and text, and UNMARK forgets them; any other step changes nothing.
  if (step == CaptureExitStep::MARK) keyFieldMark_ = KeyFieldValue{keyTag_, desktop_.FieldText(KEY_FIELD.Name)};
  if (step == CaptureExitStep::UNMARK) keyFieldMark_.reset();
}

// Ctrl+Tab out of the key field shows again the key it had before Ctrl went down; out of a
// recording it stops it without the modifiers. Either way the focus moves on as Tab would.
void TFormSetup::LeaveCapture(bool keyField, bool back) {
  // Without a mark, the field keeps showing the last key it took.
  if (keyField && keyFieldMark_) {
    keyTag_ = keyFieldMark_->Event;
    desktop_.SetFieldText(KEY_FIELD.Name, keyFieldMark_->Name);
  }
  keyFieldMark_.reset();
  // With keyField false this is reached only while recording, so manager_ is set here.
  if (!keyField) manager_->RecordingExitStep(back ? CaptureExitStep::LEAVE_BACK : CaptureExitStep::LEAVE);
  desktop_.MoveKeyboardFocus(back);
}

// Mouse buttons are recorded when they are pressed over the dialog but off its controls;
// they always go on to the window under the pointer.
void TFormSetup::MouseButtonEvent(std::uint8_t mask, bool down, std::uint32_t timeMs, bool overDialog) {
  if (!keyFilterOn_) return;
  // Buttons are fed to the capture even when they are not recorded, so its state follows the
  // mouse.
  const std::optional<CapturedButton> button = capture_.TakeButton(mask, down, timeMs);
  // In manager mode the manager decides whether a control is active; otherwise any active skin
  // button counts.
  const bool onControl = manager_ ? manager_->ControlActive() : screen_ && screen_->IsAnyButtonActive();
  if (button && manager_ && manager_->Recording() && overDialog && desktop_.DialogActive() && !onControl)
    manager_->RecordButton(*button);
}

void TFormSetup::FieldCommitted(std::string_view field, bool cancel) {
  if (manager_) manager_->FieldCommitted(field, cancel);
}

void TFormSetup::ListSelection(std::string_view list, const std::vector<int>& selected, int current) {
  if (manager_) manager_->ListSelection(list, selected, current);
}

void TFormSetup::MousePressed(bool left, std::string_view under) {
  if (manager_) manager_->MousePressed(left, under);
}

void TFormSetup::ListActivated(std::string_view list, int row) {
  if (manager_) manager_->ListActivated(list, row);
}

void TFormSetup::ListMenu(std::string_view list, int row, SkinPoint at) {
  if (manager_) manager_->ListMenu(list, row, at);
}

// A cleared field stays empty while the user types its new value (it counts as the
// minimum when read); otherwise the next digit would follow the minimum put in its place.
void TFormSetup::FieldEdited(std::string_view field) {
  // The name field is not a number, so it goes only to the manager.
  if (field == MACRO_NAME_FIELD.Name) {
    if (manager_) manager_->NameEdited();
    return;
  }
  const std::u16string text = desktop_.FieldText(field);
  // The macro repeat count follows each edit, and an empty field counts as 1 here.
  if (field == REPEAT_FIELD.Name && IsMacroMode(mode_))
    session_.SetRepeatCount(ClampedFieldValue(text, LimitsOf(field)));
  // The key field and an empty field are never rewritten.
  if (field == KEY_FIELD.Name || text.empty()) return;
  // For the macro repeat field, typing 300 gives 255, 007 becomes 7, and x becomes 1. Text that
  // already matches is left alone.
  const std::u16string clamped = Utf8ToUtf16(std::to_string(ClampedFieldValue(text, LimitsOf(field))));
  if (clamped != text) desktop_.SetFieldText(field, clamped);
  // Only the manager's two fixed-delay fields need their value passed on.
  if (!manager_) return;
  const int value = ClampedFieldValue(text, LimitsOf(field));
  if (field == FIXED_DELAY_FIELD.Name) manager_->FixedDelayEdited(value);
  if (field == INSERT_FIXED_DELAY_FIELD.Name) manager_->InsertFixedDelayEdited(value);
}

void TFormSetup::ApplicationActivated(bool active) {
  // Activation alone never installs the filter; it must also be wanted.
  const bool on = active && keyFilterWanted_;
  if (on == keyFilterOn_) return;
  keyFilterOn_ = on;
  // Unlike SetInputFilter, this resets the capture state only when the filter actually changes.
  capture_.Reset();
  captureExit_.Reset();
  desktop_.SetInputFilter(on);
}

// The filter is wanted while the key field is on screen; it is installed only while the
// application is the active one, so keys typed into other programs never reach it.
void TFormSetup::SetInputFilter(bool wanted) {
  // The wish is kept even while the application is inactive, so ApplicationActivated can install
  // the filter later.
  keyFilterWanted_ = wanted;
  const bool on = wanted && desktop_.ApplicationActive();
  // The capture state is reset on every call, even when the filter stays as it was.
  capture_.Reset();
  captureExit_.Reset();
  if (on == keyFilterOn_) return;
  keyFilterOn_ = on;
  desktop_.SetInputFilter(on);
}

void TFormSetup::SetNumberField(const FieldDescription& field, int value) {
  const NumberLimits limits = LimitsOf(field.Name);
  // The value is clamped before it is shown, so a speed below FIRE_SPEED_MIN shows as
  // FIRE_SPEED_MIN.
  desktop_.SetFieldText(field.Name, Utf8ToUtf16(std::to_string(std::clamp(value, limits.Min, limits.Max))));
}

// A field the screen does not show keeps what the record holds.
int TFormSetup::NumberFieldValue(const FieldDescription& field) const {
  if (!FieldShown(field.Name)) return field.Name == REPEAT_FIELD.Name ? EditRecord().RepeatCount() : 0;
  return ClampedFieldValue(desktop_.FieldText(field.Name), LimitsOf(field.Name));
}

NumberLimits TFormSetup::LimitsOf(std::string_view field) const {
  if (field == SPEED_FIELD.Name) return SPEED_LIMITS;
  if (field == FIXED_DELAY_FIELD.Name || field == INSERT_FIXED_DELAY_FIELD.Name || field == INSERT_DELAY_FIELD.Name)
    return FIXED_DELAY_LIMITS;
  // REPEAT_FIELD, and any field not named above, gets 1..255 in the macro modes and
  // 0..FIRE_TIMES_MAX otherwise.
  return IsMacroMode(mode_) ? MACRO_REPEAT_LIMITS : FIRE_TIMES_LIMITS;
}

}  // namespace r36
