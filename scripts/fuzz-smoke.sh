#!/bin/bash
# Runs each libFuzzer target for a short while, two at a time, starting from the inputs
# kept in fuzz/regressions/<target>/ and from the real files the tests use. The targets are
# built with clang into $FUZZ_BUILD (default build-fuzz; scripts/test.sh passes its
# sanitizer build, which holds them too). A crash fails the run and leaves the crashing
# input in $FUZZ_BUILD/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-10}
build=${FUZZ_BUILD:-build-fuzz}

if [ -z "${FUZZ_BUILD:-}" ]; then
  R36_TARGETS=r36_fuzz_targets bash scripts/build.sh "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DR36_FUZZ=ON \
    -DR36_BUILD_TESTS=OFF
fi
mkdir -p "$build/crashes"

# Seed folders per target, besides its regressions.
seeds() {
  case "$1" in
    fuzz_intel_hex) echo tests/fixtures/hex ;;
    fuzz_report_descriptor) echo tests/fixtures/hid-descriptors ;;
    fuzz_ini_file | fuzz_button_pos) echo "$build/skins" ;;
  esac
}

run_one() {
  local target=$1 name corpus folder
  name=$(basename "$target")
  corpus=$(mktemp -d)
  for folder in "fuzz/regressions/$name" $(seeds "$name"); do
    [ -d "$folder" ] && find "$folder" -type f -size -31000c ! -name README.md ! -name "*.bmp" -exec cp {} "$corpus/" \;
  done
  if ! "$target" -max_total_time="$seconds" -max_len=31000 -artifact_prefix="$build/crashes/$name-" \
      "$corpus" >"$build/$name.log" 2>&1; then
    tail -30 "$build/$name.log"
    echo "fuzz-smoke: $name failed; the input is in $build/crashes/" >&2
    rm -rf "$corpus"
    return 1
  fi
  echo "fuzz-smoke: $name: $(grep -o 'Done [0-9]* runs' "$build/$name.log")"
  rm -rf "$corpus"
}

failed=0
running=0
for target in "$build"/fuzz/fuzz_*; do
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge 2 ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
exit "$failed"
