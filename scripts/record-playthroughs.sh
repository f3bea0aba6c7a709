#!/usr/bin/env bash
# Records the expected results of the play-throughs under tests/playthroughs
# on purpose: replays each key script, prints what changed against the stored
# files (dump fields, flips whose screen digest moved), then stores the new
# NAME.dump.json and NAME.screens. Review the printout and the git diff.
#   scripts/record-playthroughs.sh [NAME...]     (default: every NAME.keys)
#   POROM_BUILD=DIR picks the build tree (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${POROM_BUILD:-build}
dir=tests/playthroughs
if [ ! -f "$build/build.ninja" ]; then
  echo "record-playthroughs: no build in $build; run scripts/build.sh $build first" >&2
  exit 1
fi
# The replay, the diff tool and the generated assets, quietly unless the build fails.
if ! log=$(cmake --build "$build" 2>&1); then
  echo "$log" >&2
  exit 1
fi
replay=$build/porom-replay
differ=$build/tests/playthroughs/playthrough-diff
. "$dir/playthrough_run.sh"

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for keys in "$dir"/*.keys; do names+=("$(basename "$keys" .keys)"); done
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
changed=0
for name in "${names[@]}"; do
  keys=$dir/$name.keys
  [ -f "$keys" ] || { echo "record-playthroughs: no $keys" >&2; exit 1; }
  run_playthrough "$replay" "$keys" "$out"
  frames=$(sed -n 's/^{"frame":\([0-9]*\),.*/\1/p' "$out/dump.json")
  if [ ! -f "$dir/$name.dump.json" ] || [ ! -f "$dir/$name.screens" ]; then
    echo "$name: new ($frames play frames)"
    changed=1
  elif cmp -s "$dir/$name.dump.json" "$out/dump.json" && cmp -s "$dir/$name.screens" "$out/screens"; then
    echo "$name: unchanged ($frames play frames)"
    continue
  else
    echo "$name: changed ($frames play frames)"
    "$differ" "$dir/$name.dump.json" "$out/dump.json" || true
    awk -f "$dir/screens_diff.awk" "$dir/$name.screens" "$out/screens"
    changed=1
  fi
  cp "$out/dump.json" "$dir/$name.dump.json"
  cp "$out/screens" "$dir/$name.screens"
done
[ "$changed" -eq 0 ] || echo "record-playthroughs: review the changes above and with git diff $dir"
