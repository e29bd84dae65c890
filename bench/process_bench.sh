#!/bin/bash
# Usage: process_bench.sh R36PLUS MINIMAL_QT_WINDOW WINDOW_WAIT SKINS [RUNS] [IDLE_SECONDS]
# Run on an X server (xvfb-run -a). Measures the whole tray program r36plus beside a minimal
# Qt Widgets program with a window of the same size and a tray icon, in the same run:
#   start   from just before exec to the moment a visible window of the program at least
#           100 px wide is found (the tray icon's window is smaller), looking every 5 ms with
#           window_wait; for r36plus the window appears only after the virtual keyboard was
#           found and synchronised;
#   peak    VmHWM of /proc/PID/status, 2 s after the window was shown;
#   wakeups context switches (voluntary and not) of all threads per second while the
#           program idles hidden in the tray, counted from 3 s after its start.
# Ends with the figures held against the start-up goals (the baseline's times 1.5).
# The memory after an hour of dialogs is measured by dialog_churn_bench.sh beside this one.
# Every run of r36plus has a fresh configuration folder, runtime folder and virtual keyboard.
# RUNS defaults to 5, IDLE_SECONDS to 20. Prints one table, the ratios r36plus/minimal and
# the wake-ups of each thread in the last idle run.
set -uo pipefail
r36plus=$1 minimal=$2 window_wait=$3 skins=$4 runs=${5:-5} idle_seconds=${6:-20}
export QT_QPA_PLATFORM=xcb
readonly POLL_MS=5 SETTLE_SECONDS=2 IDLE_START_SECONDS=3 START_LIMIT_SECONDS=60 MIN_WIDTH=100
work=$(mktemp -d)
helpers=()
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  for pid in "${helpers[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# The size of the main window: that of the Normal picture of the main screen (a BMP).
picture=$(awk -F= '$1 == "Normal" { sub(/\r$/, "", $2); print $2; exit }' "$skins/skin_main.ini")
{ [ -n "$picture" ] && [ -f "$skins/$picture" ]; } || fail "no Normal picture in $skins/skin_main.ini"
read -r width height < <(od -An -t d4 -j 18 -N 8 "$skins/$picture")
height=${height#-}  # a top-down BMP has a negative height
{ [ "${width:-0}" -gt 0 ] && [ "${height:-0}" -gt 0 ]; } || fail "cannot read the size of $picture"

# Starts program KIND (r36plus or minimal) in the background, shown or hidden; sets app and
# started (microseconds) taken just before the exec.
launch() {
  local kind=$1 hidden=$2 run=$work/run-$RANDOM$RANDOM
  mkdir -p "$run/runtime" && chmod 700 "$run/runtime"
  if [ "$kind" = r36plus ]; then
    local words=()
    [ "$hidden" = yes ] && words=(Hide)
    started=${EPOCHREALTIME/./}
    R36PLUS_CONFIG_DIR=$run/config XDG_RUNTIME_DIR=$run/runtime \
      "$r36plus" --virtual-state="$run/keyboard.bin" "${words[@]}" >"$run/log" 2>&1 &
  else
    local flags=()
    [ "$hidden" = yes ] && flags=(--hidden)
    started=${EPOCHREALTIME/./}
    XDG_RUNTIME_DIR=$run/runtime "$minimal" "$width" "$height" "${flags[@]}" >"$run/log" 2>&1 &
  fi
  app=$!
  log=$run/log
}

stop_app() {
  kill "$app" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=
}

# Succeeds while the program shows a window at least MIN_WIDTH wide. xdotool takes the word
# after the search options as a name pattern, so the chained command needs an explicit
# (empty) one, and --all so that the pattern narrows the process's windows instead of
# adding every window of the screen.
wide_window_shown() {
  local line
  while read -r line; do
    [[ $line == WIDTH=* ]] && [ "${line#WIDTH=}" -ge "$MIN_WIDTH" ] && return 0
  done < <(xdotool search --all --onlyvisible --pid "$app" --name '' getwindowgeometry --shell %@ 2>/dev/null)
  return 1
}

# Sets start_ms to the time from the exec to the moment the window was found.
wait_for_window() {
  local found
  found=$("$window_wait" "$app" "$MIN_WIDTH" "$POLL_MS" $((START_LIMIT_SECONDS * 1000))) || return 1
  start_ms=$(((found - started + 500) / 1000))
}

# Prints "TID COMM SWITCHES" for every thread of the program.
thread_switches() {
  local status
  for status in /proc/"$app"/task/*/status; do
    awk '$1 == "Name:" { $1 = ""; name = substr($0, 2) }
         $1 == "Pid:" { tid = $2 }
         $1 ~ /_ctxt_switches:$/ { n += $2 }
         END { gsub(/ /, "_", name); if (tid != "") print tid, name, n }' "$status" 2>/dev/null
  done
}

# The median and the minimum of numbers given one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
minimum() { sort -g | head -n1; }

measure_start_and_memory() {  # KIND
  launch "$1" no
  wait_for_window || { cat "$log" >&2; fail "$1: no window within ${START_LIMIT_SECONDS} s"; }
  echo "$start_ms" >>"$work/$1.start"
  sleep "$SETTLE_SECONDS"
  awk '$1 == "VmHWM:" { printf "%.1f\n", $2 / 1024 }' /proc/"$app"/status >>"$work/$1.peak"
  stop_app
}

measure_idle() {  # KIND
  local before after
  launch "$1" yes
  sleep "$IDLE_START_SECONDS"
  kill -0 "$app" 2>/dev/null || { cat "$log" >&2; fail "$1 ended while hidden"; }
  wide_window_shown && fail "$1 shows its window although started hidden"
  before=$(thread_switches)
  local t0=${EPOCHREALTIME/./}
  sleep "$idle_seconds"
  after=$(thread_switches)
  local t1=${EPOCHREALTIME/./}
  # Threads that ended in between are left out; a thread that began counts from zero.
  LC_ALL=C join -a 2 -e 0 -o 2.2,1.3,2.3 <(LC_ALL=C sort <<<"$before") <(LC_ALL=C sort <<<"$after") \
    | awk -v s="$(((t1 - t0) / 1000))" '{ d = $3 - $2; total += d; printf "  %-20s %6d switches %7.2f/s\n", $1, d, d * 1000 / s > "/dev/stderr" }
        END { printf "%.2f\n", total * 1000 / s }' >>"$work/$1.wakeups" 2>"$work/$1.threads"
  stop_app
}

echo "machine: $(nproc) cores, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)," \
  "X server: Xvfb $(dpkg-query -W -f '${Version}' xvfb 2>/dev/null || echo '?'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "window ${width}x${height}, $runs runs, idle ${idle_seconds} s, looking for the window every ${POLL_MS} ms"

openbox >/dev/null 2>&1 & helpers+=($!)
trayer --edge bottom --align right --widthtype pixel --width 120 --height 32 >/dev/null 2>&1 & helpers+=($!)
for _ in $(seq 100); do xdotool search --class trayer >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1

# Interleaved, so that a change of the machine's load falls on both programs alike.
for run in $(seq "$runs"); do
  for kind in r36plus minimal; do
    measure_start_and_memory "$kind"
    measure_idle "$kind"
  done
  echo "run $run of $runs: r36plus $(tail -n1 "$work/r36plus.start") ms, minimal $(tail -n1 "$work/minimal.start") ms"
done

declare -A figure
for kind in r36plus minimal; do
  figure[$kind.median]=$(median <"$work/$kind.start")
  figure[$kind.min]=$(minimum <"$work/$kind.start")
  figure[$kind.peak]=$(median <"$work/$kind.peak")
  figure[$kind.wakeups]=$(median <"$work/$kind.wakeups")
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "-" }'; }

echo
echo "| Program | Start median (ms) | Start min (ms) | Peak RSS (MiB) | Wake-ups/s hidden |"
echo "|---|---|---|---|---|"
for kind in r36plus minimal; do
  echo "| $kind | ${figure[$kind.median]} | ${figure[$kind.min]} | ${figure[$kind.peak]} | ${figure[$kind.wakeups]} |"
done
echo "| r36plus/minimal | $(ratio "${figure[r36plus.median]}" "${figure[minimal.median]}") |" \
  "$(ratio "${figure[r36plus.min]}" "${figure[minimal.min]}") |" \
  "$(ratio "${figure[r36plus.peak]}" "${figure[minimal.peak]}") |" \
  "$(ratio "${figure[r36plus.wakeups]}" "${figure[minimal.wakeups]}") |"
# The goals of the start-up work, from the baseline of this run. r36plus shows its window at
# the end of its first device change, after the keyboard was found and synchronised, so its
# start figure is also its time to the keyboard synchronised; the synchronisation costs at
# least 44 ms of USB frames (22 transfers, 2 ms apart), which the second goal allows for.
goal() { awk -v a="$1" -v b="$2" -v add="${3:-0}" 'BEGIN { printf "%.1f", a * b + add }'; }
meets() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b ? "met" : "missed") }'; }
echo
start_goal=$(goal "${figure[minimal.median]}" 1.5)
sync_goal=$(goal "${figure[minimal.median]}" 1.5 44)
peak_goal=$(goal "${figure[minimal.peak]}" 1.5)
echo "start to window shown: ${figure[r36plus.median]} ms, goal <= 1.5 x minimal = $start_goal ms:" \
  "$(meets "${figure[r36plus.median]}" "$start_goal")"
echo "start to keyboard synchronised (the window follows it): <= ${figure[r36plus.median]} ms," \
  "goal <= 1.5 x minimal + 44 ms = $sync_goal ms: $(meets "${figure[r36plus.median]}" "$sync_goal")"
echo "peak RSS: ${figure[r36plus.peak]} MiB, goal <= 1.5 x minimal = $peak_goal MiB:" \
  "$(meets "${figure[r36plus.peak]}" "$peak_goal")"
echo "wake-ups hidden: ${figure[r36plus.wakeups]}/s, goal <= 0.1/s: $(meets "${figure[r36plus.wakeups]}" 0.1)"
echo
echo "all runs (ms): r36plus $(paste -sd' ' "$work/r36plus.start"); minimal $(paste -sd' ' "$work/minimal.start")"
echo "peak RSS (MiB): r36plus $(paste -sd' ' "$work/r36plus.peak"); minimal $(paste -sd' ' "$work/minimal.peak")"
echo "wake-ups/s: r36plus $(paste -sd' ' "$work/r36plus.wakeups"); minimal $(paste -sd' ' "$work/minimal.wakeups")"
for kind in r36plus minimal; do
  echo "threads of $kind in the last idle run:"
  cat "$work/$kind.threads"
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
