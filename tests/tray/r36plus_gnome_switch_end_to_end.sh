#!/bin/bash
# Usage: r36plus_gnome_switch_end_to_end.sh R36PLUS R36CTL
# Run as a client of a headless GNOME Shell of its own with our extension enabled
# (tests/support/with_gnome_shell.sh): automatic profile switching on GNOME, with foot as
# the linked program and r36plus on the virtual keyboard as a Wayland client
# (tests/tray/switch_driver.sh):
#   1, 2. the driver's two steps: switching off keeps profile 1, on a new foot window
#      switches to profile 2, and r36plus does not ask for the enabled extension;
#   3. the extension disabled: r36plus gives the command that enables it in the line that
#      names the watch, at each start, and in a notice, once over two starts; a new foot
#      window leaves profile 1; enabled while r36plus runs, the windows already there
#      leave profile 1 and the next one switches.
set -uo pipefail
r36plus=$1 r36ctl=$2
watch_line="automatic profile switching watches new windows through the r36plus GNOME Shell extension on GNOME"
source "$(dirname "$0")/switch_driver.sh"
# The Shell's extension calls, as gnome-extensions makes them (which needs gjs besides).
shell_extensions() {  # METHOD UUID
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method "org.gnome.Shell.Extensions.$1" "$2"
}
extension() {  # Enable|Disable
  shell_extensions "${1}Extension" "$uuid" | grep -q true || fail "the Shell did not $1 $uuid"
}

# The form of the extension that this Shell runs (state 1, enabled).
uuid=
for form in r36plus@r36plus.github.io r36plus-gnome43@r36plus.github.io; do
  shell_extensions GetExtensionInfo "$form" | grep -q "'state': <1.0>" && uuid=$form
done
[ -n "$uuid" ] || fail "GNOME Shell runs no form of the extension"
notice="installed but not enabled; enable it with: gnome-extensions enable $uuid"
hint="extension on GNOME, once it is enabled (gnome-extensions enable $uuid)"

switching_off_keeps_profile_1
new_window_switches_to_profile_2
grep -q "gnome-extensions" "$log" && fail "r36plus asked for the extension although it is enabled"
stop_r36plus

step "the extension disabled: r36plus tells once how to enable it; enabled, it switches"
"$r36ctl" --virtual="$state" --config-dir "$R36PLUS_CONFIG_DIR" profile active 1 >/dev/null ||
  fail "r36ctl profile active 1"
extension Disable
start_r36plus
grep -qF "$hint" "$log" || fail "the line that names the watch does not say: $hint"
until_true 50 grep -qF "$notice" "$log" || fail "r36plus did not say: $notice"
until_true 50 keyboard_runs 1 || fail "the keyboard does not run profile 1: P1 is $(key_p1)"
foot_window
sleep 2
keyboard_runs 1 || fail "P1 is $(key_p1) although the extension is disabled"
stop_r36plus
start_r36plus
sleep 1.5
grep -qF "$hint" "$log" || fail "the line that names the watch does not say again: $hint"
grep -qF "$notice" "$log" && fail "r36plus gave the notice again"
extension Enable
sleep 1
keyboard_runs 1 || fail "the foot windows there when the extension was enabled switched profiles: P1 is $(key_p1)"
foot_window
until_true 50 keyboard_runs 2 || fail "after enabling, a new foot window did not switch to profile 2: P1 is $(key_p1)"
echo "ok: r36plus switches profiles on GNOME Shell"
