#!/bin/bash
# r36ctl against what the system can put in its way: FIFOs in place of stored files, a
# folder and files that others could read, a working folder that was deleted.
set -u
source "$(dirname "$0")/expect_lib.sh"
cfg=$work/config
r36() { "$R36CTL" --config-dir "$cfg" "$@"; }
mode() { stat -c %a "$1"; }

# A folder made by r36ctl, and every file it stores, are their owner's alone.
umask 022
expect 0 "" key assign 1 'text:my password'
expect 0 "" macro new Hello 'H click'
[ "$(mode "$cfg")" = 700 ] && pass || fail "new configuration folder is $(mode "$cfg")"
for file in "$cfg"/*; do
  [ "$(mode "$file")" = 600 ] && pass || fail "new stored file $file is $(mode "$file")"
done

# Those of an earlier version are tightened at the next start, which says so once.
chmod 755 "$cfg"
chmod 644 "$cfg"/Default1.R36 "$cfg"/macro.kiv
"$R36CTL" --config-dir "$cfg" profile list >/dev/null 2>"$work/first"
"$R36CTL" --config-dir "$cfg" profile list >/dev/null 2>"$work/second"
grep -q "made the configuration folder $cfg private.*2 of its files" "$work/first" && pass ||
  fail "the first start after an earlier version: $(<"$work/first")"
[ ! -s "$work/second" ] && pass || fail "the second start said again: $(<"$work/second")"
[ "$(mode "$cfg")" = 700 ] && [ "$(mode "$cfg/Default1.R36")" = 600 ] && [ "$(mode "$cfg/macro.kiv")" = 600 ] &&
  pass || fail "not tightened: $(ls -la "$cfg")"

# A FIFO in place of any stored file: every reading command ends at once, and the file
# check names it as damaged.
stored=(config_main.ini config_R36.ini Default1.R36 Default5.R36 macro.kiv lightSyncData.bin)
for name in "${stored[@]}"; do
  rm -rf "$work/fifo" && cp -r "$cfg" "$work/fifo" && rm -f "$work/fifo/$name" && mkfifo "$work/fifo/$name"
  for command in "profile list" "macro list" "files check"; do
    # shellcheck disable=SC2086
    out=$(timeout 10 "$R36CTL" --config-dir "$work/fifo" $command 2>&1); rc=$?
    [ "$rc" -ne 124 ] && pass || fail "$command with a FIFO as $name hangs"
    if [ "$command" = "files check" ]; then
      [[ $rc -eq 1 && $out == *"damaged  $name: "*"is not a regular file"* ]] && pass ||
        fail "files check with a FIFO as $name: exit $rc, $out"
    fi
  done
done

# In a working folder that was deleted, every command ends with its message and exit
# code instead of an abort; relative paths cannot be resolved there.
mkdir "$work/gone"
deleted_cases=(
  "profile link 1 game"
  "profile export 1 copy.R36"
  "macro export Hello copy.macro"
  "profile import 2 copy.R36"
  "files check"
)
for args in "${deleted_cases[@]}"; do
  # shellcheck disable=SC2086
  out=$(cd "$work/gone" && rmdir "$work/gone" && "$R36CTL" --config-dir "$cfg" $args 2>&1); rc=$?
  mkdir -p "$work/gone"
  [[ ($rc -eq 0 || $rc -eq 1 || $rc -eq 2) && ($rc -eq 0 || $out == r36ctl:*) ]] && pass ||
    fail "r36ctl $args in a deleted working folder: exit $rc, $out"
done

report
