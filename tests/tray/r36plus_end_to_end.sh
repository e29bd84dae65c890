#!/bin/bash
# Usage: r36plus_end_to_end.sh R36PLUS R36CTL SCREEN_GRAB TEXT_SINK SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh) inside a D-Bus session
# (dbus-run-session), whose accessibility bus names the menu items. Starts a window manager
# and a tray, then r36plus against the virtual keyboard, and drives it through the X server
# as a person would:
# assigning a function through the menu and applying it, the G-mode option, the message
# box and the text dialog, the keyboard's launch and text keys, the automatic profile
# switch, the language menu, a second start, unplugging, and "Destroy DestroyDelete".
# What reached the keyboard is read back with r36ctl from the virtual keyboard's state.
# Every wait is an upper limit: each loop ends as soon as its condition holds.
set -uo pipefail
r36plus=$1 r36ctl=$2 grab=$3 sink=$4 skins=$5 shots=$6
. "$(dirname "$0")/desktop_driver.sh"

step "profiles prepared with r36ctl: P1 launches a program, P3 types a text, profile 2 is linked"
marker=$work/launched
printf '#!/bin/sh\ntouch "%s"\n' "$marker" >"$work/launch me.sh" && chmod +x "$work/launch me.sh"
linked=$work/linked_app
cp "$sink" "$linked" || fail "cannot copy the test program"
typed_text='Typed by R36: Grüße €5'
ctl key assign 1 "launch:$work/launch me.sh" --profile 1 >/dev/null || fail "r36ctl key assign launch"
ctl key assign 3 "text:$typed_text" --profile 1 >/dev/null || fail "r36ctl key assign text"
ctl profile link 2 "$linked" >/dev/null || fail "r36ctl profile link"
ctl profile autoswitch 2 on >/dev/null || fail "r36ctl profile autoswitch"
mkdir -p "$work/probe"

step "desktop: the accessibility bus, openbox and a tray"
. "$(dirname "$0")/accessibility_driver.sh"
start_desktop

step "first start shows the window"
start_r36plus
"$grab" "$shots/r36plus-main-en.png" "$(main_window)" || fail "screenshot"

step "dragging the window by its face moves it"
position() { xdotool getwindowgeometry --shell "$(main_window)" | sed -n 's/^[XY]=//p' | paste -sd' '; }
read -r x0 y0 < <(position)
main=$(main_window)
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool mousemove --window "$main" 450 30 mousedown 1 sleep 0.2 mousemove_relative -- 40 30 sleep 0.2 \
  mousemove_relative -- 20 10 sleep 0.2 mouseup 1
moved() { read -r x1 y1 < <(position); [ "$x1" -eq $((x0 + 60)) ] && [ "$y1" -eq $((y0 + 40)) ]; }
until_true 30 moved || fail "the window is at $(position), expected $((x0 + 60)) $((y0 + 40))"

step "Calculator on key 2 through the menu, then SAVE writes the keyboard"
click_page "Macro Button2"
until_true 50 dialog_shown || fail "no assignment menu"
sleep 0.3
"$grab" "$shots/r36plus-assignment-menu.png"
choose Windows Calculator
click_main "Apply"
until_true 20 keyboard_has 'P2 +Calculator' || fail "key 2 is not Calculator on the keyboard: $(keyboard_info)"

step "the G-mode option is written at once"
click_page "G Mode Option Dis win"
until_true 20 keyboard_has 'G mode on' || fail "G mode not on the keyboard: $(keyboard_info)"

# setup_dialog MENU-ITEM: opens the setup dialog from that item of the menu of the key
# clicked before.
setup_dialog() {
  menu_choose "$1"
  until_true 50 dialog_shown || fail "no setup dialog"
  sleep 0.5
  dialog=$(dialog_window)
}

