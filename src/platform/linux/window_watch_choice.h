#pragma once
// Which window watch suits the session r36plus runs in, chosen from its environment, and
// what to tell the user where none can run.

#include <string>

namespace r36 {

struct SessionVariables {
  std::string WaylandDisplay;  // $WAYLAND_DISPLAY
  std::string SessionType;     // $XDG_SESSION_TYPE
  std::string CurrentDesktop;  // $XDG_CURRENT_DESKTOP, a colon-separated list
  std::string Display;         // $DISPLAY
};

SessionVariables SessionVariablesOfProcess();

enum class WatchBackend { X11, WLROOTS, GNOME_SHELL, KWIN, NONE };

struct WatchChoice {
  WatchBackend Backend = WatchBackend::NONE;
  // The desktop as the user knows it: the first name of $XDG_CURRENT_DESKTOP, else the
  // kind of session.
  std::string Desktop;
  // Why automatic switching cannot work, with what would make it work; empty unless the
  // backend is NONE.
  std::string Unavailable;
};

// A Wayland session gets the GNOME Shell watch on GNOME, the KWin watch on KDE Plasma and
// the wlroots watch elsewhere; an X11 session gets the X11 watch.
WatchChoice ChooseWindowWatch(const SessionVariables& session);

// The user's line when the chosen backend could not start; `reason` says what it missed,
// where the backend tells (GNOME Shell, KWin).
std::string WatchFailedText(const WatchChoice& choice, const std::string& reason = {});

// The line printed when a watch starts: which one watches, on which desktop.
std::string WatchRunningText(const WatchChoice& choice);

}  // namespace r36
