#!/bin/bash
# Usage: r36plus_wayland_window_end_to_end.sh R36PLUS SKINS SHAPE_CHECK POINTER_DRAG
# On a headless sway, r36plus's main window as a native Wayland window: of fixed size, so
# that the tiling compositor floats it; the desktop shows outside the skin's shape on a
# screenshot (grim); dragging its face moves it; a dialog opens as its transient child, which
# the compositor places.
set -uo pipefail
r36plus=$1 skins=$2 shape_check=$3 pointer_drag=$4
. "$(dirname "$0")/sway_session.sh"

# The client's side of the protocol (WAYLAND_DEBUG) shows which window a dialog belongs to.
as_user QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client R36PLUS_CONFIG_DIR="$work/config" \
  "$r36plus" --virtual-state="$work/keyboard.bin" >"$work/r36plus.trace" 2>&1 &
pids+=($!)
on_failure() { tail_logs 40; echo "--- r36plus:"; grep -v '^\[' "$work/r36plus.trace" | tail -n 40; }
# The main window is r36plus's first window; its dialogs bear the same title.
find_main() { main_id=$(sway_tree | jq -r '.. | objects | select(.app_id? == "r36plus") | .id' | head -n1); [ -n "$main_id" ]; }
until_true 150 find_main || fail "the window of r36plus did not appear"
# "TYPE LEFT TOP WIDTH HEIGHT" of the main window, or of another window of r36plus.
geometry_of() {  # geometry_of main|dialog
  sway_tree | jq -r --argjson main "$main_id" --arg which "$1" '.. | objects
    | select(.app_id? == "r36plus" and ((.id == $main) == ($which == "main")))
    | "\(.type) \(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"' |
    head -n1
}
window_geometry() { geometry_of main; }
dialog_geometry() { geometry_of dialog; }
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

step "a dialog opens as the main window's transient child"
read -r _ left top _ < <(window_geometry)
# Profile Management of the main screen opens the profiles dialog.
as_user "$pointer_drag" 1280 1024 $((left + 130)) $((top + 449)) 0 0 1 || fail "the click failed"
until_true 100 eval '[ -n "$(dialog_geometry)" ]' || fail "no dialog appeared"
read -r type _ <<<"$(dialog_geometry)"
[ "$type" = floating_con ] || fail "the dialog is a $type, not floating"
# The main window's toplevel is the first one made; the dialog's names it as its parent.
toplevels=$(grep -o 'xdg_wm_base@[0-9]*\.get_xdg_surface\|xdg_surface@[0-9]*\.get_toplevel(new id xdg_toplevel@[0-9]*)' \
  "$work/r36plus.trace" | grep -o 'xdg_toplevel@[0-9]*' | uniq)
main_toplevel=$(head -n1 <<<"$toplevels")
[ -n "$main_toplevel" ] || fail "no toplevel in the protocol trace"
grep -q "xdg_toplevel@[0-9]*\.set_parent($main_toplevel)" "$work/r36plus.trace" ||
  fail "no toplevel named $main_toplevel as its parent: $(grep -o 'xdg_toplevel@[0-9]*\.set_parent([^)]*)' "$work/r36plus.trace" | sort | uniq -c)"
echo "1 passed, 0 failed"
