// The main screen: building it from "skin_main.ini", the styles of its controls, and what
// each control does.

#include <array>
#include <string_view>

#include "app/main_window.h"

#include "app/dialogs/update_dialog.h"
#include "base/utf.h"
#include "firmware/update_window.h"
#include "macro/macro_store.h"
#include "macro/macro_transfer.h"
#include "skin/dialog_result.h"
#include "skin/skin_control_role.h"
#include "skin/skin_screen_loader.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

using Colors = std::array<std::uint32_t, SKIN_STATE_COUNT>;

constexpr Colors BUTTON_COLORS{0x808080, 0xC0C0C0, 0x000000, 0x4B4B4B};
constexpr Colors MENU_COLORS{0x808080, 0xC0C0C0, 0x0000FF, 0x4B4B4B};

struct ControlStyle {
  std::string_view Name;
  int Alignment;
  int Size;
  Colors FontColors;
  bool Label;
  bool MultiLine;
  bool AutoSize;
  bool Bold = true;
};

constexpr Colors Same(std::uint32_t color) { return {color, color, color, color}; }

// In the order the screen is built; "Profile Select", "Language" and the page buttons are
// styled with their own steps.
constexpr ControlStyle MAIN_STYLES[] = {
    {"Device Caption1", ALIGN_CENTER, 10, Same(0x808080), true, true, true},
    {"Device Caption", ALIGN_RIGHT, 10, Same(0x808080), true, false, true},
    {"Page Caption", ALIGN_LEFT, 10, Same(0x808080), true, false, true},
    {"Device Select Popup", ALIGN_CENTER, 14, {0xFFFFFF, 0xC0C0C0, 0x0000FF, 0xFFFFFF}, false, true, false},
    {"SW/FW Version", ALIGN_LEFT, 10, Same(0xFFFFFF), true, true, true},
    {"SW Version", ALIGN_CENTER, 10, Same(0xFFFFFF), true, true, true},
    {"HW Version", ALIGN_CENTER, 10, Same(0xFFFFFF), true, false, true},
    {"Not Support Caption", ALIGN_CENTER, 14, Same(0x80FFFF), true, true, true},
    {"Ok", ALIGN_CENTER, 12, BUTTON_COLORS, false, false, false},
    {"Apply", ALIGN_CENTER, 12, BUTTON_COLORS, false, false, false},
    {"Cancel", ALIGN_CENTER, 12, BUTTON_COLORS, false, false, false},
    {"Reset", ALIGN_CENTER, 12, BUTTON_COLORS, false, false, false},
    {"Import", ALIGN_CENTER, 12, BUTTON_COLORS, false, false, false},
    {"Export", ALIGN_CENTER, 12, BUTTON_COLORS, false, false, false},
    {"Update Tool", ALIGN_CENTER, 7, Same(0xFFFFFF), false, false, false, false},
    {"Update Button", ALIGN_CENTER, 14, {0x0000FF, 0xFFFFFF, 0x000000, 0x4B4B4B}, false, true, false},
    {"Light Sync", ALIGN_CENTER, 14, BUTTON_COLORS, false, true, false},
    {"RESET DEFAULT", ALIGN_CENTER, 12, BUTTON_COLORS, false, false, false},
    {"Web", ALIGN_LEFT, 14, {0x808080, 0xC0C0C0, 0x0000FF, 0x808080}, false, false, true},
};

constexpr ControlStyle LANGUAGE_STYLE{"Language", ALIGN_CENTER, 10, {0x808080, 0xC0C0C0, 0x0000FF, 0x808080},
                                      false, false, false};
constexpr ControlStyle PROFILE_SELECT_STYLE{"Profile Select", ALIGN_CENTER, 14, MENU_COLORS, false, true, false};
constexpr ControlStyle PROFILE_MANAGEMENT_STYLE{"Profile Management", ALIGN_LEFT, 10, MENU_COLORS, false, false,
                                                true};
constexpr ControlStyle AUTO_SWITCH_STYLE{"Profile Management Enable", ALIGN_LEFT, 10,
                                         {0x808080, 0xC0C0C0, 0xFFFFFF, 0x4B4B4B}, false, false, true};
