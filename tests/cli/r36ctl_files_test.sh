#!/bin/bash
# r36ctl on real files in a temporary configuration folder: profiles, keys, macros and the
# file check, including refusals that must leave every file as it was.
set -u
source "$(dirname "$0")/expect_lib.sh"
cfg=$work/config
r36() { "$R36CTL" --config-dir "$cfg" "$@"; }

snapshot() { (cd "$cfg" && md5sum ./* 2>/dev/null) >"$work/$1"; }
unchanged() { if cmp -s "$work/$1" <(cd "$cfg" && md5sum ./* 2>/dev/null); then pass; else fail "files changed: $2"; fi; }

# A configuration folder that is a file, or cannot be made, is refused and said once.
printf x >"$work/plain-file"
expect 2 "$work/plain-file is not a folder" --config-dir "$work/plain-file" profile list
out=$(R36PLUS_CONFIG_DIR=$work/plain-file "$R36CTL" profile list 2>&1); rc=$?
[ "$rc" -eq 2 ] && [[ $out == *"is not a folder"* ]] && pass || fail "R36PLUS_CONFIG_DIR as a file: exit $rc, $out"
out=$("$R36CTL" --config-dir "$work/plain-file/config" key assign 1 VolInc 2>&1); rc=$?
[ "$rc" -eq 2 ] && [ "$(grep -o 'cannot create the folder' <<<"$out" | wc -l)" -eq 1 ] && pass ||
  fail "an impossible configuration folder: exit $rc, $out"

# A fresh folder: defaults, shown without writing anything.
expect 0 "PROFILE1" profile list
[ ! -e "$cfg" ] && pass || fail "profile list created $cfg"
expect 0 "P1  www Home" key show

# Assignments of every kind, then their labels.
expect 0 "" key assign 1 Calculator
expect 0 "" key assign 2 combo:Ctrl+Alt+A
expect 0 "" key assign 3 fire-mouse:middle:30:5
expect 0 "" key assign 4 'fire-key:NPAD 7:10:0'
# A change of the profile the keyboard runs says that the keyboard keeps the old keys.
out=$(r36 key assign 1 Calculator 2>&1)
[[ $out == *"profile 1 is saved; the keyboard runs it and still holds its old keys until 'r36ctl apply'"* ]] && pass ||
  fail "key assign on the active profile: $out"
out=$(r36 key assign 1 Calculator --profile 2 2>&1)
[ -z "$out" ] && pass || fail "key assign on another profile: $out"
expect 0 "" key assign 1 launch:/usr/bin/xterm --profile 2
expect 0 "" key assign 2 'text:Hello, world' --profile 2
expect 0 "" key assign 3 combo:Win --profile 2
expect 0 "P2  Ctrl+Alt+A" key show
expect 0 "P3  MB Click  (mouse fire, speed 30, 5 times)" key show
expect 0 "P4  NPAD 7  (key fire, speed 10, while held)" key show
expect 0 '"label":"MB Click","kind":"mouse fire","speed":30,"times":5' key show --json
expect 0 "P1  xterm" key show --profile 2
expect 0 "P2  Hello, world" key show --profile 2
expect 0 "P3  Win" key show --profile 2
expect 0 '"program":"/usr/bin/xterm"' key show --profile 2 --json

# Refused assignments change nothing.
snapshot before
expect 2 "unknown function 'Calculater'" key assign 1 Calculater
expect 2 "not offered for this keyboard" key assign 1 MouseBtnLeft
# Items of a sub-menu that a keyboard is not shown.
expect 2 "not offered for this keyboard" key assign 1 DpiCycle
expect 2 "not offered for this keyboard" key assign 1 ProfileCycle
expect 2 "needs its details" key assign 1 HotKey
expect 2 "'5' is not a key 1-4" key assign 5 Calculator
expect 2 "unknown key name 'Q+'" key assign 1 combo:Ctrl+Q+
expect 2 "SPEED 1-255" key assign 1 fire-mouse:left:0:5
expect 2 "no macro named 'Nope'" key assign 1 macro:Nope
expect 2 "'6' is not a profile number 1-5" key assign 1 Calculator --profile 6
unchanged before "after refused key assignments"

# Every name that 'key functions' lists is one that 'key assign' takes, and only those.
functions=$(r36 key functions)
[[ $'\n'$functions$'\n' == *$'\nVolInc\n'* && $functions != *HotKey* && $functions != *Dpi* ]] && pass ||
  fail "key functions: $functions"
for name in $functions; do expect 0 "" key assign 4 "$name" --profile 5; done

# Macros: new, show in the same syntax, list, rename, export, import with a #n suffix.
expect 0 "" macro new Fire 'A down' '20 ms' 'A up' 'MS-Left click' '16383 ms'
expect 0 "5  MS-Left up" macro show Fire
expect 0 "6  16383 ms" macro show Fire
expect 0 "Fire  (6 events)" macro list
expect 0 "" macro export Fire "$work/fire.macro"
[ "$(stat -c %s "$work/fire.macro")" = 302 ] && pass || fail "macro file size"
expect 0 "Fire#1" macro import "$work/fire.macro"
expect 0 "Fire#2" macro import "$work/fire.macro"
expect 0 "" macro rename 'Fire#2' Blast
expect 0 "" macro delete 'Fire#1'
expect 0 '{"macros":[{"name":"Fire","events":6},{"name":"Blast","events":6}]}' macro list --json
expect 0 "" key assign 4 macro:Blast --until-press
expect 0 "P4  Blast" key show
snapshot before
expect 2 "a macro named 'Fire' exists already" macro new Fire 'A down'
expect 2 "unknown key name 'Q-KEY'" macro new Other 'Q-KEY down'
expect 2 "a pause is 1-16383 ms" macro new Other '16384 ms'
expect 2 "longer than 15 characters" macro rename Fire ABCDEFGHIJKLMNOP
expect 2 "no macro named 'Gone'" macro delete Gone
printf 'short' >"$work/bad.macro"
expect 2 "is 5 bytes, expected 302" macro import "$work/bad.macro"
unchanged before "after refused macro commands"

# Profiles: rename, link, automatic switching, active, export/import byte-identical.
expect 0 "" profile rename 1 "My Games"
expect 0 "" profile link 1 /usr/bin/true
expect 0 "" profile autoswitch 1 on
expect 0 '{"number":1,"name":"My Games","program":"/usr/bin/true","autoswitch":true,"active":true}' profile list --json
# The active profile is the one the keyboard runs: without a keyboard it stays.
expect 2 "changes only when the keyboard is written" profile active 3
expect 0 "1" profile active
expect 0 "" profile export 1 "$work/p1.R36"
expect 0 "" profile import 4 "$work/p1.R36"
expect 0 "" profile export 4 "$work/p4.R36"
cmp -s "$work/p1.R36" "$work/p4.R36" && pass || fail "export, import, export differ"
expect 0 "Profile 4: My Games" profile show 4
expect 0 "" profile reset 4
expect 0 "P1  www Home" key show --profile 4
snapshot before
head -c 11790 /dev/zero >"$work/long.R36"
expect 2 "is 11790 bytes, expected 11789" profile import 2 "$work/long.R36"
cp "$work/p1.R36" "$work/bad.R36"
printf '\x01' | dd of="$work/bad.R36" bs=1 seek=100 conv=notrunc 2>/dev/null
expect 2 "checksum" profile import 2 "$work/bad.R36"
expect 2 "is one of the program's own profile files" profile export 1 "$cfg/../config/Default2.R36"
expect 2 "longer than 20 characters" profile rename 1 "ABCDEFGHIJKLMNOPQRSTU"
expect 2 "say 'on' or 'off'" profile autoswitch 1 maybe
expect 2 "'0' is not a profile number 1-5" profile show 0
unchanged before "after refused profile commands"

# A damaged profile is kept beside its repair, and the warning names both.
head -c 5000 "$cfg/Default2.R36" >"$work/cut.R36"
cp "$work/cut.R36" "$cfg/Default2.R36"
out=$(r36 profile rename 2 Racing 2>&1); rc=$?
[ "$rc" -eq 0 ] && [[ $out == *"Default2.R36 is 5000 bytes, expected 11789; kept as Default2.R36.damaged; replaced by the default profile"* ]] &&
  cmp -s "$work/cut.R36" "$cfg/Default2.R36.damaged" && pass || fail "repair of a cut profile: exit $rc, $out"
rm "$cfg/Default2.R36.damaged"

# The file check reports damage and changes nothing.
expect 0 "valid    macro.kiv" files check
head -c 30004 /dev/zero >"$cfg/macro.kiv"
printf '[Setting]\nActiveProfile=9\n' >"$cfg/config_R36.ini"
snapshot before
expect 1 "damaged  macro.kiv" files check
expect 1 'ActiveProfile \"9\"' files check --json
unchanged before "after files check"
expect 2 "remove it to start with an empty store" macro list

report
