#!/bin/sh
# Every message of the tools that names a file shows the name escaped: a name
# that holds a newline cannot start a line of its own, so it cannot forge a
# message. Each case names a file whose name ends in a newline and FORGED.
#   message_names_test.sh ASSETS PACK REPLAY
set -eu
assets=$1; pack=$2; replay=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
fail() { echo "message_names_test: $*" >&2; exit 1; }

nl='
'
forged() { printf '%s%sFORGED: %s' "$1" "$nl" "$2"; }
missing=$(forged "$dir/missing" "no such file")
folder=$(forged "$dir/folder" "a folder")
script=$(forged "$dir/script" "a bad key script")
keys=$(forged "$dir/keys" "a key script")
state=$(forged "$dir/state" "a bad state")
link=$(forged "$dir/link" "a link to nothing")
out=$(forged "$dir/out" "an output")
fifo=$(forged "$dir/fifo" "a FIFO")
mkdir "$folder" src skips unspellable twins
printf '1 JUMP\n' > "$script"
printf 'title ENTER\n1 -\n' > "$keys"
printf '{"hp": "x"}' > "$state"
ln -s "$missing" "$link"
mkfifo "$fifo"
printf 'porom' > src/a.txt
ln -s "$missing" "skips/$(forged dangling "skipped")"
printf 'x' > "unspellable/$(forged "😀" "not Shift-JIS")"
printf 'x' > "twins/$(forged a "twins")"
printf 'x' > "twins/$(forged A "twins")"

# Each case: the exit status, then the command. A line of standard error may
# not start with FORGED, and the forged name must be there, escaped.
check() {
  expected=$1; shift
  set +e
  "$@" > /dev/null 2> err.txt
  status=$?
  set -e
  [ "$status" -eq "$expected" ] || { cat err.txt >&2; fail "exit $status, expected $expected: $*"; }
  if grep -q '^FORGED' err.txt; then cat err.txt >&2; fail "a name forged a line: $*"; fi
  grep -q 'FORGED' err.txt || { cat err.txt >&2; fail "the message does not name the file: $*"; }
}

# porom-replay: its inputs, its outputs, the game's own line on the folder.
check 2 "$replay" --keys "$missing"
check 2 "$replay" --keys "$folder"
check 2 "$replay" --keys "$script"
check 2 "$replay" --state "$missing"
check 2 "$replay" --state "$state"
check 2 "$replay" --dir "$missing"
check 2 "$replay" --dir "$keys"
check 2 "$replay" --frames 1 --dump "$missing/dump.json"
check 2 "$replay" --frames 1 --dump "$folder"
check 2 "$replay" --frames 1 --dump "$link"
check 2 "$replay" --keys "$keys" --dump "$keys"
check 2 "$replay" --frames 1 --dump "$out" --trace "$out"
check 2 "$replay" --frames 1 --screenshot 99:"$out"
check 2 "$replay" --frames 1 --screen-digest 1:"$missing/digest"
check 2 "$replay" "$missing"
check 0 "$replay" --frames 1 --dir "$folder"
# porom-pack: the folder, its members, the archive, the options.
check 1 "$pack" "$missing" out.dxa
check 1 "$pack" --block "$missing" out.block
check 1 "$pack" --block "$folder" out.block
check 1 "$pack" --block "$fifo" out.block
check 0 "$pack" skips skips.dxa
check 1 "$pack" unspellable out.dxa
check 1 "$pack" twins out.dxa
check 1 "$pack" src "$missing/out.dxa"
check 2 "$pack" --patch "$(forged 0 "a place"):1=1" src out.dxa
check 2 "$pack" --patch "entry[$(forged a "a member")]+0:1=1" src out.dxa
check 2 "$pack" "--$(forged bogus "an option")" src out.dxa
# porom-assets: its options and its output folder.
check 2 "$assets" "--$(forged bogus "an option")"
check 2 "$assets" "$keys/assets"
echo ok