constexpr ControlStyle PAGE_STYLE{"", ALIGN_CENTER, 14, BUTTON_COLORS, false, false, false};

void Style(TSkin& skin, const ControlStyle& style, std::string_view name = {}) {
  ButtonStyle arguments;
  arguments.Alignment = style.Alignment;
  arguments.Fonts = FontsInColors(style.Size, style.Bold ? FONT_STYLE_BOLD : 0, style.FontColors);
  arguments.Disabled = style.Label;
  arguments.Label = style.Label;
  arguments.MultiLine = style.MultiLine;
  arguments.AutoSize = style.AutoSize;
  skin.SetButtonStyle(name.empty() ? style.Name : name, arguments);
}

// Caption text ids of the main screen that depend on the language.
struct CaptionText {
  std::string_view Name;
  int TextId;
};
constexpr CaptionText MAIN_CAPTIONS[] = {
    {"Language", ROW_OWN_NAME},
    {"Profile Management", TEXT_CONFIGURATION_SETTINGS},
    {"Profile Management Enable", TEXT_LINKED_PROFILE},
    {"Ok", TEXT_OK},
    {"Apply", TEXT_SAVE_83},
    {"Cancel", TEXT_CANCEL},
    {"Reset", TEXT_RESET},
    {"Import", TEXT_IMPORT},
    {"Export", TEXT_EXPORT},
    {"Light Sync", TEXT_LIGHTING_SYNCHRONIZATION},
    {"RESET DEFAULT", TEXT_DEFAULT},
};

}  // namespace

Status TForm1::BuildMainScreen() {
  progress_.Unbind();
  platform_.ForgetPages();
  mainSkin_.reset();
  controls_ = {};
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->DestroyPages();

  const std::filesystem::path iniPath = std::filesystem::path(setup_.SkinsFolder) / "skin_main.ini";
  auto files = LoadSkinScreen(iniPath);
  if (!files) return Error{files.ErrorText()};
  SkinEnvironment environment = platform_.MainSkinEnvironment();
  environment.Handler = [this, alive = std::weak_ptr<bool>(alive_)](TSkin& skin, TSkinButton& button) {
    if (!alive.expired()) MainDispatch(skin, button);
  };
  auto skin = TSkin::Create(std::move(files).Value().File, std::move(files).Value().Pictures, environment);
  if (!skin) return Error{skin.ErrorText()};
  if (const auto missing = BindControls(*skin.Value(), MainControlSlots(controls_)); !missing.empty()) {
    controls_ = {};
    return Error{MissingControlsText(iniPath.generic_string(), missing)};
  }
  mainSkin_ = std::move(skin).Value();
  TSkin& main = *mainSkin_;
  platform_.PlaceMainWindow(main);

  pagePos_ = {controls_.PagePos->MainArea.Left, controls_.PagePos->MainArea.Top};
  main.SetButtonVisible(*controls_.PagePos, false);
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    host_.processEvents();
    TClassDevice* device = devices_.DeviceAt(i);
    // The device has said what is wrong with its page.
    if (device->CreatePages(setup_.SkinsFolder, pagePos_.X, pagePos_.Y) == 0) return Error{"the device pages could not be built"};
    for (TSkin* page : device->Pages)
      if (page != nullptr) platform_.AttachPage(*page);
  }
  Style(main, LANGUAGE_STYLE);
  StylePageButtons();
  Style(main, PROFILE_SELECT_STYLE);
  Style(main, PROFILE_MANAGEMENT_STYLE);
  Style(main, AUTO_SWITCH_STYLE);
  main.MakeCheckButton("Profile Management Enable", -1, false);
  main.SetButtonChecked(*controls_.AutoSwitch, false);
  StyleMainControls();
  devices_.CurrentDevice = 0;
  return {};
}

