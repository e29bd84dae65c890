/*
 * Checks how StatusOfExtension picks a readiness and a UUID from the Shell's states for the two
 * forms of the extension. It also checks the notice and hint texts built from a status. The table
 * uses the Shell's state numbers: 1 enabled, 2 disabled, 3 error, 4 out of date, 6 initialized, 8
 * enabling, 99 uninstalled. A form in state 4 gives way to the other form. Only when both are out
 * of date is the result OUT_OF_DATE. A missing or uninstalled pair gives NOT_INSTALLED with an
 * empty UUID.
 */
#include "platform/linux/gnome_extension_status.h"

#include <gtest/gtest.h>

namespace r36 {
namespace {

constexpr const char* MODULE_FORM = "r36plus@r36plus.github.io";
constexpr const char* SCRIPT_FORM = "r36plus-gnome43@r36plus.github.io";

struct StatusCase {
  const char* Name;
  std::optional<int> ModuleState;  // the Shell's state of each form; none: unknown to it
  std::optional<int> ScriptState;
  ExtensionReadiness Readiness;
  const char* Uuid;
};

class StatusOfExtensionTest : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusOfExtensionTest, TheFormTheShellCanLoadDecides) {
  const StatusCase& c = GetParam();
  // Both UUIDs are always passed, with nullopt where the Shell does not know that form.
  const GnomeExtensionStatus status = StatusOfExtension({{MODULE_FORM, c.ModuleState}, {SCRIPT_FORM, c.ScriptState}});
  EXPECT_EQ(status.Readiness, c.Readiness);
  EXPECT_EQ(status.Uuid, c.Uuid);
}

// For example, in Gnome43Enabled the module form is out of date, so the script form's state 1
// decides: ENABLED with SCRIPT_FORM. In Enabling, state 8 already counts as ENABLED.
INSTANTIATE_TEST_SUITE_P(
    States, StatusOfExtensionTest,
    testing::Values(StatusCase{"Gnome43Enabled", 4, 1, ExtensionReadiness::ENABLED, SCRIPT_FORM},
                    StatusCase{"Gnome46Enabled", 1, 4, ExtensionReadiness::ENABLED, MODULE_FORM},
                    StatusCase{"Enabling", 8, 4, ExtensionReadiness::ENABLED, MODULE_FORM},
                    StatusCase{"Disabled", 2, 4, ExtensionReadiness::NOT_ENABLED, MODULE_FORM},
                    StatusCase{"LoadedNotEnabled", 4, 6, ExtensionReadiness::NOT_ENABLED, SCRIPT_FORM},
                    StatusCase{"ScriptFormAlone", std::nullopt, 2, ExtensionReadiness::NOT_ENABLED, SCRIPT_FORM},
                    StatusCase{"Error", 4, 3, ExtensionReadiness::FAILED, SCRIPT_FORM},
                    StatusCase{"OnlyForOtherVersions", 4, 4, ExtensionReadiness::OUT_OF_DATE, SCRIPT_FORM},
                    StatusCase{"UnknownToTheShell", std::nullopt, std::nullopt, ExtensionReadiness::NOT_INSTALLED, ""},
                    StatusCase{"Uninstalled", 99, std::nullopt, ExtensionReadiness::NOT_INSTALLED, ""}),
    [](const auto& param) { return std::string(param.param.Name); });

// The notice's enable command names the UUID held in the status, so each Shell gets the command
// for its own form.
TEST(GnomeExtensionNoticeTest, GivesTheCommandThatEnablesTheFormOfThisShell) {
  EXPECT_EQ(GnomeExtensionNotice({ExtensionReadiness::NOT_ENABLED, SCRIPT_FORM}),
            "Automatic profile switching on GNOME needs the r36plus GNOME Shell extension, which is installed but not "
            "enabled; enable it with: gnome-extensions enable r36plus-gnome43@r36plus.github.io");
  EXPECT_EQ(GnomeExtensionNotice({ExtensionReadiness::ENABLED, MODULE_FORM}), "");
  // A value-initialized status gets the advice to install the package.
  EXPECT_NE(GnomeExtensionNotice({}).find("install r36plus's package"), std::string::npos);
  // The hint is a clause meant to be appended to another sentence, and it is empty once the
  // extension is enabled.
  EXPECT_EQ(GnomeExtensionHint({ExtensionReadiness::NOT_ENABLED, MODULE_FORM}),
            ", once it is enabled (gnome-extensions enable r36plus@r36plus.github.io)");
  EXPECT_EQ(GnomeExtensionHint({ExtensionReadiness::ENABLED, MODULE_FORM}), "");
}

}  // namespace
}  // namespace r36
