#include "tray/gnome_extension_query.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantMap>

#include <vector>

namespace r36 {
namespace {

constexpr int ANSWER_TIMEOUT_MS = 5000;

}  // namespace

std::optional<GnomeExtensionStatus> AskShellAboutExtension(const QDBusConnection& bus) {
  std::vector<ExtensionInfo> infos;
  for (const std::string_view uuid : GNOME_EXTENSION_UUIDS) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.gnome.Shell", "/org/gnome/Shell",
                                                       "org.gnome.Shell.Extensions", "GetExtensionInfo");
    call << QString::fromUtf8(uuid.data(), static_cast<qsizetype>(uuid.size()));
    const QDBusReply<QVariantMap> info = bus.call(call, QDBus::Block, ANSWER_TIMEOUT_MS);
    if (!info.isValid()) return std::nullopt;
    // The Shell gives the state as a JavaScript number, a double; nothing for a uuid it
    // does not know.
    const QVariant state = info.value().value("state");
    infos.push_back({std::string(uuid), state.isValid() ? std::optional<int>(state.toInt()) : std::nullopt});
  }
  return StatusOfExtension(infos);
}

}  // namespace r36
