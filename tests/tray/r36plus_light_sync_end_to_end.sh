#!/bin/bash
# Usage: r36plus_light_sync_end_to_end.sh R36PLUS R36CTL SCREEN_GRAB SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh) inside a D-Bus session
# (dbus-run-session), whose accessibility bus names the menu items. Light synchronisation
# driven through the X server as a person would, against the virtual keyboard and a light test
# device that writes down every frame it receives: the light device chosen, "Light Sync"
# opened, the keyboard zone ticked, an effect picked from the menu and a colour by a click
# on the colour panel, SAVE; lightSyncData.bin and the frames hold the same settings. A
# second opening cancelled withdraws the preview and leaves the file alone.
set -uo pipefail
r36plus=$1 r36ctl=$2 grab=$3 skins=$4 shots=$5
. "$(dirname "$0")/desktop_driver.sh"
skin=skin_synchronize.ini frames=$work/frames settings=$R36PLUS_CONFIG_DIR/lightSyncData.bin

# A window of the program other than the main window and the dialog in $dialog: a menu.
last_frame() { tail -n 1 "$frames" 2>/dev/null; }
last_frame_is() { [[ "$(last_frame)" == $1 ]]; }
# Byte OFFSET (COUNT bytes, little-endian) of the settings file, in hexadecimal.
settings_hex() { od -An -tx1 -j "$1" -N "$2" "$settings" | tr -d ' \n' | fold -w2 | tac | tr -d '\n'; }
open_light_sync() {
  click_main "Light Sync"
  until_true 50 dialog_shown || fail "no light-synchronisation dialog"
  sleep 0.5
  dialog=$(dialog_window)
}
# choose_effect NAME: the item of the effect menu.
choose_effect() {
  click_skin "$dialog" $skin "Light Effect Select"
  until_true 50 test -n "$(other_window)" || fail "no effect menu"
  sleep 0.3
  choose "$1"
  until_true 30 test -z "$(other_window)" || fail "the effect menu stayed"
}

. "$(dirname "$0")/accessibility_driver.sh"
start_desktop without-tray
start_r36plus --virtual-light="$frames"

step "the light test device chosen, Light Sync opens and previews the saved settings"
click_main "Next Device Page"
sleep 0.5
open_light_sync
until_true 30 last_frame_is "stop" || fail "the opened settings, which name no zone, were not previewed as stop: $(last_frame)"

step "the keyboard zone, Light trails and a colour from the panel are previewed"
click_skin "$dialog" $skin "Device Icon Keyboard"
until_true 30 last_frame_is "frame confirmed=0 preview=1 effect=1 * zones=0x00000001 color=0x00FF0000" \
  || fail "ticking the keyboard zone: $(last_frame)"
choose_effect "Light trails"
until_true 30 last_frame_is "frame confirmed=0 preview=1 effect=3 *" || fail "Light trails: $(last_frame)"
click_skin "$dialog" $skin color_select
until_true 30 last_frame_is "frame confirmed=0 preview=1 effect=3 *" && ! last_frame_is "*color=0x00FF0000" \
  || fail "the colour picked on the panel was not previewed: $(last_frame)"
sleep 0.3
"$grab" "$shots/r36plus-light-sync.png" "$dialog"
picked=$(last_frame | sed -n 's/.*color=0x\([0-9A-F]*\)$/\1/p')

step "SAVE writes lightSyncData.bin and sends the confirmed settings"
click_skin "$dialog" $skin Ok
until_true 50 dialog_gone || fail "SAVE did not close the dialog"
until_true 30 last_frame_is "frame confirmed=1 preview=0 effect=3 rgb=0 bright=3 speed=3 zones=0x00000001 color=0x$picked" \
  || fail "the confirmed frame: $(last_frame)"
ctl files check | grep -q '^  valid  *lightSyncData.bin' || fail "lightSyncData.bin: $(ctl files check)"
[ "$(settings_hex 0 1)" = 03 ] || fail "the saved effect is $(settings_hex 0 1)"
[ "$(settings_hex 4 4)" = 00000001 ] || fail "the saved zones are $(settings_hex 4 4)"
[ "$(settings_hex 8 4 | tr a-f A-F)" = "$picked" ] || fail "the saved colour is $(settings_hex 8 4), sent $picked"

step "a second opening cancelled withdraws the preview and keeps the file"
saved=$(od -An -tx1 "$settings")
open_light_sync
choose_effect "All light"
until_true 30 last_frame_is "frame confirmed=0 preview=1 effect=0 *" || fail "All light: $(last_frame)"
click_skin "$dialog" $skin Cancel
until_true 50 dialog_gone || fail "Cancel did not close the dialog"
until_true 30 last_frame_is "stop" || fail "Cancel did not withdraw the preview: $(last_frame)"
[ "$(od -An -tx1 "$settings")" = "$saved" ] || fail "Cancel changed lightSyncData.bin"
echo "ok: r36plus light synchronisation end to end"