void TForm1::StylePageButtons() {
  TSkin& main = *mainSkin_;
  main.MakeCheckButton(std::span<const std::string_view>(PAGE_BUTTON_NAMES.data(), PAGE_BUTTON_NAMES.size()), 0, false);
  for (std::size_t k = 0; k < controls_.PageButtons.size(); ++k) {
    Style(main, PAGE_STYLE, PAGE_BUTTON_NAMES[k]);
    controls_.PageButtons[k]->DrawWhenHidden = true;
    main.SetButtonVisible(*controls_.PageButtons[k], false);
  }
}

void TForm1::StyleMainControls() {
  TSkin& main = *mainSkin_;
  for (const ControlStyle& style : MAIN_STYLES) {
    Style(main, style);
  }
  controls_.UpdateButton->DrawWhenHidden = true;
  main.SetButtonVisible(*controls_.UpdateButton, false);
  main.MakePicture("Device Image", "");
  // Where a firmware update started from the window reports: a bar that fills and its text.
  main.MakeProgress(DEFAULT_PROGRESS_BAR_NAME, 0, 100, -1, 0, false, false);
  if (TSkinButton* state = main.FindButton(DEFAULT_STATE_CAPTION_NAME)) state->Label = true;
  main.SetButtonText("Web", setup_.WebAddress);
  SetUpdateCount(updateCount_);
}

void TForm1::MainDispatch(TSkin& skin, TSkinButton& button) {
  if (&skin != mainSkin_.get()) return;
  const std::string name = button.Name;
  for (std::size_t k = 0; k < std::size(PAGE_BUTTON_NAMES); ++k) {
    if (name == PAGE_BUTTON_NAMES[k]) return ShowDevicePage(static_cast<int>(k));
  }
  DispatchMenuControl(name);
}

void TForm1::DispatchMenuControl(std::string_view name) {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (name == "Min") {
    platform_.MinimiseMainWindow();
  } else if (name == "Exit" || name == "Cancel") {
    FormClose();
  } else if (name == "Ok" || name == "Apply") {
    ApplyClicked(name == "Ok");
  } else if (name == "Help" || name == "Web") {
    if (!setup_.WebAddress.empty()) platform_.OpenPath(setup_.WebAddress);
  } else if (name == "Language") {
    PopupLanguageMenu();
  } else if (name == "Prev Device Page") {
    PreviousDevice();
  } else if (name == "Next Device Page") {
    NextDevice();
  } else if (name == "Profile Select") {
    PopupProfileMenu();
  } else if (name == "Profile Management") {
    ProfileManager();
  } else if (name == "Profile Management Enable") {
    if (device != nullptr)
      device->SetAutoSwitch(device->CurrentProfile, controls_.AutoSwitch->Checked);
    RefreshAutoSwitchControl();
  } else if (name == "Device Select Popup") {
    PopupDeviceMenu();
  } else if (name == "RESET DEFAULT") {
    ResetDefaultClicked();
  } else if (name == "Reset") {
    ResetClicked();
  } else if (name == "Import" && device != nullptr) {
    ImportProfile(device->CurrentProfile);
  } else if (name == "Export" && device != nullptr) {
    ExportProfile(device->CurrentProfile);
  } else if (name == "Light Sync") {
    LightSyncClicked();
  } else if ((name == "Update Tool" || name == "Update Button") && updateDialog_) {
    OpenUpdateDialog(name == "Update Button");
  }
}

// The button updates the current device at once; the tool lists every pending update, or
// with none pending offers the current keyboard a local firmware file.
void TForm1::OpenUpdateDialog(bool currentDevice) {
  const TClassDevice* device = devices_.CurrentDeviceObject();
  if (updateCount_ > 0)
    updateDialog_->ShowUpdateDialog(!currentDevice, currentDevice);
  else if (!currentDevice && device != nullptr && device->IsAlive())
    updateDialog_->ShowUpdateDialog(false, false);
}

void TForm1::ApplyClicked(bool close) {
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->ApplySettings(true);
  SendHeartbeat(-1);
  if (close) FormClose();
}

void TForm1::ResetDefaultClicked() {
  const int answer =
      platform_.ShowMessageBox("skin_message.ini", GetText(TEXT_ARE_YOU_SURE_YOU_WANT), GetText(TEXT_DEFAULT),
                               GetText(TEXT_WE_RECOMMEND_SAVING_BEFORE_RESETTING));
  if (answer != DIALOG_OK) return;
  if (TClassDevice* device = devices_.CurrentDeviceObject()) device->RestoreDefaults();
  RefreshProfileMenu();
}

