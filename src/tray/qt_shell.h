#pragma once
// The desktop side of the main window with Qt and X11: the skinned main window and its
// device pages, the tray icon, the popup menus and dialogs, starting programs, typing texts
// and watching for new top-level windows.

#include <QFileSystemWatcher>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell_platform.h"
#include "platform/text_typer.h"
#include "qt/dialog_window.h"
#include "qt/qt_host.h"
#include "qt/qt_text_renderer.h"
#include "qt/skin_widget.h"
#include "tray/session_window_watch.h"
#include "tray/tray_icon.h"

namespace r36 {

class TForm1;
class X11SystemKeyNames;
class WindowWatch;

class QtShell : public ShellPlatform {
 public:
  // `configFolder` keeps the notices given once.
  QtShell(QtHost& host, std::string skinsFolder, const std::filesystem::path& iconFolder,
          std::filesystem::path configFolder);
  ~QtShell() override;

  // The window whose events the shell hands on; set before the window is built.
  void SetWindow(TForm1* window);
  SkinWidget& MainWidget() { return *main_; }
  TrayIcon& Tray() { return tray_; }
  // Why the automatic profile switch cannot work on this desktop; empty when it can.
  const std::string& WatchUnavailableReason() const { return watchUnavailable_; }

  // ShellPlatform.
  void ShowMainWindow() override;
  void HideMainWindow() override;
  bool MainWindowShown() const override;
  bool MainWindowInForeground() const override;
  void MinimiseMainWindow() override;
  SkinRect MainWindowRect() const override;
  void SetWindowBusy(bool busy) override;
  SkinEnvironment MainSkinEnvironment() override;
  SkinEnvironment PageSkinEnvironment(int x, int y) override;
  void AttachPage(TSkin& page) override;
  void PlaceMainWindow(TSkin& mainSkin) override;
  void ForgetPages() override;
  void SetSkinFontName(const std::string& face) override { fontFace_ = face; }
  bool FontInstalled(const std::string& face) const override;
  const SystemKeyNames* SystemKeyNameSource() const override;
  DialogDesktop* SetupDialogDesktop() override { return &setup_; }
  DialogDesktop* UpdateDialogDesktop() override { return &update_; }
  DialogDesktop* EditDialogDesktop() override { return &edit_; }
  void SetTrayVisible(bool visible) override { tray_.SetVisible(visible); }
  void SetTrayIcon(bool plugged) override { tray_.SetPlugged(plugged); }
  void SetTrayConfigEnabled(bool enabled) override { tray_.SetConfigEnabled(enabled); }
  void SetTrayEventsEnabled(bool enabled) override { tray_.SetEventsEnabled(enabled); }
  void SetTrayTexts(const std::u16string& config, const std::u16string& exit) override;
  int PopupMenu(const PopupRequest& request) override;
  int ShowMessageBox(const std::string& skinFile, const std::u16string& message, const std::u16string& title,
                     const std::u16string& secondMessage) override;
  int EditText(TextEntryRequest& request) override;
  std::optional<std::filesystem::path> ChooseProfileFile(const ProfileFileRequest& request) override;
  std::optional<std::filesystem::path> ChooseFirmwareFile(const std::u16string& caption,
                                                          const std::string& pattern) override;
  std::optional<std::filesystem::path> ChooseProgramFile(const std::u16string& current) override;
  std::optional<std::filesystem::path> ChooseFolder() override;
  void ShowPlainMessage(const std::u16string& text) override;
  void OpenPath(const std::u16string& path) override;
  void TypeText(const std::u16string& text) override;
  void SetForegroundWatchActive(bool active) override;
  void SetAutoSwitchWanted(bool wanted) override;
  void WatchFolder(const std::filesystem::path& folder, std::function<void()> changed) override;
  void Quit() override;

 private:
  void OnWatchReadable();
  void StopWatch();
  SkinDialogContext DialogContext();
  void WatchUnavailable(const std::string& reason);
  void TellNoTray();
  void ShowTypingLimit(const QString& text);
  void TellWatchUnavailable();
  void TellWatchNotice();

  QtHost& host_;
  std::string skinsFolder_;
  std::filesystem::path configFolder_;
  QtTextRenderer text_;
  std::unique_ptr<SkinWidget> main_;
  std::vector<QPointer<SkinWidget>> pages_;
  QPointer<SkinWidget> pendingPage_;
  TrayIcon tray_;
  TForm1* window_ = nullptr;
  DialogWindow setup_;
  DialogWindow update_;
  DialogWindow edit_;
  std::string fontFace_;
  std::unique_ptr<X11SystemKeyNames> keyNames_;
  std::unique_ptr<TextTyper> typer_;
  // What the typer cannot reach on this desktop, told with the first text typed.
  std::string typingLimit_;
  std::unique_ptr<WindowWatch> watch_;
  std::unique_ptr<QFileSystemWatcher> folderWatch_;
  std::optional<WatchId> watchFd_;
  std::optional<TimerId> restoreTimer_;
  std::string watchUnavailable_;
  bool noTrayTold_ = false;
  // The reason last told to the user, so that it is told once.
  std::string watchUnavailableTold_;
  // Which watch runs, printed once.
  std::string watchRunningTold_;
  // What the running watch waits for of the user, until told.
  OnceNotice watchNotice_;
  bool autoSwitchWanted_ = false;
};

}  // namespace r36
