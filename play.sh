#!/usr/bin/env bash
# Sets up a fresh machine, builds the game and its placeholder assets (only
# what playing needs: the tests, fuzzers and benchmarks are test.sh's), and
# starts the game in a window.
set -euo pipefail
cd "$(dirname "$0")"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play.sh: no display (DISPLAY is not set); run it on a desktop or under xvfb-run" >&2
  exit 1
fi
scripts/setup.sh
POROM_BUILD_TARGET="porom porom_assets porom_assets_dxa" scripts/build.sh build
# The game reads its assets from the folder 画像 in the directory it starts in.
cd build/assets
exec ../porom
