#pragma once
// The window watch on KDE Plasma: KWin runs a script of ours (shipped in the data folder)
// that reports each new window to our object on the session bus. The script is loaded
// through KWin's scripting interface when the watch opens and unloaded when it closes.

#include <QDBusConnection>

#include <filesystem>
#include <string>

#include "platform/linux/reported_window_watch.h"
#include "platform/linux/window_watch.h"
#include "tray/desktop_window_reports.h"

namespace r36 {

class KWinWindowWatch final : public WindowWatch {
 public:
  // The script KWin runs: beside the program in a build, else in the installed data folder.
  static std::filesystem::path ScriptFile();

  explicit KWinWindowWatch(std::filesystem::path scriptFile = ScriptFile());
  ~KWinWindowWatch() override;
  KWinWindowWatch(const KWinWindowWatch&) = delete;
  KWinWindowWatch& operator=(const KWinWindowWatch&) = delete;

  // Puts our object on the session bus and has KWin run the script, after unloading a copy
  // that a run which crashed left behind. False when something is missing: ErrorText says what.
  bool Open();
  const std::string& ErrorText() const { return error_; }

  int ConnectionFd() const override { return reported_.ConnectionFd(); }
  bool ProcessPending(const NewWindowHandler& onNewWindow) override { return reported_.ProcessPending(onNewWindow); }

 private:
  bool Fail(std::string error);
  bool RunScript(int id);

  std::filesystem::path scriptFile_;
  QDBusConnection bus_;
  ReportedWindowWatch reported_;
  DesktopWindowReports reports_;
  bool loaded_ = false;
  std::string error_;
};

}  // namespace r36
