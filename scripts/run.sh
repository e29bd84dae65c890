#!/bin/bash
# Sets up a fresh Debian machine (as root), builds r36plus and runs it: the tray program
# with the keyboard attached to this machine, or with the virtual keyboard when none is
# attached. Arguments go to r36plus. Without a display it says so and shows the virtual
# keyboard through r36ctl instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build run
# The programs and the skins only, without debug information (a cold build takes about a
# quarter less), in a folder of their own; scripts/test.sh builds the tests and benchmarks
# into build/.
R36_TARGETS="r36plus r36ctl r36_default_skin" bash scripts/build.sh build-run -DR36_BUILD_TESTS=OFF \
  -DR36_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "run: no display (DISPLAY is not set), so r36plus cannot show its window;" \
       "showing the virtual keyboard with r36ctl instead" >&2
  exec build-run/src/cli/r36ctl --virtual info
fi
if build-run/src/cli/r36ctl devices | grep -q '^No keyboard found'; then
  echo "run: no keyboard attached; r36plus uses the virtual keyboard" >&2
  set -- --virtual "$@"
fi
exec build-run/r36plus "$@"