void TForm1::ResetClicked() {
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->ReloadSettings(false);
  SelectDevice(devices_.CurrentDevice, true);
}

void TForm1::PopupLanguageMenu() {
  std::vector<PopupItem> items;
  for (int tag = 0; tag < LANGUAGE_MENU_COUNT; ++tag) {
    const LanguageTable& table = languages_.Tables()[static_cast<std::size_t>(tag)];
    // Each language's name in that language's own font.
    items.push_back({.Caption = TableText(&table, ROW_OWN_NAME),
                     .Tag = tag,
                     .Default = tag == languages_.LanguageIndex(),
                     .Font = LanguageFontName(&table)});
  }
  const int chosen = PopupAtControl(*mainSkin_, *controls_.Language, std::move(items), false);
  if (chosen >= 0) SetLanguage(chosen);
  RedrawAllScreens();
}

void TForm1::PopupProfileMenu() {
  const int chosen = PopupAtControl(*mainSkin_, *controls_.ProfileSelect, ProfileMenuItems(), false);
  if (chosen >= 0) SelectDeviceProfile(chosen, devices_.CurrentDevice);
}

void TForm1::PopupDeviceMenu() {
  std::vector<PopupItem> items;
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    TClassDevice* device = devices_.DeviceAt(i);
    if (device->IsAvailable(true)) items.push_back({.Caption = device->DisplayName(), .Tag = i});
  }
  const int chosen =
      PopupAtControl(*mainSkin_, *controls_.DeviceSelect, std::move(items), false);
  if (chosen >= 0 && !SelectDevice(chosen, false)) NextDevice();
}

int TForm1::PopupAtControl(TSkin& skin, std::string_view control, std::vector<PopupItem> items, bool beside) {
  const TSkinButton* button = skin.FindButton(control);
  return button == nullptr ? -1 : PopupAtControl(skin, *button, std::move(items), beside);
}

int TForm1::PopupAtControl(TSkin& skin, const TSkinButton& button, std::vector<PopupItem> items, bool beside) {
  SkinRect r = button.AutoSize ? button.BaseRect : button.MainArea.Rect();
  const SkinRect window = platform_.MainWindowRect();
  const SkinPoint origin = &skin == mainSkin_.get() ? SkinPoint{} : pagePos_;
  r.Left += window.Left + origin.X;
  r.Right += window.Left + origin.X;
  r.Top += window.Top + origin.Y;
  r.Bottom += window.Top + origin.Y;
  skin.RedrawButtons({}, false);
  PopupRequest request{std::move(items), r, beside, r.Width(), AccessibleName(button)};
  return platform_.PopupMenu(request);
}

void TForm1::SetLanguage(int index) {
  if (Status saved; languages_.SetLanguage(index, setup_.ConfigFolder, &saved) && !saved)
    platform_.ShowPlainMessage(Utf8ToUtf16(saved.ErrorText()));
}

void TForm1::ApplyLanguageFont() {
  if (host_.terminating()) return;
  fontName_ = LanguageFontName(languages_.Current());
  if (fontName_.empty()) return;
  platform_.SetSkinFontName(fontName_);
  const std::uint8_t charset = languages_.Current()->DefaultCharset;
  if (mainSkin_) mainSkin_->SetSkinFont(fontName_, charset, true);
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    devices_.DeviceAt(i)->SetPageFont(Utf8ToUtf16(fontName_), charset);
}

// The table's own font when one of its two font rows names an installed font, else the
// font that has the glyphs of every language.
std::string TForm1::LanguageFontName(const LanguageTable* table) const {
  if (table == nullptr) return {};
  for (int row : {ROW_FONT_LOCAL, ROW_FONT_LATIN}) {
    const std::string face = Utf16ToUtf8(TableText(table, row));
    if (!face.empty() && platform_.FontInstalled(face)) return face;
  }
  return UNIVERSAL_FONT_NAME;
}

