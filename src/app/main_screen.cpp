// The main screen: building it from "skin_main.ini", the styles and captions of its
// controls, its popup menus and the language's font.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "app/main_screen.h"

#include "base/utf.h"
#include "firmware/update_window.h"
#include "skin/skin_control_role.h"
#include "skin/skin_screen_loader.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

using Colors = std::array<std::uint32_t, SKIN_STATE_COUNT>;

// About what the notice box's four lines hold.
constexpr std::size_t NOTICE_CHARS = 160;

// A reason made to fit the notice box: of a line listing faults ("a; b; c") only the first
// is kept, with how many more there are, when the whole would not fit.
std::u16string FittingReason(std::u16string_view reason) {
  // A reason that fits is shown unchanged, even one that lists several faults.
  if (reason.size() <= NOTICE_CHARS) return std::u16string(reason);
  std::u16string fitting;
  for (std::u16string_view rest = reason; !rest.empty();) {
    // Takes one line at a time; the last line has no newline, so find gives npos and substr takes
    // the rest.
    const std::u16string_view line = rest.substr(0, rest.find(u'\n'));
    // The min keeps the final line, which has no newline after it, from removing one character
    // past the end.
    rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    std::size_t more = 0;
    // Counts each "; " separator, stepping two characters past each one, so the count is the
    // number of faults after the first: "a; b; c" gives 2.
    for (std::size_t at = line.find(u"; "); at != std::u16string_view::npos; at = line.find(u"; ", at + 2)) ++more;
    if (!fitting.empty()) fitting += u'\n';
    // With no separator, find gives npos and the whole line is kept; for example "a; b; c\nd"
    // becomes "a (and 2 more)\nd".
    fitting += line.substr(0, line.find(u"; "));
    if (more > 0) fitting += u" (and " + Utf8ToUtf16(std::to_string(more)) + u" more)";
  }
  return fitting;
}

// Four colours, one for each skin state, in the order the skin's state indices use.
constexpr Colors BUTTON_COLORS{0x808080, 0xC0C0C0, 0x000000, 0x4B4B4B};
constexpr Colors MENU_COLORS{0x808080, 0xC0C0C0, 0x0000FF, 0x4B4B4B};

// One control's look, turned into a ButtonStyle by Style; Bold is the only field with a default,
// so an entry names it only to turn it off (as "Update Tool" does).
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

// The same colour in every state, for controls whose text never changes colour.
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

// Styled on their own because Build applies them between the page buttons and the other controls,
// not in the MAIN_STYLES pass.
constexpr ControlStyle LANGUAGE_STYLE{"Language", ALIGN_CENTER, 10,   {0x808080, 0xC0C0C0, 0x0000FF, 0x808080},
                                      false,      false,        false};
constexpr ControlStyle PROFILE_SELECT_STYLE{"Profile Select", ALIGN_CENTER, 14, MENU_COLORS, false, true, false};
constexpr ControlStyle PROFILE_MANAGEMENT_STYLE{"Profile Management", ALIGN_LEFT, 10, MENU_COLORS, false, false, true};
constexpr ControlStyle AUTO_SWITCH_STYLE{
    "Profile Management Enable", ALIGN_LEFT, 10, {0x808080, 0xC0C0C0, 0xFFFFFF, 0x4B4B4B}, false, false, true};
// Has no name of its own: Style is given each page button's name in turn.
constexpr ControlStyle PAGE_STYLE{"", ALIGN_CENTER, 14, BUTTON_COLORS, false, false, false};