step "Combo Key Ctrl+Alt+T on key 1 in the setup dialog; keys typed in another program stay there"
"$sink" "$work/typed-away" "away sink" >/dev/null 2>&1 & pids+=($!)
until_true 100 xdotool search --onlyvisible --name '^away sink$' >/dev/null || fail "no test window"
click_page "Macro Button1"
setup_dialog "Combo Key"
click_skin "$dialog" skin_shortcut.ini Ctrl
click_skin "$dialog" skin_shortcut.ini Alt
keys t
"$grab" "$shots/r36plus-setup-combo-key.png" "$dialog"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^away sink$' | head -n1)"
sleep 0.3
keys q
until_true 50 file_is "$work/typed-away" q || fail "the other program did not get its key: '$(cat "$work/typed-away" 2>/dev/null)'"
click_skin "$dialog" skin_shortcut.ini Ok
until_true 50 dialog_gone || fail "Ok did not close the setup dialog"
click_main "Apply"
until_true 20 keyboard_has 'P1 +Ctrl\+Alt\+T$' || fail "key 1 is not Ctrl+Alt+T on the keyboard: $(keyboard_info)"

step "key fire of F5, speed 20, 5 times on key 4"
click_page "Macro Button4"
setup_dialog "Keyboard keys"
keys F5
for field in speed:20 times:5; do
  click_skin "$dialog" skin_fire_keyboard.ini "${field%%:*}"
  keys ctrl+a
  xdotool type --delay 100 "${field#*:}"
done
sleep 0.3
"$grab" "$shots/r36plus-setup-key-fire.png" "$dialog"
click_skin "$dialog" skin_fire_keyboard.ini Ok
until_true 50 dialog_gone || fail "Ok did not close the setup dialog"
click_main "Apply"
until_true 20 keyboard_has 'P4 +F5$' || fail "key 4 is not F5 on the keyboard: $(keyboard_info)"
"$r36ctl" --config-dir "$work/probe" key show | grep -q 'P4  F5  (key fire, speed 20, 5 times)' \
  || fail "key 4's fire setting: $("$r36ctl" --config-dir "$work/probe" key show)"

step "a macro recorded in the macro manager on key 3: keys and a click with their pauses, a pause inserted, a key recorded from the insert page, SAVE"
click_page "Macro Button3"
setup_dialog "Macro manager"
"$grab" "$shots/r36plus-macro-manager-open.png" "$dialog"
xdotool type --delay 50 Greeting
click_skin "$dialog" skin_macro_manager.ini BUTTON_New
click_skin "$dialog" skin_macro_manager.ini BUTTON_Start_Record
sleep 0.3
xdotool key h
sleep 0.4
xdotool key i
sleep 0.4
# A click on the dialog away from its controls is recorded too.
read -r free_x free_y < <(centre "$skins/skin_macro_manager.ini" "Caption Macro Name" 0 40)
xdotool mousemove --window "$dialog" "$free_x" "$free_y" click 1
sleep 0.3
click_skin "$dialog" skin_macro_manager.ini BUTTON_Start_Record
# Row 2's menu, "INSERT DELAY AFTER", then 250 in the pause editor.
read -r row_x row_y < <(centre "$skins/skin_macro_manager.ini" "BUTTON_List_key_sequence_ex_Key" 0 20)
xdotool mousemove --window "$dialog" "$row_x" "$row_y" click 3
until_true 50 test -n "$(other_window)" || fail "no menu of the row"
sleep 0.2
choose "INSERT DELAY AFTER"
sleep 0.3
keys ctrl+a
xdotool type --delay 50 250
"$grab" "$shots/r36plus-macro-manager-pause-editor.png" "$dialog"
keys Return
sleep 0.3
# The insert page over the options (at "Page Insert Option"): K recorded after the 250 ms.
click_skin "$dialog" skin_macro_manager.ini Macro_Item_Insert
read -r insert_x insert_y < <(awk -F'[=,]' '$2 == "Page Insert Option" { print $3, $4; exit }' \
  "$skins/skin_macro_manager.ini")