void TForm1::ApplyTexts() {
  platform_.SetTrayTexts(GetText(TEXT_CONFIGURATION), GetText(TEXT_EXIT));
  RefreshProfileMenu();
  if (mainSkin_) {
    for (const CaptionText& caption : MAIN_CAPTIONS) mainSkin_->SetButtonText(caption.Name, GetText(caption.TextId));
    RebuildPageButtons();
    RefreshDeviceInfo();
    mainSkin_->SetButtonText(*controls_.ProgramVersion, (demoMode_ ? u"DEMO" : u"") + std::u16string(u"\n") +
                                               Utf8ToUtf16(setup_.ProgramVersion));
    RefreshUpdateControls();
  }
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->ApplyLanguage();
}

void TForm1::SetUpdateCount(int count) {
  updateCount_ = count;
  if (mainSkin_) {
    const std::string_view suffix = count <= 0 ? "" : "-1";
    const std::string base = "Main_UpdateToolButton" + std::string(suffix);
    mainSkin_->SetButtonPictures(*controls_.UpdateTool, setup_.SkinsFolder, base + "_normal.bmp", base + "_over.bmp",
                                 base + "_down.bmp", "", false);
    mainSkin_->SetButtonText(*controls_.UpdateTool, count <= 0 ? std::u16string() : Utf8ToUtf16(std::to_string(count)));
    if (count > 0) mainSkin_->SetButtonEnabled(*controls_.UpdateTool, true);
  }
  RefreshUpdateControls();
}

void TForm1::RefreshUpdateControls() {
  if (!mainSkin_) return;
  TClassDevice* device = devices_.CurrentDeviceObject();
  const bool alive = device != nullptr && device->IsAlive();
  std::u16string hint = GetText(TEXT_VERSION_UPDATE);
  if (updateCount_ > 0 && updateDialog_) hint += u"\n" + updateDialog_->UpdateDescription();
  mainSkin_->SetButtonHint(*controls_.UpdateTool, hint, true, false);
  // Its caption is only the count of updates.
  mainSkin_->SetSpokenName(*controls_.UpdateTool, GetText(TEXT_VERSION_UPDATE));
  mainSkin_->SetButtonText(*controls_.UpdateButton, GetText(TEXT_FIRMWARE_UPDATE));
  mainSkin_->SetButtonEnabled(*controls_.UpdateTool, updateCount_ > 0 || alive);
  mainSkin_->SetButtonVisible(*controls_.UpdateButton, alive && device->FirmwareUpdatePending);
}

// A profile file the user picks; none when cancelled or when it is a file a device keeps
// for itself.
std::optional<std::filesystem::path> TForm1::ChooseProfileFile(bool save, int profile) {
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (device == nullptr) return std::nullopt;
  ProfileFileRequest request{save, device->ProfileFileExtension(), device->ProfileFileDescription(),
                             save ? ProfileName(profile) : std::u16string(), setup_.ConfigFolder};
  auto path = platform_.ChooseProfileFile(request);
  if (!path) return std::nullopt;
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    if (!devices_.DeviceAt(i)->IsPathFree(*path)) return std::nullopt;
  return path;
}

void TForm1::ExportProfile(int profile) {
  if (auto path = ChooseProfileFile(true, profile))
    devices_.CurrentDeviceObject()->ImportExportProfile(false, profile, *path);
}

bool TForm1::ImportProfile(int profile) {
  const auto path = ChooseProfileFile(false, profile);
  TClassDevice* device = devices_.CurrentDeviceObject();
  if (!path || !device->ImportExportProfile(true, profile, *path)) return false;
  MacroStore store;
  for (int key = 0;; ++key) {
    std::optional<KeyAssignmentRecord> record = device->KeyRecord(key, profile);
    if (!record) break;
    if (record->Function().Kind() != KIND_MACRO) continue;
    MergeProfileMacro(*record, store, setup_.ConfigFolder);
    device->SetKeyRecord(key, profile, *record);
  }
  device->SelectProfile(device->CurrentProfile);
  RefreshProfileMenu();
  return true;
}

}  // namespace r36
