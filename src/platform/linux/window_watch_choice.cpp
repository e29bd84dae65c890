#include "platform/linux/window_watch_choice.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace r36 {
namespace {

constexpr std::string_view OFF = "Automatic profile switching is off: ";
constexpr std::string_view WHERE_IT_WORKS = "it works in X11 sessions and on wlroots compositors such as sway.";

// The Wayland desktops whose compositors offer no list of other programs' windows.
constexpr std::array<std::string_view, 1> WITHOUT_WINDOW_LIST = {"KDE"};

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return upper;
}

bool ListNames(std::string_view list, std::string_view name) {
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(':', start), list.size());
    if (Upper(list.substr(start, end - start)) == name) return true;
    start = end + 1;
  }
  return false;
}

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
  if (ListNames(session.CurrentDesktop, "GNOME")) {
    choice.Desktop = "GNOME";
    choice.Backend = WatchBackend::GNOME_SHELL;
    return choice;
  }
  for (const std::string_view desktop : WITHOUT_WINDOW_LIST) {
    if (!ListNames(session.CurrentDesktop, desktop)) continue;
    choice.Desktop = desktop;
    choice.Unavailable =
        std::string(OFF) + "not supported yet on " + choice.Desktop + " (Wayland); " + std::string(WHERE_IT_WORKS);
    return choice;
  }
  choice.Backend = WatchBackend::WLROOTS;
  return choice;
}

std::string WatchFailedText(const WatchChoice& choice) {
  switch (choice.Backend) {
    case WatchBackend::X11:
      return std::string(OFF) + "the X11 display cannot be opened.";
    case WatchBackend::WLROOTS:
      return std::string(OFF) + "the compositor of " + choice.Desktop +
             " offers no list of windows (zwlr_foreign_toplevel_manager_v1); " + std::string(WHERE_IT_WORKS);
    case WatchBackend::GNOME_SHELL:
      return std::string(OFF) + "r36plus cannot take the reports of its GNOME Shell extension";
    case WatchBackend::NONE:
      break;
  }
  return choice.Unavailable;
}

std::string WatchRunningText(const WatchChoice& choice) {
  std::string_view through = "wlroots foreign-toplevel management";
  if (choice.Backend == WatchBackend::X11) through = "X11 top-level windows";
  if (choice.Backend == WatchBackend::GNOME_SHELL) through = "the r36plus GNOME Shell extension";
  return "automatic profile switching watches new windows through " + std::string(through) + " on " + choice.Desktop;
}

}  // namespace r36
