// The profile manager: five profile radio buttons, the name and program of the chosen one,
// and Apply, Import and Export of it while the dialog stays open.

#include "app/dialogs/profile_manager_dialog.h"

#include <array>
#include <set>
#include <string>

#include "base/utf.h"
#include "skin/dialog_captions.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr int PROFILE_RADIO_GROUP = 0;
constexpr int FIELD_POINTS = 10;
constexpr std::array<std::string_view, PROFILE_COUNT> PROFILE_BUTTONS = {"Profile1", "Profile2", "Profile3", "Profile4",
                                                                         "Profile5"};
constexpr std::array<std::string_view, PROFILE_COUNT> PROFILE_LABELS = {"Profile1_1", "Profile2_1", "Profile3_1",
                                                                        "Profile4_1", "Profile5_1"};

struct Caption {
  std::string_view Name;
  int TextId;
  int Alignment;
  int Points;
  bool MultiLine = false;
};
constexpr Caption CAPTIONS[] = {
    {"Hint Caption", TEXT_LINK_CURRENT_PROFILE_TO_THIS, ALIGN_LEFT, 12},
    {"Hint1 Caption", TEXT_THIS_FUNCTION_WORKS_WHEN_QLUMEN, ALIGN_LEFT, 8, true},
    {"Hint Profile Name Caption", TEXT_RENAME, ALIGN_LEFT, 12},
    {"Caption Profile List", TEXT_PROFILE_LIST, ALIGN_LEFT, 10},
    {"Caption Profile Item", TEXT_PROFILE_ITEM, ALIGN_CENTER, 10},
    {"Caption Profile Name", TEXT_PROFILE_NAME, ALIGN_CENTER, 10},
    {"Caption Hint Profile Name", TEXT_PROFILE_NAME, ALIGN_LEFT, 12},
    {"Caption Profile Path", TEXT_LINK_CURRENT_PROFILE_TO_THIS, ALIGN_LEFT, 10},
};

int ProfileOf(std::string_view name) {
  for (int j = 0; j < PROFILE_COUNT; ++j)
    if (name == PROFILE_BUTTONS[static_cast<std::size_t>(j)]) return j;
  return -1;
}

std::u16string NumberText(int number) { return Utf8ToUtf16(std::to_string(number)); }

// A field's length limit counts UTF-16 units and may leave the first half of a character
// at its end; that half alone is no text.
std::u16string WithoutBrokenEnd(std::u16string text) {
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
  return text;
}

}  // namespace

TFormProfileManager::TFormProfileManager(DialogDesktop& desktop, ProfileManagerSetup setup)
    : ModalDialog(desktop, setup.SkinsFolder, setup.ModalNotify), setup_(std::move(setup)) {}

int TFormProfileManager::Execute(std::string_view skinFile, ProfileBlock* block, const SkinRect& rect) {
  return RunOpen([&] {
    callerBlock_ = block;
    work_ = block != nullptr ? *block : ProfileBlock{};
    int result = DIALOG_CANCEL;
    if (BuildScreen({skinFile, PROFILE_MANAGER_SCREEN.Required, PROFILE_MANAGER_SCREEN.Optional})) {
      if (rect.Width() < 1 || rect.Height() < 1)
        desktop_.PlaceDialog(*screen_);
      else
        desktop_.PlaceDialogAt(*screen_, rect);
      SetUpControls();
      ShowProfile(Selected());
      desktop_.FocusField(NAME_FIELD.Name);
      result = desktop_.RunModal();
      if (result == DIALOG_OK && callerBlock_ != nullptr) *callerBlock_ = work_;
    }
    FreeScreen();
    callerBlock_ = nullptr;
    return result;
  });
}

void TFormProfileManager::FieldCommitted(std::string_view field) {
  if (Open() && FieldShown(field)) CommitField(field);
}

void TFormProfileManager::FieldReverted(std::string_view field) {
  if (Open() && FieldShown(field)) RevertField(field);
}

// A press elsewhere than in a field ends its editing: the left button keeps the text, the
// right one restores it. Only while the dialog is the window in front.
void TFormProfileManager::MousePressed(bool left, std::string_view field) {
  if (!Open() || !desktop_.DialogActive()) return;
  const std::set<std::string_view> shown = FieldsShown();
  for (std::string_view other : shown) {
    if (other == field) continue;
    if (left)
      CommitField(other);
    else
      RevertField(other);
  }
}

// The selected profile of the working copy; a block from outside may hold any number.
int TFormProfileManager::Selected() const {
  const std::int32_t selected = work_.Selected();
  return selected >= 0 && selected < PROFILE_COUNT ? selected : 0;
}

