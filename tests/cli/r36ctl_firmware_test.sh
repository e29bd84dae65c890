#!/bin/bash
# r36ctl firmware against the virtual keyboard: the check, flashing the built-in image from an
# older firmware, and the refusals that send nothing.
set -u
source "$(dirname "$0")/expect_lib.sh"
fixtures=$(cd "$(dirname "$0")/../fixtures/hex" && pwd)
r36() { "$R36CTL" --config-dir "$work/config" --virtual "$@"; }

expect 0 "R36  1209:0001  firmware 0.10" --virtual-firmware=0010 devices
expect 0 "update pending (older than the built-in firmware)" firmware check
expect 0 '"firmware":"0.10","builtin":"0.20","builtinFile":"Q-Lumen-QLR36Plus-KV207QX-230529-1.00-0020-8FD3.hex","pending":true' \
  firmware check --json

# Refused before anything is sent: the keyboard keeps its firmware.
expect 2 "confirm on a terminal or pass --yes" firmware flash --builtin </dev/null
named=$work/Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-13C7.hex
cp "$fixtures/optiboot_atmega328.hex" "$named"
expect 1 "Firmware file error! (the image header does not name this device" firmware flash "$named" --yes
sed '3s/^:10/:11/' "$named" >"$work/Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-13C8.hex"
expect 1 "Firmware file error! (line 3: checksum mismatch" firmware flash \
  "$work/Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-13C8.hex" --yes
expect 1 "the image sums to 0x13C7, its name says 0xBEEF" firmware flash \
  "$(cp "$named" "$work/Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-BEEF.hex" &&
    echo "$work/Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-BEEF.hex")" --yes
if command -v script >/dev/null; then
  out=$(echo n | script -qec "$R36CTL --config-dir $work/config --virtual firmware flash --builtin" /dev/null)
  [[ "$out" == *"Are you sure to update the firmware?"*"(FW: 0.20)"* ]] && pass || fail "no question asked: $out"
fi
expect 0 "firmware 0.10" devices

# The built-in image takes it to 0.20, which it keeps in its state file.
expect 0 "Firmware update is successful." firmware flash --builtin --yes
expect 0 "R36  1209:0001  firmware 0.20  usable" devices
expect 0 "update not pending (up to date)" firmware check

# Usage.
expect 2 "give a HEX file or --builtin" firmware flash --yes
expect 2 "give a HEX file or --builtin" firmware flash "$named" --builtin --yes
expect 2 "unknown command 'burn'" firmware burn
expect 2 "--virtual-firmware needs a version" --virtual-firmware=12345 devices
expect 0 "Usage: r36ctl [--virtual[=STATEFILE]] firmware" firmware --help
report
