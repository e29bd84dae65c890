#!/bin/bash
# Sets up a fresh Debian machine (as root), builds r36plus and runs it: the tray program
# with the keyboard attached to this machine, or with the virtual keyboard when none is
# attached. Arguments go to r36plus. Without a display it says so and shows the virtual
# keyboard through r36ctl instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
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
