#!/bin/bash
# Usage: check_installed.sh PREFIX SYSCONFDIR
# Checks an installed r36plus (a package's /usr and /etc, or a staged `cmake --install`) as
# the desktop and a person meet it: every file in its place, the desktop entries, the
# AppStream data and the udev rule accepted by their validators, the manual pages rendered
# without warnings, the completion offering the stored macros, and the installed programs
# running from the prefix with the installed skins. Manual pages may be compressed (.1.gz),
# as Debian installs them. Run on an X server of its own (tests/support/with_xvfb.sh).
set -u
prefix=$1 sysconf=$2
bin=$prefix/bin share=$prefix/share
man_page() { ls "$share/man/man1/$1.1" "$share/man/man1/$1.1.gz" 2>/dev/null | head -1; }
work=$(mktemp -d)
export R36PLUS_CONFIG_DIR=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
app=
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...: the command succeeds
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then passed=$((passed + 1)); else
    failed=$((failed + 1))
    echo "FAIL: $what"
    sed 's/^/  /' "$work/out"
  fi
}

for file in "$bin/r36plus" "$bin/r36ctl" "$share/r36plus/skins/skin_main.ini" "$share/r36plus/Icon.ico" \
    "$share/r36plus/kwin/r36plus-window-reports.js" \
    "$share/applications/io.github.r36plus.desktop" "$share/metainfo/io.github.r36plus.metainfo.xml" \
    "$share/icons/hicolor/scalable/apps/r36plus.svg" "$share/icons/hicolor/48x48/apps/r36plus.png" \
    "$(man_page r36plus)" "$(man_page r36ctl)" "$share/bash-completion/completions/r36ctl" \
    "$sysconf/xdg/autostart/r36plus.desktop" "$prefix/lib/udev/rules.d/69-r36plus.rules"; do
  check "installed: $file" test -s "$file"
done

# The GNOME Shell extension in both of its forms. A Shell loads an extension only from the
# folder its uuid names, and each Shell version must find one form alone.
extension_in_its_folder() {  # FOLDER
  test -s "$1/extension.js" && test "$(jq -r .uuid "$1/metadata.json")" = "$(basename "$1")"
}
extensions=$share/gnome-shell/extensions
for uuid in r36plus@r36plus.github.io r36plus-gnome43@r36plus.github.io; do
  check "GNOME Shell extension $uuid" extension_in_its_folder "$extensions/$uuid"
done
shell_versions_shared() { jq -r '."shell-version"[]' "$extensions"/*/metadata.json | sort | uniq -d; }
check "GNOME Shell versions each served by one form" test -z "$(shell_versions_shared)"

check "desktop entry" desktop-file-validate "$share/applications/io.github.r36plus.desktop"
check "autostart entry" desktop-file-validate "$sysconf/xdg/autostart/r36plus.desktop"
check "autostart starts in the tray" grep -qx 'Exec=r36plus Hide' "$sysconf/xdg/autostart/r36plus.desktop"
check "AppStream data" appstreamcli validate --no-net "$share/metainfo/io.github.r36plus.metainfo.xml"
# The uinput rule is opt-in: shipped with the data, not where udev reads it.
check "installed: uinput rule, not active" \
  test -s "$share/r36plus/70-r36plus-uinput.rules" -a ! -e "$prefix/lib/udev/rules.d/70-r36plus-uinput.rules"
if udevadm verify --help >/dev/null 2>&1; then
  check "udev rule" udevadm verify "$prefix/lib/udev/rules.d/69-r36plus.rules"
  check "uinput udev rule" udevadm verify "$share/r36plus/70-r36plus-uinput.rules"
else
  echo "note: this udevadm has no 'verify'; the udev rule's syntax is not checked"
fi

man_renders() {  # PAGE: renders, with its sections, and roff says nothing
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" >"$work/page" 2>"$work/warnings" &&
    [ ! -s "$work/warnings" ] && grep -q '^EXIT STATUS' "$work/page" && grep -q '^ENVIRONMENT' "$work/page" ||
    { cat "$work/warnings"; return 1; }
}
check "man r36plus" man_renders "$(man_page r36plus)"
check "man r36ctl" man_renders "$(man_page r36ctl)"

# What Tab offers at the end of a command line, split into words as readline splits it:
# at blanks, and at colons, which stand as words of their own.
complete_line() {
  bash --norc --noprofile -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_LINE=$2
    COMP_POINT=${#COMP_LINE}
    COMP_WORDS=()
    for token in $COMP_LINE; do
      while [[ $token == *:* ]]; do
        [ -n "${token%%:*}" ] && COMP_WORDS+=("${token%%:*}")
        COMP_WORDS+=(":")
        token=${token#*:}
      done
      [ -n "$token" ] && COMP_WORDS+=("$token")
    done
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _r36ctl
    printf "%s\n" "${COMPREPLY[@]}"' complete "$share/bash-completion/completions/r36ctl" "$bin/r36ctl $1"
}
offers() {  # EXPECTED-LINE LINE
  complete_line "$2" | grep -qxF -- "$1" || { echo "offered: $(complete_line "$2" | paste -sd' ')"; return 1; }
}
"$bin/r36ctl" macro new Hello 'H click' >/dev/null && "$bin/r36ctl" macro new 'Two words' 'T click' >/dev/null
check "r36ctl macro new" test -s "$R36PLUS_CONFIG_DIR/macro.kiv"
check "completes commands" offers profile "p"
check "completes sub-commands" offers assign "key as"
check "completes function names" offers VolInc "key assign 1 Vol"
check "completes macro: names" offers Hello "key assign 1 macro:"
check "completes macro: names with spaces" offers 'Two\ words' "key assign 1 macro:T"
check "completes macro names" offers Hello "macro show "
check "completes profile numbers" offers 5 "--json profile show "
check "completes the options" offers --config-dir "key show --conf"

version=$("$bin/r36ctl" --version)
check "r36ctl --version" grep -q '^r36ctl [0-9]' <<<"$version"
check "r36plus --version" test "$("$bin/r36plus" --version)" = "r36plus ${version#r36ctl }"
check "r36ctl --virtual info" "$bin/r36ctl" --virtual info

# The tray program from the prefix: its window appears, drawn from the installed skins.
main_window_shown() {
  local window width
  for window in $(xdotool search --onlyvisible --pid "$app" --name '^R36 Plus$' 2>/dev/null); do
    width=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p')
    [ "${width:-0}" -ge 100 ] && return 0
  done
  return 1
}
window_appears() {
  for _ in $(seq 150); do main_window_shown && return 0; sleep 0.1; done
  cat "$work/r36plus.log"
  return 1
}
"$bin/r36plus" --virtual="$work/keyboard.bin" >"$work/r36plus.log" 2>&1 &
app=$!
check "r36plus --virtual shows its window" window_appears
check "r36plus Destroy ends it" "$bin/r36plus" Destroy
check "the virtual keyboard's memory in the --virtual file" test -s "$work/keyboard.bin"
wait "$app" 2>/dev/null
app=

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
