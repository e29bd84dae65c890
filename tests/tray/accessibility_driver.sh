# The helpers of the end-to-end scripts that use r36plus as a screen reader or a keyboard
# user does: the accessibility bus, the accessible tree read through accessible_tree.py, Tab
# pressed until a control has the focus, and popup menu items chosen by their names. Sourced after desktop_driver.sh, inside a D-Bus
# session (dbus-run-session).
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
# tree COMMAND...: accessible_tree.py on the main window, or on the window named in
# R36_WINDOW ("active" for the program's active window, a dialog say).
tree() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/accessible_tree.py" "$@"; }
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 & pids+=($!)
bus_up() { /usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' 2>/dev/null; }
until_true 50 bus_up || fail "no accessibility bus"

# tab_to NAME [KEY]: presses Tab (or KEY, Shift+Tab say) until the control of that name has
# the focus.
tab_to() {
  for _ in $(seq 60); do
    [ "$(tree focused)" = "$1" ] && return 0
    xdotool key "${2:-Tab}"
    sleep 0.15
  done
  fail "Tab never reached '$1' (focus on '$(tree focused)'; the window holds: $(tree check 0 | paste -sd';'))"
}

# choose NAME [NAME...]: in the popup menu that has just opened, the item of that name, through
# the submenus named before it, reached with the arrow keys and taken with Enter.
choose() { tree menu "$@" || fail "could not choose '$*' in the menu"; }
# menu_choose NAME [NAME...]: the same once a menu of the main window has appeared.
menu_choose() {
  until_true 50 dialog_shown || fail "no menu appeared"
  sleep 0.2
  choose "$@"
}
