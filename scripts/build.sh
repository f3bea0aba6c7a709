#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...]
# POROM_BUILD_TARGET names one target to build instead of everything.
set -euo pipefail
dir=$1; shift
cmake -S . -B "$dir" -G Ninja -DPOROM_WERROR=ON "$@" >/dev/null
cmake --build "$dir" ${POROM_BUILD_TARGET:+--target "$POROM_BUILD_TARGET"}
