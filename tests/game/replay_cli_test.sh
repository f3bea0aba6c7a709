#!/bin/sh
# porom-replay as a program: the same seed and script give the same dump, the
# script may come from standard input, and bad input exits with 2 and a
# message that names the problem, leaving every file that was there as it was.
# A run short of descriptors or memory is the run asked for or a failure.
#   replay_cli_test.sh REPLAY [GROUP...]
# runs the groups of cases named (all without one); ctest runs each group as a
# test of its own, side by side.
set -eu
replay=$1; shift
ALL_GROUPS="runs refusals outputs states numbers memory_tight memory_loose descriptors"
groups=${*:-$ALL_GROUPS}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

printf 'title ENTER\n1 -\n12 UP\n3 RIGHT\n2 DOWN\n1 ESC\n4 UP\n' > "$dir/s.txt"

expect_usage_error() {
  set +e
  "$@" 2>/dev/null
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || { echo "expected exit 2 from: $*, got $rc" >&2; exit 1; }
}

# refused WORD COMMAND...: exit 2 (within a time: a run that spins fails too),
# the message naming WORD, nothing on standard output.
refused() {
  word=$1; shift
  set +e
  timeout 60 "$@" > "$dir/out.txt" 2> "$dir/err.txt"
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || { cat "$dir/err.txt" >&2; echo "expected exit 2 from: $*, got $rc" >&2; exit 1; }
  grep -q -- "$word" "$dir/err.txt" || { cat "$dir/err.txt" >&2; echo "$*: the message does not name $word" >&2; exit 1; }
  [ ! -s "$dir/out.txt" ] || { echo "$*: wrote to standard output" >&2; exit 1; }
}

# Whether the runner was built without the sanitizers: they reserve more
# address space than any limit allows, and test memory through a pipe of
# their own, which a descriptor limit takes away (the kit's tests cover both
# shortages there).
unsanitized() { (ulimit -v 1000000 && "$replay" --help) > /dev/null 2>&1; }

# reproduced_or_short LIMIT WORDS: the first frames of s.txt under the shell
# limit LIMIT either write what they write without it, byte for byte, or
# fail with exit 2 and a message matching WORDS: the run short of something
# is never another run that looks like a success.
reproduced_or_short() {
  limit=$1; words=$2
  rm -rf "$dir/short"
  mkdir "$dir/short"
  set +e
  # The heap as a player's game has it: the tests' huge-page padding of the
  # heap would move where a limit of address space bites.
  (ulimit $limit; unset GLIBC_TUNABLES; exec "$replay" --seed 3 --keys "$dir/s.txt" --frames 3 --dump "$dir/short/dump.json" \
    --trace "$dir/short/trace.jsonl" --screen-digest 1:"$dir/short/digests" --screen-digest 4:"$dir/short/digests") \
    > /dev/null 2> "$dir/err.txt"
  rc=$?
  set -e
  case $rc in
    0) for f in dump.json trace.jsonl digests; do
         cmp -s "$dir/full/$f" "$dir/short/$f" || { echo "ulimit $limit: exit 0, but $f differs from the run without the limit" >&2; exit 1; }
       done ;;
    2) grep -Eq -- "$words" "$dir/err.txt" || { cat "$dir/err.txt" >&2; echo "ulimit $limit: exit 2 without a word on it" >&2; exit 1; } ;;
    *) cat "$dir/err.txt" >&2; echo "ulimit $limit: the run ended with $rc" >&2; exit 1 ;;
  esac
}

# The outputs reproduced_or_short compares with, from a run without a limit.
full_run() {
  [ ! -d "$dir/full" ] || return 0
  mkdir "$dir/full"
  "$replay" --seed 3 --keys "$dir/s.txt" --frames 3 --dump "$dir/full/dump.json" --trace "$dir/full/trace.jsonl" \
    --screen-digest 1:"$dir/full/digests" --screen-digest 4:"$dir/full/digests"
}

group_runs() {
  "$replay" --seed 3 --keys "$dir/s.txt" --dump "$dir/a.json"
  "$replay" --seed 3 --keys "$dir/s.txt" --dump "$dir/b.json"
  cmp "$dir/a.json" "$dir/b.json"
  "$replay" --seed 3 --keys - --dump "$dir/c.json" < "$dir/s.txt"
  cmp "$dir/a.json" "$dir/c.json"
  grep -q '"frame":19,' "$dir/a.json"

  # The dump read back: a run from a dump that ends before its first play frame
  # dumps the same state. Only the counts of the run itself differ: the play
  # frames it ran and the kit's counters (see the README).
  "$replay" --seed 5 --keys "$dir/s.txt" --frames 30 --dump "$dir/first.json"
  "$replay" --state "$dir/first.json" --frames 0 --dump "$dir/again.json"
  state_only() { sed -e 's/^{"frame":[0-9]*,/{/' -e 's/,"kit":{[^}]*}}$/}/' "$1"; }
  state_only "$dir/first.json" > "$dir/first-state.json"
  state_only "$dir/again.json" > "$dir/again-state.json"
  grep -q '"smallFry":{"row":\[' "$dir/first-state.json" || { echo "the dump has no small-fry" >&2; exit 1; }
  cmp "$dir/first-state.json" "$dir/again-state.json" || { echo "the dump read back is not the same state" >&2; exit 1; }
}

