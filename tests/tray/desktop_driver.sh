# The helpers of the end-to-end scripts: a private configuration and runtime folder, waits,
# the program's windows found through the X server, clicks on skin controls by their names
# in the skin files, keys, and what the virtual keyboard holds as r36ctl reads it back.
# Sourced with r36plus, r36ctl, grab, skins and shots set.
export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
export R36PLUS_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$shots" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
state=$work/keyboard.bin pipe=$work/control log=$work/r36plus.log
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_steps.sh"
on_failure() {
  echo "--- r36plus output:"
  cat "$log" 2>/dev/null
  "$grab" "$shots/failure.png" 2>/dev/null
}
ctl() { "$r36ctl" --config-dir "$R36PLUS_CONFIG_DIR" "$@"; }
# What the virtual keyboard holds, as r36ctl reads it from the state file r36plus writes.
keyboard_info() { echo save >"$pipe"; sleep 0.3; "$r36ctl" --virtual="$state" --config-dir "$work/probe" info; }
keyboard_has() { keyboard_info | grep -Eq "$1"; }

# The centre of a control, from the [BUTTONPOS] line of a skin file, moved by (dx, dy).
centre() {
  awk -F'[=,]' -v name="$2" -v dx="${3:-0}" -v dy="${4:-0}" '
    $2 == name { n = 0
      for (i = 3; i <= NF && n < 4; ++i) if ($i ~ /^[0-9]+$/) v[n++] = $i
      if (n == 4) { print int(v[0] + v[2] / 2 + dx), int(v[1] + v[3] / 2 + dy); exit } }' "$1"
}
read -r page_x page_y < <(awk -F'[=,]' '$2 == "Page Pos" { print $3, $4; exit }' "$skins/skin_main.ini")
[ -n "${page_x:-}" ] || fail "no Page Pos in skin_main.ini"

visible_windows() { xdotool search --onlyvisible --pid "$app" 2>/dev/null; }
width_of() { xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n 's/^WIDTH=//p'; }
# The main window; the tray icon's small window bears the same name.
main_window() {
  local window width
  for window in $(xdotool search --all --onlyvisible --pid "$app" --name '^R36 Plus$' 2>/dev/null); do
    width=$(width_of "$window")
    [ "${width:-0}" -ge 100 ] && { echo "$window"; return; }
  done
}
window_shown() { [ -n "$(main_window)" ]; }
window_hidden() { [ -z "$(main_window)" ]; }
# A window of the program other than the main window and the small tray icon: a dialog.
dialog_window() {
  local main window width
  main=$(main_window)
  for window in $(visible_windows); do
    [ "$window" = "$main" ] && continue
    width=$(width_of "$window")
    [ "${width:-0}" -ge 100 ] && { echo "$window"; return; }
  done
}
dialog_shown() { [ -n "$(dialog_window)" ]; }
dialog_gone() { [ -z "$(dialog_window)" ]; }
file_is() { [ "$(cat "$1" 2>/dev/null)" = "$2" ]; }
click_at() {  # WINDOW X Y
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  # Arriving from a neighbouring pixel, as a hand does: the screen takes a press only after
  # it has seen the pointer move with the button up once the last event's work is done.
  xdotool mousemove --window "$1" $(($2 - 2)) $(($3 - 2)) sleep 0.3 mousemove --window "$1" "$2" "$3" sleep 0.2 click 1
  sleep 0.3
}
# A window of r36plus other than the main window and the dialog ($dialog), such as a file
# chooser or a menu.
other_window() {
  local window main
  main=$(main_window)
  for window in $(visible_windows); do
    [ "$window" = "$main" ] || [ "$window" = "${dialog:-}" ] && continue
    [ "$(width_of "$window")" -ge 100 ] && { echo "$window"; return; }
  done
}
click_main() {  # CONTROL of the main screen
  local x y
  read -r x y < <(centre "$skins/skin_main.ini" "$1")
  [ -n "${x:-}" ] || fail "no control $1 in skin_main.ini"
  click_at "$(main_window)" "$x" "$y"
}
click_page() {  # CONTROL of the keyboard's page
  local x y
  read -r x y < <(centre "$skins/R36/skin_assignment.ini" "$1" "$page_x" "$page_y")
  [ -n "${x:-}" ] || fail "no control $1 in R36/skin_assignment.ini"
  click_at "$(main_window)" "$x" "$y"
}
window_gone() { ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# windows_besides WINDOW: a shown window of r36plus, at least 100 px wide, other than the
# main window, the dialog and WINDOW.
windows_besides() {
  local window
  for window in $(visible_windows); do
    [ "$window" = "$(main_window)" ] || [ "$window" = "${dialog:-}" ] || [ "$window" = "$1" ] && continue
    [ "$(width_of "$window")" -ge 100 ] && { echo "$window"; return; }
  done
}
describe_windows() { for window in "$@"; do echo "$window $(xwininfo -id "$window" | grep -E 'geometry|xwininfo' | tr -s ' \n' ' ')"; done; }
keys() { for key in "$@"; do xdotool key "$key"; sleep 0.1; done; }
# click_skin WINDOW SKIN CONTROL: clicks a control of a dialog's screen.
click_skin() {
  local x y
  read -r x y < <(centre "$skins/$2" "$3")
  [ -n "${x:-}" ] || fail "no control $3 in $2"
  click_at "$1" "$x" "$y"
}
# start_desktop [without-tray]: a window manager, and a tray unless told otherwise.
start_desktop() {
  openbox >/dev/null 2>&1 & pids+=($!)
  [ "${1:-}" = without-tray ] || { trayer --edge bottom --align right --widthtype pixel --width 120 --height 32 \
    >/dev/null 2>&1 & pids+=($!); }
  sleep 1
}
# start_r36plus [OPTION...]: starts r36plus on the virtual keyboard (its state and control
# pipe in the private folder) and waits for its window; $app is its process.
start_r36plus() {
  "$r36plus" --virtual-state="$state" --virtual-control="$pipe" "$@" >"$log" 2>&1 &
  app=$!
  pids+=("$app")
  until_true 150 window_shown || fail "the main window did not appear"
  sleep 1
}
