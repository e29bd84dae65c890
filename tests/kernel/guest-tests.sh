#!/bin/bash
# The guest side of the kernel tests: the first program of the virtual machine that
# run-in-vm.sh boots (after its initramfs mounted this machine's root read-only). Each test
# runs the ordinary r36ctl against what the guest's kernel made of the virtual keyboard,
# which r36-kernel-keyboard serves two ways:
#   uhid   each HID interface a uhid device: HID devices that are not on USB;
#   usbip  the whole USB device on a port of USB/IP's virtual host controller (vhci_hcd),
#          enumerated by the kernel's USB core and bound by usbhid like the real keyboard.
# Lines starting with "r36vm" go to the serial console for run-in-vm.sh: "r36vm-ok NAME",
# "r36vm-FAIL NAME" followed by "r36vm-log" lines, timings, and at the end
# "r36vm-summary N passed, N failed". Then the machine powers off.
exec </dev/null >/dev/console 2>&1
export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8
boot_s=$(cut -d' ' -f1 /proc/uptime)
param() { sed -n "s/.*r36\\.$1=\\([^ ]*\\).*/\\1/p" /proc/cmdline; }
# The build and the sources may lie under /tmp or /run (a clone there), which the tmpfs
# mounts below hide: the host's tree stays reachable under /mnt.
mount --bind / /mnt
build=/mnt$(param build)
source=/mnt$(param source)
r36ctl=$build/src/cli/r36ctl
keyboard=$build/src/emulator/kernel/r36-kernel-keyboard
uinput_tests=$build/tests/platform/uinput/uinput_text_typer_tests
fixtures=$source/tests/fixtures/hid-descriptors
rule=$source/packaging/69-r36plus.rules

# The root file system is the host's, read-only: everything written goes to tmpfs.
mount -t tmpfs -o mode=0755 tmpfs /run
mount -t tmpfs -o mode=1777 tmpfs /tmp
mount -t tmpfs -o mode=1777 tmpfs /var/tmp
mount -t debugfs debugfs /sys/kernel/debug
mkdir -p /dev/pts && mount -t devpts devpts /dev/pts
export HOME=/tmp/home XDG_CONFIG_HOME=/tmp/home/.config XDG_RUNTIME_DIR=/run/user/0
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 0700 "$XDG_RUNTIME_DIR"
work=/tmp/r36vm
mkdir -p "$work"

passed=0
failed=0
say() { echo "r36vm $*"; }
# check NAME COMMAND...: runs the command with its output in $work/NAME.log.
uptime_s() { cut -d' ' -f1 /proc/uptime; }
check() {
  local name=$1 start took
  shift
  start=$(uptime_s)
  if "$@" >"$work/$name.log" 2>&1; then
    took=$(awk -v a="$start" -v b="$(uptime_s)" 'BEGIN{printf "%.1f", b - a}')
    echo "r36vm-ok $name (${took}s)"
    passed=$((passed + 1))
  else
    echo "r36vm-FAIL $name"
    sed 's/^/r36vm-log   /' "$work/$name.log" | tail -n 40
    failed=$((failed + 1))
  fi
}
finish() {
  say "guest: booted in ${boot_s}s, tests ran $(awk -v b="$boot_s" '{printf "%.1f", $1 - b}' /proc/uptime)s"
  echo "r36vm-summary $passed passed, $failed failed"
  sync
  /bin/busybox poweroff -f
}
fail_all() {
  echo "r36vm-FAIL setup"
  echo "r36vm-log   $*"
  failed=$((failed + 1))
  finish
}
expect() {  # expect FILE TEXT: the file has a line containing TEXT
  grep -qF -- "$2" "$1" || { echo "expected '$2' in $1:"; cat "$1"; return 1; }
}
# until_seen FILE TEXT [CONTROL]: waits up to 20 s for TEXT in FILE, sending the control
# line CONTROL to the keyboard every half second meanwhile (a program that is still
# connecting misses what the keyboard sends before it listens).
until_seen() {
  for i in $(seq 40); do
    grep -qF -- "$2" "$1" && return 0
    [ -n "${3:-}" ] && [ $((i % 5)) -eq 1 ] && control "$3"
    sleep 0.1
  done
  grep -qF -- "$2" "$1"
}

for module in uhid hid-generic usbhid vhci-hcd; do
  modprobe "$module" || fail_all "modprobe $module failed"
