# Shared by the r36ctl test scripts: a temporary folder, pass/fail counting and `expect`.
# The sourcing script defines r36() (how r36ctl is called) and ends with `report`.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
# expect <exit> <text expected in stdout (and stderr for a non-zero exit)> <args...>
expect() {
  local want_rc=$1 want=$2
  shift 2
  local out rc
  out=$(r36 "$@" 2>"$work/err"); rc=$?
  [ "$want_rc" -ne 0 ] && out="$out $(<"$work/err")"
  if [ "$rc" -eq "$want_rc" ] && [[ "$out" == *"$want"* ]]; then pass; else
    fail "r36ctl $*: exit $rc (want $want_rc), output: $out $(<"$work/err")"; fi
}
# expect_run <exit> <text expected in stdout and stderr together> <command> <args...>
expect_run() {
  local want_rc=$1 want=$2
  shift 2
  local out rc
  out=$("$@" 2>&1); rc=$?
  if [ "$rc" -eq "$want_rc" ] && [[ "$out" == *"$want"* ]]; then pass; else
    fail "$*: exit $rc (want $want_rc), output: $out"; fi
}
# The closing line that test runners read, and the exit status.
report() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
