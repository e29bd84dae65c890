#!/bin/bash
# Builds the Debian packages (scripts/package.sh, without the core tests, which the test
# command runs already), has lintian judge them (errors fail), installs the package on
# this machine with dpkg -i and apt-get install -f, checks the installed programs and
# files (tests/packaging/check_installed.sh on /usr under Xvfb) and purges it again.
# Run as root.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS=0
deb=$(DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" bash scripts/package.sh build-deb)
echo "check-package: built $(basename "$deb") in ${SECONDS}s"
lintian --fail-on error --info --tag-display-limit 0 build-deb/r36plus_*.changes
echo "check-package: lintian reports no error"

export DEBIAN_FRONTEND=noninteractive
dpkg -i "$deb" >/dev/null || apt-get install -f -y -qq >/dev/null
[ "$(dpkg-query -W -f='${Status}' r36plus)" = "install ok installed" ]
trap 'dpkg --purge r36plus >/dev/null' EXIT
bash tests/support/with_xvfb.sh 1280x1024x24 bash tests/packaging/check_installed.sh /usr /etc
