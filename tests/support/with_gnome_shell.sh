#!/bin/bash
# Runs a command as a client of a headless GNOME Shell of its own (Wayland only, one
# virtual monitor, no GPU) with the extensions of a folder installed for the user and
# enabled (those made for other Shell versions stay out of date). The Shell
# gets a session bus of its own and a second bus standing in for the system bus; settings
# go to a private dconf, which the session bus starts with the same XDG folders. The
# overview the Shell opens at start is left, so that new windows take the focus.
# As root the Shell and the command run as "nobody". Gives the command WAYLAND_DISPLAY,
# DBUS_SESSION_BUS_ADDRESS, the Shell's process id in $R36_COMPOSITOR_PID and its log in
# $R36_COMPOSITOR_LOG. Exit code 77 (skipped) without gnome-shell.
# Usage: with_gnome_shell.sh EXTENSIONS_FOLDER COMMAND [ARGUMENTS...]
set -uo pipefail
if [ -z "${R36_GNOME_SESSION:-}" ]; then
  command -v gnome-shell >/dev/null || { echo "SKIPPED: gnome-shell is not installed"; exit 77; }
  dir=$(mktemp -d)
  chmod 755 "$dir"
  mkdir -p "$dir/runtime" "$dir/home" "$dir/config" "$dir/data/gnome-shell/extensions"
  chmod 700 "$dir/runtime"
  cp -r "$1"/. "$dir/data/gnome-shell/extensions/" || exit 1
  as_user=()
  if [ "$(id -u)" = 0 ]; then
    chown -R nobody "$dir"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  export HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data \
    XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland DBUS_SYSTEM_BUS_ADDRESS=unix:path=$dir/system_bus \
    R36_GNOME_SESSION=$dir
  unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
  "${as_user[@]}" dbus-daemon --config-file=/usr/share/dbus-1/session.conf --address="$DBUS_SYSTEM_BUS_ADDRESS" \
    --nofork >"$dir/system_bus.log" 2>&1 &
  system_bus=$!
  trap 'kill "$system_bus" 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
  # What the buses start writes to a log; the command writes to this one's output and errors
  # (descriptors 4 and 3).
  "${as_user[@]}" dbus-run-session -- bash "$0" "$@" 3>&2 4>&1 >"$dir/session_bus.log" 2>&1
  exit
fi

# Inside the private session bus.
dir=$R36_GNOME_SESSION
unset R36_GNOME_SESSION
uuids=$(find "$XDG_DATA_HOME/gnome-shell/extensions" -mindepth 1 -maxdepth 1 -printf "'%f'," | sed 's/,$//')
shift
shell_log=$dir/gnome-shell.log
gsettings set org.gnome.shell disable-user-extensions false
gsettings set org.gnome.shell enabled-extensions "[$uuids]"
gnome-shell --headless --wayland --no-x11 --virtual-monitor 1280x1024 >"$shell_log" 2>&1 &
shell=$!
stop_shell() {
  kill "$shell" 2>/dev/null
  wait "$shell" 2>/dev/null
}
trap stop_shell EXIT
give_up() {
  echo "with_gnome_shell: $*:" >&3
  tail -n 40 "$shell_log" >&3
  exit 1
}

overview() {  # the Shell's OverviewActive, "true" or "false"
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive 2>/dev/null | tr -dc 'a-z'
}
gdbus wait --session --timeout 60 org.gnome.Shell || give_up "GNOME Shell did not come onto the session bus"
# The Shell opens the overview once it has started; leaving it earlier does not last.
for _ in $(seq 100); do
  [ "$(overview)" = true ] && break
  kill -0 "$shell" 2>/dev/null || give_up "GNOME Shell ended"
  sleep 0.1
done
for _ in $(seq 100); do
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' >/dev/null 2>&1
  sleep 0.3
  [ "$(overview)" = false ] && break
done
[ "$(overview)" = false ] || give_up "the overview did not close"
socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -type s -name 'wayland-*' | head -1)
[ -n "$socket" ] || give_up "GNOME Shell made no Wayland socket"
export WAYLAND_DISPLAY=${socket##*/} R36_COMPOSITOR_PID=$shell R36_COMPOSITOR_LOG=$shell_log
"$@" >&4 2>&3
