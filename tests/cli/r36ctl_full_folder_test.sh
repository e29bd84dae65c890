#!/bin/bash
# r36ctl with its configuration folder on a file system that is full, then read-only: every
# command that writes a file fails with a message naming the file and the fault, and the
# files already there stay byte for byte as they were, with no temporary file left behind.
# The small file system is a tmpfs mounted inside a user and mount namespace: the tests run
# as root, who would write into a folder that is merely read-only.
set -u
if [ -z "${R36_IN_NAMESPACE:-}" ]; then
  if ! unshare -rm true 2>/dev/null; then
    echo "SKIP: this machine gives no user and mount namespaces"
    exit 77
  fi
  R36_IN_NAMESPACE=1 exec unshare -rm bash "$0" "$@"
fi
source "$(dirname "$0")/expect_lib.sh"
fs=$work/fs
cfg=$fs/config
mkdir -p "$fs"
if ! mount -t tmpfs -o size=256k none "$fs"; then
  echo "FAIL: cannot mount a tmpfs on $fs"
  exit 1
fi
trap 'umount "$fs" 2>/dev/null; rm -rf "$work"' EXIT
r36() { "$R36CTL" --config-dir "$cfg" "$@"; }
# The virtual keyboard's memory lives outside the small file system: only the files fail.
r36v() { "$R36CTL" --virtual="$work/keyboard.bin" --config-dir "$cfg" "$@"; }

# Every name and byte under the file system, temporary files included.
snapshot() { (cd "$fs" && find . | sort && find . -type f -exec md5sum {} + | sort); }

# refused <file named> <command...>: the command fails naming the file and the fault of this
# round, and the file system holds what it held before.
refused() {
  local file=$1
  shift
  local before out rc
  before=$(snapshot)
  out=$("$@" 2>&1)
  rc=$?
  if [ "$rc" -ne 0 ] && [[ $out == *"$file"* && $out == *"$fault"* ]]; then pass; else
    fail "$round: $*: exit $rc, want a message naming $file and '$fault': $out"
  fi
  if [ "$(snapshot)" == "$before" ]; then pass; else fail "$round: $*: the files changed"; fi
  if [[ $out != *"keyboard could not be written"* ]]; then pass; else fail "$round: $*: blames the keyboard: $out"; fi
}

# The files the program keeps: five profiles, config_R36.ini and the macro store.
expect 0 "" key assign 1 Calculator
expect 0 "" macro new Hello 'H click' '20 ms' 'I click'
expect 0 "" key assign 2 macro:Hello
out=$(r36v apply 2>&1) && pass || fail "apply on a folder with room: $out"
for f in Default1.R36 Default5.R36 config_R36.ini macro.kiv; do
  [ -s "$cfg/$f" ] && pass || fail "$f was not written before the test"
done

for round in full read-only; do
  if [ "$round" = full ]; then
    # Fill every page that is left; the last write ends with "No space left".
    dd if=/dev/zero of="$fs/filler" bs=4096 2>/dev/null
    fault="No space left on device"
  else
    rm -f "$fs/filler"
    mount -o remount,ro "$fs"
    fault="Read-only file system"
  fi
  refused "$cfg/Default1.R36" r36 key assign 1 VolInc
  refused "$cfg/macro.kiv" r36 macro new Second 'A click'
  refused "$cfg/macro.kiv" r36 macro rename Hello Greeting
  refused "$fs/exported.R36" r36 profile export 1 "$fs/exported.R36"
  refused "$cfg/Default1.R36" r36v apply
  refused "$cfg/config_R36.ini" r36v apply --profile 2
done
report
