#!/bin/sh
# Replays one recorded play-through and compares its final dump and screen
# digests byte for byte with the expected files beside the key script; on a
# difference it names the dump fields and the flips that changed.
#   check_playthrough.sh POROM_REPLAY PLAYTHROUGH_DIFF DIR/NAME.keys
set -u
replay=$1
differ=$2
keys=$3
here=$(dirname "$0")
base=${keys%.keys}
name=$(basename "$base")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

. "$here/playthrough_run.sh"
run_playthrough "$replay" "$keys" "$out" || exit 1

status=0
if ! cmp -s "$base.dump.json" "$out/dump.json"; then
  echo "$name: the final dump differs from $name.dump.json (expected -> now):"
  "$differ" "$base.dump.json" "$out/dump.json"
  status=1
fi
if ! cmp -s "$base.screens" "$out/screens"; then
  echo "$name: the screen digests differ from $name.screens (expected -> now):"
  awk -f "$here/screens_diff.awk" "$base.screens" "$out/screens"
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "$name: if the change is meant, run scripts/record-playthroughs.sh $name and review the diff"
else
  echo "$name: same final dump and screens"
fi
exit "$status"