click_insert_page() {
  local x y
  read -r x y < <(centre "$skins/skin_macro_insert.ini" "$1" "$insert_x" "$insert_y")
  click_at "$dialog" "$x" "$y"
}
sleep 0.3
click_insert_page BUTTON_Start_Record
sleep 0.3
xdotool key k
sleep 0.3
click_insert_page BUTTON_Start_Record
sleep 0.3
"$grab" "$shots/r36plus-macro-manager-insert-page.png" "$dialog"
click_insert_page Ok
sleep 0.3
"$grab" "$shots/r36plus-macro-manager-recorded.png" "$dialog"
# Export, then Import of the same file through the file chooser: "Greeting#1".
choose_file() {  # PATH: types it into the file chooser that opens
  until_true 50 test -n "$(other_window)" || fail "no file chooser"
  local chooser
  chooser=$(other_window)
  sleep 0.5
  keys ctrl+a
  xdotool type --delay 20 "$1"
  # Enter once the file name's completion list is open (or after 2 s without one): before
  # the chooser has read the folder, Enter can leave the list open.
  until_true 20 test -n "$(windows_besides "$chooser")" || true
  keys Return
  until_true 50 window_gone "$chooser" || fail "the file chooser stayed"
  until_true 30 test -z "$(other_window)" || fail "a window stayed after the file chooser: $(describe_windows $(other_window))"
  sleep 0.3
}
click_skin "$dialog" skin_macro_manager.ini BUTTON_ExportMacro
choose_file "$work/greeting.macro"
[ -s "$work/greeting.macro" ] || fail "Export wrote no macro file"
click_skin "$dialog" skin_macro_manager.ini BUTTON_ImportMacro
choose_file "$work/greeting.macro"
click_skin "$dialog" skin_macro_manager.ini Ok
until_true 50 dialog_gone || fail "SAVE did not close the macro manager"
click_main "Apply"
# The keyboard keeps a macro's events, not its name: key 3 reads back as a macro whose
# events are those stored under "Greeting".
until_true 20 keyboard_has 'P3 +' || fail "no key 3 on the keyboard: $(keyboard_info)"
events_of() {  # CONFIG NAME: the macro's events on one line
  "$r36ctl" --config-dir "$1" macro show "$2" | awk 'NR > 1 { $1 = ""; sub(/^ /, ""); print }' | paste -sd'|'
}
stored=$(events_of "$R36PLUS_CONFIG_DIR" Greeting)
# h down, a short pause, the 250 ms put in, k from the insert page, h up, the pause before
# i, i down and up, the pause before the click, the click.
echo "$stored" | grep -Eq '^H down\|[0-9]+ ms\|250 ms\|K down(\|[0-9]+ ms)?\|K up\|H up\|[0-9]+ ms\|I down\|[0-9]+ ms\|I up\|[0-9]+ ms\|MS-Left down(\|[0-9]+ ms)?\|MS-Left up$' \
  || fail "recorded events: $stored"
[ "$(events_of "$R36PLUS_CONFIG_DIR" 'Greeting#1')" = "$stored" ] \
  || fail "imported: '$(events_of "$R36PLUS_CONFIG_DIR" 'Greeting#1')', exported '$stored'"
on_key=$("$r36ctl" --config-dir "$work/probe" key show | sed -n 's/^P3  \(.*\)  (macro)$/\1/p')
[ -n "$on_key" ] || fail "key 3 is not a macro: $("$r36ctl" --config-dir "$work/probe" key show)"
[ "$(events_of "$work/probe" "$on_key")" = "$stored" ] \
  || fail "key 3 plays '$(events_of "$work/probe" "$on_key")', stored '$stored'"

step "Cancel in the setup dialog changes nothing"
click_page "Macro Button2"
setup_dialog "Combo Key"
keys x
click_skin "$dialog" skin_shortcut.ini Cancel
until_true 50 dialog_gone || fail "Cancel did not close the setup dialog"
click_main "Apply"
until_true 20 keyboard_has 'P2 +Calculator$' || fail "key 2 changed: $(keyboard_info)"

