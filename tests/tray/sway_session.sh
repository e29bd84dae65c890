# A headless sway for the Wayland end-to-end scripts, sourced by them. Sway refuses to run
# as root, so under root it and every client run as nobody; $work is a private folder
# that user owns. Gives as_user COMMAND... (a client of the compositor), sway_tree (its
# window tree as JSON), focused_app_id and fail/step/until_true.
work=$(mktemp -d)
runtime=$work/runtime
mkdir -m 700 "$runtime"
user_env=(HOME="$work" LANG=C.UTF-8 PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime")
user_switch=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$work"
  user_switch=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# Started in the background (`as_user ... &`) the function runs in a subshell of its own;
# exec makes the command that subshell, so that $! is the command's process and the
# clean-up ends it, not only the subshell around it.
as_user() {
  if [ "$BASHPID" != "$$" ]; then exec "${user_switch[@]}" env -i "${user_env[@]}" "$@"; fi
  "${user_switch[@]}" env -i "${user_env[@]}" "$@"
}
pids=()
source "$(dirname "${BASH_SOURCE[0]}")/../support/script_steps.sh"
on_failure() { tail_logs 40; }

printf 'output HEADLESS-1 resolution 1280x1024 background #3060a0 solid_color\n' >"$work/sway.config"
as_user WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
pids+=($!)
socket_named() { compgen -G "$runtime/$1" >/dev/null; }
until_true 100 socket_named 'wayland-[0-9]' || fail "sway did not start"
until_true 100 socket_named 'sway-ipc.*.sock' || fail "sway opened no IPC socket"
user_env+=(WAYLAND_DISPLAY="$(basename "$(compgen -G "$runtime/wayland-[0-9]" | head -n1)")"
  SWAYSOCK="$(compgen -G "$runtime/sway-ipc.*.sock" | head -n1)")

sway_tree() { as_user swaymsg -t get_tree; }
# The app_id of the window that has the focus, or nothing.
focused_app_id() { sway_tree | jq -r '.. | objects | select(.focused? == true) | .app_id // empty'; }
