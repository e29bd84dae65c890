// The R36's one page: the four macro keys with their labels, the G mode (the Windows-key
// lock, settings byte 0 of the current profile) and its options.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/utf.h"
#include "device/default_assignments.h"
#include "drivers/r36/keyboard_r36.h"
#include "macro/key_labels.h"
#include "skin/screen_controls.h"
#include "skin/skin_screen_loader.h"
#include "text/languages.h"
#include "text/text_ids.h"

namespace r36 {

namespace {

constexpr std::array<std::string_view, MACRO_BUTTON_COUNT> MACRO_BUTTONS = {"Macro Button1", "Macro Button2",
                                                                            "Macro Button3", "Macro Button4"};
constexpr std::array<std::string_view, MACRO_BUTTON_COUNT> MACRO_EXTENSIONS = {"MacroExtRect1", "MacroExtRect2",
                                                                               "MacroExtRect3", "MacroExtRect4"};
constexpr std::array<std::string_view, MACRO_BUTTON_COUNT> MACRO_LABELS = {"MacroLabel1", "MacroLabel2", "MacroLabel3",
                                                                           "MacroLabel4"};

constexpr std::string_view MACRO_BUTTON_CAPTION = "Macro Button Caption";
constexpr std::string_view G_MODE_FUNCTION_CAPTION = "G Mode Function Caption";
constexpr std::string_view G_MODE_ON_CAPTION = "G Mode On Caption";
constexpr std::string_view G_MODE_OFF_CAPTION = "G Mode Off Caption";
constexpr std::string_view G_MODE_ON = "G Mode On";
constexpr std::string_view G_MODE_OFF = "G Mode Off";
constexpr std::string_view G_MODE_DISABLE_WIN = "G Mode Option Dis win";

constexpr std::array<std::string_view, 7> G_MODE_OPTIONS = {
    "G Mode Option Dis Alt_Tab", "G Mode Option Dis Alt_F4", "G Mode Option Dis Shift_Tab", G_MODE_DISABLE_WIN,
    "G Mode Option Swap Macro",  "G Mode Option Swap WASD",  "G Mode Option Swap LWin Alt"};
constexpr std::array<int, 7> G_MODE_OPTION_TEXTS = {TEXT_DISABLE_ALT_TAB,        TEXT_DISABLE_ALT_F4,
                                                    TEXT_DISABLE_SHIFT_TAB,      TEXT_DISABLE_WINDOWS_KEY_MENU,
                                                    TEXT_EXCHANGE_KEYS_P1_P8_F1, TEXT_EXCHANGE_KEYS_WASD_ARROW_KEYS,
                                                    TEXT_EXCHANGE_KEYS_L_WIN_L};

struct CaptionText {
  std::string_view Control;
  int TextId;
};
constexpr std::array<CaptionText, 4> CAPTION_TEXTS = {{{MACRO_BUTTON_CAPTION, TEXT_KEY_SETTING_116},
                                                       {G_MODE_ON_CAPTION, TEXT_ON},
                                                       {G_MODE_OFF_CAPTION, TEXT_OFF},
                                                       {G_MODE_FUNCTION_CAPTION, TEXT_G_MODE_FUNCTION}}};

constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t GREY = 0x808080;
constexpr std::uint32_t LIGHT_GREY = 0xC0C0C0;
constexpr int G_MODE_GROUP = 0;
constexpr int NO_GROUP = -1;

// The macro key a control of the page assigns, or -1.
int MacroButtonIndex(std::string_view name) {
  for (std::size_t i = 0; i < MACRO_BUTTONS.size(); ++i)
    if (MACRO_BUTTONS[i] == name) return static_cast<int>(i);
  return -1;
}

ButtonStyle TextStyle(std::u16string caption, int alignment, std::array<StateFont, SKIN_STATE_COUNT> fonts) {
  ButtonStyle style;
  style.Caption = std::move(caption);
  style.Alignment = alignment;
  style.Fonts = fonts;
  return style;
}

// Text that names the controls beside it; it keeps its looks and takes no keyboard focus.
ButtonStyle LabelStyle(std::u16string caption, int alignment, std::array<StateFont, SKIN_STATE_COUNT> fonts) {
  ButtonStyle style = TextStyle(std::move(caption), alignment, fonts);
  style.Label = true;
  return style;
}

// Every control the page's code addresses; a skin without one of them is refused.
std::vector<std::string_view> RequiredControls() {
  std::vector<std::string_view> names;
  for (const auto* group : {&MACRO_BUTTONS, &MACRO_EXTENSIONS, &MACRO_LABELS})
    names.insert(names.end(), group->begin(), group->end());
  names.insert(names.end(), {MACRO_BUTTON_CAPTION, G_MODE_FUNCTION_CAPTION, G_MODE_ON_CAPTION, G_MODE_OFF_CAPTION,
                             G_MODE_ON, G_MODE_OFF});
  names.insert(names.end(), G_MODE_OPTIONS.begin(), G_MODE_OPTIONS.end());
  return names;
}

}  // namespace

int TClassDeviceR36::CreatePages(const std::filesystem::path& skinFolder, int x, int y) {
  LoadProfilesAndReportRepairs(-1);
  DestroyPages();
  ShownPage = 0;
  const std::filesystem::path iniPath = skinFolder / PAGE_SKIN_FILE;
  auto files = LoadSkinScreen(iniPath);
  if (!files) {
    window_.ShowErrorMessage(Utf8ToUtf16(files.ErrorText()));
    return 0;
  }
  SkinEnvironment environment = window_.PageEnvironment(x, y);
  environment.Handler = [this](TSkin& page, TSkinButton& button) { OnPageClick(page, button); };
  auto page = TSkin::Create(std::move(files.Value().File), std::move(files.Value().Pictures), std::move(environment));
  if (!page) {
    window_.ShowErrorMessage(Utf8ToUtf16(page.ErrorText()));
    return 0;
  }
  const std::vector<std::string_view> required = RequiredControls();
  if (const auto missing = page.Value()->MissingButtons(required); !missing.empty()) {
    window_.ShowErrorMessage(Utf8ToUtf16(MissingControlsText(iniPath.generic_string(), missing)));
    return 0;
  }
  // The window moves as a whole; a page dragged on its own would leave its place.
  page.Value()->SetDraggable(false);
  Pages.Set(0, std::move(page).Value());
  ConfigurePage(*Pages[0]);
  RefreshPage(-1);
  return 1;
}

void TClassDeviceR36::ConfigurePage(TSkin& page) {
  const auto keyFonts = FontsInThreeColors(10, 0, GREY, LIGHT_GREY, LIGHT_GREY);
  for (int i = 0; i < MACRO_BUTTON_COUNT; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // The arrow piece is painted and hit as part of its key.
    page.LinkButtons(MACRO_BUTTONS[index], MACRO_EXTENSIONS[index], false, true, false);
    page.SetButtonStyle(MACRO_BUTTONS[index], TextStyle(u"", ALIGN_CENTER, keyFonts));
    page.SetButtonStyle(MACRO_LABELS[index], LabelStyle(u"P" + std::u16string(1, static_cast<char16_t>(u'1' + i)),
                                                        ALIGN_CENTER, SameFonts(12, WHITE, 0)));
  }
  for (const std::string_view name : {MACRO_BUTTON_CAPTION, G_MODE_FUNCTION_CAPTION})
    page.SetButtonStyle(name, LabelStyle(u"", ALIGN_LEFT, SameFonts(12, WHITE, 0)));
  for (const std::string_view name : {G_MODE_ON_CAPTION, G_MODE_OFF_CAPTION})
    page.SetButtonStyle(name, LabelStyle(u"", ALIGN_LEFT, SameFonts(10, GREY, 0)));
  const std::array<std::string_view, 2> onOff = {G_MODE_ON, G_MODE_OFF};
  page.MakeCheckButton(onOff, G_MODE_GROUP, false);
  page.MakeCheckButton(G_MODE_OPTIONS, NO_GROUP, false);
  // Size 10 in the colours the skin gave the options.
  const auto optionFonts = FontsInColors(10, 0, {SKIN_NO_COLOR, SKIN_NO_COLOR, SKIN_NO_COLOR, SKIN_NO_COLOR});
  for (const std::string_view name : G_MODE_OPTIONS) page.SetButtonStyle(name, TextStyle(u"", ALIGN_LEFT, optionFonts));
}

// Only the name is used once the menu or the header write has run: either may process
// events that rebuild the page.
void TClassDeviceR36::OnPageClick(TSkin& page, TSkinButton& button) {
  const std::string name = button.Name;
  if (const int key = MacroButtonIndex(name); key >= 0) {
    if (window_.OpenAssignmentMenu(*this, page, name, key)) RefreshPage(key);
    return;
  }
  // "G Mode On" and "G Mode Off" show settings byte 0 as "G Mode Option Dis win" does; a
  // click on either changes the byte too, so that no control shows a lock that is not set.
  bool locked = false;
  if (name == G_MODE_DISABLE_WIN)
    locked = button.Checked;
  else if (name == G_MODE_ON || name == G_MODE_OFF)
    locked = name == G_MODE_ON;
  else
    return;
  SetGMode(locked);
  if (TSkin* shown = Pages[0]) ShowGMode(*shown);
}

void TClassDeviceR36::ShowGMode(TSkin& page) {
  const bool locked = profiles_.Profile(CurrentProfile)->GMode();
  page.SetButtonChecked(locked ? G_MODE_ON : G_MODE_OFF, true);
  page.SetButtonChecked(G_MODE_DISABLE_WIN, locked);
}

std::u16string TClassDeviceR36::MacroButtonLabel(int button) {
  const ProfileData& profile = *profiles_.Profile(CurrentProfile);
  const KeyNames* names = window_.PageKeyNames();
  return ButtonLabel(profile, button, names != nullptr ? *names : builtInKeyNames_);
}

void TClassDeviceR36::RefreshPage(int button) {
  TSkin* page = Pages[0];
  if (page == nullptr) return;
  ShowGMode(*page);
  for (int i = 0; i < MACRO_BUTTON_COUNT; ++i)
    if (button < 0 || button == i) page->SetButtonText(MACRO_BUTTONS[static_cast<std::size_t>(i)], MacroButtonLabel(i));
}

void TClassDeviceR36::ApplyLanguage() {
  TSkin* page = Pages[0];
  if (page == nullptr) return;
  for (const CaptionText& caption : CAPTION_TEXTS) page->SetButtonText(caption.Control, GetText(caption.TextId));
  for (std::size_t i = 0; i < G_MODE_OPTIONS.size(); ++i)
    page->SetButtonText(G_MODE_OPTIONS[i], GetText(G_MODE_OPTION_TEXTS[i]));
  RefreshPage(-1);
}

}  // namespace r36
