/*
 * Checks how ChooseWindowWatch turns four session values into a watch backend, a desktop name and
 * an unavailability text, and checks the user-facing texts built from that choice. A parameterized
 * suite feeds one SessionCase per kind of session and compares all three outputs. A second test
 * pins the exact wording of WatchFailedText and WatchRunningText for wlroots, X11, KWin and GNOME
 * Shell choices.
 */
#include "platform/linux/window_watch_choice.h"

#include <gtest/gtest.h>

namespace r36 {
namespace {

// One row of the table: the session values given to ChooseWindowWatch, plus the backend and
// desktop name the choice must report. Name also becomes the test name through the generator
// below, so each Name must be unique and usable as an identifier.
struct SessionCase {
  const char* Name;
  SessionVariables Session;
  WatchBackend Backend;
  const char* Desktop;
  const char* Unavailable;  // a part of the text; empty when a watch runs
};

class ChooseWindowWatchTest : public testing::TestWithParam<SessionCase> {};

TEST_P(ChooseWindowWatchTest, PicksTheBackendOfTheSessionAndNamesTheDesktop) {
  const SessionCase& c = GetParam();
  const WatchChoice choice = ChooseWindowWatch(c.Session);
  EXPECT_EQ(choice.Backend, c.Backend);
  EXPECT_EQ(choice.Desktop, c.Desktop);
  // An empty expectation requires an empty Unavailable text. Otherwise only a substring must
  // appear, so small rewording around the key phrase still passes, and the full text is printed on
  // failure.
  if (*c.Unavailable == '\0') {
    EXPECT_EQ(choice.Unavailable, "");
  } else {
    EXPECT_NE(choice.Unavailable.find(c.Unavailable), std::string::npos) << choice.Unavailable;
  }
}

// The rows set the rules for the choice. A second value of "x11" picks X11, even under GNOME or
// KDE. Otherwise a non-empty first value or a second value of "wayland" picks a Wayland backend:
// GNOME or KDE anywhere in the colon list gives GNOME_SHELL or KWIN in any case ("neon:kde" gives
// KDE), and anything else gives WLROOTS. Other lists are named by their first entry
// ("LXDE:openbox" gives LXDE). With no desktop the name falls back to X11 or Wayland, and with
// nothing set there is no watch.
INSTANTIATE_TEST_SUITE_P(
    Session, ChooseWindowWatchTest,
    testing::Values(
        SessionCase{"X11", {"", "", "", ":0"}, WatchBackend::X11, "X11", ""},
        SessionCase{"X11Desktop", {"", "x11", "LXDE:openbox", ":0"}, WatchBackend::X11, "LXDE", ""},
        SessionCase{"NoDisplay", {"", "", "", ""}, WatchBackend::NONE, "X11", "no X11 display"},
        SessionCase{"Sway", {"wayland-1", "", "sway", ":0"}, WatchBackend::WLROOTS, "sway", ""},
        SessionCase{"WaylandByTypeAlone", {"", "wayland", "Hyprland", ""}, WatchBackend::WLROOTS, "Hyprland", ""},
        SessionCase{"UnnamedWayland", {"wayland-0", "", "", ""}, WatchBackend::WLROOTS, "Wayland", ""},
        SessionCase{"Gnome", {"wayland-0", "wayland", "GNOME", ":0"}, WatchBackend::GNOME_SHELL, "GNOME", ""},
        SessionCase{"GnomeInAList", {"", "wayland", "ubuntu:GNOME", ""}, WatchBackend::GNOME_SHELL, "GNOME", ""},
        SessionCase{"Plasma", {"wayland-0", "", "KDE", ":1"}, WatchBackend::KWIN, "KDE", ""},
        SessionCase{"PlasmaInAList", {"", "wayland", "neon:kde", ""}, WatchBackend::KWIN, "KDE", ""},
        SessionCase{"PlasmaOnX11", {"", "x11", "KDE", ":0"}, WatchBackend::X11, "KDE", ""},
        SessionCase{"GnomeOnX11", {"", "x11", "GNOME", ":0"}, WatchBackend::X11, "GNOME", ""}),
    [](const auto& param) { return std::string(param.param.Name); });

// The optional second argument of WatchFailedText is a reason, appended after a colon and closed
// with a period, as the Plasma and GNOME texts show. Each text takes its desktop name from the
// choice, so a third value of "openbox" yields "on openbox".
TEST(WatchChoiceTexts, NameTheDesktopAndTheWatch) {
  const WatchChoice sway = ChooseWindowWatch({"wayland-1", "", "sway", ""});
  EXPECT_EQ(WatchFailedText(sway),
            "Automatic profile switching is off: the compositor of sway offers no list of windows "
            "(zwlr_foreign_toplevel_manager_v1); it works in X11 sessions, on GNOME, on KDE Plasma and on wlroots "
            "compositors such as sway.");
  EXPECT_EQ(WatchRunningText(sway),
            "automatic profile switching watches new windows through wlroots foreign-toplevel management on sway");
  const WatchChoice x11 = ChooseWindowWatch({"", "", "openbox", ":0"});
  EXPECT_EQ(WatchFailedText(x11), "Automatic profile switching is off: the X11 display cannot be opened.");
  EXPECT_EQ(WatchRunningText(x11),
            "automatic profile switching watches new windows through X11 top-level windows on openbox");
  const WatchChoice plasma = ChooseWindowWatch({"wayland-0", "", "KDE", ""});
  EXPECT_EQ(WatchFailedText(plasma, "KWin is not on the session bus (org.kde.KWin)"),
            "Automatic profile switching is off: r36plus's KWin script cannot run on KDE: KWin is not on the session "
            "bus (org.kde.KWin).");
  EXPECT_EQ(WatchRunningText(plasma), "automatic profile switching watches new windows through a KWin script on KDE");
  const WatchChoice gnome = ChooseWindowWatch({"wayland-0", "wayland", "ubuntu:GNOME", ""});
  EXPECT_EQ(
      WatchFailedText(gnome, "there is no session bus"),
      "Automatic profile switching is off: r36plus cannot take the reports of its GNOME Shell extension: there is "
      "no session bus.");
  EXPECT_EQ(WatchRunningText(gnome),
            "automatic profile switching watches new windows through the r36plus GNOME Shell extension on GNOME");
}

}  // namespace
}  // namespace r36
