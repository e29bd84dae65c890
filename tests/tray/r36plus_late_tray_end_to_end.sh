#!/bin/bash
# Usage: r36plus_late_tray_end_to_end.sh R36PLUS FAKE_WATCHER
# On a headless sway with a session bus of its own and no tray: r36plus starts, closing its
# window minimises it (the desktop has no tray yet), then a status-notifier watcher with a
# host appears, as when the panel or GNOME's AppIndicator extension comes after the
# program, and r36plus registers its tray icon with it.
set -uo pipefail
r36plus=$1 fake_watcher=$2
. "$(dirname "$0")/sway_session.sh"

registered=$work/registered
as_user dbus-daemon --session --nofork --address="unix:path=$runtime/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
until_true 100 test -S "$runtime/bus" || fail "the session bus did not start"
user_env+=(DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus")

step "r36plus starts without a tray"
as_user QT_QPA_PLATFORM=wayland R36PLUS_CONFIG_DIR="$work/config" \
  "$r36plus" --virtual-state="$work/keyboard.bin" >"$work/r36plus.log" 2>&1 &
pids+=($!)
main_window_id() { sway_tree | jq -r '.. | objects | select(.name? == "R36 Plus") | .id' | head -n1; }
until_true 150 eval '[ -n "$(main_window_id)" ]' || fail "the window of r36plus did not appear"
as_user swaymsg "[con_id=$(main_window_id)] kill" >/dev/null
until_true 50 grep -q 'no system tray' "$work/r36plus.log" || fail "closing the window did not tell that there is no tray"

step "a watcher appears; the icon registers with it"
as_user /usr/bin/python3 "$fake_watcher" "$registered" >"$work/watcher.log" 2>&1 &
pids+=($!)
until_true 100 test -s "$registered" || fail "no icon registered with the watcher"
service=$(sed -n 's/^item //p' "$registered" | head -n1)
tooltip=$(as_user dbus-send --session --print-reply --dest="${service%%/*}" /StatusNotifierItem \
  org.freedesktop.DBus.Properties.Get string:org.kde.StatusNotifierItem string:ToolTip 2>&1)
grep -q 'R36 Plus' <<<"$tooltip" || fail "the registered item is not r36plus's icon: $tooltip"
echo "1 passed, 0 failed"
