#!/bin/bash
# Runs r36ctl ($R36CTL) through a table of cases: arguments, expected exit code, and a
# text that stdout (or, for failures, stderr) must contain.
set -u
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export R36PLUS_CONFIG_DIR=$config LC_ALL=de_DE.UTF-8

passed=0
failed=0
check() {  # check <expected exit> <expected text> <args...>
  local want_rc=$1 want_text=$2
  shift 2
  local out err rc
  out=$("$R36CTL" "$@" 2>"$config/stderr"); rc=$?
  err=$(<"$config/stderr")
  local text=$out
  [ "$want_rc" -ne 0 ] && text=$err
  if [ "$rc" -eq "$want_rc" ] && [[ "$text" == *"$want_text"* ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: r36ctl $*: exit $rc (want $want_rc); stdout: $out; stderr: $err"
  fi
}
exact() {  # exact <expected stdout> <args...>: the whole output, one line
  local want=$1
  shift
  local out
  out=$("$R36CTL" "$@" 2>/dev/null)
  if [ "$out" == "$want" ]; then passed=$((passed + 1)); else
    failed=$((failed + 1)); echo "FAIL: r36ctl $*: got '$out', want '$want'"; fi
}

exact "Device key combination function" lang text 326
exact "[327]" lang text 327
exact "[???]" lang text -1
exact "AT LEAST ONE BUTTON MUST BE \"CLICK\"" lang text 240 --lang en
exact "中文(繁體)" lang text 1 --lang zh-tw
exact "DEUTSCH" lang text 1 --lang de
exact "日本語" lang text 1 --lang ja
check 0 "r36ctl 0.1" --version
check 0 "Usage: r36ctl" --help
check 0 "Usage: r36ctl lang" lang --help
check 0 "Usage: r36ctl lang text" lang text --help
check 0 "Usage: r36ctl lang list" lang list --help
check 0 "zh-cn  中文(简体)" lang list
check 2 "unknown command 'frobnicate'" frobnicate
check 2 "Usage: r36ctl <command>"
check 2 "Usage: r36ctl lang" lang
check 2 "'99999999999' is not a number" lang text 99999999999
check 2 "lang: unknown command 'speak'" lang speak
check 2 "'12x' is not a number" lang text 12x
check 2 "missing the text number" lang text
check 2 "unknown language 'fr'" lang text 5 --lang fr
check 2 "--lang needs a language code" lang text 5 --lang
check 2 "unexpected argument 'extra'" lang text 5 extra

# The saved choice picks the table; the German system language alone gives English.
exact "Configuration" lang text 5
printf '[Setting]\nLanguage=2\n' >"$config/config_main.ini"
exact "$("$R36CTL" lang text 5 --lang zh-tw)" lang text 5

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
