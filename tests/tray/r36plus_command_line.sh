#!/bin/bash
# Usage: r36plus_command_line.sh R36PLUS R36CTL
# r36plus's own options as a person tries them, without a display: help and version
# answer without starting, and what the program does not know is refused with the usage.
set -u
r36plus=$1 r36ctl=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export R36PLUS_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work

passed=0
failed=0
# case <exit> <stream: out|err> <text> <args...>
case_() {
  local want_rc=$1 stream=$2 want=$3
  shift 3
  "$r36plus" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  if [ "$rc" -eq "$want_rc" ] && grep -qF -- "$want" "$work/$stream"; then passed=$((passed + 1)); else
    failed=$((failed + 1))
    echo "FAIL: r36plus $*: exit $rc (want $want_rc), no '$want' in std$stream: $(cat "$work/out" "$work/err")"
  fi
}

version=$("$r36ctl" --version | cut -d' ' -f2)
case_ 0 out "r36plus $version" --version
case_ 0 out "Usage: r36plus [Hide]" --help
case_ 0 out "--virtual[=FILE]" -h
case_ 0 out "Usage: r36plus" Hide --help
case_ 2 err "unknown option '--frobnicate'" --frobnicate
case_ 2 err "Usage: r36plus" --frobnicate
case_ 2 err "unknown option '-platform'" -platform offscreen
case_ 2 err "--virtual= needs a file" --virtual=
case_ 2 err "--virtual-control= needs a file" --virtual --virtual-control=
# Words and known options get as far as the display.
case_ 1 err "no display" Hide --virtual="$work/keyboard.bin"
case_ 1 err "no display" SomeWord
[ ! -e "$work/config" ] || { failed=$((failed + 1)); echo "FAIL: a refused start created the configuration folder"; }

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
