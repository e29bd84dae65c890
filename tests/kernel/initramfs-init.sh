#!/bin/busybox sh
# The guest's first program, inside the small initramfs that run-in-vm.sh builds: busybox,
# the modules that the 9p root needs, and this script. It mounts this machine's root file
# system (shared read-only by QEMU over virtio-9p), moves the kernel's file systems over to
# it and hands over to the guest-side script named on the kernel command line
# (r36.guest=PATH), which then runs with the host's own programs and libraries.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sysfs /sys
mount -t devtmpfs devtmpfs /dev

say() { echo "r36vm-init: $*" >/dev/console; }
fail() {
  say "$*"
  poweroff -f
}

# Modules in the order modprobe --show-depends gave them (modules.order in this folder).
while read -r module; do
  insmod "/modules/$module" 2>/dev/null || fail "insmod $module failed"
done </modules/modules.order

guest=$(sed -n 's/.*r36\.guest=\([^ ]*\).*/\1/p' /proc/cmdline)
[ -n "$guest" ] || fail "no r36.guest= on the kernel command line"

mkdir -p /newroot
# The virtio device may show up a moment after its module is loaded.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000,cache=loose,ro hostroot /newroot 2>/dev/null && break
  sleep 0.2
done
if ! grep -q " /newroot " /proc/mounts; then
  dmesg | tail -n 20 >/dev/console
  fail "mounting the host's root over 9p failed"
fi
[ -x "/newroot$guest" ] || [ -f "/newroot$guest" ] || fail "$guest is not on the shared root"

for fs in proc sys dev; do mount --move "/$fs" "/newroot/$fs" || fail "moving /$fs failed"; done
exec switch_root /newroot /bin/bash "$guest"
