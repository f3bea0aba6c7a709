#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the game need, only
# those that are missing. Idempotent; needs root (or sudo) only to install.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libx11-dev
  libjpeg-dev libpng-dev libmp3lame-dev
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  fonts-ipafont-gothic fonts-dejavu-core
  xvfb xauth xdotool  # the window tests: a virtual display, and keys sent to the game in it
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
