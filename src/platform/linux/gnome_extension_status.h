#pragma once
// Our GNOME Shell extension as the running Shell knows it, and what that asks of the user.
// The extension comes in two forms, each under its own uuid: a Shell loads the one made
// for its version and holds the other out of date.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace r36 {

inline constexpr std::array<std::string_view, 2> GNOME_EXTENSION_UUIDS = {"r36plus@r36plus.github.io",
                                                                          "r36plus-gnome43@r36plus.github.io"};

// The Shell's "state" of an extension (org.gnome.Shell.Extensions GetExtensionInfo), or
// none where the Shell does not know the uuid.
struct ExtensionInfo {
  std::string Uuid;
  std::optional<int> State;
};

enum class ExtensionReadiness { ENABLED, NOT_ENABLED, FAILED, OUT_OF_DATE, NOT_INSTALLED };

struct GnomeExtensionStatus {
  ExtensionReadiness Readiness = ExtensionReadiness::NOT_INSTALLED;
  std::string Uuid;  // the form that decided; empty when none is installed
};

// The status of the first form that the Shell knows and can load; out of date when it
// knows only forms made for other versions.
GnomeExtensionStatus StatusOfExtension(const std::vector<ExtensionInfo>& infos);

// What the user is told, with the command that helps; empty when the extension runs.
std::string GnomeExtensionNotice(const GnomeExtensionStatus& status);

// What the line naming the watch adds while the extension is installed but not enabled:
// the command that enables it. Empty otherwise.
std::string GnomeExtensionHint(const GnomeExtensionStatus& status);

}  // namespace r36
