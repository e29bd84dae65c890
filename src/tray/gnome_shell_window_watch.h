#pragma once
// The window watch on GNOME: our GNOME Shell extension reports each new window to an
// object of ours on the session bus, which feeds the watch. Only GNOME Shell is heard; the
// watch ends when the Shell leaves the bus.

#include <QDBusConnection>

#include <string>

#include "platform/linux/reported_window_watch.h"
#include "tray/desktop_window_reports.h"

namespace r36 {

class GnomeShellWindowWatch final : public WindowWatch {
 public:
  explicit GnomeShellWindowWatch(QDBusConnection bus);

  // Puts our object on the bus; false with ErrorText when it cannot.
  bool Open();
  std::string ErrorText() const { return reports_.ErrorText().toStdString(); }

  int ConnectionFd() const override { return watch_.ConnectionFd(); }
  bool ProcessPending(const NewWindowHandler& onNewWindow) override { return watch_.ProcessPending(onNewWindow); }

 private:
  ReportedWindowWatch watch_;
  DesktopWindowReports reports_;
};

}  // namespace r36