done
[ -x "$r36ctl" ] && [ -x "$keyboard" ] || fail_all "the programs are not built in $build"

# --- The kernel's reading of report descriptors, before udevd runs: without it no module
# is loaded for a device's modalias, so hid-generic binds every descriptor as it is.
# Reports that the kernel registers but that lie outside every top-level application
# collection, which the program, like Windows, does not offer: the LG touchscreen puts
# input report 8, output reports 7 and 8 and feature report 7 into top-level logical
# collections of the auxiliary-display page (0x14).
outside_applications() {
  case "$(basename "$1")" in
    lg_touchscreen_043e_9aa1.bin) echo '{"input":[8],"output":[7,8],"feature":[7]}' ;;
    *) echo '{"input":[],"output":[],"feature":[]}' ;;
  esac
}
compare_descriptor() {
  local file=$1 kernel=$work/kernel.json ours=$work/ours.json
  "$keyboard" probe "$file" >"$kernel" || { cat "$kernel"; dmesg | tail -n 8; return 1; }
  "$r36ctl" hid describe "$file" --json >"$ours" || { cat "$ours"; return 1; }
  echo "kernel: $(cat "$kernel")"
  echo "r36ctl: $(cat "$ours")"
  # The node gives back the very bytes; per report type the report ids are the same. Input
  # reports: the kernel passes a report on only when it is at least as long as its own
  # reading of the descriptor says (its debugfs dump lists fields, not the padding at the
  # end, so the probe finds that length by sending), and one with an undeclared id not at
  # all; our length of a collection is the id byte plus the longest of its reports. Output
  # and feature reports: the kernel's fields fit into our lengths.
  jq -e -n --slurpfile k "$kernel" --slurpfile o "$ours" --argjson outside "$(outside_applications "$file")" '
    $k[0] as $k | $o[0].collections as $c
    | ($k.descriptorMatches == true) and ($k.notDelivered == []) and ($k.undeclaredDropped != false)
      and ([["input","inputIds"],["output","outputIds"],["feature","featureIds"]] | all(
            .[0] as $t | .[1] as $f | ([$k.reports[$t][].id] - $outside[$t] | unique) == ([$c[][$f][]] | unique)))
      and ([$c[] | select(.inputIds != []) | . as $x
            | ([$k.reports.input[] | select(.id as $i | $x.inputIds | index($i)) | .delivered] | max) + 1
              == $x.inputLength] | all)
      and ([$c[] as $x | ["outputIds","outputLength","output"], ["featureIds","featureLength","feature"]
            | . as [$f, $l, $t] | select($x[$f] != [])
            | ([$k.reports[$t][] | select(.id as $i | $x[$f] | index($i)) | .bytes] | max) + 1 <= $x[$l]] | all)
    ' >/dev/null || { dmesg | tail -n 5; return 1; }
}
for file in "$fixtures"/*.bin; do
  name=$(basename "$file" .bin)
  check "descriptor-$name" compare_descriptor "$file"
done

/lib/systemd/systemd-udevd --daemon || fail_all "systemd-udevd did not start"
udevadm trigger --action=add --subsystem-match=hidraw --subsystem-match=usb >/dev/null 2>&1
udevadm settle --timeout=30

# --- The keyboard driver, driven through a FIFO; its lines go to $work/keyboard.out.
start_keyboard() {  # start_keyboard TRANSPORT [--firmware HEX] [--ids VID:PID]
  local ids=1209:0001 previous=
  for arg in "$@"; do
    [ "$previous" = --ids ] && ids=$arg
    previous=$arg
  done
  rm -f "$work/control" "$work/keyboard.out"
  mkfifo "$work/control"
  "$keyboard" "$@" <"$work/control" >"$work/keyboard.out" 2>&1 &
  keyboard_pid=$!
  exec 3>"$work/control"
  wait_line "plugged firmware" 1 || fail_all "r36-kernel-keyboard $*: $(cat "$work/keyboard.out")"
  wait_nodes 2 "${ids%:*}" "${ids#*:}"
}
stop_keyboard() {
  echo quit >&3
  exec 3>&-
  wait "$keyboard_pid" 2>/dev/null
  udevadm settle --timeout=30
}
control() { echo "$*" >&3; }
wait_line() {  # wait_line TEXT COUNT: the driver has printed COUNT lines with TEXT (30 s)
  for _ in $(seq 300); do
    [ "$(grep -cF -- "$1" "$work/keyboard.out")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
keyboard_nodes() {  # keyboard_nodes [VVVV PPPP]: the hidraw nodes of the HID devices with these ids (the build's)
  local id
  id=$(printf '0003:0000%s:0000%s' "$(echo "${1:-1209}" | tr a-f A-F)" "$(echo "${2:-0001}" | tr a-f A-F)")
  for dir in /sys/class/hidraw/hidraw*; do
    [ -e "$dir" ] && grep -q "^HID_ID=$id\$" "$dir/device/uevent" && echo "/dev/$(basename "$dir")"
  done
}
wait_nodes() {  # wait_nodes COUNT [VVVV PPPP]
  udevadm settle --timeout=30
  for _ in $(seq 300); do
    [ "$(keyboard_nodes "${2:-1209}" "${3:-0001}" | wc -l)" -eq "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
ctl() { "$r36ctl" "$@" --config-dir "$work/config"; }

# --- uhid: HID devices that are not on USB.
start_keyboard uhid

uhid_list() {
  "$r36ctl" hid list --json >"$work/list.json" || return 1
  "$r36ctl" hid list
  # Each node the kernel made for the keyboard is listed, with the kernel's ids, split into
  # its collection: the keyboard's 0xFF19 and the bootloader's 0x01FF.
  for node in $(keyboard_nodes); do
    jq -e --arg n "$node" '.nodes[] | select(.node == $n and .vendor == 4617 and .product == 1)' \
      "$work/list.json" >/dev/null || { echo "$node is not listed"; return 1; }
  done
  jq -e '[.nodes[] | select(.vendor == 4617 and .product == 1) | .collections[]
          | [.usagePage, .usage, .inputLength, .outputLength, .featureLength]] | sort
         == [[511, 1, 64, 64, 8], [65305, 65305, 64, 64, 20]]' "$work/list.json" >/dev/null
}
check uhid-hid-list uhid_list

# A HID device that is not on USB has no USB device descriptor, so no bcdDevice: the
# kernel keeps uhid's version to itself (no sysfs attribute or uevent variable carries
# it), and the program, like hidapi, sees version 0, which the R36 reads as "in its
# bootloader". That is what the real kernel shows; the usbip tests below serve the
# keyboard as the USB device it is.
uhid_devices() {
  ctl devices | tee "$work/out"
  expect "$work/out" "R36  1209:0001  firmware bootloader  not usable  bootloader"
}
check uhid-devices-without-usb-version uhid_devices

uhid_hangup() {
  "$r36ctl" watch --config-dir "$work/config" >"$work/watch.out" 2>&1 &
  local watch=$!
  until_seen "$work/watch.out" "stored data changed" data
  control unplug
  until_seen "$work/watch.out" "keyboard removed"
  control plug
  until_seen "$work/watch.out" "keyboard arrived"
  kill -TERM "$watch"
  wait "$watch"
  local status=$?
  cat "$work/watch.out"
  [ "$status" -eq 0 ] && expect "$work/watch.out" "stored data changed" &&
    expect "$work/watch.out" "keyboard removed" && expect "$work/watch.out" "keyboard arrived"
}
check uhid-watch-report-removal-arrival uhid_hangup

# Seen without a version, the uhid keyboard counts as being in its bootloader and is
# offered the built-in image. The flash runs through its bootloader interface; BL_END
# destroys both uhid devices and creates them again with the new program's version. The
# kernel shows that version no more than the old one, so r36ctl cannot see the new
# firmware and must say so with a failure status rather than claim success.
uhid_flash() {
  rm -rf "$work/config"
  ctl firmware flash --builtin --yes >"$work/out" 2>&1
  local status=$?
  tail -n 5 "$work/out"
  echo "exit status $status"
  cat "$work/keyboard.out"
  wait_line "restarting" 1 || { echo "no restart"; return 1; }
  for _ in $(seq 100); do
    sed -n '/restarting/,$p' "$work/keyboard.out" | grep -q "plugged firmware 0020" && break
    sleep 0.1
  done
  sed -n '/restarting/,$p' "$work/keyboard.out" | grep -q "plugged firmware 0020" || { echo "not back"; return 1; }
  wait_nodes 2 || { echo "the nodes did not come back"; return 1; }
  [ "$status" -eq 1 ] && expect "$work/out" "the firmware update did not complete"
}
check uhid-firmware-flash-restart uhid_flash
stop_keyboard

# --- usbip: the whole USB device, as the real keyboard is.
start_keyboard usbip
rm -rf "$work/config"

usb_list() {
  "$r36ctl" hid list | tee "$work/out"
  "$r36ctl" hid list --json >"$work/list.json" || return 1
  for node in $(keyboard_nodes); do
    expect "$work/out" "$node  1209:0001  version 0020  \"R36 Plus\"  access: ok" || return 1
  done
  jq -e '[.nodes[] | select(.vendor == 4617 and .product == 1) | .collections[]
          | [.usagePage, .usage, .inputLength, .outputLength, .featureLength]] | sort
         == [[511, 1, 64, 64, 8], [65305, 65305, 64, 64, 20]]' "$work/list.json" >/dev/null
}
check usb-hid-list usb_list

usb_devices() {
  ctl devices | tee "$work/out"
  expect "$work/out" "R36  1209:0001  firmware 0.20  usable  R36 Plus"
}
check usb-devices usb_devices

usb_sync() {
  ctl sync | tee "$work/out"
  expect "$work/out" "Synchronised with the keyboard." && ctl files check
}
check usb-sync usb_sync

usb_apply_info() {
  ctl key assign 1 Calculator --profile 2 && ctl apply --profile 2 || return 1
  ctl info | tee "$work/out"
  expect "$work/out" "Firmware 0.20, active profile 2" && expect "$work/out" "P1  Calculator"
}
check usb-apply-info usb_apply_info

usb_watch() {
  "$r36ctl" watch --config-dir "$work/config" >"$work/watch.out" 2>&1 &
  local watch=$!
  until_seen "$work/watch.out" "settings changed: G mode on" "gmode on"
  until_seen "$work/watch.out" "stored data changed" data
  kill -TERM "$watch"
  wait "$watch"
  cat "$work/watch.out"
  expect "$work/watch.out" "settings changed: G mode on" && expect "$work/watch.out" "stored data changed"
}
check usb-watch-spontaneous-reports usb_watch

# The keyboard leaves the bus in the middle of apply's writes: the program's transfer
# fails with the kernel's own error and the node hangs up. r36ctl must say the keyboard
# went, must not crash, and every profile file must still be whole.
usb_hangup() {
  control outputs
  wait_line "outputs" 1 || return 1
  local before connect
  before=$(grep outputs "$work/keyboard.out" | tail -n1 | cut -d' ' -f2)
  ctl sync >/dev/null || return 1
  control outputs
  wait_line "outputs" 2 || return 1
  connect=$(($(grep outputs "$work/keyboard.out" | tail -n1 | cut -d' ' -f2) - before))
  echo "connecting takes $connect commands"
  ctl key assign 2 Mute --profile 2 && ctl key assign 3 Stop --profile 2 || return 1
  # Past the connection and three commands into the writes.
  control "unplug-at $((connect + 4))"
  ctl apply --profile 2 >"$work/out" 2>&1
  local status=$?
  cat "$work/out"
  echo "exit status $status"
  wait_line "unplugged at command" 1 || { echo "the keyboard was not unplugged"; return 1; }
  [ "$status" -lt 128 ] || { echo "r36ctl died of a signal"; return 1; }
  [ "$status" -ne 0 ] || { echo "apply claimed success"; return 1; }
  grep -qiE "gone|removed|lost|unplugged|no keyboard" "$work/out" || { echo "no word of the keyboard's loss"; return 1; }
  ctl files check
}
check usb-hangup-mid-transfer usb_hangup
control plug
wait_line "plugged firmware" 2
wait_nodes 2

# Two programs write the keyboard at the same moment, each its own profile 2 in a loop.
# Every apply is one transaction under the lock on the node, so the keyboard ends holding
# one whole profile or the other, never a mix; and the keyboard must have taken at least as
# many commands as the applies that claimed success sent.
concurrent_keys() {  # concurrent_keys SIDE FUNCTION...: profile 2's P1-P4 in SIDE's folder
  local side=$1 key=1
  shift
  rm -rf "$work/$side"
  "$r36ctl" sync --config-dir "$work/$side" >/dev/null || return 1
  for function in "$@"; do
    "$r36ctl" key assign "$key" "$function" --profile 2 --config-dir "$work/$side" >/dev/null || return 1
    key=$((key + 1))
  done
}
apply_loop() {  # apply_loop SIDE COUNT: the exit status of each apply, one a line
  for _ in $(seq "$2"); do
    "$r36ctl" apply --profile 2 --config-dir "$work/$1" >>"$work/$1.out" 2>&1
    echo $? >>"$work/$1.status"
  done
}
commands_taken() {  # commands_taken N: the keyboard's count of commands, as its Nth report
  control outputs
  wait_line "outputs" "$1" || return 1
  grep outputs "$work/keyboard.out" | tail -n1 | cut -d' ' -f2
}
usb_concurrent_apply() {
  local reports before after solo successes side
  concurrent_keys a Calculator Mute Stop VolInc && concurrent_keys b NextTrack PlayPause VolDec Email || return 1
  reports=$(grep -c outputs "$work/keyboard.out")
  # The second of two applies alone: the first may find the keyboard in another state.
  "$r36ctl" apply --profile 2 --config-dir "$work/a" >/dev/null || return 1
  before=$(commands_taken $((reports + 1))) || return 1
  "$r36ctl" apply --profile 2 --config-dir "$work/a" >/dev/null || return 1
  after=$(commands_taken $((reports + 2))) || return 1
  solo=$((after - before))
  echo "one apply takes $solo commands"
  rm -f "$work"/[ab].status "$work"/[ab].out
  apply_loop a 6 &
  local loop_a=$!
  apply_loop b 6 &
  wait "$loop_a" $!
  before=$after
  after=$(commands_taken $((reports + 3))) || return 1
  cat "$work/a.out" "$work/b.out"
  successes=$(cat "$work/a.status" "$work/b.status" | grep -cx 0)
  echo "applies: $(tr '\n' ' ' <"$work/a.status")| $(tr '\n' ' ' <"$work/b.status"); $((after - before)) commands"
  for side in a b; do
    # The lock waits ten seconds for the other, far longer than an apply takes; one that
    # still fails must say why.
    [ "$(grep -cvx 0 "$work/$side.status")" -eq 0 ] || grep -qF "Another program is using the keyboard" "$work/$side.out" ||
      { echo "an apply of $side failed without saying why"; return 1; }
  done
  [ $((after - before)) -ge $((successes * solo)) ] || { echo "fewer commands than the successful applies send"; return 1; }
  ctl info | tee "$work/out"
  grep -E '^  P[1-4]  ' "$work/out" >"$work/keys"
  if grep -qx '  P1  Calculator' "$work/keys"; then
    printf '  P1  Calculator\n  P2  Mute\n  P3  Stop\n  P4  Volume +\n' | diff - "$work/keys"
  else
    printf '  P1  Next Track\n  P2  Play / pause\n  P3  Volume -\n  P4  E-Mail\n' | diff - "$work/keys"
  fi
}
check usb-concurrent-apply-whole-profiles usb_concurrent_apply

# The udev rule: valid syntax, and it gives the keyboard's nodes the uaccess tag.
usb_udev_rule() {
  mkdir -p /run/udev/rules.d
  cp "$rule" /run/udev/rules.d/69-r36plus.rules
  udevadm control --reload || return 1
  if udevadm verify --help >/dev/null 2>&1; then
    udevadm verify /run/udev/rules.d/69-r36plus.rules || return 1
  else
    echo "udevadm $(udevadm --version) has no verify; checking with udevadm test"
  fi
  local node sys
  for node in $(keyboard_nodes); do
    sys=/sys/class/hidraw/$(basename "$node")
    udevadm test --action=add "$sys" >"$work/test.out" 2>&1
    grep -iE "69-r36plus|invalid|error" "$work/test.out"
    grep -q "69-r36plus.rules" "$work/test.out" || { echo "udevadm test did not read the rule"; return 1; }
    ! grep -E "69-r36plus.rules:[0-9]+ .*([Ii]nvalid|[Ff]ailed|[Uu]nknown)" "$work/test.out" || return 1
    udevadm trigger --action=change --settle "$sys"
    udevadm info "$sys" | tee "$work/info.out"
    grep -qE "^E: (CURRENT_)?TAGS=.*:uaccess:" "$work/info.out" || { echo "$node has no uaccess tag"; return 1; }
  done
  # The USB device too: a firmware update of other bootloaders asks it for strings.
  local usb
  for usb in /sys/bus/usb/devices/*; do
    [ "$(cat "$usb/idVendor" 2>/dev/null):$(cat "$usb/idProduct" 2>/dev/null)" = "1209:0001" ] || continue
    udevadm trigger --action=change --settle "$usb"
    udevadm info "$usb" | tee "$work/info.out"
    grep -qE "^E: (CURRENT_)?TAGS=.*:uaccess:" "$work/info.out" || { echo "$usb has no uaccess tag"; return 1; }
    return 0
  done
  echo "no USB device 1209:0001"
  return 1
}
check udev-rule usb_udev_rule

# Without the rule (masked, in case this machine has the package's copy installed) a user
# other than root may not open the nodes; r36ctl names them and says what helps.
usb_no_rule_user() {
  ln -sf /dev/null /run/udev/rules.d/69-r36plus.rules
  udevadm control --reload
  udevadm trigger --action=change --settle --subsystem-match=hidraw
  ls -l $(keyboard_nodes)
  mkdir -p /tmp/nobody && chown 65534:65534 /tmp/nobody
  HOME=/tmp/nobody XDG_CONFIG_HOME=/tmp/nobody XDG_RUNTIME_DIR=/tmp/nobody \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$r36ctl" devices --config-dir /tmp/nobody/config \
    >"$work/out" 2>&1
  cat "$work/out"
  expect "$work/out" "No keyboard found." || return 1
  for node in $(keyboard_nodes); do
    expect "$work/out" "R36 keyboard at $node: permission denied: install packaging/69-r36plus.rules" || return 1
  done
}
check udev-no-rule-non-root usb_no_rule_user
rm -f /run/udev/rules.d/69-r36plus.rules
udevadm control --reload
stop_keyboard

# A whole firmware update: the keyboard at 0.10 is flashed with the built-in 0.20 image
# through its bootloader interface; BL_END restarts it, the USB device leaves the bus and
# comes back with bcdDevice 0.20.
start_keyboard usbip --firmware 0010
usb_flash() {
  rm -rf "$work/config"
  local start end
  start=$(cut -d' ' -f1 /proc/uptime)
  ctl firmware flash --builtin --yes >"$work/out" 2>&1
  local status=$?
  end=$(cut -d' ' -f1 /proc/uptime)
  tail -n 5 "$work/out"
  echo "exit status $status after $(awk -v a="$start" -v b="$end" 'BEGIN{printf "%.1f", b - a}')s"
  cat "$work/keyboard.out"
  [ "$status" -eq 0 ] && grep -q "0.20" "$work/out" && wait_line "restarting" 1 || return 1
  ctl devices | tee "$work/out"
  expect "$work/out" "R36  1209:0001  firmware 0.20  usable"
}
check usb-firmware-flash usb_flash
stop_keyboard

# A keyboard at ids the build does not know, and a look-alike at other unknown ids beside it.
# 'device add --install' (as root) adds the first one's ids for every user and writes the
# udev rule that tags its nodes and USB device for the seat's user (uaccess; this guest has
# no logind to turn the tag into an ACL, so the tag is what is checked) and nothing else;
# 'device remove --install' takes both out again. /etc is the host's and read only: an
# overlay takes what the test writes there.
tagged() {  # tagged SYSFS_PATH: udev's last event gave the device the uaccess tag
  udevadm info "$1" >"$work/info.out"
  # From systemd 247 on TAGS keeps every tag a device ever had; CURRENT_TAGS are the last
  # event's (and absent when it gave none).
  if [ "$(udevadm --version | cut -d' ' -f1)" -ge 247 ]; then
    grep -qE "^E: CURRENT_TAGS=.*:uaccess:" "$work/info.out"
  else
    grep -qE "^E: TAGS=.*:uaccess:" "$work/info.out"
  fi
}
usb_device_of() {  # usb_device_of VVVV PPPP: the USB device's sysfs path
  local usb
  for usb in /sys/bus/usb/devices/*; do
    [ "$(cat "$usb/idVendor" 2>/dev/null):$(cat "$usb/idProduct" 2>/dev/null)" = "$1:$2" ] && echo "$usb" && return 0
  done
  return 1
}
other_ids_access() {
  local node usb
  ctl devices | tee "$work/out"
  expect "$work/out" "'r36ctl device add 3151:4011' uses it." || return 1
  expect "$work/out" "'r36ctl device add 3151:4012' uses it." || return 1
  "$r36ctl" device add 3151:4011 --install | tee "$work/out" || return 1
  expect /etc/r36plus/device-ids.conf "R36 3151:4011" || return 1
  [ -f /etc/udev/rules.d/69-r36plus-3151-4011.rules ] || { echo "no rule file"; return 1; }
  udevadm settle --timeout=30
  [ "$(keyboard_nodes 3151 4011 | wc -l)" -eq 2 ] || { echo "the keyboard's nodes are missing"; return 1; }
  for node in $(keyboard_nodes 3151 4011); do
    tagged "/sys/class/hidraw/$(basename "$node")" || { echo "$node has no uaccess tag"; cat "$work/info.out"; return 1; }
  done
  usb=$(usb_device_of 3151 4011) && tagged "$usb" || { echo "the USB device 3151:4011 has no uaccess tag"; return 1; }
  for node in $(keyboard_nodes 3151 4012); do
    ! tagged "/sys/class/hidraw/$(basename "$node")" || { echo "the look-alike's $node got the tag"; return 1; }
  done
  # The ids are every user's now: a user without a file of their own uses the keyboard.
  rm -rf "$work/config"
  ctl devices | tee "$work/out"
  expect "$work/out" "R36  3151:4011  firmware 0.20  usable" || return 1
  ctl sync | tee "$work/out"
  expect "$work/out" "Synchronised with the keyboard." || return 1
  "$r36ctl" device remove 3151:4011 --install | tee "$work/out" || return 1
  expect "$work/out" "Deleted /etc/udev/rules.d/69-r36plus-3151-4011.rules" || return 1
  ! grep -q "3151:4011" /etc/r36plus/device-ids.conf || { echo "the ids are still in /etc/r36plus"; return 1; }
  udevadm settle --timeout=30
  for node in $(keyboard_nodes 3151 4011); do
    ! tagged "/sys/class/hidraw/$(basename "$node")" ||
      { echo "$node kept the tag after the removal"; cat "$work/info.out"; return 1; }
  done
}
mkdir -p /tmp/etc-upper /tmp/etc-work
modprobe overlay 2>/dev/null
if mount -t overlay overlay -o lowerdir=/etc,upperdir=/tmp/etc-upper,workdir=/tmp/etc-work /etc; then
  # The package's own rule, if this machine has it installed, would tag the look-alike's
  # ids too: masked, so that only the rule under test acts.
  mkdir -p /run/udev/rules.d && ln -sf /dev/null /run/udev/rules.d/69-r36plus.rules
  udevadm control --reload
  start_keyboard usbip --ids 3151:4011
  # The look-alike runs until its control input ends (descriptor 4).
  mkfifo "$work/lookalike-control"
  "$keyboard" uhid --ids 3151:4012 <"$work/lookalike-control" >"$work/lookalike.out" 2>&1 &
  lookalike_pid=$!
  exec 4>"$work/lookalike-control"
  wait_nodes 2 3151 4012
  check other-ids-access other_ids_access
  exec 4>&-
  wait "$lookalike_pid" 2>/dev/null
  stop_keyboard
else
  echo "r36vm-FAIL other-ids-access"
  echo "r36vm-log   /etc could not be overlaid"
  failed=$((failed + 1))
fi

# --- Typing through a keyboard device of the kernel (uinput), with a German layout: the
# test reads the keys back from the device's event node. Here it must not skip.
uinput_typing() {
  modprobe evdev && modprobe uinput || return 1
  "$uinput_tests" >"$work/uinput.out" 2>&1
  local status=$?
  cat "$work/uinput.out"
  [ "$status" -eq 0 ] && ! grep -q '^\[  SKIPPED \]' "$work/uinput.out"
}
check uinput-typing-german-layout uinput_typing

# The opt-in rule gives /dev/uinput the uaccess tag that lets the seat's user open it.
uinput_rule() {
  mkdir -p /run/udev/rules.d
  cp "$source/packaging/70-r36plus-uinput.rules" /run/udev/rules.d/ || return 1
  udevadm control --reload && udevadm trigger --action=change --settle --sysname-match=uinput || return 1
  udevadm info /dev/uinput | tee "$work/info.out"
  rm -f /run/udev/rules.d/70-r36plus-uinput.rules
  udevadm control --reload
  grep -qE "^E: (CURRENT_)?TAGS=.*:uaccess:" "$work/info.out" || { echo "/dev/uinput has no uaccess tag"; return 1; }
}
check uinput-udev-rule uinput_rule

finish
