#pragma once
// The notification-area icon with its menu ("Config", "Exit"), its plugged and unplugged
// pictures and its double-click. Where the desktop has no tray, the icon stays invisible
// and the window remains reachable by starting the program again.

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <filesystem>
#include <functional>
#include <string>

#include "qt/popup_menu_style.h"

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
  bool Available() const { return QSystemTrayIcon::isSystemTrayAvailable(); }
  const QIcon& NormalIcon() const { return normal_; }
  QSystemTrayIcon& Icon() { return icon_; }

 private:
  QIcon normal_;
  QIcon unplugged_;
  QSystemTrayIcon icon_;
  PopupMenuStyle menuStyle_;  // outlives the menu
  QMenu menu_;
  QAction* config_ = nullptr;
  QAction* exit_ = nullptr;
  bool eventsEnabled_ = false;
};

}  // namespace r36
