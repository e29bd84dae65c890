#!/bin/bash
# r36ctl hid describe on report descriptors of real devices, and on files that are not one.
set -u
source "$(dirname "$0")/expect_lib.sh"
fixtures=$(cd "$(dirname "$0")/../fixtures/hid-descriptors" && pwd)
r36() { "$R36CTL" --config-dir "$work/config" "$@"; }

# A keyboard without report ids: one collection, the id byte still counted.
cherry=$fixtures/cherry_kbd_046a_0011.bin
expect 0 "usage page 0x0001 usage 0x0006, input 9 (no ids), output 2 (no ids), feature 0" hid describe "$cherry"
[ "$(r36 hid describe "$cherry" | wc -l)" = 1 ] && pass || fail "cherry: not one line"
expect 0 '{"collections":[{"usagePage":1,"usage":6,"inputLength":9,"outputLength":2,"featureLength":0,"inputIds":[0],"outputIds":[0],"featureIds":[]}]}' \
  hid describe "$cherry" --json

# A keyboard with six top-level collections, each with its own report ids.
ite=$fixtures/ite_keyboard_06cb_2968.bin
expect 0 "usage page 0xFF85 usage 0x0095, input 0, output 0, feature 17 (ids 90)" hid describe "$ite"
expect 0 "usage page 0x0001 usage 0x0006, input 9 (ids 1), output 2 (ids 1), feature 0" hid describe "$ite"
expect 0 "usage page 0x0001 usage 0x0080, input 2 (ids 5), output 0, feature 0" hid describe "$ite"
[ "$(r36 hid describe "$ite" | wc -l)" = 6 ] && pass || fail "ite: not six lines"
expect 0 '{"usagePage":65413,"usage":149,"inputLength":0,"outputLength":0,"featureLength":17,"inputIds":[],"outputIds":[],"featureIds":[90]}' \
  hid describe "$ite" --json

# Files that are not a descriptor: one line naming the file, exit 2.
expect 2 "cannot open $work/missing.bin" hid describe "$work/missing.bin"
: >"$work/empty.bin"
expect 2 "$work/empty.bin is empty" hid describe "$work/empty.bin"
head -c 36 "$cherry" >"$work/cut.bin"
expect 2 "$work/cut.bin: offset 34: truncated item" hid describe "$work/cut.bin"
head -c 65537 /dev/zero >"$work/big.bin"
expect 2 "more than 65536" hid describe "$work/big.bin"
expect 2 "expected one FILE" hid describe
expect 2 "unknown command 'show'" hid show "$cherry"

report