group_refusals() {
  expect_usage_error "$replay" --frames x
  expect_usage_error "$replay" --no-such-option 1
  printf '1 JUMP\n' > "$dir/bad.txt"
  expect_usage_error "$replay" --keys "$dir/bad.txt"
  expect_usage_error "$replay" --keys "$dir/missing.txt"
  echo '{"hp": "x"}' > "$dir/bad.json"
  expect_usage_error "$replay" --state "$dir/bad.json"
  expect_usage_error "$replay" --dump "$dir/none/d.json"

  # A refused or failed run leaves the files it would have written as they were,
  # and no temporary file beside them.
  mkdir "$dir/keep"
  k=$dir/keep
  printf 'old dump\n' > "$k/old.json"
  printf 'old frames\n' > "$k/frames.jsonl"
  printf 'title ENTER\n2 -\n' > "$k/keys.txt"
  printf '{"gameMode": 3}' > "$k/state.json"
  snapshot() { (cd "$k" && ls -A && cat old.json frames.jsonl keys.txt state.json); }
  before=$(snapshot)
  refused 'directory' "$replay" --dir /no/such/dir --frames 1 --dump "$k/old.json"
  refused "$k/none/t.jsonl" "$replay" --frames 1 --dump-frames "$k/frames.jsonl" --trace "$k/none/t.jsonl"
  refused 'directory' "$replay" --keys "$k/keys.txt" --dump "$k/keys.txt" --dir /no/such/dir
  refused 'flip 60' "$replay" --keys "$k/keys.txt" --dump "$k/old.json" --dump-frames "$k/frames.jsonl" \
    --screenshot 60:"$k/late.png"
  refused 'gameMode' "$replay" --state "$k/state.json" --dump "$k/state.json"
  [ "$(snapshot)" = "$before" ] || { echo "a refused run changed a file:" >&2; snapshot >&2; exit 1; }
  # A run that succeeds puts its files in place.
  "$replay" --keys "$k/keys.txt" --dump "$k/old.json" --dump-frames "$k/frames.jsonl"
  grep -q '"frame":2,' "$k/old.json" && [ "$(wc -l < "$k/frames.jsonl")" -eq 2 ] || { echo "the outputs were not written" >&2; exit 1; }
  [ "$(ls -A "$k" | wc -l)" -eq 4 ] || { ls -A "$k" >&2; echo "files were left beside the outputs" >&2; exit 1; }
}

group_outputs() {
  # A write that is lost is an error naming the file; a device is written in place.
  for option in --dump --dump-frames --trace --screen-digest; do
    target=/dev/full
    [ "$option" = --screen-digest ] && target=1:/dev/full
    refused '/dev/full' "$replay" --frames 2 "$option" "$target"
  done
  "$replay" --frames 1 --dump /dev/stdout | grep -q '"frame":1,' || { echo "--dump /dev/stdout wrote no dump" >&2; exit 1; }

  # A folder is not a script or a state.
  refused 'folder' "$replay" --keys "$dir"
  refused 'folder' "$replay" --state "$dir"
}

