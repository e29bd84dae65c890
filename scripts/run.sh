#!/bin/bash
# Sets up a fresh Debian machine (as root), builds r36plus and runs it. Until the tray
# application exists this runs r36ctl; arguments go to it. Without arguments it shows the
# virtual keyboard (no HID backend for real keyboards exists yet).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
[ $# -eq 0 ] && set -- --virtual info
exec build/src/cli/r36ctl "$@"
