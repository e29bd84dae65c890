#pragma once
// Whether the desktop's status-notifier tray is there (a watcher on the session bus with a
// host registered), and a watch that says when it arrives: Qt decides once, when the first
// tray icon is made, whether it uses that tray, so the icon is made only once it is there.

#include <QDBusServiceWatcher>
#include <QTimer>

#include <functional>

namespace r36 {

class StatusNotifierWatch {
 public:
  // Asks the watcher on the session bus; false without a session bus or a watcher.
  static bool HostRegistered();

  // Calls `ready` once, when a watcher with a host appears on the session bus.
  explicit StatusNotifierWatch(std::function<void()> ready);

 private:
  void CheckSoon();
  void Check();

  std::function<void()> ready_;
  QDBusServiceWatcher services_;
  // Receives the watcher's signals: D-Bus signals reach Qt slots only, and start() is one.
  QTimer trigger_;
  QTimer retry_;
  int triesLeft_ = 0;
  bool done_ = false;
};

}  // namespace r36
