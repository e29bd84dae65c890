#!/bin/bash
# Installs the Debian packages that r36plus needs, by purpose:
#   build  compiling the programs and drawing the skins
#   run    running the tray program on a desktop (X11 or Wayland)
#   test   the tests, the sanitizer and fuzz builds, the package checks and the virtual
#          machine of the kernel tests
# Arguments name the groups (default: all three). Idempotent: does nothing (and prints
# nothing) when everything is installed. Run as root.
set -euo pipefail

build=(
  cmake ninja-build g++ pkg-config ccache scdoc
  libsimpleini-dev libicu-dev libjpeg62-turbo-dev libudev-dev
  qt6-base-dev qt6-svg-dev
  libx11-dev libxtst-dev
  # Wayland: the client library, the protocol code generator and keymaps.
  libwayland-dev libwayland-bin libxkbcommon-dev
)
run=(
  # Qt's native Wayland backend (without it Qt falls back to XWayland), and a font with the
  # Chinese, Japanese and Korean glyphs in which the language menu names those languages
  # (1.8 MB to fetch; Noto CJK would be 57 MB).
  qt6-wayland fonts-droid-fallback
)
test=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  umockdev libumockdev-dev
  xvfb xauth xdotool x11-utils openbox trayer
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi python3-dbus python3-gi
  # A real Wayland compositor run headless, a native client and a screenshot tool.
  sway foot grim
  # GNOME Shell run headless for the switching test on GNOME; its settings go to dconf.
  # Node runs both forms of our extension against a stand-in Shell.
  gnome-shell dconf-service nodejs
  # KDE Plasma's compositor, run headless for automatic profile switching through KWin.
  kwin-wayland
  # The screen reader the screen-reader test listens to; it speaks only into its log.
  orca
  desktop-file-utils appstream bash-completion man-db
  debhelper dpkg-dev fakeroot lintian
  # The kernel tests (tests/kernel): Debian's kernel booted under QEMU, with a small
  # initramfs of busybox and the kernel's own modules.
  linux-image-amd64 qemu-system-x86 busybox-static cpio kmod jq
)

[ $# -eq 0 ] && set -- build run test
packages=()
for group in "$@"; do
  case $group in
    build) packages+=("${build[@]}") ;;
    run) packages+=("${run[@]}") ;;
    test) packages+=("${test[@]}") ;;
    *) echo "install-deps: unknown group '$group' (build, run, test)" >&2; exit 2 ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing packages: ${missing[*]}; run this script as root" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
