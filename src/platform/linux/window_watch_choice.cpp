/*
 * Reads the session's environment, picks the window watch that suits it and words the lines the
 * user sees about it. ChooseWindowWatch first splits X11 sessions from Wayland ones. On Wayland it
 * looks up the names in $XDG_CURRENT_DESKTOP in DESKTOP_WATCHES and falls back to the wlroots
 * watch. WatchFailedText and WatchRunningText only read the resulting WatchChoice, so they can be
 * called in any order after it.
 */
#include "platform/linux/window_watch_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace r36 {
namespace {

constexpr std::string_view OFF = "Automatic profile switching is off: ";
constexpr std::string_view WHERE_IT_WORKS =
    "it works in X11 sessions, on GNOME, on KDE Plasma and on wlroots compositors such as sway.";

// The Wayland desktops whose compositors offer no list of other programs' windows, and
// the watch each has instead: GNOME Shell runs our extension, KWin a script of ours, and
// either reports new windows.
struct DesktopWatch {
  std::string_view Desktop;
  WatchBackend Backend;
};
constexpr std::array<DesktopWatch, 2> DESKTOP_WATCHES = {
    {{"GNOME", WatchBackend::GNOME_SHELL}, {"KDE", WatchBackend::KWIN}}};

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

// True when any colon-separated entry of `list`, uppercased, equals `name`. Only the entry is
// uppercased, so `name` must already be upper case: "ubuntu:GNOME" and "GNOME" match on the second
// entry.
bool ListNames(std::string_view list, std::string_view name) {
  std::size_t start = 0;
  // Runs while start equals the size too, so an empty list or a trailing colon still compares one
  // empty entry. At that point find gives npos, min clamps it to size and substr(size, 0) is
  // empty; start then passes the size and the loop ends.
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (Upper(list.substr(start, end - start)) == name) return true;
    start = end + 1;
  }
  return false;
}

// Without a colon, find gives npos and the whole list is taken. For example "ubuntu:GNOME" gives
// "ubuntu", and "" or ":KDE" give the fallback.
std::string FirstName(std::string_view list, std::string_view fallback) {
  const std::string_view first = list.substr(0, list.find(':'));
  return std::string(first.empty() ? fallback : first);
}

}  // namespace

SessionVariables SessionVariablesOfProcess() {
  return {Variable("WAYLAND_DISPLAY"), Variable("XDG_SESSION_TYPE"), Variable("XDG_CURRENT_DESKTOP"),
          Variable("DISPLAY")};
}

WatchChoice ChooseWindowWatch(const SessionVariables& session) {
  WatchChoice choice;
  // Either sign of Wayland, a set $WAYLAND_DISPLAY or a session type of "wayland", makes this a
  // Wayland session. Only a session with neither counts as X11.
  if (session.WaylandDisplay.empty() && session.SessionType != "wayland") {
    choice.Desktop = FirstName(session.CurrentDesktop, "X11");
    if (session.Display.empty()) {
      choice.Unavailable = std::string(OFF) + "no X11 display.";
    } else {
      choice.Backend = WatchBackend::X11;
    }
    return choice;
  }
  choice.Desktop = FirstName(session.CurrentDesktop, "Wayland");
  // wlroots is the default for any Wayland desktop that the table does not name. A match replaces
  // Desktop with the table's name, so "ubuntu:GNOME" reports "GNOME" rather than "ubuntu".
  choice.Backend = WatchBackend::WLROOTS;
  for (const DesktopWatch& watch : DESKTOP_WATCHES) {
    if (!ListNames(session.CurrentDesktop, watch.Desktop)) continue;
    choice.Desktop = watch.Desktop;
    choice.Backend = watch.Backend;
    break;
  }
  return choice;
}

// `reason` appears only in the GNOME Shell and KWin texts. NONE falls out of the switch to the
// text ChooseWindowWatch stored.
std::string WatchFailedText(const WatchChoice& choice, const std::string& reason) {
  switch (choice.Backend) {
    case WatchBackend::X11:
      return std::string(OFF) + "the X11 display cannot be opened.";
    case WatchBackend::WLROOTS:
      return std::string(OFF) + "the compositor of " + choice.Desktop +
             " offers no list of windows (zwlr_foreign_toplevel_manager_v1); " + std::string(WHERE_IT_WORKS);
    case WatchBackend::GNOME_SHELL:
      return std::string(OFF) + "r36plus cannot take the reports of its GNOME Shell extension: " + reason + ".";
    case WatchBackend::KWIN:
      return std::string(OFF) + "r36plus's KWin script cannot run on " + choice.Desktop + ": " + reason + ".";
    case WatchBackend::NONE:
      break;
  }
  return choice.Unavailable;
}

// Starts from the wlroots wording, which a choice of NONE also gets.
std::string WatchRunningText(const WatchChoice& choice) {
  std::string_view through = "wlroots foreign-toplevel management";
  if (choice.Backend == WatchBackend::X11) through = "X11 top-level windows";
  if (choice.Backend == WatchBackend::GNOME_SHELL) through = "the r36plus GNOME Shell extension";
  if (choice.Backend == WatchBackend::KWIN) through = "a KWin script";
  return "automatic profile switching watches new windows through " + std::string(through) + " on " + choice.Desktop;
}

}  // namespace r36
