#!/bin/sh
# The project's names are its own: no constant, operation or library name of
# the kit the game was first written on appears in the sources, the tests,
# the tools, the scripts or the README, beyond the operation names the game
# calls (LoadGraph, ScreenFlip, ...). Prints each hit and fails on any.
set -u
root=$1
self=tests/names/own_names_test.sh
cd "$root" || exit 2
# Constant prefixes, the two free-all operations and the library's name.
pattern='\bDX_|\b(KEY|PAD)_INPUT_|\bInit(Graph|SoundMem)\b|dx ?lib|dx ?library|DXライブラリ'
hits=$(grep -r -n -I -i -E "$pattern" src tests tools scripts README.md play.sh test.sh CMakeLists.txt \
  | grep -v "^$self:")
if [ -n "$hits" ]; then
  echo "names of another kit found:" >&2
  echo "$hits" >&2
  exit 1
fi
