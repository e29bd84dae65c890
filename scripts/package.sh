#!/bin/bash
# Builds the Debian packages of r36plus from this checkout (committed and uncommitted files
# alike, build folders left out) with dpkg-buildpackage -b, into build-deb/ (or the folder
# given as $1). Arguments after it go to dpkg-buildpackage; DEB_BUILD_OPTIONS=nocheck skips
# the core tests inside the package build. Prints the path of the r36plus .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-deb}")
shift || true
source_dir=$out/r36plus
rm -rf "$out"
mkdir -p "$source_dir"
git ls-files -z --cached --others --exclude-standard | tar --null -T - -c | tar -x -C "$source_dir"
if command -v ccache >/dev/null && [ -d /usr/lib/ccache ]; then
  # Through ccache's compiler names; paths inside the copy count relative to it. The cache
  # is named, since debhelper gives the build a HOME of its own.
  export PATH=/usr/lib/ccache:$PATH CCACHE_BASEDIR=$source_dir CCACHE_NOHASHDIR=true
  export CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
fi
(cd "$source_dir" && dpkg-buildpackage -b -us -uc "$@" >"$out/build.log" 2>&1) || {
  tail -40 "$out/build.log" >&2
  echo "package: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
}
ls "$out"/r36plus_*.deb
