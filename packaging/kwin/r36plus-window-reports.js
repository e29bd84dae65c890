// Loaded into KWin by r36plus: reports each new normal window (its process id, and its
// desktop file name or class for windows without one) to r36plus, which makes the profile
// linked to the window's program active.
function report(window) {
  if (!window.normalWindow) return;
  callDBus("org.r36plus.R36Plus", "/org/r36plus/WindowReports", "org.r36plus.WindowReports", "NewWindow",
           window.pid > 0 ? window.pid : 0, String(window.desktopFileName || window.resourceClass || ""),
           String(window.caption || ""));
}

// KWin 6 names the signal windowAdded, KWin 5 clientAdded.
(workspace.windowAdded || workspace.clientAdded).connect(report);
