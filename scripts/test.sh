#!/bin/bash
# Sets up a fresh Debian machine (as root), checks that the C++ files follow .clang-format,
# builds r36plus and runs every test. Two builds:
# the programs with their desktop and command-line tests (g++), and, with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, the core tests and the fuzz targets,
# which then each run for a short while. The Debian package is built, checked with
# lintian, installed on this machine and tried from /usr (scripts/check-package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
SECONDS=0
stamp() { echo "== $1 (at ${SECONDS}s)"; }

bash scripts/install-deps.sh

stamp "format"
bash scripts/check-format.sh
stamp "build"
bash scripts/build.sh build -DR36_CORE_TESTS=OFF -DR36_BUILD_TESTS=ON -DR36_BUILD_BENCH=ON
stamp "build with sanitizers: core tests and fuzz targets"
R36_TARGETS="r36_core_tests r36_fuzz_targets" bash scripts/build.sh build-check \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DR36_FUZZ=ON
stamp "core tests with sanitizers"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-check --output-on-failure -j "$jobs" -L core
stamp "Debian package: build, lintian, install, the installed programs"
bash scripts/check-package.sh
stamp "program, desktop and command-line tests"
ctest --test-dir build --output-on-failure -j "$jobs"
stamp "fuzz targets, short runs"
FUZZ_BUILD=build-check bash scripts/fuzz-smoke.sh
stamp "done"
