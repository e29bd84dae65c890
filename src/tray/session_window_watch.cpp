#include "tray/session_window_watch.h"

#include <QDBusConnection>

#include "platform/linux/gnome_extension_status.h"
#include "platform/linux/window_watch_choice.h"
#include "platform/wayland/wlr_window_watch.h"
#include "platform/x11/x11_window_watch.h"
#include "tray/gnome_extension_query.h"
#include "tray/gnome_shell_window_watch.h"
#include "tray/kwin_window_watch.h"

namespace r36 {
namespace {

template <typename Watch>
std::unique_ptr<WindowWatch> Opened() {
  auto watch = std::make_unique<Watch>();
  if (!watch->Open()) return nullptr;
  return watch;
}

// The extension's reports are taken while it is enabled or until it is: enabling it starts
// the switching at once. The user hears once (per form of the extension) how to enable it.
SessionWindowWatch OpenGnomeShellWatch(const WatchChoice& choice) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const std::optional<GnomeExtensionStatus> status = AskShellAboutExtension(bus);
  if (!status)
    return {nullptr, "Automatic profile switching is off: GNOME Shell does not answer on the session bus.", {}};
  if (status->Readiness != ExtensionReadiness::ENABLED && status->Readiness != ExtensionReadiness::NOT_ENABLED)
    return {nullptr, GnomeExtensionNotice(*status), {}};
  auto watch = std::make_unique<GnomeShellWindowWatch>(bus);
  if (!watch->Open()) return {nullptr, WatchFailedText(choice, watch->ErrorText()), {}};
  return {std::move(watch),
          WatchRunningText(choice) + GnomeExtensionHint(*status),
          {"GnomeExtensionNotEnabled", status->Uuid, GnomeExtensionNotice(*status)}};
}

}  // namespace

SessionWindowWatch OpenSessionWindowWatch() {
  const WatchChoice choice = ChooseWindowWatch(SessionVariablesOfProcess());
  if (choice.Backend == WatchBackend::GNOME_SHELL) return OpenGnomeShellWatch(choice);
  std::unique_ptr<WindowWatch> watch;
  if (choice.Backend == WatchBackend::X11) watch = Opened<X11WindowWatch>();
  if (choice.Backend == WatchBackend::WLROOTS) watch = Opened<WlrWindowWatch>();
  if (choice.Backend == WatchBackend::KWIN) {
    auto kwin = std::make_unique<KWinWindowWatch>();
    if (!kwin->Open()) return {nullptr, WatchFailedText(choice, kwin->ErrorText()), {}};
    watch = std::move(kwin);
  }
  if (!watch) return {nullptr, WatchFailedText(choice), {}};
  return {std::move(watch), WatchRunningText(choice), {}};
}

}  // namespace r36
