#!/bin/sh
# The game started in a directory that holds only 画像.DXA loads every asset
# from the archive and plays exactly as from the loose folder.
set -eu
replay=$1; assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/loose" "$dir/packed"
cp -r "$assets/画像" "$dir/loose/"
cp "$assets/画像.DXA" "$dir/packed/"

printf 'title ENTER\n1 -\n20 UP\n2 LEFT\n6 DOWN\n' > "$dir/s.txt"
"$replay" --seed 5 --dir "$dir/loose" --keys "$dir/s.txt" --dump "$dir/loose.json"
"$replay" --seed 5 --dir "$dir/packed" --keys "$dir/s.txt" --dump "$dir/packed.json" --trace "$dir/trace.jsonl"
cmp "$dir/loose.json" "$dir/packed.json"

if grep -q '"img":null\|"snd":null' "$dir/trace.jsonl"; then
  echo "a null handle was drawn or played from the archive" >&2; exit 1
fi
if grep -q 'cannot load\|not found\|could not be read' "$dir/packed/Log.txt"; then
  echo "a load failed from the archive:" >&2; cat "$dir/packed/Log.txt" >&2; exit 1
fi
echo ok
