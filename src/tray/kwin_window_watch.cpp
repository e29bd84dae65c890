/*
 * Has KWin run a reporting script whose calls reach DesktopWindowReports with org.kde.KWin as the
 * trusted sender. Open checks the bus, KWin and the script file, then registers the reports
 * object. It then clears any copy under the plugin name, loads the script and runs it by its id.
 * Every failure goes through Fail, which keeps the text for ErrorText. The destructor unloads the
 * script only once a load has returned an id.
 */
#include "tray/kwin_window_watch.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <utility>

#include "app/folders.h"

namespace r36 {
namespace {

constexpr const char* KWIN = "org.kde.KWin";
constexpr const char* SCRIPTING_PATH = "/Scripting";
constexpr const char* SCRIPTING_INTERFACE = "org.kde.kwin.Scripting";
constexpr const char* SCRIPT_INTERFACE = "org.kde.kwin.Script";
constexpr const char* PLUGIN_NAME = "r36plus-window-reports";
constexpr const char* SCRIPT_FILE = "kwin/r36plus-window-reports.js";
constexpr int CALL_TIMEOUT_MS = 5000;

// Blocks for up to five seconds; callers read the returned message's type to tell a reply from an
// error or a timeout.
QDBusMessage CallKWin(const QDBusConnection& bus, const QString& path, const char* interface, const char* method,
                      const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(KWIN, path, interface, method);
  call.setArguments(arguments);
  return bus.call(call, QDBus::Block, CALL_TIMEOUT_MS);
}

}  // namespace

std::filesystem::path KWinWindowWatch::ScriptFile() {
  const FolderEnvironment folders = SystemFolderEnvironment();
  const std::filesystem::path beside = std::filesystem::path(folders.ProgramFolder) / SCRIPT_FILE;
  std::error_code error;
  // An empty ProgramFolder would give a path relative to the working directory, so it is skipped;
  // the error_code form of is_regular_file returns false instead of throwing.
  if (!folders.ProgramFolder.empty() && std::filesystem::is_regular_file(beside, error)) return beside;
  return std::filesystem::path(folders.DataFolder) / SCRIPT_FILE;
}

KWinWindowWatch::KWinWindowWatch(std::filesystem::path scriptFile)
    : scriptFile_(std::move(scriptFile)), bus_(QDBusConnection::sessionBus()), reports_(bus_, KWIN, reported_) {}

KWinWindowWatch::~KWinWindowWatch() {
  if (loaded_) CallKWin(bus_, SCRIPTING_PATH, SCRIPTING_INTERFACE, "unloadScript", {PLUGIN_NAME});
}

bool KWinWindowWatch::Open() {
  if (!bus_.isConnected()) return Fail("there is no session bus");
  if (!bus_.interface()->isServiceRegistered(KWIN)) return Fail("KWin is not on the session bus (org.kde.KWin)");
  std::error_code error;
  if (!std::filesystem::is_regular_file(scriptFile_, error)) return Fail(scriptFile_.string() + " is missing");
  if (!reports_.Register()) return Fail(reports_.ErrorText().toStdString());
  // Its answer is not checked: it only clears a script left under the same plugin name.
  CallKWin(bus_, SCRIPTING_PATH, SCRIPTING_INTERFACE, "unloadScript", {PLUGIN_NAME});
  const QDBusMessage loaded = CallKWin(bus_, SCRIPTING_PATH, SCRIPTING_INTERFACE, "loadScript",
                                       {QString::fromStdString(scriptFile_.string()), PLUGIN_NAME});
  if (loaded.type() == QDBusMessage::ErrorMessage) {
    return Fail("KWin's scripting did not answer: " + loaded.errorMessage().toStdString());
  }
  // A reply without arguments reads as -1, the same as KWin's refusal.
  const int id = loaded.arguments().value(0, -1).toInt();
  if (id < 0) return Fail("KWin refused to load " + scriptFile_.string());
  // Set before running, so a script that loaded but did not start is still unloaded by the
  // destructor.
  loaded_ = true;
  if (!RunScript(id)) return Fail("KWin did not start the script it loaded");
  return true;
}

bool KWinWindowWatch::Fail(std::string error) {
  error_ = std::move(error);
  return false;
}

// KWin 6 puts a loaded script at /Scripting/Script<id>, KWin 5 at /<id>.
bool KWinWindowWatch::RunScript(int id) {
  for (const QString& path : {QString("/Scripting/Script%1").arg(id), QString("/%1").arg(id)}) {
    if (CallKWin(bus_, path, SCRIPT_INTERFACE, "run", {}).type() == QDBusMessage::ReplyMessage) return true;
  }
  return false;
}

}  // namespace r36
