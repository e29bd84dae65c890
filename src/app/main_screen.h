#pragma once
// The main screen ("skin_main.ini"): building it with every device's pages on it, the
// styles and captions of its controls, the popup menus that open at its controls and at the
// pages', and the language's font on every screen. What a click does is the window's
// dispatch.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_controls.h"
#include "app/main_window_setup.h"
#include "app/shell_platform.h"
#include "base/host.h"
#include "base/result.h"
#include "device/device_table.h"
#include "skin/skin_model.h"
#include "text/languages.h"

namespace r36 {

// The main screen's skin file in the skins folder.
inline constexpr std::string_view MAIN_SKIN_FILE = "skin_main.ini";

// The font of a language whose own fonts are not installed.
inline constexpr const char* UNIVERSAL_FONT_NAME = "Arial Unicode MS";

class MainScreen {
 public:
  MainScreen(Host& host, ShellPlatform& platform, Languages& languages, DeviceTable& devices,
             const MainWindowSetup& setup);

  // Builds the screen and the pages of every device on it; `handler` gets its clicks.
  Status Build(SkinEventHandler handler);
  // Frees the screen and the devices' pages.
  void Release();
  TSkin* Skin() const { return skin_.get(); }
  const MainControls& Controls() const { return controls_; }
  // Where the device pages sit on the screen.
  SkinPoint PagePos() const { return pagePos_; }

  void RedrawAll();
  // The captions that depend on the language, and the program's version.
  void ApplyCaptions();
  // Opens a popup menu below (or beside) a control of the main screen or of a device page;
  // the tag chosen, -1 for none.
  int PopupAtControl(TSkin& skin, std::string_view control, std::vector<PopupItem> items, bool beside);
  int PopupAtControl(TSkin& skin, const TSkinButton& button, std::vector<PopupItem> items, bool beside);

  // The language menu at its control; a choice is saved and taken.
  void PopupLanguageMenu();
  void SetLanguage(int index);
  // The current language's font on the desktop, the main screen and the pages.
  void ApplyLanguageFont();
  const std::string& FontName() const { return fontName_; }

  // Something the user asked for failed: the reason, in the skinned notice box under the
  // title of what was asked (empty: the warning title).
  void ShowFailure(const std::u16string& title, const std::u16string& reason);

 private:
  void StylePageButtons();
  void StyleMainControls();
  std::string LanguageFontName(const LanguageTable* table) const;

  Host& host_;
  ShellPlatform& platform_;
  Languages& languages_;
  DeviceTable& devices_;
  const MainWindowSetup& setup_;
  std::unique_ptr<TSkin> skin_;
  MainControls controls_;
  SkinPoint pagePos_;
  std::string fontName_;
};

}  // namespace r36
