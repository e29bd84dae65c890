#!/bin/bash
# Usage: r36plus_wayland_window_end_to_end.sh R36PLUS SKINS SHAPE_CHECK POINTER_DRAG
# On a headless sway, r36plus's main window as a native Wayland window: of fixed size, so
# that the tiling compositor floats it; the desktop shows outside the skin's shape on a
# screenshot (grim); dragging its face moves it.
set -uo pipefail
r36plus=$1 skins=$2 shape_check=$3 pointer_drag=$4
. "$(dirname "$0")/sway_session.sh"

as_user QT_QPA_PLATFORM=wayland R36PLUS_CONFIG_DIR="$work/config" \
  "$r36plus" --virtual-state="$work/keyboard.bin" >"$work/r36plus.log" 2>&1 &
pids+=($!)
# "TYPE LEFT TOP WIDTH HEIGHT" of the main window's picture on the output.
window_geometry() {
  sway_tree | jq -r '.. | objects | select(.name? == "R36 Plus" and .pid? != null)
    | "\(.type) \(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' |
    head -n1
}
until_true 150 eval '[ -n "$(window_geometry)" ]' || fail "the window of r36plus did not appear"
sleep 1  # its first frame

step "the window floats at the size of its skin"
read -r type left top width height < <(window_geometry)
[ "$type" = floating_con ] || fail "the window is a $type, not floating"
[ "$width $height" = "920 624" ] || fail "the window is ${width}x$height"

step "outside the skin's shape the desktop shows"
as_user grim -t ppm "$work/shot.ppm" || fail "grim"
/usr/bin/python3 "$shape_check" "$skins/main_mask.bmp" "$work/shot.ppm" "$left" "$top" 3060a0 ||
  fail "the screenshot does not show the skin's shape"

step "dragging the face moves the window"
as_user "$pointer_drag" 1280 1024 $((left + 450)) $((top + 30)) 60 40 6 || fail "the drag failed"
# The compositor takes the move over at the first step, so the window follows the rest.
within() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }
moved() { read -r _ x y _ < <(window_geometry); within $((x - left)) 50 60 && within $((y - top)) 33 40; }
until_true 30 moved || fail "the window is at $(window_geometry | cut -d' ' -f2,3), expected about $((left + 60)) $((top + 40))"
echo "1 passed, 0 failed"
