# The helpers of the end-to-end scripts that listen to a real screen reader: Orca runs with
# its speech, braille and key echo off, and what it would say goes only to its debug log, one
# "SPEECH OUTPUT: '...'" line an utterance. Its settings live in the private folder. Sourced
# after accessibility_driver.sh, before r36plus starts.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_CACHE_HOME=$work/home/.cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/orca" "$XDG_CACHE_HOME"
# Orca writes its log through a buffer; its customisation file, which it runs at start, has
# it write line by line, so that each utterance is there to read once said.
cat >"$XDG_DATA_HOME/orca/orca-customizations.py" <<'PYTHON'
from orca import debug
if debug.debugFile:
    debug.debugFile.reconfigure(line_buffering=True)
PYTHON
speech=$work/orca.log
# Not --replace: that kills every Orca of the user, other sessions' too. Orca takes a while
# to stop on SIGTERM, so it is killed outright when the test ends; all it said stays beside
# the screenshots.
orca --disable=speech,braille,key-echo --debug-file="$speech" >"$work/orca.out" 2>&1 &
orca=$!
trap 'kill -KILL "$orca" 2>/dev/null; said >"$shots/orca-speech.txt"; cleanup' EXIT
# Orca refuses to start while another Orca of the user runs; it says so and stops.
orca_ready() { grep -aq 'ORCA: Starting ATSPI registry' "$speech" 2>/dev/null; }
orca_ready_or_gone() { orca_ready || ! kill -0 "$orca" 2>/dev/null; }
until_true 300 orca_ready_or_gone
orca_ready || fail "Orca did not start: $(cat "$work/orca.out")"

# What Orca said, one utterance a line, from line FROM (1 when not given) of its log.
said() {
  tail -n "+${1:-1}" "$speech" | sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)' *{.*\$/\1/p"
}
# listen: what Orca says from now on is what heard and hear look at.
listen() { from=$(($(wc -l <"$speech") + 1)); }
heard() { said "$from"; }
spoken() { heard | grep -qxF -- "$1"; }
mentioned() { heard | grep -qF -- "$1"; }
# hear TEXT: waits up to 10 s for Orca to say TEXT (a whole utterance).
hear() { until_true 100 spoken "$1"; }
# say_key KEY: presses KEY and prints, on one line, what Orca says of it once it has named a
# role (a control reached) or within 5 s.
say_key() {
  listen
  xdotool key "$1"
  until_true 50 role_spoken
  sleep 0.3
  heard | paste -sd ' '
}
role_spoken() { heard | grep -Eq "$ROLES"; }
ROLES='(push button|check box|radio button|slider|spin button|progress bar|text|list|menu item)'