void TFormProfileManager::SetUpControls() {
  TSkin& skin = *screen_;
  SetDialogTitle(skin, "Caption Title", GetText(TEXT_CONFIGURATION_SETTINGS));
  for (const Caption& caption : CAPTIONS)
    SetDialogLabel(skin, caption.Name, GetText(caption.TextId), caption.Alignment, caption.Points, WHITE,
                   caption.MultiLine);
  SetDialogButton(skin, "Ok", GetText(TEXT_OK));
  SetDialogButton(skin, "Cancel", GetText(TEXT_CANCEL));
  SetDialogButton(skin, "Profile Apply", GetText(TEXT_APPLY));
  SetDialogButton(skin, "Import", GetText(TEXT_IMPORT));
  SetDialogButton(skin, "Export", GetText(TEXT_EXPORT));
  skin.MakeCheckButton(PROFILE_BUTTONS, PROFILE_RADIO_GROUP, false);
  for (int j = 0; j < PROFILE_COUNT; ++j) {
    const auto k = static_cast<std::size_t>(j);
    ButtonStyle style;
    style.Caption = work_.Name(j);
    style.Fonts = SameFonts(12, SKIN_NO_COLOR, FONT_STYLE_BOLD);
    skin.SetButtonStyle(PROFILE_BUTTONS[k], style);
    // A click on the number acts on the profile's radio button, which draws both.
    SetDialogButton(skin, PROFILE_LABELS[k], GetText(TEXT_PROFILE_86) + NumberText(j + 1));
    skin.LinkButtons(PROFILE_BUTTONS[k], PROFILE_LABELS[k], false, true, false);
  }
  skin.SetButtonChecked(PROFILE_BUTTONS[static_cast<std::size_t>(Selected())], true);
  for (const auto& [field, control] :
       {std::pair{NAME_FIELD, "Profile name"}, std::pair{PROGRAM_FIELD, "Gaming path to executeable"}}) {
    if (skin.FindButton(control) == nullptr) continue;
    ButtonStyle style;
    style.Alignment = ALIGN_LEFT;
    style.Fonts = SameFonts(FIELD_POINTS, SKIN_NO_COLOR, 0);
    skin.SetButtonStyle(control, style);
    ShowField(field, control);
  }
}

void TFormProfileManager::ShowProfile(int profile) {
  work_.SetSelected(profile);
  desktop_.SetFieldText(PROGRAM_FIELD.Name, work_.Path(profile));
  programFile_ = work_.Path(profile);
  ShowName(profile);
}

// The name field and the radio button's caption from the stored name.
void TFormProfileManager::ShowName(int profile) {
  desktop_.SetFieldText(NAME_FIELD.Name, work_.Name(profile));
  if (screen_) screen_->SetButtonText(PROFILE_BUTTONS[static_cast<std::size_t>(profile)], work_.Name(profile));
}

void TFormProfileManager::CommitField(std::string_view field) {
  const int profile = Selected();
  if (field == NAME_FIELD.Name) {
    work_.SetName(profile, WithoutBrokenEnd(desktop_.FieldText(NAME_FIELD.Name)));
    ShowName(profile);
  } else if (field == PROGRAM_FIELD.Name) {
    work_.SetPath(profile, WithoutBrokenEnd(desktop_.FieldText(PROGRAM_FIELD.Name)));
    desktop_.SetFieldText(PROGRAM_FIELD.Name, work_.Path(profile));
    programFile_ = work_.Path(profile);
  }
}

void TFormProfileManager::RevertField(std::string_view field) {
  const int profile = Selected();
  if (field == NAME_FIELD.Name) desktop_.SetFieldText(NAME_FIELD.Name, work_.Name(profile));
  if (field == PROGRAM_FIELD.Name) desktop_.SetFieldText(PROGRAM_FIELD.Name, work_.Path(profile));
}

void TFormProfileManager::OnButton(TSkinButton& button) {
  const std::string_view name = button.Name;
  if (const int profile = ProfileOf(name); profile >= 0) return ShowProfile(profile);
  if (name == "browser") return BrowseProgram();
  if (name == "Profile Apply") return ApplyProfiles();
  if (name == "Import") return ImportSelected();
  if (name == "Export" && setup_.ExportProfile) setup_.ExportProfile(Selected());
}

void TFormProfileManager::BrowseProgram() {
  const auto chosen = setup_.ChooseProgram ? setup_.ChooseProgram(programFile_) : std::nullopt;
  if (!chosen || !screen_) return;
  desktop_.SetFieldText(PROGRAM_FIELD.Name, *chosen);
  CommitField(PROGRAM_FIELD.Name);
}

void TFormProfileManager::ApplyProfiles() {
  if (callerBlock_ != nullptr) *callerBlock_ = work_;
  if (setup_.ApplyBlock) setup_.ApplyBlock();
}

// The imported file brings the profile's own name and program; the other profiles keep what
// was typed for them, and then everything is applied. An import that did not happen changes
// nothing here.
void TFormProfileManager::ImportSelected() {
  const int profile = Selected();
  if (!setup_.ImportProfile || !setup_.ImportProfile(profile) || !screen_) return;
  if (callerBlock_ != nullptr && setup_.ReloadBlock) {
    setup_.ReloadBlock();
    work_.CopyProfile(profile, *callerBlock_);
  }
  ShowProfile(profile);
  ApplyProfiles();
}

}  // namespace r36
