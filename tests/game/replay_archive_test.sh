#!/bin/sh
# The game started in a directory that holds only 画像.DXA loads every asset
# from the archive and plays exactly as from the loose folder: the same state
# and the same screens. So it does when the start directory, or one above it,
# has a name with no Shift-JIS spelling; Log.txt then says once which folder
# stands in as a drive.
set -eu
replay=$1; assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/loose"
cp -r "$assets/画像" "$dir/loose/"

fail() { echo "$*" >&2; exit 1; }

printf 'title ENTER\n1 -\n20 UP\n2 LEFT\n6 DOWN\n' > "$dir/s.txt"
# run FOLDER: the run's state, trace and screen digests beside the folder's Log.txt
run() {
  out="$1/out"
  mkdir "$out"
  "$replay" --seed 5 --dir "$1" --keys "$dir/s.txt" --dump "$out/state.json" --trace "$out/trace.jsonl" \
    --screen-digest 1:"$out/screens" --screen-digest 2:"$out/screens" --screen-digest 12:"$out/screens" \
    --screen-digest 30:"$out/screens"
}
run "$dir/loose"
[ "$(wc -l < "$dir/loose/out/screens")" -eq 4 ] || fail "the loose run wrote no four screen digests"

# The plain folder, then start folders whose own name or whose parent's name
# Shift-JIS cannot spell.
for start in packed café 📦 café/下の階; do
  mkdir -p "$dir/$start"
  cp "$assets/画像.DXA" "$dir/$start/"
  run "$dir/$start"
  cmp "$dir/loose/out/state.json" "$dir/$start/out/state.json" || fail "$start: the state differs from the loose run"
  cmp "$dir/loose/out/screens" "$dir/$start/out/screens" || fail "$start: the screens differ from the loose run"
  if grep -q '"img":null\|"snd":null' "$dir/$start/out/trace.jsonl"; then
    fail "$start: a null handle was drawn or played from the archive"
  fi
  log="$dir/$start/Log.txt"
  if grep -q 'cannot load\|not found\|could not be read' "$log"; then
    cat "$log" >&2; fail "$start: a load failed from the archive"
  fi
  lines=$(grep -c 'has no Shift-JIS spelling' "$log" || true)
  case $start in
    packed) expected=0 ;;
    *) expected=1 ;;
  esac
  [ "$lines" -eq "$expected" ] || { cat "$log" >&2; fail "$start: $lines lines about a folder Shift-JIS cannot spell"; }
done
grep -q "^files: $dir/café has no Shift-JIS spelling; it stands in as drive D:" "$dir/café/下の階/Log.txt" ||
  fail "the folder below café does not name café as the drive"
echo ok
