#!/bin/bash
# Usage: r36plus_kwin_switch_end_to_end.sh R36PLUS R36CTL WINDOW_PROGRAM
# Automatic profile switching on a headless KWin (Wayland, virtual output, software
# compositing) with a session bus of its own. The linked program is WINDOW_PROGRAM, a Qt
# client that opens one window (foot cannot run here: it divides by the output's physical
# size, which KWin's virtual output leaves at zero). Profile 2 gives P1 "Volume +"; the
# virtual keyboard is read back with r36ctl.
#   1. KWin not there yet: r36plus says what is missing;
#   2. profile 2 linked, switching off: a new window leaves profile 1;
#   3. switching on, with a copy of the KWin script that a crashed run left loaded: a new
#      window switches to profile 2; the script is unloaded when r36plus ends;
#   4. KWin killed: r36plus (not a client of that KWin) goes on and says switching stopped.
# The installed kwin_wayland carries a file capability that a container may refuse to
# grant, so a copy without it runs.
set -uo pipefail
r36plus=$1 r36ctl=$2 window_program=$3
command -v kwin_wayland >/dev/null || { echo "SKIPPED: kwin_wayland is not installed"; exit 77; }
work=$(mktemp -d)
runtime=$work/runtime
mkdir -m 700 "$runtime" "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$runtime XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland
export WAYLAND_DISPLAY=wayland-r36 R36PLUS_CONFIG_DIR=$work/config
export DBUS_SESSION_BUS_ADDRESS=unix:path=$runtime/bus
unset DISPLAY
state=$work/keyboard.bin pipe=$work/control log=$work/r36plus.log
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_steps.sh"
on_failure() { tail_logs 30; }
. "$(dirname "$0")/profile_switch_checks.sh"
on_bus() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null |
    grep -q 'boolean true'
}
scripting() {  # METHOD ARGUMENT...: a call to KWin's scripting interface, its answer on stdout
  local method=$1
  shift
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting "org.kde.kwin.Scripting.$method" "$@"
}
script_loaded() { scripting isScriptLoaded string:r36plus-window-reports | grep -q 'boolean true'; }
open_window() {
  QT_QPA_PLATFORM=wayland "$window_program" "$work/sink.txt" >>"$work/window.log" 2>&1 &
  pids+=($!)
}
# r36plus on the virtual keyboard, a client of KWin (wayland) or of no display (offscreen).
start_r36plus() {
  QT_QPA_PLATFORM=$1 "$r36plus" --virtual-state="$state" --virtual-control="$pipe" >"$log" 2>&1 &
  app=$!
  pids+=("$app")
}
says() { until_true 150 grep -qF "$1" "$log"; }
app_ended() { ! kill -0 "$app" 2>/dev/null; }
stop_r36plus() {
  QT_QPA_PLATFORM=offscreen "$r36plus" Destroy >/dev/null 2>&1
  until_true 100 app_ended || fail "r36plus did not end"
}

dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/dbus.log" 2>&1 &
pids+=($!)
until_true 100 test -S "$runtime/bus" || fail "the session bus did not start"
link_profile_2 "$window_program"

step "KWin not there yet: r36plus says what is missing"
start_r36plus offscreen
says "r36plus's KWin script cannot run on KDE: KWin is not on the session bus" ||
  fail "r36plus did not say that KWin is missing"
stop_r36plus

cp /usr/bin/kwin_wayland "$work/kwin_wayland"
KWIN_COMPOSE=Q KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 "$work/kwin_wayland" --virtual --no-lockscreen --width 1280 \
  --height 1024 --socket "$WAYLAND_DISPLAY" >"$work/kwin.log" 2>&1 &
kwin=$!
pids+=("$kwin")
until_true 150 on_bus org.kde.KWin || fail "KWin did not come on the session bus"
until_true 100 test -S "$runtime/$WAYLAND_DISPLAY" || fail "KWin opened no Wayland socket"

step "profile 2 linked, switching off: a new window leaves profile 1"
ctl profile autoswitch 2 off >/dev/null || fail "r36ctl profile autoswitch off"
start_r36plus wayland
until_true 100 keyboard_runs 1 || fail "the keyboard does not run profile 1 at start: P1 is $(key_p1)"
open_window
sleep 2
keyboard_runs 1 || fail "P1 is $(key_p1) although switching is off"
stop_r36plus

step "switching on, a stale copy of the script loaded: a new window switches to profile 2"
ctl profile autoswitch 2 on >/dev/null || fail "r36ctl profile autoswitch on"
scripting loadScript "string:$(dirname "$r36plus")/kwin/r36plus-window-reports.js" string:r36plus-window-reports \
  >/dev/null || fail "the stale copy of the script did not load"
start_r36plus wayland
says "watches new windows through a KWin script on KDE" || fail "r36plus did not say that a KWin script watches"
sleep 1
keyboard_runs 1 || fail "a window that was there before r36plus switched profiles: P1 is $(key_p1)"
open_window
until_true 50 keyboard_runs 2 || fail "a new window did not switch to profile 2: P1 is $(key_p1)"
stop_r36plus
script_loaded && fail "the KWin script stayed loaded after r36plus ended"

step "KWin killed: r36plus goes on and says that switching stopped"
start_r36plus offscreen
says "watches new windows through a KWin script on KDE" || fail "r36plus did not say that a KWin script watches"
kill "$kwin"
says "Automatic profile switching has stopped" || fail "r36plus did not say that switching stopped"
sleep 0.5
app_ended && fail "r36plus ended with KWin"
stop_r36plus
echo "ok: r36plus switches profiles on KWin"
