#!/bin/bash
# Usage: r36plus_beside_r36ctl_end_to_end.sh R36PLUS R36CTL SCREEN_GRAB SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh). r36ctl changes the stored
# files while r36plus runs, against the virtual keyboard: a profile renamed and a macro
# added with r36ctl survive SAVE and OK in the window. Then a damaged profile file: the
# next start keeps its bytes beside it and names both in its message.
set -uo pipefail
r36plus=$1 r36ctl=$2 grab=$3 skins=$4 shots=$5
. "$(dirname "$0")/desktop_driver.sh"

profile_listed() { ctl profile list | grep -Eq "$1"; }
start_desktop without-tray
start_r36plus

step "r36ctl renames profile 3 and adds a macro while r36plus runs"
ctl profile rename 3 FromCli || fail "r36ctl profile rename failed"
ctl macro new FromCliMacro 'A click' || fail "r36ctl macro new failed"
sleep 1

step "SAVE and OK in the window keep both"
click_main "Apply"
sleep 1
click_main "Ok"
until_true 50 window_hidden || fail "OK did not close the window"
profile_listed "^ +3 +FromCli " || fail "profile 3 lost its new name: $(ctl profile list)"
ctl macro list | grep -q FromCliMacro || fail "the macro added with r36ctl is gone: $(ctl macro list)"

step "a damaged profile file is kept and named at the next start"
kill "$app" && wait "$app" 2>/dev/null
profile=$R36PLUS_CONFIG_DIR/Default2.R36
head -c 5000 "$profile" >"$work/cut" && cp "$work/cut" "$profile"
"$r36plus" --virtual-state="$state" --virtual-control="$pipe" >"$log" 2>&1 &
app=$!
pids+=("$app")
until_true 150 grep -q "Default2.R36.damaged" "$log" || fail "no message names the kept copy"
grep -q "Default2.R36 is 5000 bytes" "$log" || fail "the message does not say what is wrong with the file"
cmp -s "$work/cut" "$profile.damaged" || fail "the damaged file's bytes were not kept"
echo "ok: r36plus beside r36ctl end to end"