group_states() {
  # A mode the game does not have is refused, naming the field and its values;
  # the modes it has are taken.
  echo '{"gameMode": 3}' > "$dir/mode.json"
  refused 'gameMode: expected one of 0, 1, 2, -99' "$replay" --state "$dir/mode.json" --frames 5
  echo '{"gameMode": 258}' > "$dir/mode.json"
  refused 'gameMode' "$replay" --state "$dir/mode.json" --frames 5
  echo '{"gameMode": -99}' > "$dir/mode.json"
  "$replay" --state "$dir/mode.json" --frames 2 --dump "$dir/mode-dump.json"
  # The cut-in plays, as the title does, and with --frames 0 no play frame
  # follows it: the dump says frame 0 and no frame's line is written.
  "$replay" --state "$dir/mode.json" --frames 0 --dump "$dir/cutin.json" --dump-frames "$dir/cutin.jsonl"
  grep -q '^{"frame":0,"gameMode":2,' "$dir/cutin.json" || { head -c 100 "$dir/cutin.json" >&2; echo ": the cut-in did not end before the first play frame" >&2; exit 1; }
  [ ! -s "$dir/cutin.jsonl" ] || { echo "--frames 0 after the cut-in ran a play frame" >&2; exit 1; }

  # A state far larger than a full dump is refused before it is read; one within
  # the size but of far more values than a dump holds, before it is built.
  awk 'BEGIN { printf "{\"infoFound\": ["; for (i = 0; i < 2500000; i++) printf "0,"; print "0]}" }' > "$dir/big.json"
  refused 'larger than' "$replay" --state "$dir/big.json"
  awk 'BEGIN { printf "{\"infoFound\": ["; for (i = 0; i < 1000000; i++) printf "0,"; print "0]}" }' > "$dir/many.json"
  refused 'values, more than' "$replay" --state "$dir/many.json"

  # A value that would overflow the game's arithmetic is refused by name.
  echo '{"areaOrigins": {"3": -2147483648}}' > "$dir/origin.json"
  refused 'areaOrigins: element 3: expected a number from 0 to 100, got -2147483648' "$replay" --state "$dir/origin.json"

  # A key script is bounded as a state is: a file, a device or a pipe of more
  # than 4 MB is refused by name, and promptly: reading stops at the bound.
  yes '1 UP' | head -c 5000000 > "$dir/big.txt"
  refused "the key script \"$dir/big.txt\" is larger than" "$replay" --keys "$dir/big.txt"
  refused 'the key script "/dev/zero" is larger than' "$replay" --keys /dev/zero
  refused 'the key script "-" is larger than' sh -c 'yes "1 UP" | "$0" --keys -' "$replay"
}

group_numbers() {
  # Numbers are plain decimal: no sign, space or leading zero; a lone 0 is one.
  for frames in +5 007 ' 5' '5 ' 0x5 ''; do
    refused '--frames' "$replay" --frames "$frames"
  done
  "$replay" --frames 0 --dump "$dir/zero.json"
  for count in +5 007 -0; do
    printf '%s UP\n' "$count" > "$dir/count.txt"
    refused 'bad frame count' "$replay" --keys "$dir/count.txt"
  done
  for state in '{"hp": +5}' '{"hp": 007}' '{"infoFound": {" 5": 1}}' '{"infoFound": {"+5": 1}}' \
               '{"infoFound": {"05": 1}}' '{"hp": 5.}' '{"hp": .5}'; do
    printf '%s' "$state" > "$dir/state.json"
    refused 'state.json' "$replay" --state "$dir/state.json"
  done
  # A UTF-8 byte-order mark, as some editors write, is passed over.
  printf '\357\273\277{"hp": 7}' > "$dir/bom.json"
  printf '\357\273\277title ENTER\n1 -\n' > "$dir/bom.txt"
  "$replay" --state "$dir/bom.json" --keys "$dir/bom.txt" --dump "$dir/bom-dump.json"
  grep -q '"hp":7,' "$dir/bom-dump.json" || { echo "the state after a byte-order mark was not applied" >&2; exit 1; }

  # Bytes that are not printable text are shown escaped, never raw.
  printf '1 \377J\000\n' > "$dir/raw.txt"
  refused 'unknown key "\\xffJ\\x00"' "$replay" --keys "$dir/raw.txt"
  printf '{"\377\302": 1}' > "$dir/raw.json"
  refused 'unknown field "\\xff\\xc2"' "$replay" --state "$dir/raw.json"
  printf '{"a\000": 1}' > "$dir/raw.json"
  refused 'control character "\\x00"' "$replay" --state "$dir/raw.json"
  refused 'unknown option \\xff' "$replay" "$(printf '\377')"
  if LC_ALL=C grep -q "$(printf '\377')" "$dir/err.txt"; then echo "a raw byte in a message" >&2; exit 1; fi
}

# Memory running out ends a run with exit 2 and a message, never an abort, and
# never a run that played on without a file it could not load for want of it.
# Runs short of memory decode on fewer threads and take longer: the limits are
# tried in two groups.
memory_limits() {
  unsanitized || { echo "memory: SKIPPED under the sanitizers"; return 0; }
  full_run
  for kb in "$@"; do
    reproduced_or_short "-v $kb" 'memory'
  done
}
group_memory_tight() {
  memory_limits 80000 90000 100000 120000
  if unsanitized; then
    refused 'the key script "/dev/zero" is larger than' sh -c 'ulimit -v 400000; exec "$0" --keys /dev/zero' "$replay"
  fi
}
group_memory_loose() { memory_limits 150000 180000 200000 250000 300000; }

# So does a run short of descriptors: the output, the text converter, the
# archive, a picture or a font that could not be opened for want of one.
group_descriptors() {
  unsanitized || { echo "descriptors: SKIPPED under the sanitizers"; return 0; }
  full_run
  for n in 8 9 10 11 12 14 16 20 24; do
    reproduced_or_short "-n $n" 'Too many open files'
  done
}

for group in $groups; do
  "group_$group"
done
echo ok
