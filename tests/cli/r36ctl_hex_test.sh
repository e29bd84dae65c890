#!/bin/bash
# r36ctl hex info on real bootloader HEX files and on broken copies of them: the summary of a
# good file, the file name's version and sum, and the line a bad file fails on.
set -u
source "$(dirname "$0")/expect_lib.sh"
fixtures=$(cd "$(dirname "$0")/../fixtures/hex" && pwd)
r36() { "$R36CTL" --config-dir "$work/config" "$@"; }

# Good files: counts, range and sum worked out separately from the files themselves.
opti=$fixtures/optiboot_atmega328.hex
mega=$fixtures/stk500boot_v2_mega2560.hex
expect 0 "Records: 37 (35 data)" hex info "$opti"
expect 0 "Data bytes: 534" hex info "$opti"
expect 0 "Address range: 0x7E00-0x8013" hex info "$opti"
expect 0 "Image sum: 0x13C7" hex info "$opti"
expect 0 "Records: 65 (63 data)" hex info "$fixtures/ATmegaBOOT.hex"
expect 0 "Address range: 0x1C00-0x1FD3" hex info "$fixtures/ATmegaBOOT.hex"
expect 0 "Image sum: 0x2815" hex info "$fixtures/ATmegaBOOT.hex"
expect 0 "Address range: 0xE000-0xF727" hex info "$mega"
expect 0 '"records":375,"dataRecords":372,"dataBytes":5928,"addressRange":{"first":57344,"last":63271},"imageSum":14610}' \
  hex info "$mega" --json
r36 hex info "$opti" | grep -q "Name" && fail "a plain file name shows name facts" || pass

# Firmware release names: the version and sum of the name, matched against the image.
named=$work/Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-13C7.hex
cp "$opti" "$named"
expect 0 "Name version: 0x0020" hex info "$named"
expect 0 "Name sum: 0x13C7 (matches)" hex info "$named"
expect 0 '"nameVersion":32,"nameSum":5063,"sumMatches":true' hex info "$named" --json
wrong=$work/Q-Lumen-QLR36Plus-KV207QX-240315-R01.00-0020-BEEF.hex
cp "$opti" "$wrong"
expect 0 "Name sum: 0xBEEF (does not match)" hex info "$wrong"

# Broken files: which line and what is wrong, exit 2.
sed '3s/^:10/:11/' "$opti" >"$work/bad_sum.hex"
expect 2 "Firmware file error! line 3: checksum mismatch" hex info "$work/bad_sum.hex"
sed '5s/^/\n/' "$opti" >"$work/blank.hex"
expect 2 "Firmware file error! line 5: empty line" hex info "$work/blank.hex"
printf ':02FFFF00ABCD88\n' >"$work/past.hex"
expect 2 "line 1: data record at 0xFFFF with 2 bytes runs past 0xFFFF" hex info "$work/past.hex"
cp "$opti" "$work/mixed.Hex"
expect 2 "Firmware file error! file name does not end in" hex info "$work/mixed.Hex"
expect 2 "Firmware file error!" hex info "$work/missing.hex"

# Usage.
expect 0 "Usage: r36ctl hex info FILE" hex --help
expect 2 "Usage: r36ctl hex info FILE" hex
expect 2 "unknown command 'list'" hex list
expect 2 "give exactly one FILE" hex info

report
