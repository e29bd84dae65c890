/*
 * Turns the states the Shell reports for the extension's uuids into one readiness, then into the
 * texts shown to the user. StatusOfExtension picks the uuid that decides. GnomeExtensionNotice and
 * GnomeExtensionHint read only that status, so it has to be computed first.
 */
#include "platform/linux/gnome_extension_status.h"

namespace r36 {
namespace {

// The Shell's extension states (ExtensionState in its extensionUtils.js); 45 and later add
// DISABLING and ENABLING, 46 renames ENABLED and DISABLED to ACTIVE and INACTIVE.
constexpr int ENABLED = 1;
constexpr int ERROR = 3;
constexpr int OUT_OF_DATE = 4;
constexpr int ENABLING = 8;
constexpr int UNINSTALLED = 99;

constexpr std::string_view ENABLE_COMMAND = "gnome-extensions enable ";
constexpr std::string_view NEEDS = "Automatic profile switching on GNOME needs the r36plus GNOME Shell extension, ";

// Any state not tested here, known or not, counts as not enabled, while ENABLING already counts as
// enabled.
ExtensionReadiness ReadinessOfState(int state) {
  if (state == ENABLED || state == ENABLING) return ExtensionReadiness::ENABLED;
  if (state == ERROR) return ExtensionReadiness::FAILED;
  return ExtensionReadiness::NOT_ENABLED;
}

}  // namespace

GnomeExtensionStatus StatusOfExtension(const std::vector<ExtensionInfo>& infos) {
  GnomeExtensionStatus status;
  for (const ExtensionInfo& info : infos) {
    // A uuid the Shell does not know, or reports as uninstalled, says nothing about readiness and
    // is skipped.
    if (!info.State || *info.State == UNINSTALLED) continue;
    // The first uuid in a loadable state decides at once. An out-of-date uuid is only remembered,
    // so a later loadable uuid still wins: states {OUT_OF_DATE, ENABLED} give ENABLED with the
    // second uuid.
    if (*info.State != OUT_OF_DATE) return {ReadinessOfState(*info.State), info.Uuid};
    status = {ExtensionReadiness::OUT_OF_DATE, info.Uuid};
  }
  return status;
}

std::string GnomeExtensionNotice(const GnomeExtensionStatus& status) {
  switch (status.Readiness) {
    case ExtensionReadiness::ENABLED:
      return "";
    case ExtensionReadiness::NOT_ENABLED:
      return std::string(NEEDS) + "which is installed but not enabled; enable it with: " + std::string(ENABLE_COMMAND) +
             status.Uuid;
    case ExtensionReadiness::FAILED:
      return std::string(NEEDS) + "which failed to start (the Extensions app shows why).";
    case ExtensionReadiness::OUT_OF_DATE:
      return std::string(NEEDS) + "which is not made for this version of GNOME Shell.";
    // Falls through to the text after the switch, which also covers any value outside the
    // enumerators.
    case ExtensionReadiness::NOT_INSTALLED:
      break;
  }
  return std::string(NEEDS) +
         "which this GNOME Shell has not loaded: install r36plus's package, which brings it, then log in again.";
}

std::string GnomeExtensionHint(const GnomeExtensionStatus& status) {
  if (status.Readiness != ExtensionReadiness::NOT_ENABLED) return "";
  return ", once it is enabled (" + std::string(ENABLE_COMMAND) + status.Uuid + ")";
}

}  // namespace r36
