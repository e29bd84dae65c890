#!/bin/bash
# r36ctl against the virtual keyboard: the keyboard's memory lives in a state file, so
# each call sees the keyboard the previous one left.
set -u
source "$(dirname "$0")/expect_lib.sh"
cfg=$work/config
r36() { "$R36CTL" --config-dir "$cfg" --virtual "$@"; }


expect_run 0 "1209:0001  firmware 0.20  usable" r36 devices
expect_run 0 '"firmware":"0.20","usable":true,"bootloader":false' r36 devices --json
expect_run 0 "P1  www Home" r36 info
[ -f "$cfg/virtual-keyboard.bin" ] && pass || fail "no state file"

# Edit files, apply, and read the keyboard back into fresh profile files.
expect_run 0 "" r36 key assign 1 VolInc
expect_run 0 "" r36 key assign 4 combo:Ctrl+Alt+Delete
"$R36CTL" --config-dir "$cfg" macro new Greet 'H click' '30 ms' 'I click' >/dev/null
expect_run 0 "" r36 key assign 3 macro:Greet --repeat 2
expect_run 0 "" r36 apply
expect_run 0 "P4  Ctrl+Alt+Delete" r36 info
rm "$cfg"/Default*.R36
expect_run 0 "P1  Volume +" r36 info
# The macro read back from the keyboard is recognised in the store by its events.
expect_run 0 "P3  Greet" r36 info

# Another profile becomes the active one on the keyboard.
expect_run 0 "" r36 key assign 2 Mute --profile 3
expect_run 0 "" r36 apply --profile 3
expect_run 0 "active profile 3" r36 info
expect_run 0 "P2  Mute" r36 info

# Making a profile active writes it to the keyboard; what each profile holds survives,
# including a change not yet applied (the keyboard is said to keep the old keys).
expect_run 0 "" r36 key assign 1 Calculator --profile 2
expect_run 0 "still holds its old keys until 'r36ctl apply'" r36 key assign 4 Stop
expect_run 0 "" r36 profile active 2
expect_run 0 "active profile 2" r36 info
expect_run 0 "P1  Calculator" r36 info
expect_run 0 "" r36 sync
expect_run 0 "P1  Calculator" r36 key show --profile 2
expect_run 0 "P4  Stop" r36 key show --profile 3
expect_run 0 "P2  Mute" r36 key show --profile 3
expect_run 0 "" r36 profile active 3
expect_run 0 "P2  Mute" r36 info

# G mode is written at once and read back.
expect_run 0 "" r36 gmode on
expect_run 0 "G mode on" r36 info
expect_run 0 '"gmode":true' r36 info --json
expect_run 0 "" r36 gmode off
expect_run 0 "G mode off" r36 info

# A factory reset of the current profile.
expect_run 0 "" r36 reset-profile
expect_run 0 "P2  E-Mail" r36 info

# What the keyboard reports by itself, driven through standard input.
out=$(printf 'key 130\ngmode on\ndata\nunplug\nplug\nquit\n' | r36 watch 2>&1)
for line in "key with a program-executed function: code 130" "settings changed: G mode on" "stored data changed" \
    "keyboard removed" "keyboard arrived" "stopped"; do
  [[ "$out" == *"$line"* ]] && pass || fail "watch: missing '$line' in: $out"
done

# Errors.
expect_run 2 "say 'on' or 'off'" r36 gmode maybe
expect_run 2 "'9' is not a profile number 1-5" r36 apply --profile 9
expect_run 2 "unexpected argument 'x'" r36 info x
# Without --virtual the hidraw backend looks for a real keyboard (there is none here).
out=$("$R36CTL" --config-dir "$cfg" info 2>&1); rc=$?
[ $rc -eq 2 ] && [[ "$out" == *"no keyboard found"* ]] && pass || fail "without --virtual: $rc $out"
printf 'junk' >"$work/bad.bin"
out=$("$R36CTL" --config-dir "$cfg" --virtual="$work/bad.bin" info 2>&1); rc=$?
[ $rc -eq 2 ] && [[ "$out" == *"bad.bin"* ]] && pass || fail "damaged state file: $rc $out"

report
