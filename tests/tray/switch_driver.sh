# The helpers of the automatic-switching scripts, run as clients of a compositor of their
# own: r36plus on the virtual keyboard as a Wayland client, foot as the linked program, the
# keyboard's profile read back (profile_switch_checks.sh); the two steps every desktop passes.
# Sourced with r36plus, r36ctl and watch_line (what r36plus says at start when its watch
# runs) set.
command -v foot >/dev/null || { echo "SKIPPED: foot is not installed"; exit 77; }
export QT_QPA_PLATFORM=wayland
work=$(mktemp -d)
export R36PLUS_CONFIG_DIR=$work/config
state=$work/keyboard.bin pipe=$work/control log=$work/r36plus.log
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_steps.sh"
on_failure() {
  echo "--- r36plus output:"
  cat "$log" 2>/dev/null
  if [ -n "${R36_COMPOSITOR_LOG:-}" ]; then
    echo "--- compositor output:"
    tail -n 30 "$R36_COMPOSITOR_LOG"
  fi
}
. "$(dirname "${BASH_SOURCE[0]}")/profile_switch_checks.sh"
foot_window() {
  foot -e sleep 600 >/dev/null 2>&1 &
  pids+=($!)
}
start_r36plus() {
  "$r36plus" --virtual-state="$state" --virtual-control="$pipe" >"$log" 2>&1 &
  app=$!
  pids+=("$app")
  until_true 150 grep -qF "$watch_line" "$log" || fail "r36plus did not say: $watch_line"
}
app_ended() { ! kill -0 "$app" 2>/dev/null; }
stop_r36plus() {
  "$r36plus" Destroy >/dev/null 2>&1
  until_true 100 app_ended || fail "r36plus did not end"
}

# Profile 2 (P1 "Volume +") linked to foot with automatic switching off: a new foot window
# leaves profile 1.
switching_off_keeps_profile_1() {
  step "profile 2 linked to foot, switching off: a new foot window leaves profile 1"
  link_profile_2 "$(command -v foot)"
  ctl profile autoswitch 2 off >/dev/null || fail "r36ctl profile autoswitch off"
  start_r36plus
  until_true 50 keyboard_runs 1 || fail "the keyboard does not run profile 1 at start: P1 is $(key_p1)"
  foot_window
  sleep 2
  keyboard_runs 1 || fail "P1 is $(key_p1) although switching is off"
  stop_r36plus
}

# Switching on, r36plus started again beside the foot window of before: a new foot window
# switches the keyboard to profile 2. r36plus keeps running.
new_window_switches_to_profile_2() {
  step "switching on: the foot window of before leaves profile 1, a new one switches to profile 2"
  ctl profile autoswitch 2 on >/dev/null || fail "r36ctl profile autoswitch on"
  start_r36plus
  sleep 1.5
  keyboard_runs 1 || fail "a foot window that was there before r36plus switched profiles: P1 is $(key_p1)"
  foot_window
  until_true 50 keyboard_runs 2 || fail "a new foot window did not switch to profile 2: P1 is $(key_p1)"
}