// A non-empty `name` takes the place of the style's own name, so one style can serve several
// controls.
void Style(TSkin& skin, const ControlStyle& style, std::string_view name = {}) {
  ButtonStyle arguments;
  arguments.Alignment = style.Alignment;
  arguments.Fonts = FontsInColors(style.Size, style.Bold ? FONT_STYLE_BOLD : 0, style.FontColors);
  // A label is also made disabled, so it takes no clicks.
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
// Each entry gets its text from the current language in ApplyCaptions; "Language" shows the
// language's own name row.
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

MainScreen::MainScreen(Host& host, ShellPlatform& platform, Languages& languages, DeviceTable& devices,
                       const MainWindowSetup& setup)
    : host_(host), platform_(platform), languages_(languages), devices_(devices), setup_(setup) {}

// Builds the main skin from the ini, binds its controls, builds each device's pages at the place
// marked by "Page Pos", then styles everything; any failure returns an error text for the caller
// to show.
Status MainScreen::Build(SkinEventHandler handler) {
  // A rebuild first frees the old skin and the devices' pages, so nothing from an earlier build
  // stays attached.
  Release();
  const std::filesystem::path iniPath = std::filesystem::path(setup_.SkinsFolder) / MAIN_SKIN_FILE;
  auto files = LoadSkinScreen(iniPath);
  if (!files) return Error{files.ErrorText()};
  SkinEnvironment environment = platform_.MainSkinEnvironment();
  environment.Handler = std::move(handler);
  auto skin = TSkin::Create(std::move(files).Value().File, std::move(files).Value().Pictures, environment);
  if (!skin) return Error{skin.ErrorText()};
  // A skin without a needed control is refused, and every missing name is listed in the error.
  if (const auto missing = BindControls(*skin.Value(), MainControlSlots(controls_)); !missing.empty()) {
    // Binding may have filled some pointers into a skin that is about to be discarded, so all of
    // them are cleared.
    controls_ = {};
    return Error{MissingControlsText(iniPath.generic_string(), missing)};
  }
  skin_ = std::move(skin).Value();
  TSkin& main = *skin_;
  platform_.PlaceMainWindow(main);

  // The "Page Pos" control only marks where the pages go: its corner is kept and the control is
  // hidden.
  pagePos_ = {controls_.PagePos->MainArea.Left, controls_.PagePos->MainArea.Top};
  main.SetButtonVisible(*controls_.PagePos, false);
  for (int i = 0; i < devices_.DeviceCount(); ++i) {
    // Keeps the host responsive while each device builds its pages, which may take a while.
    host_.processEvents();
    TClassDevice* device = devices_.DeviceAt(i);
    // The device has said what is wrong with its page.
    if (device->CreatePages(setup_.SkinsFolder, pagePos_.X, pagePos_.Y) == 0)
      return Error{"the device pages could not be built"};
    // Page slots may be empty, and only the built pages are handed to the platform.
    for (TSkin* page : device->Pages)
      if (page != nullptr) platform_.AttachPage(*page);
  }
  // The order matters where styles share names with controls built later; the auto-switch control
  // becomes a check button and starts unchecked.
  Style(main, LANGUAGE_STYLE);
  StylePageButtons();
  Style(main, PROFILE_SELECT_STYLE);
  Style(main, PROFILE_MANAGEMENT_STYLE);
  Style(main, AUTO_SWITCH_STYLE);
  main.MakeCheckButton("Profile Management Enable", -1, false);
  main.SetButtonChecked(*controls_.AutoSwitch, false);
  StyleMainControls();
  // After a build the first device is the current one.
  devices_.CurrentDevice = 0;
  return {};
}

// Safe to call when nothing is built; the platform forgets the pages before the skin and the pages
// themselves are freed.
void MainScreen::Release() {
  platform_.ForgetPages();
  skin_.reset();
  controls_ = {};
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->DestroyPages();
}

void MainScreen::StylePageButtons() {
  TSkin& main = *skin_;
  // Makes all four page buttons check buttons in one call before each one is styled.
  main.MakeCheckButton(std::span<const std::string_view>(PAGE_BUTTON_NAMES.data(), PAGE_BUTTON_NAMES.size()), 0, false);
  for (std::size_t k = 0; k < controls_.PageButtons.size(); ++k) {
    Style(main, PAGE_STYLE, PAGE_BUTTON_NAMES[k]);
    // DrawWhenHidden is set before the button is hidden, and each page button starts out
    // invisible.
    controls_.PageButtons[k]->DrawWhenHidden = true;
    main.SetButtonVisible(*controls_.PageButtons[k], false);
  }
}

void MainScreen::StyleMainControls() {
  TSkin& main = *skin_;
  for (const ControlStyle& style : MAIN_STYLES) {
    Style(main, style);
  }
  // The update button starts hidden in the same way as the page buttons.
  controls_.UpdateButton->DrawWhenHidden = true;
  main.SetButtonVisible(*controls_.UpdateButton, false);
  // Starts with an empty picture.
  main.MakePicture("Device Image", "");
  // Where a firmware update started from the window reports: a bar that fills and its text.
  main.MakeProgress(DEFAULT_PROGRESS_BAR_NAME, 0, 100, -1, 0, false, false);
  // The state caption is optional in the skin and is made a label only when it is there.
  if (TSkinButton* state = main.FindButton(DEFAULT_STATE_CAPTION_NAME)) state->Label = true;
  main.SetButtonText("Web", setup_.WebAddress);
}

void MainScreen::RedrawAll() {
  if (skin_) skin_->RedrawButtons({}, false);
  for (int i = 0; i < devices_.DeviceCount(); ++i)
    for (TSkin* page : devices_.DeviceAt(i)->Pages)
      if (page != nullptr) page->RedrawButtons({}, false);
}

// Does nothing before a build; the language texts come from GetText, so it runs again after each
// language change.
void MainScreen::ApplyCaptions() {
  if (!skin_) return;
  for (const CaptionText& caption : MAIN_CAPTIONS) skin_->SetButtonText(caption.Name, GetText(caption.TextId));
  // The newline is always there, so the version stays on the second line with or without "DEMO".
  skin_->SetButtonText(*controls_.ProgramVersion, (setup_.Options.AppDemoMode ? u"DEMO" : u"") + std::u16string(u"\n") +
                                                      Utf8ToUtf16(setup_.ProgramVersion));
}

int MainScreen::PopupAtControl(TSkin& skin, std::string_view control, std::vector<PopupItem> items, bool beside) {
  const TSkinButton* button = skin.FindButton(control);
  return button == nullptr ? -1 : PopupAtControl(skin, *button, std::move(items), beside);
}

int MainScreen::PopupAtControl(TSkin& skin, const TSkinButton& button, std::vector<PopupItem> items, bool beside) {
  // Auto-sized controls use their base rectangle; the rest use their main area.
  SkinRect r = button.AutoSize ? button.BaseRect : button.MainArea.Rect();
  const SkinRect window = platform_.MainWindowRect();
  // Control coordinates are relative to their skin, so a device page also adds the page position,
  // and both add the window's screen position.
  const SkinPoint origin = &skin == skin_.get() ? SkinPoint{} : pagePos_;
  r.Left += window.Left + origin.X;
  r.Right += window.Left + origin.X;
  r.Top += window.Top + origin.Y;
  r.Bottom += window.Top + origin.Y;
  // Redraws the skin before the menu opens.
  skin.RedrawButtons({}, false);
  // The menu is as wide as the control and carries the control's accessible name.
  PopupRequest request{std::move(items), r, beside, r.Width(), AccessibleName(button)};
  return platform_.PopupMenu(request);
}

void MainScreen::PopupLanguageMenu() {
  std::vector<PopupItem> items;
  for (int tag = 0; tag < LANGUAGE_MENU_COUNT; ++tag) {
    const LanguageTable& table = languages_.Tables()[static_cast<std::size_t>(tag)];
    // Each language's name in that language's own font.
    items.push_back({.Caption = TableText(&table, ROW_OWN_NAME),
                     .Tag = tag,
                     .Default = tag == languages_.LanguageIndex(),
                     .Font = LanguageFontName(&table)});
  }
  // The tag is the language index; -1 (dismissed) changes nothing, and the screens are redrawn
  // either way.
  const int chosen = PopupAtControl(*skin_, *controls_.Language, std::move(items), false);
  if (chosen >= 0) SetLanguage(chosen);
  RedrawAll();
}

void MainScreen::SetLanguage(int index) {
  // The message appears only when SetLanguage returns true and the saved status holds an error.
  if (Status saved; languages_.SetLanguage(index, setup_.ConfigFolder, &saved) && !saved)
    platform_.ShowPlainMessage(Utf8ToUtf16(saved.ErrorText()));
}

void MainScreen::ShowFailure(const std::u16string& title, const std::u16string& reason) {
  platform_.ShowMessageBox("skin_message_hint.ini", FittingReason(reason), title, {});
}

void MainScreen::ApplyLanguageFont() {
  // Nothing is changed while the host is ending.
  if (host_.terminating()) return;
  fontName_ = LanguageFontName(languages_.Current());
  if (fontName_.empty()) return;
  platform_.SetSkinFontName(fontName_);
  const std::uint8_t charset = languages_.Current()->DefaultCharset;
  if (skin_) skin_->SetSkinFont(fontName_, charset, true);
  for (int i = 0; i < devices_.DeviceCount(); ++i) devices_.DeviceAt(i)->SetPageFont(Utf8ToUtf16(fontName_), charset);
}

// The table's own font when one of its two font rows names an installed font, else the
// font that has the glyphs of every language.
std::string MainScreen::LanguageFontName(const LanguageTable* table) const {
  // Of the two font rows, the local row wins over the Latin one; an empty row or a font that is
  // not installed is skipped.
  if (table == nullptr) return {};
  for (int row : {ROW_FONT_LOCAL, ROW_FONT_LATIN}) {
    const std::string face = Utf16ToUtf8(TableText(table, row));
    if (!face.empty() && platform_.FontInstalled(face)) return face;
  }
  // Used for every table whose fonts are missing, so a table never yields an empty name.
  return UNIVERSAL_FONT_NAME;
}

}  // namespace r36
