#!/usr/bin/env bash
# Times the game from launch until its title is on screen, next to a bare SDL
# program that only opens a 640 x 480 window with a renderer and the audio
# device and presents one frame; both in turn on one virtual display.
#   scripts/startup-time.sh [BUILD_DIR [RUNS]]     (defaults: build, 10)
# Needs a built tree (scripts/build.sh build) and xvfb-run (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-10}
if [ -z "${POROM_STARTUP_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "startup-time: xvfb-run is missing (scripts/setup.sh)" >&2; exit 1; }
  # -br: a black screen, so the probe sees the first picture arrive.
  exec xvfb-run -a -s "-screen 0 1024x768x24 -br -nolisten tcp" \
    env POROM_STARTUP_DISPLAY=1 "$0" "$build" "$runs"
fi

build=$(cd "$build" && pwd)
probe=$build/tests/startup/startup_probe
bare=$build/tests/startup/bare_window
game=$build/porom
assets=$build/assets
for f in "$probe" "$bare" "$game"; do
  [ -x "$f" ] || { echo "startup-time: $f is missing; build first" >&2; exit 1; }
done

bare_ms=()
game_ms=()
for ((i = 0; i < runs; i++)); do
  bare_ms+=("$("$probe" "$assets" "$bare")")
  game_ms+=("$("$probe" "$assets" "$game")")
done

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
least() { printf '%s\n' "$@" | sort -n | head -1; }
b=$(median "${bare_ms[@]}")
g=$(median "${game_ms[@]}")
printf 'launch to first picture, %d runs each (ms):\n' "$runs"
printf '  bare SDL window   median %7.1f   best %7.1f\n' "$b" "$(least "${bare_ms[@]}")"
printf '  game title        median %7.1f   best %7.1f\n' "$g" "$(least "${game_ms[@]}")"
awk -v g="$g" -v b="$b" 'BEGIN { printf "  the game'"'"'s own share (median)  %+.1f\n", g - b }'
