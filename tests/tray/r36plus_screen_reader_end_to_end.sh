#!/bin/bash
# Usage: r36plus_screen_reader_end_to_end.sh R36PLUS R36CTL SCREEN_GRAB SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh) inside a D-Bus session
# (dbus-run-session). Starts the Orca screen reader (what it would say goes to its log) and
# r36plus against the virtual keyboard, and listens: Tab goes round the main window and Orca
# must name each control it reaches with its role (the keys' fields with their keys); a radio
# button chosen with the arrows, a check box toggled with Space and a key given a function
# through its menu must be spoken too. What Orca said on the round is kept beside the
# screenshots.
set -uo pipefail
r36plus=$1 r36ctl=$2 grab=$3 skins=$4 shots=$5
. "$(dirname "$0")/desktop_driver.sh"

step "desktop: the accessibility bus, openbox and Orca"
. "$(dirname "$0")/accessibility_driver.sh"
start_desktop without-tray
. "$(dirname "$0")/screen_reader_driver.sh"
start_r36plus
xdotool windowactivate --sync "$(main_window)" 2>/dev/null
sleep 1

step "Tab goes round the main window; Orca names each control it reaches and its role"
round=$shots/r36plus-orca-round.txt
: >"$round"
first=
for _ in $(seq 80); do
  utterance=$(say_key Tab)
  focused=$(tree focused)
  [ -n "$first" ] && [ "$focused" = "$first" ] && break
  first=${first:-$focused}
  echo "$utterance" >>"$round"
  grep -Eq "[[:alnum:]].* $ROLES" <<<"$utterance" || fail "no name and role in '$utterance'"
  grep -qF -- "$focused" <<<"$utterance" || fail "Orca said '$utterance' of '$focused'"
done
[ "$focused" = "$first" ] || fail "Tab did not come round in 80 presses: $(cat "$round")"
heard_on_round() { grep -Eq -- "$1" "$round" || fail "Orca never said /$1/ on the round: $(cat "$round")"; }
heard_on_round '^SAVE push button\.$'
heard_on_round '^Assignment\. selected radio button$'
heard_on_round '^O(N|FF)\. selected radio button$'
heard_on_round '^Disable Alt \+ Tab check box (not )?checked\.$'
for key in 1 2 3 4; do
  function=$(tree beside "P$key") || fail "no key beside P$key"
  heard_on_round "(^| )P$key $function push button\.$"
done

step "a radio button chosen with the arrows is spoken"
chosen=$(grep -Eo '^O(N|FF)\. selected' "$round" | head -1 | cut -d. -f1)
tab_to "$chosen"
if [ "$chosen" = OFF ]; then arrow=Left other=ON; else arrow=Right other=OFF; fi
listen
xdotool key "$arrow"
hear "$other." || fail "Orca did not say '$other.' after $arrow: $(heard)"
hear "selected radio button" || fail "Orca did not say the radio button is selected: $(heard)"

step "a check box toggled with Space is spoken"
toggled=checked
grep -qxF 'Disable Alt + Tab check box checked.' "$round" && toggled="not checked"
tab_to "Disable Alt + Tab"
listen
xdotool key space
hear "$toggled" || fail "Orca did not say '$toggled' after Space: $(heard)"

step "a key given the calculator through its menu: the menu and the new function are spoken"
key2=$(tree beside P2)
tab_to "$key2"
xdotool key Return
until_true 50 dialog_shown || fail "no menu appeared"
sleep 0.5
# The menu opens with no item chosen; Down goes to the first. Macro manager, Launch Program,
# Assign a string, Multimedia, Windows > Calculator (its first item), slowly enough for each
# item to be spoken.
for item in "Macro manager" "Launch Program" "Assign a string" "Multimedia" "Windows"; do
  listen
  xdotool key Down
  until_true 50 mentioned "$item" || fail "Orca did not say the menu item '$item': $(heard)"
done
listen
xdotool key Right
until_true 50 mentioned Calculator || fail "Orca did not say the submenu's Calculator: $(heard)"
listen
xdotool key Return
until_true 30 test "$(tree beside P2)" = Calculator || fail "key 2 shows '$(tree beside P2)'"
until_true 100 mentioned Calculator || fail "Orca did not say key 2's new function: $(heard)"
echo "ok: r36plus screen reader end to end"
