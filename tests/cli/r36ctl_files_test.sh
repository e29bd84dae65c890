#!/bin/bash
# r36ctl on real files in a temporary configuration folder: profiles, keys, macros and the
# file check, including refusals that must leave every file as it was.
set -u
source "$(dirname "$0")/expect_lib.sh"
cfg=$work/config
r36() { "$R36CTL" --config-dir "$cfg" "$@"; }

# Sets byte OFFSET of FILE to VALUE and adds the difference to the 16-bit sum that ends the file.
poke_sealed() {
  local file=$1 offset=$2 value=$3 size old sum
  size=$(stat -c %s "$file")
  old=$(od -An -tu1 -j "$offset" -N1 "$file" | tr -d ' ')
  sum=$(od -An -tu2 -j $((size - 2)) -N2 --endian=little "$file" | tr -d ' ')
  sum=$(((sum + value - old) & 0xFFFF))
  printf "\\x$(printf %02x "$value")" | dd of="$file" bs=1 seek="$offset" conv=notrunc 2>/dev/null
  printf "\\x$(printf %02x $((sum & 0xFF)))\\x$(printf %02x $((sum >> 8)))" |
    dd of="$file" bs=1 seek=$((size - 2)) conv=notrunc 2>/dev/null
}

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
# A relative program path is stored as seen from here: r36plus runs in a folder of its own.
(cd "$work" && r36 key assign 4 launch:bin/game.sh --profile 2)
expect 0 "\"program\":\"$work/bin/game.sh\"" key show --profile 2 --json
expect 0 "" key assign 4 launch:https://example.org/ --profile 2
expect 0 '"program":"https://example.org/"' key show --profile 2 --json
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
# An imported profile says which keys start programs or type texts, even under another name:
# P1 of profile 2 starts xterm; its record's name (byte 1084 + 46 + 1) made "Volume +" (28).
expect 0 "" profile export 2 "$work/p2.R36"
poke_sealed "$work/p2.R36" 1131 28
out=$(r36 profile import 3 "$work/p2.R36" 2>&1)
[[ $out == *"P1 starts /usr/bin/xterm"* && $out == *"P2 types: Hello, world"* ]] && pass ||
  fail "import of a profile with launch and typing keys: $out"
expect 0 "P1  Launch: /usr/bin/xterm" key show --profile 3
expect 0 '"label":"Launch: /usr/bin/xterm","kind":"device function","program":"/usr/bin/xterm"' key show --profile 3 --json
expect 0 "" profile reset 4
expect 0 "P1  www Home" key show --profile 4
snapshot before
head -c 11790 /dev/zero >"$work/long.R36"
expect 2 "is 11790 bytes, expected 11789" profile import 2 "$work/long.R36"
cp "$work/p1.R36" "$work/bad.R36"
printf '\x01' | dd of="$work/bad.R36" bs=1 seek=100 conv=notrunc 2>/dev/null
expect 2 "checksum" profile import 2 "$work/bad.R36"
# P1's event count (record 1084, function block 46, count 3) beyond what the keyboard holds.
cp "$work/p1.R36" "$work/overlong.R36"
poke_sealed "$work/overlong.R36" 1133 255
expect 2 "overlong.R36 key P1 has 255 events, at most 125" profile import 2 "$work/overlong.R36"
expect 2 "is the program's own Default2.R36" profile export 1 "$cfg/../config/Default2.R36"
# No export lands on a file the program keeps, whatever the kind or however it is spelt.
ln -s "$cfg/Default1.R36" "$work/profile-link"
for target in "$cfg/macro.kiv" "$cfg/config_R36.ini" "$cfg/Default3.R36" "$work/profile-link"; do
  expect 2 "is the program's own" profile export 2 "$target"
  expect 2 "is the program's own" macro export Fire "$target"
done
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
cp "$work/overlong.R36" "$cfg/Default5.R36"
snapshot before
expect 1 "damaged  macro.kiv" files check
expect 1 "damaged  Default5.R36" files check
expect 1 'ActiveProfile \"9\"' files check --json
unchanged before "after files check"
expect 2 "remove it to start with an empty store" macro list

# A profile import that fails leaves the macro store as it was: P1's macro would still fit
# into the store, P2's no longer does.
in_folder() { local folder=$1; shift; "$R36CTL" --config-dir "$work/$folder" "$@"; }
in_folder two macro new A 'A click' && in_folder two macro new B 'B click' &&
  in_folder two key assign 1 macro:A && in_folder two key assign 2 macro:B &&
  in_folder two profile export 1 "$work/two-macros.R36" || fail "making a profile with two macros"
for i in $(seq 99); do in_folder full macro new "M$i" 'C click' || fail "macro M$i"; done
cp "$work/full/macro.kiv" "$work/full-store"
out=$(in_folder full profile import 2 "$work/two-macros.R36" 2>&1); rc=$?
[ "$rc" -eq 2 ] && [[ $out == *"already holds 100 macros"* ]] && cmp -s "$work/full/macro.kiv" "$work/full-store" &&
  pass || fail "a failed import changed the macro store: exit $rc, $out"

# Names and paths from files are printed with their control characters escaped, so that a
# terminal never acts on them, and --json stays strict JSON whatever bytes a path holds.
raw_controls() { LC_ALL=C grep -q -P '[\x00-\x08\x0b-\x1f\x7f]|\xc2[\x80-\x9f]'; }
strict_json() { python3 -c 'import json, sys; print(json.loads(sys.stdin.buffer.read().decode("utf-8"))'"$1"')'; }
while IFS='|' read -r label name escaped; do
  name=$(printf '%b' "$name")
  expect 0 "" profile rename 3 "$name"
  out=$(r36 profile list)
  if ! raw_controls <<<"$out" && [[ $out == *"$escaped"* ]]; then pass; else fail "$label printed raw: $(cat -A <<<"$out")"; fi
  [ "$(r36 --json profile list | strict_json '["profiles"][2]["name"]')" = "$name" ] && pass ||
    fail "$label: --json does not give the name back"
done <<'EOF'
colour escape|\e[31mRED\e[0m|\u001b[31mRED\u001b[0m
bell and backspace|A\aB\bC|A\u0007B\u0008C
carriage return|SAFE\rEVIL|SAFE\u000dEVIL
delete and CSI|X\x7fY\xc2\x9bZ|X\u007fY\u009bZ
EOF
odd=$'cfg\xff\e[2J'
out=$("$R36CTL" --config-dir "$work/$odd" --json files check | strict_json '["folder"]') && [[ $out == *$'cfg\uFFFD\e[2J' ]] &&
  pass || fail "files check --json on a folder whose name is not UTF-8: $out"
out=$(r36 profile import 2 "$work/$odd.R36" 2>&1 >/dev/null)
if ! raw_controls <<<"$out" && [[ $out == *'cfg\xff\u001b[2J.R36'* ]]; then pass; else fail "error naming $(cat -A <<<"$out")"; fi
expect 0 '"text":"Configuration"' lang text 5 --lang en --json
expect 0 '{"code":"de","name":"DEUTSCH"}' lang list --json
[ "$(r36 key functions --json | strict_json '["functions"][0]')" = "$(r36 key functions | head -1)" ] && pass ||
  fail "key functions --json"

report