# cancel_dialog SKIN SCREENSHOT: waits for the dialog, takes its picture and clicks its Cancel.
cancel_dialog() {
  local dialog x y
  until_true 50 dialog_shown || fail "no dialog of $1"
  dialog=$(dialog_window)
  sleep 0.5
  "$grab" "$shots/$2" "$dialog"
  read -r x y < <(centre "$skins/$1" "Cancel")
  click_at "$dialog" "$x" "$y"
  until_true 50 dialog_gone || fail "the dialog of $1 stayed"
}

step "the message box of Default, declined"
click_main "RESET DEFAULT"
cancel_dialog skin_message.ini r36plus-message-box.png

step "the text dialog of Assign a string, cancelled"
click_page "Macro Button4"
menu_choose "Assign a string"
cancel_dialog skin_send_string.ini r36plus-text-dialog.png

step "the keyboard's text key types into the focused window of another program"
"$sink" "$work/typed" "text sink" >/dev/null 2>&1 & pids+=($!)
until_true 100 xdotool search --onlyvisible --name '^text sink$' >/dev/null || fail "no test window"
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^text sink$' | head -n1)"
sleep 0.3
echo "key 194" >"$pipe"  # 0xC0 | key 2 (P3): type its text
until_true 100 file_is "$work/typed" "$typed_text" \
  || fail "typed text: '$(cat "$work/typed" 2>/dev/null)', expected '$typed_text'"

step "the keyboard's launch key starts its program"
echo "key 128" >"$pipe"  # 0x80 | key 0 (P1): launch its program
until_true 100 test -e "$marker" || fail "the launch key did not start its program"

step "a new window of the program linked to profile 2 switches to profile 2"
"$linked" "$work/linked-typed" "linked app" >/dev/null 2>&1 & pids+=($!)
until_true 100 grep -q 'ActiveProfile=1' "$R36PLUS_CONFIG_DIR/config_R36.ini" \
  || fail "profile 2 was not selected: $(cat "$R36PLUS_CONFIG_DIR/config_R36.ini")"

step "switching the language recaptions the window"
for choice in '1:zh-cn:中文(简体)' '2:zh-tw:中文(繁體)' 0:en:ENGLISH; do
  IFS=: read -r index code name <<<"$choice"
  click_main "Language"
  menu_choose "$name"
  until_true 30 grep -qs "Language=$index" "$R36PLUS_CONFIG_DIR/config_main.ini" || fail "language $code not saved"
  sleep 0.5
  "$grab" "$shots/r36plus-main-$code.png" "$(main_window)"
done

step "a second start brings the hidden window back and ends"
click_main "Exit"
until_true 50 window_hidden || fail "Exit did not hide the window"
timeout 10 "$r36plus" >/dev/null 2>&1 || fail "the second start did not end by itself"
until_true 50 window_shown || fail "the second start did not show the first window"
kill -0 "$app" || fail "the first instance ended"

step "unplugging the keyboard hides the window and switches the tray icon"
echo unplug >"$pipe"
until_true 50 window_hidden || fail "the window stayed after the keyboard was unplugged"
"$grab" "$shots/r36plus-tray-unplugged.png"
echo plug >"$pipe"
sleep 1
window_hidden || fail "a later arrival showed the window"

step "Destroy DestroyDelete ends the first instance and removes its files"
timeout 15 "$r36plus" Destroy DestroyDelete >/dev/null 2>&1 || fail "the Destroy start failed"
app_ended() { ! kill -0 "$app" 2>/dev/null; }
until_true 60 app_ended || fail "the first instance did not end"
[ ! -e "$R36PLUS_CONFIG_DIR/config_main.ini" ] || fail "config_main.ini is still there"
[ ! -e "$R36PLUS_CONFIG_DIR/Default1.R36" ] || fail "the profiles are still there"
echo "ok: r36plus end to end"
