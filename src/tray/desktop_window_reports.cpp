/*
 * Serves the single D-Bus method NewWindow on a virtual object and turns each accepted call into a
 * program path for the ReportedWindowWatch. handleMessage filters by message type, interface,
 * member and signature. It refuses senders that do not own the trusted name at that moment, then
 * NewWindow looks the program up by process id and falls back to the app id. Register must run
 * after construction. The service watcher, set up in the constructor, closes the watch whenever
 * the trusted name leaves the bus.
 */
#include "tray/desktop_window_reports.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include <climits>
#include <utility>

#include "platform/linux/process_program.h"
#include "program/app_id_program.h"

namespace r36 {
namespace {

constexpr const char* METHOD = "NewWindow";

// The process id comes as the desktop's script language gives it: a GNOME extension sends
// it unsigned, KWin's callDBus sends a JavaScript integer as a signed one.
constexpr const char* INTROSPECTION = R"(  <interface name="org.r36plus.WindowReports">
    <method name="NewWindow">
      <arg name="pid" type="u" direction="in"/>
      <arg name="appId" type="s" direction="in"/>
      <arg name="caption" type="s" direction="in"/>
    </method>
    <method name="NewWindow">
      <arg name="pid" type="i" direction="in"/>
      <arg name="appId" type="s" direction="in"/>
      <arg name="caption" type="s" direction="in"/>
    </method>
  </interface>
)";

}  // namespace

// trustedWatch_ is built from bus_, so bus_ must stay declared before it in the class.
DesktopWindowReports::DesktopWindowReports(QDBusConnection bus, const QString& trustedName, ReportedWindowWatch& watch)
    : bus_(std::move(bus)),
      trustedName_(trustedName),
      watch_(watch),
      trustedWatch_(trustedName, bus_, QDBusServiceWatcher::WatchForUnregistration) {
  QObject::connect(&trustedWatch_, &QDBusServiceWatcher::serviceUnregistered, [this] { watch_.Close(); });
}

DesktopWindowReports::~DesktopWindowReports() {
  // Each flag is true only for what Register obtained; a failed registerService still leaves the
  // object registered, and it is removed here.
  if (objectRegistered_) bus_.unregisterObject(PATH);
  if (serviceRegistered_) bus_.unregisterService(SERVICE);
}

bool DesktopWindowReports::Register() {
  if (!bus_.isConnected()) {
    error_ = "there is no session bus";
    return false;
  }
  objectRegistered_ = bus_.registerVirtualObject(PATH, this);
  if (!objectRegistered_) {
    error_ = QString("the object %1 is taken on the session bus").arg(PATH);
    return false;
  }
  serviceRegistered_ = bus_.registerService(SERVICE);
  if (!serviceRegistered_) {
    error_ = QString("another program owns %1 on the session bus").arg(SERVICE);
    return false;
  }
  // The watcher only reports the name leaving, so a desktop already absent at registration would
  // never be noticed; the watch closes at once instead.
  if (!bus_.interface()->isServiceRegistered(trustedName_)) watch_.Close();
  return true;
}

QString DesktopWindowReports::introspect(const QString&) const { return INTROSPECTION; }

bool DesktopWindowReports::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage || message.interface() != INTERFACE ||
      message.member() != METHOD) {
    return false;
  }
  const QString signature = message.signature();
  if (signature != "uss" && signature != "iss") return false;
  if (!FromTrustedSender(message)) {
    connection.send(message.createErrorReply(QDBusError::AccessDenied, "Only the desktop reports windows here."));
    return true;
  }
  const QVariant pid = message.arguments().at(0);
  // The pid is widened to qint64 so an unsigned value above INT_MAX, such as 4294967295, stays
  // positive and NewWindow then skips the process lookup for it; the caption argument is not used.
  NewWindow(signature == "uss" ? static_cast<qint64>(pid.toUInt()) : static_cast<qint64>(pid.toInt()),
            message.arguments().at(1).toString());
  connection.send(message.createReply());
  return true;
}

bool DesktopWindowReports::FromTrustedSender(const QDBusMessage& message) const {
  const QDBusReply<QString> owner = bus_.interface()->serviceOwner(trustedName_);
  // The sender is compared with the owner's unique name at the time of each call; a message with
  // no sender never counts.
  return owner.isValid() && !message.service().isEmpty() && owner.value() == message.service();
}

void DesktopWindowReports::NewWindow(qint64 pid, const QString& appId) {
  std::string program;
  if (pid > 0 && pid <= INT_MAX) program = ProgramOfProcess(static_cast<int>(pid));
  if (program.empty() && !appId.isEmpty()) program = ProgramOfAppId(appId.toStdString(), ProgramSearchOfProcess());
  watch_.Report(std::move(program));
}

}  // namespace r36
