#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build for a bounded time: scripts/fuzz.sh DIR SECONDS
set -uo pipefail
dir=$1; seconds=$2
seeds=$(cd "$(dirname "$0")/../tests/fuzz/seeds" && pwd)
shopt -s nullglob
status=0
found=0
for fuzzer in "$dir"/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  found=$((found + 1))
  corpus="$dir/fuzz/corpus-$name"
  artifacts="$dir/fuzz/artifacts-$name"
  mkdir -p "$corpus" "$artifacts"
  dirs=("$corpus")
  [ -d "$seeds/$name" ] && dirs+=("$seeds/$name")
  echo "fuzz: $name for ${seconds}s"
  if "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "${dirs[@]}" >"$dir/fuzz/$name.log" 2>&1; then
    grep -E 'stat::number_of_executed_units|Done' "$dir/fuzz/$name.log" | tail -n 2
  else
    tail -n 40 "$dir/fuzz/$name.log"; echo "fuzz: $name failed" >&2; status=1
  fi
done
if [ "$found" -eq 0 ]; then
  echo "fuzz: no fuzzers in $dir/fuzz (configure with -DPOROM_FUZZ=ON and clang, then build)" >&2
  exit 2
fi
exit $status
