#pragma once
// The notification-area icon with its menu ("Config", "Exit"), its plugged and unplugged
// pictures and its double-click. Where the desktop has no tray, the icon stays invisible
// and the window remains reachable by starting the program again. Outside X11 the icon is
// made only once a status-notifier tray is there, which may be after the program started.

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "qt/popup_menu_style.h"
#include "tray/status_notifier_watch.h"

namespace r36 {

class TrayIcon : public QObject {
 public:
  // Loads "Icon.ico" and "IconUnplug.ico" from `iconFolder`; either may be missing.
  explicit TrayIcon(const std::filesystem::path& iconFolder);

  std::function<void()> OnConfig;
  std::function<void()> OnExit;

  void SetVisible(bool visible);
  void SetPlugged(bool plugged);
  void SetConfigEnabled(bool enabled);
  void SetEventsEnabled(bool enabled) { eventsEnabled_ = enabled; }
  void SetTexts(const QString& config, const QString& exit);
  bool Available() const { return icon_ != nullptr && QSystemTrayIcon::isSystemTrayAvailable(); }
  const QIcon& NormalIcon() const { return normal_; }
  // A balloon message from the icon; nothing while there is no icon.
  void ShowMessage(const QString& text);

 private:
  void CreateIcon();
  const QIcon& CurrentIcon() const { return plugged_ || unplugged_.isNull() ? normal_ : unplugged_; }

  QIcon normal_;
  QIcon unplugged_;
  std::unique_ptr<QSystemTrayIcon> icon_;
  std::unique_ptr<StatusNotifierWatch> trayWatch_;
  PopupMenuStyle menuStyle_;  // outlives the menu
  QMenu menu_;
  QAction* config_ = nullptr;
  QAction* exit_ = nullptr;
  bool eventsEnabled_ = false;
  bool visible_ = false;
  bool plugged_ = true;
};

}  // namespace r36
