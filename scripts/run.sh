#!/bin/bash
# Sets up a fresh Debian machine (as root), builds r36plus and runs it: the tray program
# with the keyboard attached to this machine, or with the virtual keyboard when none is
# attached. Arguments go to r36plus. Without a display it says so and shows the virtual
# keyboard through r36ctl instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build run
# The programs and the skins only; scripts/test.sh builds the tests and benchmarks.
R36_TARGETS="r36plus r36ctl r36_default_skin" bash scripts/build.sh build -DR36_BUILD_TESTS=OFF -DR36_BUILD_BENCH=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display (DISPLAY is not set), so r36plus cannot show its window;" \
       "showing the virtual keyboard with r36ctl instead" >&2
  exec build/src/cli/r36ctl --virtual info
fi
if build/src/cli/r36ctl devices | grep -q '^No keyboard found'; then
  echo "run: no keyboard attached; r36plus uses the virtual keyboard" >&2
  set -- --virtual "$@"
fi
exec build/r36plus "$@"
