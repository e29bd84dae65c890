#pragma once
// Asks the running GNOME Shell, over org.gnome.Shell.Extensions, about our extension.

#include <QDBusConnection>

#include <optional>

#include "platform/linux/gnome_extension_status.h"

namespace r36 {

// None when the Shell does not answer (it is not on `bus`).
std::optional<GnomeExtensionStatus> AskShellAboutExtension(const QDBusConnection& bus);

}  // namespace r36
