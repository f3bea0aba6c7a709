#!/usr/bin/env bash
# Sets up a fresh machine, builds, and runs every test: the normal build and
# the long soak, then the game and the tools built in Release (the compiler
# warns differently at -O3), then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, then a short run of each fuzzer.
#   POROM_QUICK=1 ./test.sh   runs the normal build's tests and the long soak only.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
jobs=$(nproc)

echo "== build and test"
scripts/build.sh build
ctest --test-dir build --output-on-failure -j "$jobs"
echo "== the long soak"
build/porom_soak --frames 10000 --seed 1

[ "${POROM_QUICK:-0}" = 1 ] && exit 0

echo "== build the game and the tools in Release"
POROM_BUILD_TARGET="porom porom-replay porom-pack porom-assets porom_soak" \
  scripts/build.sh build-release -DCMAKE_BUILD_TYPE=Release -DPOROM_BENCHMARKS=OFF

echo "== build and test with sanitizers"
scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DPOROM_SANITIZE=ON -DPOROM_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz"
CC=clang CXX=clang++ POROM_BUILD_TARGET=porom_fuzzers scripts/build.sh build-fuzz -DPOROM_FUZZ=ON -DPOROM_BENCHMARKS=OFF
scripts/fuzz.sh build-fuzz "${POROM_FUZZ_SECONDS:-60}"
