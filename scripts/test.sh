#!/bin/bash
# Sets up a fresh Debian machine (as root), builds r36plus and runs every test: the whole
# suite, a short run of every fuzz target, then the core tests again under
# AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh

echo "== build"
bash scripts/build.sh build
echo "== tests"
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== fuzz targets, short runs"
bash scripts/fuzz-smoke.sh

echo "== build with sanitizers"
R36_TARGETS=r36_core_tests bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DR36_SANITIZE=ON -DR36_BUILD_BENCH=OFF
echo "== core tests with sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" -L core
