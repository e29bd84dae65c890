#!/bin/bash
# Usage: r36plus_read_only_folder.sh R36PLUS R36CTL SCREEN_GRAB SKINS SCREENSHOTS
# Run on an X server of its own (tests/support/with_xvfb.sh). r36plus runs in a user and
# mount namespace of its own, its configuration folder a bind mount there, which the test
# makes read-only once the program has written its files (the tests run as root, who would
# write into a folder that is merely read-only). SAVE and OK then show the skinned notice,
# OK leaves the window open and the files stay as they were; with the folder writable again
# OK saves and closes the window.
set -uo pipefail
if ! unshare -rm true 2>/dev/null; then
  echo "SKIP: this machine gives no user and mount namespaces"
  exit 77
fi
real_r36plus=$1 r36ctl=$2 grab=$3 skins=$4 shots=$5
. "$(dirname "$0")/desktop_driver.sh"
mkdir -p "$R36PLUS_CONFIG_DIR"

# r36plus inside the namespace: each exec keeps the process, so $app is r36plus itself.
r36plus=$work/r36plus-in-namespace
cat >"$r36plus" <<EOF
#!/bin/sh
exec unshare -rm sh -c 'mount --bind "\$0" "\$0" && exec "\$@"' "$R36PLUS_CONFIG_DIR" "$real_r36plus" "\$@"
EOF
chmod +x "$r36plus"
folder_mode() { nsenter -t "$app" -U -m --preserve-credentials mount -o "remount,bind,$1" "$R36PLUS_CONFIG_DIR"; }
files() { (cd "$R36PLUS_CONFIG_DIR" && ls -A && md5sum ./*); }
dialog_named() { [ "$(xdotool getwindowname "$(dialog_window)" 2>/dev/null)" = "$1" ]; }

step "r36plus starts and writes its files"
start_desktop
start_r36plus
until_true 50 test -s "$R36PLUS_CONFIG_DIR/Default5.R36" || fail "the profiles were not written at start"
folder_mode ro || fail "cannot make the configuration folder read-only"
before=$(files)

for control in Apply Ok; do
  step "$control on the read-only folder shows the notice and keeps the window"
  click_main "$control"
  title=$([ "$control" = Ok ] && echo OK || echo SAVE)
  until_true 100 dialog_named "$title" || fail "$control: no notice titled $title"
  sleep 0.3
  dialog=$(dialog_window)
  "$grab" "$shots/r36plus-$control-read-only.png" "$dialog"
  click_skin "$dialog" skin_message_hint.ini Ok
  until_true 50 dialog_gone || fail "$control: the notice did not close"
  sleep 0.5
  window_shown || fail "$control: the window closed although nothing was saved"
  [ "$(files)" = "$before" ] || fail "$control: the files changed"
done

step "with the folder writable again, OK saves and closes the window"
folder_mode rw || fail "cannot make the configuration folder writable again"
click_main Ok
until_true 50 window_hidden || fail "OK did not close the window"
dialog_gone || fail "a notice after a save that worked"
echo "ok: r36plus on a read-only configuration folder"
