#!/bin/bash
# Usage: r36plus_sway_switch_end_to_end.sh R36PLUS R36CTL
# Run as a client of a headless sway of its own (tests/support/with_sway.sh): automatic
# profile switching on a wlroots compositor, with foot as the linked program and r36plus
# on the virtual keyboard as a Wayland client (tests/tray/switch_driver.sh):
#   1. profile 2 linked to foot with automatic switching off: a new foot window leaves
#      profile 1;
#   2. switching on, r36plus started again beside the foot window of before: a new foot
#      window switches the keyboard to profile 2.
set -uo pipefail
r36plus=$1 r36ctl=$2
watch_line="automatic profile switching watches new windows through wlroots foreign-toplevel management on sway"
source "$(dirname "$0")/switch_driver.sh"

switching_off_keeps_profile_1
new_window_switches_to_profile_2
echo "ok: r36plus switches profiles on sway"
