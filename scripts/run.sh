#!/bin/bash
# Sets up a fresh Debian machine (as root), builds r36plus and runs it. Until the tray
# application exists this runs r36ctl; arguments go to it (default: --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
[ $# -eq 0 ] && set -- --help
exec build/src/cli/r36ctl "$@"
