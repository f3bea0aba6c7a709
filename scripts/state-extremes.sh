#!/usr/bin/env bash
# Runs the game from a state that sets one field (every element of it) to an
# extreme of its width, for every field the dump has, and reports each run
# that the sanitizers stop or that ends with a status other than 0 or a
# refusal (2), and then exits with status 1. Meant for a sanitizer build:
#   scripts/state-extremes.sh [BUILD_DIR [FRAMES [JOBS]]]
# With BUILD_DIR=build-asan a signed overflow or a read outside an array
# shows as a run that failed, with the sanitizer's report in its log. A
# refused state is listed too, so the limits the state file sets can be read
# off the output.
set -euo pipefail
build=${1:-build-asan}
frames=${2:-80}
jobs=${3:-4}
replay=$build/porom-replay
soak=$build/porom_soak
assets=${ASSETS:-$build/assets}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Walks into the next areas and back, and tries every technique key, so that
# the positions, the area passes and the techniques all use the field.
cat > "$work/keys" <<'KEYS'
title ENTER
20 UP
6 Z
12 LEFT
20 UP
6 X
6 C
12 RIGHT
20 DOWN
4 A
4 S
4 D
4 Q
4 W
4 SPACE
8 LSHIFT+UP
KEYS

# The extremes of a width, a map's breadth (101 cells) inside them, -1, and
# the ends of the map.
extremes() {
  case $1 in
    int8) echo -128 127 -1 0 100 ;;
    uint8) echo 0 255 ;;
    int32) echo -2147483648 -2147483547 2147483546 2147483647 -1 0 100 ;;
    uint32) echo 0 4294967295 ;;
    float) echo -3.4e38 3.4e38 -1e9 ;;
  esac
}

# The JSON value of a field of count elements all set to v.
array_of() { awk -v n="$1" -v v="$2" 'BEGIN { printf "["; for (i = 0; i < n; i++) printf "%s%s", (i ? "," : ""), v; printf "]" }'; }

state_of() {
  local path=$1 count=$2 v=$3
  case $path in
    smallFry.*) printf '{"smallFry":{"%s":%s}}' "${path#smallFry.}" "$(array_of "$count" "$v")" ;;
    *.*) printf '{"%s":%s}' "${path%%.*}" "$(array_of "$count" "{\"${path#*.}\":$v}")" ;;
    *) if [ "$count" -eq 1 ]; then printf '{"%s":%s}' "$path" "$v"; else printf '{"%s":%s}' "$path" "$(array_of "$count" "$v")"; fi ;;
  esac
}

"$soak" --list-fields | while read -r path width count _; do
  case $width in int8 | uint8 | int32 | uint32 | float) ;; *) continue ;; esac
  for v in $(extremes "$width"); do
    echo "$path ${count#x} $v"
  done
done > "$work/cases"

run_case() {
  local path=$1 count=$2 v=$3 name="$1=$3" status
  state_of "$path" "$count" "$v" > "$work/$name.json"
  set +e
  "$replay" --dir "$assets" --keys "$work/keys" --frames "$frames" --state "$work/$name.json" \
    > /dev/null 2> "$work/$name.log"
  status=$?
  set -e
  case $status in
    0) ;;
    2) echo "refused $name: $(tail -n 1 "$work/$name.log")" ;;
    # One line per run: the report is sorted, and a case's details stay with it.
    *) echo "FAILED $name (status $status): $({ grep -m 3 -E 'runtime error|ERROR|SUMMARY' "$work/$name.log" ||
         tail -n 3 "$work/$name.log"; } | paste -s -d '|')" ;;
  esac
}
export -f run_case state_of array_of
export work replay assets frames
xargs -P "$jobs" -L 1 bash -c 'run_case "$@"' _ < "$work/cases" | sort > "$work/report"
cat "$work/report"
echo "$(wc -l < "$work/cases") runs"
failed=$(grep -c '^FAILED ' "$work/report" || true)
if [ "$failed" -gt 0 ]; then
  echo "state-extremes: $failed runs FAILED" >&2
  exit 1
fi
