#!/usr/bin/env bash
# Configures and builds one build tree: scripts/build.sh DIR [cmake options...]
# POROM_BUILD_TARGET names the targets to build instead of everything
# (several separated by blanks).
set -euo pipefail
dir=$1; shift
cmake -S . -B "$dir" -G Ninja -DPOROM_WERROR=ON "$@" >/dev/null
# shellcheck disable=SC2086 # the targets are meant to split at blanks
cmake --build "$dir" ${POROM_BUILD_TARGET:+--target $POROM_BUILD_TARGET}
