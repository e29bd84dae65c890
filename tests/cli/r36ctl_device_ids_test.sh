#!/bin/bash
# r36ctl and a virtual keyboard under USB ids the build does not know: named with the
# command that adds its ids, refused firmware, then used like the known one after the add.
set -u
source "$(dirname "$0")/expect_lib.sh"
cfg=$work/config
ids_file=$cfg/device-ids.conf
r36() { "$R36CTL" --config-dir "$cfg" "$@"; }
other() { r36 --virtual --virtual-ids=3151:4011 "$@"; }

hint="An R36 Plus-like keyboard at 3151:4011 is not configured; 'r36ctl device add 3151:4011' uses it."

# Before the add: named, not used, no firmware.
expect_run 0 "$hint" other devices
expect_run 0 '"unconfigured":[{"class":"R36","vendor":12625,"product":16401,"add":"r36ctl device add 3151:4011"}]' \
  other devices --json
expect_run 2 "$hint" other info
expect_run 2 "no keyboard found" other sync
expect_run 2 "no keyboard found" other apply
expect_run 1 "known only by its collections; add its ids first: r36ctl device add 3151:4011" \
  other firmware flash --builtin --yes
expect_run 2 "--virtual-ids needs --virtual" r36 --virtual-ids=3151:4011 devices
expect_run 2 "--virtual-ids needs VID:PID" r36 --virtual --virtual-ids=3151 devices

# The add, with the udev rule lines for exactly these ids.
expect_run 0 'SUBSYSTEM=="hidraw", ATTRS{idVendor}=="3151", ATTRS{idProduct}=="4013", TAG+="uaccess"' \
  r36 device add 3151:4011 --bootloader 3=3151:4013
expect_run 0 "Added R36 3151:4012 to $ids_file." r36 device add 3151:4012
expect_run 0 "R36 3151:4011 3=3151:4013" cat "$ids_file"
expect_run 0 "R36  3151:4011  $ids_file:1" r36 device list
expect_run 0 '{"class":"R36","vendor":12625,"product":16402,"source":"'"$ids_file"':2"}' r36 device list --json
expect_run 2 "a duplicate: R36 already has them" r36 device add 3151:4011
expect_run 2 "bootloader variant 3 of device class R36" r36 device add 3151:4099 --bootloader 2=3151:4013
expect_run 2 "no bootloader variant with ids of its own" r36 device add 3151:4099 --bootloader 7=3151:4097
expect_run 2 "not VID:PID" r36 device add 3151
[ "$(wc -l <"$ids_file")" -eq 2 ] && pass || fail "refused adds changed $ids_file"

# After the add: used like the known keyboard.
expect_run 0 "R36  3151:4011  firmware 0.20  usable" other devices
expect_run 0 "P1  www Home" other info
expect_run 0 "Synchronised with the keyboard." other sync
expect_run 0 "" r36 key assign 1 VolInc
expect_run 0 "" other apply
expect_run 0 "P1  Volume +" other info
# The known ids keep working.
expect_run 0 "1209:0001  firmware 0.20  usable" r36 --virtual devices

# A damaged line is named with its file and line; the others still count.
printf 'R36 3151:zz11\n' >>"$ids_file"
expect_run 0 "ids file refused: $ids_file:3: '3151:zz11' is not VID:PID" other devices
expect_run 0 "R36  3151:4011  firmware 0.20  usable" other devices

# Remove: back to a hint; ids that are not the user's cannot be removed here.
expect_run 0 "Removed 3151:4011 from $ids_file." r36 device remove 3151:4011
expect_run 0 "$hint" other devices
expect_run 2 "is not in $ids_file but built in" r36 device remove 1209:0001
expect_run 2 "3151:4011 is not known" r36 device remove 3151:4011
expect_run 0 "R36 3151:4012" cat "$ids_file"

# An ids file that cannot be read is never replaced by adding or removing a line.
head -c 300000 /dev/zero | tr '\0' '#' >"$ids_file"
cp "$ids_file" "$work/big-ids"
expect_run 1 "device-ids.conf" r36 device add 3151:4055
expect_run 1 "device-ids.conf" r36 device remove 3151:4012
cmp -s "$ids_file" "$work/big-ids" && pass || fail "an unreadable ids file was replaced"

report
