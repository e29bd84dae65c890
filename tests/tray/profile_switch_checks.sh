# Which profile the virtual keyboard runs, for the automatic-switching tests that source
# this. They set $r36ctl, $R36PLUS_CONFIG_DIR, $work, $state (the keyboard's state file that
# r36plus saves) and $pipe (r36plus's control pipe). Profile 2 gives P1 "Volume +".

ctl() { "$r36ctl" --config-dir "$R36PLUS_CONFIG_DIR" "$@"; }
# What P1 does on the virtual keyboard, as r36ctl reads it back once r36plus has saved the
# keyboard's state on request: "www Home" in profile 1, "Volume +" in profile 2. Read from
# a copy, as r36ctl writes back the state it opened.
key_p1() {
  timeout 5 sh -c "echo save >'$pipe'"
  sleep 0.3
  cp "$state" "$work/probe.bin"
  "$r36ctl" --virtual="$work/probe.bin" --config-dir "$work/probe" info | sed -n 's/^ *P1 *//p'
}
keyboard_runs() {
  case $1 in
    1) [ "$(key_p1)" = "www Home" ] ;;
    2) [ "$(key_p1)" = "Volume +" ] ;;
  esac
}
# Profile 2 with P1 on "Volume +", linked to PROGRAM.
link_profile_2() {
  ctl key assign 1 VolInc --profile 2 >/dev/null || fail "r36ctl key assign"
  ctl profile link 2 "$1" >/dev/null || fail "r36ctl profile link"
}
