#!/bin/bash
# Configures and builds r36plus into build/ (or the folder given as $1) with warnings as
# errors. Extra arguments go to CMake; R36_TARGETS names the targets to build (all when unset).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build}
shift || true
launcher=()
if command -v ccache >/dev/null; then
  # Paths inside the checkout count relative to it, so that another clone of the same
  # commit (CI's fresh clone) finds the objects of this one.
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DR36_WERROR=ON "${launcher[@]}" "$@" >/dev/null
# Compiler messages show only when there are any; an up-to-date build says nothing.
if ! output=$(ninja -C "$build_dir" --quiet ${R36_TARGETS:-} 2>&1); then
  echo "$output" >&2
  exit 1
fi
if [ -n "$output" ]; then grep -v '^ninja: no work to do' <<<"$output" || true; fi
