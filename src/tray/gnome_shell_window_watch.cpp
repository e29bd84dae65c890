/*
 * Binds the reports object to watch_ with org.gnome.Shell as the only sender heard; watch_ is
 * declared first, so it exists when bound.
 */
#include "tray/gnome_shell_window_watch.h"

#include <utility>

namespace r36 {

GnomeShellWindowWatch::GnomeShellWindowWatch(QDBusConnection bus)
    : reports_(std::move(bus), QStringLiteral("org.gnome.Shell"), watch_) {}

bool GnomeShellWindowWatch::Open() { return reports_.Register(); }

}  // namespace r36
