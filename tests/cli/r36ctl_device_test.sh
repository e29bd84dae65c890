#!/bin/bash
# r36ctl against the virtual keyboard: the keyboard's memory lives in a state file, so
# each call sees the keyboard the previous one left.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cfg=$work/config
r36() { "$R36CTL" --config-dir "$cfg" --virtual "$@"; }

passed=0
failed=0
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
# expect <exit> <text expected in the output (stdout and stderr)> <args...>
expect() {
  local want_rc=$1 want=$2
  shift 2
  local out rc
  out=$(r36 "$@" 2>&1); rc=$?
  if [ "$rc" -eq "$want_rc" ] && [[ "$out" == *"$want"* ]]; then passed=$((passed + 1)); else
    fail "r36ctl $*: exit $rc (want $want_rc), output: $out"; fi
}

expect 0 "1209:0001  firmware 0.20  usable" devices
expect 0 '"firmware":"0.20","usable":true,"bootloader":false' devices --json
expect 0 "P1  www Home" info
[ -f "$cfg/virtual-keyboard.bin" ] && passed=$((passed + 1)) || fail "no state file"

# Edit files, apply, and read the keyboard back into fresh profile files.
expect 0 "" key assign 1 VolInc
expect 0 "" key assign 4 combo:Ctrl+Alt+Delete
"$R36CTL" --config-dir "$cfg" macro new Greet 'H click' '30 ms' 'I click' >/dev/null
expect 0 "" key assign 3 macro:Greet --repeat 2
expect 0 "" apply
expect 0 "P4  Ctrl+Alt+Delete" info
rm "$cfg"/Default*.R36
expect 0 "P1  Volume +" info
# The macro read back from the keyboard is recognised in the store by its events.
expect 0 "P3  Greet" info

# Another profile becomes the active one on the keyboard.
expect 0 "" key assign 2 Mute --profile 3
expect 0 "" apply --profile 3
expect 0 "active profile 3" info
expect 0 "P2  Mute" info

# Making a profile active writes it to the keyboard; what each profile holds survives,
# including a change not yet applied (the keyboard is said to keep the old keys).
expect 0 "" key assign 1 Calculator --profile 2
expect 0 "still holds its old keys until 'r36ctl apply'" key assign 4 Stop
expect 0 "" profile active 2
expect 0 "active profile 2" info
expect 0 "P1  Calculator" info
expect 0 "" sync
expect 0 "P1  Calculator" key show --profile 2
expect 0 "P4  Stop" key show --profile 3
expect 0 "P2  Mute" key show --profile 3
expect 0 "" profile active 3
expect 0 "P2  Mute" info

# G mode is written at once and read back.
expect 0 "" gmode on
expect 0 "G mode on" info
expect 0 '"gmode":true' info --json
expect 0 "" gmode off
expect 0 "G mode off" info

# A factory reset of the current profile.
expect 0 "" reset-profile
expect 0 "P2  E-Mail" info

# What the keyboard reports by itself, driven through standard input.
out=$(printf 'key 130\ngmode on\ndata\nunplug\nplug\nquit\n' | r36 watch 2>&1)
for line in "key with a program-executed function: code 130" "settings changed: G mode on" "stored data changed" \
    "keyboard removed" "keyboard arrived" "stopped"; do
  [[ "$out" == *"$line"* ]] && passed=$((passed + 1)) || fail "watch: missing '$line' in: $out"
done

# Errors.
expect 2 "say 'on' or 'off'" gmode maybe
expect 2 "'9' is not a profile number 1-5" apply --profile 9
expect 2 "unexpected argument 'x'" info x
# Without --virtual the hidraw backend looks for a real keyboard (there is none here).
out=$("$R36CTL" --config-dir "$cfg" info 2>&1); rc=$?
[ $rc -eq 2 ] && [[ "$out" == *"no keyboard found"* ]] && passed=$((passed + 1)) || fail "without --virtual: $rc $out"
printf 'junk' >"$work/bad.bin"
out=$("$R36CTL" --config-dir "$cfg" --virtual="$work/bad.bin" info 2>&1); rc=$?
[ $rc -eq 2 ] && [[ "$out" == *"bad.bin"* ]] && passed=$((passed + 1)) || fail "damaged state file: $rc $out"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
