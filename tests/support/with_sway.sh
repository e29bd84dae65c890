#!/bin/bash
# Runs a command as a client of a headless sway of its own (no GPU: software rendering, no
# input devices), with WAYLAND_DISPLAY set and the compositor's process id in
# $R36_COMPOSITOR_PID. sway refuses to run as root, so as root the compositor and the
# command run as "nobody", in a runtime folder of their own. Exit code 77 (skipped) without
# sway.
# Usage: with_sway.sh COMMAND [ARGUMENTS...]
set -uo pipefail
command -v sway >/dev/null || { echo "SKIPPED: sway is not installed"; exit 77; }
dir=$(mktemp -d)
chmod 755 "$dir"
mkdir -p "$dir/runtime" "$dir/home"
chmod 700 "$dir/runtime"
as_user=()
if [ "$(id -u)" = 0 ]; then
  chown -R nobody "$dir"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
export HOME=$dir/home XDG_RUNTIME_DIR=$dir/runtime XDG_CURRENT_DESKTOP=sway
unset DISPLAY WAYLAND_DISPLAY
echo "output HEADLESS-1 resolution 1280x1024" >"$dir/sway.conf"
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 "${as_user[@]}" sway -c "$dir/sway.conf" \
  >"$dir/sway.log" 2>&1 &
sway=$!
trap 'kill "$sway" 2>/dev/null; wait "$sway" 2>/dev/null; rm -rf "$dir"' EXIT

socket=
for _ in $(seq 100); do
  socket=$(find "$dir/runtime" -maxdepth 1 -type s -name 'wayland-*' | head -1)
  [ -n "$socket" ] && break
  kill -0 "$sway" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$socket" ]; then
  echo "with_sway: sway made no Wayland socket:" >&2
  cat "$dir/sway.log" >&2
  exit 1
fi
export WAYLAND_DISPLAY=${socket##*/} R36_COMPOSITOR_PID=$sway
"${as_user[@]}" "$@"
