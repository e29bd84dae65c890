#!/bin/bash
# Runs the kernel tests: boots Debian's own kernel (package linux-image-amd64) under
# qemu-system-x86_64 with software emulation, this machine's root file system shared
# read-only over virtio-9p, and runs tests/kernel/guest-tests.sh inside. There the virtual
# keyboard is a real HID device of the guest's kernel, and r36ctl runs against the hidraw
# nodes the kernel made.
#
#   tests/kernel/run-in-vm.sh [BUILD_DIR]      (default: build)
#
# Nothing is downloaded: the kernel, its modules, QEMU, busybox and every program the
# guest runs are this machine's, from Debian's packages, plus the build's programs. The
# guest prints its result lines on the serial console; they are shown here with the boot
# and run times. A guest that does not power off within R36_VM_TIMEOUT seconds (default
# 420) is killed and its console shown. Exit status 0 only when every guest test passed.
set -euo pipefail
cd "$(dirname "$0")/../.."
source_dir=$PWD
build_dir=$(realpath "${1:-build}")
timeout_s=${R36_VM_TIMEOUT:-420}
cpus=${R36_VM_CPUS:-2}

die() {
  echo "run-in-vm: $*" >&2
  exit 1
}

# The newest Debian kernel whose modules are installed.
kernel=${R36_VM_KERNEL:-}
if [ -z "$kernel" ]; then
  for candidate in $(ls -v /boot/vmlinuz-*-amd64 2>/dev/null); do
    [ -d "/lib/modules/${candidate#/boot/vmlinuz-}" ] && kernel=$candidate
  done
fi
[ -n "$kernel" ] || die "no Debian kernel in /boot (install linux-image-amd64: scripts/install-deps.sh)"
version=${kernel#/boot/vmlinuz-}
command -v qemu-system-x86_64 >/dev/null || die "qemu-system-x86_64 missing (scripts/install-deps.sh)"
[ -x /bin/busybox ] || die "/bin/busybox missing (busybox-static, scripts/install-deps.sh)"
for program in src/cli/r36ctl src/emulator/kernel/r36-kernel-keyboard tests/platform/uinput/uinput_text_typer_tests; do
  [ -x "$build_dir/$program" ] || die "$build_dir/$program is not built (bash scripts/build.sh $build_dir)"
done

work=$(mktemp -d)
qemu_pid=
cleanup() {
  if [ -n "$qemu_pid" ] && kill -0 "$qemu_pid" 2>/dev/null; then kill -KILL "$qemu_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The initramfs: busybox, the modules for the 9p root (with what they depend on, in
# modprobe's order) and our init.
root=$work/initramfs
mkdir -p "$root"/{bin,dev,proc,sys,modules,newroot}
cp /bin/busybox "$root/bin/busybox"
cp tests/kernel/initramfs-init.sh "$root/init"
chmod +x "$root/init"
: >"$root/modules/modules.order"
while read -r verb path _; do
  [ "$verb" = insmod ] || continue
  name=$(basename "$path")
  grep -qx "$name" "$root/modules/modules.order" && continue
  case "$path" in
    *.ko) cp "$path" "$root/modules/$name" ;;
    *.ko.xz) xz -dc "$path" >"$root/modules/${name%.xz}" && name=${name%.xz} ;;
    *.ko.zst) zstd -qdc "$path" >"$root/modules/${name%.zst}" && name=${name%.zst} ;;
    *) die "unexpected module file $path" ;;
  esac
  echo "$name" >>"$root/modules/modules.order"
done < <(for module in 9p 9pnet_virtio virtio_pci; do modprobe -S "$version" --show-depends "$module"; done)
(cd "$root" && find . | cpio -o -H newc --quiet | gzip -1) >"$work/initramfs.gz"

console=$work/console.log
cmdline="console=ttyS0 quiet loglevel=3 panic=-1 rdinit=/init r36.guest=${R36_VM_GUEST:-$source_dir/tests/kernel/guest-tests.sh}"
cmdline+=" r36.build=$build_dir r36.source=$source_dir"

echo "run-in-vm: kernel $version, $cpus virtual CPUs under software emulation (TCG), time-out ${timeout_s}s"
start=$(date +%s%N)
qemu-system-x86_64 \
  -machine q35,accel=tcg -cpu max -smp "$cpus" -m 1024 \
  -kernel "$kernel" -initrd "$work/initramfs.gz" -append "$cmdline" \
  -virtfs local,path=/,mount_tag=hostroot,security_model=none,readonly=on,multidevs=remap \
  -nic none -display none -monitor none -no-reboot \
  -chardev file,id=serial0,path="$console" -serial chardev:serial0 &
qemu_pid=$!

status=0
deadline=$((SECONDS + timeout_s))
while kill -0 "$qemu_pid" 2>/dev/null; do
  if [ "$SECONDS" -ge "$deadline" ]; then
    kill -KILL "$qemu_pid" 2>/dev/null || true
    wait "$qemu_pid" 2>/dev/null || true
    qemu_pid=
    echo "run-in-vm: the guest did not finish within ${timeout_s}s; killed. Its console:" >&2
    sed 's/^/  | /' "$console" >&2
    exit 1
  fi
  sleep 0.5
done
wait "$qemu_pid" || status=$?
qemu_pid=
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
if [ -n "${R36_VM_SHOW_CONSOLE:-}" ]; then
  echo "run-in-vm: the guest's console:"
  sed 's/^/  | /' "$console"
fi

# The guest's own lines start with "r36vm"; the rest is the kernel's.
grep -a '^r36vm' "$console" | tr -d '\r' | grep -v '^r36vm-summary' |
  sed -e 's/^r36vm-ok /ok    /' -e 's/^r36vm-FAIL /FAIL  /' -e 's/^r36vm-log //' -e 's/^r36vm //' || true
summary=$(grep -a '^r36vm-summary ' "$console" | tr -d '\r' | tail -n1 | sed 's/^r36vm-summary //' || true)
echo "run-in-vm: QEMU ran ${elapsed_ms} ms in all (exit status $status)"
if [ -z "$summary" ]; then
  echo "run-in-vm: the guest ended without a summary line. Its console:" >&2
  sed 's/^/  | /' "$console" >&2
  exit 1
fi
echo "$summary"
failed=$(sed -n 's/.* \([0-9]\+\) failed.*/\1/p' <<<"$summary")
[ "$status" -eq 0 ] && [ "${failed:-1}" -eq 0 ]
