#!/bin/sh
# The game started in a directory without its pictures says so in one line
# and ends with status 1 before it opens a window (so it writes no Log.txt).
set -u
game=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$game" > out.txt 2> err.txt
status=$?
fail() { echo "$*" >&2; cat err.txt >&2; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
[ "$(wc -l < err.txt)" -eq 1 ] || fail "not one line on standard error"
grep -q "$dir" err.txt || fail "the line does not name the directory"
grep -q "./play.sh" err.txt || fail "the line does not point to ./play.sh"
[ ! -e Log.txt ] || fail "the kit was started"
[ ! -s out.txt ] || fail "wrote to standard output"
