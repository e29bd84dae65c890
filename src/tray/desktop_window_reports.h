#pragma once
// The object on the session bus that a desktop's helper (our KWin script, our GNOME Shell
// extension) calls when a window opens. Only the desktop that runs the helper is heard: a
// call counts when its sender owns the trusted name (org.kde.KWin, org.gnome.Shell) at
// that moment. Each window's program goes to a ReportedWindowWatch; when the trusted name
// leaves the bus, the desktop has gone and the watch closes.

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QString>

#include "platform/linux/reported_window_watch.h"

namespace r36 {

class DesktopWindowReports final : public QDBusVirtualObject {
 public:
  static constexpr const char* SERVICE = "org.r36plus.R36Plus";
  static constexpr const char* PATH = "/org/r36plus/WindowReports";
  static constexpr const char* INTERFACE = "org.r36plus.WindowReports";

  DesktopWindowReports(QDBusConnection bus, const QString& trustedName, ReportedWindowWatch& watch);
  ~DesktopWindowReports() override;
  DesktopWindowReports(const DesktopWindowReports&) = delete;
  DesktopWindowReports& operator=(const DesktopWindowReports&) = delete;

  // Puts the object and the name SERVICE on the bus; false when either is taken (the text
  // of ErrorText says which).
  bool Register();
  const QString& ErrorText() const { return error_; }

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  bool FromTrustedSender(const QDBusMessage& message) const;
  void NewWindow(qint64 pid, const QString& appId);

  QDBusConnection bus_;
  QString trustedName_;
  ReportedWindowWatch& watch_;
  QDBusServiceWatcher trustedWatch_;
  bool objectRegistered_ = false;
  bool serviceRegistered_ = false;
  QString error_;
};

}  // namespace r36
