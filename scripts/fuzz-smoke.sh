#!/bin/bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for a short while,
# starting from the inputs kept in fuzz/regressions/<target>/. A crash fails the run and
# leaves the crashing input in build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-10}

R36_TARGETS=r36_fuzz_targets bash scripts/build.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DR36_FUZZ=ON
mkdir -p build-fuzz/crashes
for target in build-fuzz/fuzz/fuzz_*; do
  name=$(basename "$target")
  corpus=$(mktemp -d)
  if [ -d "fuzz/regressions/$name" ]; then
    find "fuzz/regressions/$name" -type f -exec cp {} "$corpus/" \;
  fi
  if ! "$target" -max_total_time="$seconds" -max_len=31000 -artifact_prefix=build-fuzz/crashes/"$name"- \
      "$corpus" >"build-fuzz/$name.log" 2>&1; then
    tail -30 "build-fuzz/$name.log"
    echo "fuzz-smoke: $name failed; the input is in build-fuzz/crashes/" >&2
    rm -rf "$corpus"
    exit 1
  fi
  echo "fuzz-smoke: $name: $(grep -o 'Done [0-9]* runs' "build-fuzz/$name.log")"
  rm -rf "$corpus"
done
