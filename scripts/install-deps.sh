#!/bin/bash
# Installs the Debian packages that building and testing r36plus need. Idempotent: does
# nothing (and prints nothing) when everything is installed. Run as root.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config ccache
  libsimpleini-dev libicu-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  libudev-dev umockdev libumockdev-dev
  qt6-base-dev qt6-svg-dev
  libx11-dev libxtst-dev
  # Wayland: the client library, the protocol code generator, keymaps, Qt's native backend.
  libwayland-dev libwayland-bin libxkbcommon-dev qt6-wayland
  xvfb xauth xdotool x11-utils fonts-noto-cjk openbox trayer
  dbus-daemon at-spi2-core python3-pyatspi python3-dbus python3-gi
  # A real Wayland compositor run headless, a native client and a screenshot tool.
  sway foot grim
  # The screen reader the screen-reader test listens to; it speaks only into its log.
  orca
  scdoc desktop-file-utils appstream bash-completion man-db
  debhelper dpkg-dev fakeroot lintian
  # The kernel tests (tests/kernel): Debian's kernel booted under QEMU, with a small
  # initramfs of busybox and the kernel's own modules.
  linux-image-amd64 qemu-system-x86 busybox-static cpio kmod jq
)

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
