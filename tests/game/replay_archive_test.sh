#!/bin/sh
# The game started in a directory that holds only 画像.DXA loads every asset
# from the archive and plays exactly as from the loose folder: the same state
# and the same screens. So it does when the start directory, or one above it,
# has a name with no Shift-JIS spelling, and when the start directory lies too
# deep for the archive search's 256-byte names (240 and 1,000 bytes, and deeper
# than the system takes a path whole); Log.txt then says once which folder
# stands in as a drive. The loose folder plays as deep too. The runs go one
# after another (ctest already keeps every core busy), then the checks.
set -eu
replay=$1; assets=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

fail() { echo "$*" >&2; exit 1; }

# within FOLDER COMMAND...: the command in the folder FOLDER below $dir, made
# and entered one name at a time, so that a path longer than the system takes
# whole is reached too.
within() {
  (
    cd "$dir"
    IFS=/
    for name in $1; do cd -P "$name" 2> /dev/null || { mkdir -p "$name" && cd -P "$name"; }; done
    unset IFS
    shift
    "$@"
  )
}

# deep_path NAME LENGTH: a folder below $dir, starting with NAME, whose
# absolute path is LENGTH bytes, made of names of at most 100 bytes.
deep_path() {
  LC_ALL=C awk -v path="$1" -v left=$(( $2 - $(printf '%s/%s' "$dir" "$1" | wc -c) )) 'BEGIN {
    name = sprintf("%100s", ""); gsub(/ /, "d", name)
    while (left > 1) { n = left - 1 > 100 ? 100 : left - 1; path = path "/" substr(name, 1, n); left -= n + 1 }
    if (left != 0) exit 1
    print path
  }' || fail "no folder of $2 bytes below $dir"
}
deep240=$(deep_path deep240 240)
deep1000=$(deep_path deep1000 1000)
deepest=$(deep_path deepest 4600)
[ "$(printf '%s' "$dir/$deep240" | wc -c)" -eq 240 ] || fail "the 240-byte folder is $dir/$deep240"

printf 'title ENTER\n1 -\n20 UP\n2 LEFT\n6 DOWN\n' > "$dir/s.txt"
# run OUT: the run in the current folder; its state, trace and screen digests
# in $dir/OUT, near the root, where the tool writes any path whole
run() {
  out="$dir/$1"
  mkdir "$out"
  "$replay" --seed 5 --dir . --keys "$dir/s.txt" --dump "$out/state.json" --trace "$out/trace.jsonl" \
    --screen-digest 1:"$out/screens" --screen-digest 2:"$out/screens" --screen-digest 12:"$out/screens" \
    --screen-digest 30:"$out/screens"
}
with_archive() { cp "$assets/画像.DXA" .; run "$@"; }
with_folder() { cp -r "$assets/画像" .; run "$@"; }

# The plain folder, start folders whose own name or whose parent's name
# Shift-JIS cannot spell, and deep ones; the loose folder deepest of all.
starts="packed café 📦 café/下の階 $deep240 $deep1000 $deepest"
within loose with_folder out.loose || fail "the loose run failed"
within "$deepest/loose" with_folder out.deepest-loose || fail "the deepest loose run failed"
i=0
for start in $starts; do
  i=$((i + 1))
  within "$start" with_archive "out.$i" || fail "the run in ${start%%/*} failed"
done

# check LABEL OUT KIND: the run in the current folder played as the loose one,
# with no failed load, and Log.txt has one line about a folder standing in as
# a drive, one that says KIND ("" for none).
check() {
  label=$1; out="$dir/$2"; kind=$3
  cmp "$dir/out.loose/state.json" "$out/state.json" || fail "$label: the state differs from the loose run"
  cmp "$dir/out.loose/screens" "$out/screens" || fail "$label: the screens differ from the loose run"
  if grep -q '"img":null\|"snd":null' "$out/trace.jsonl"; then
    fail "$label: a null handle was drawn or played"
  fi
  if grep -q 'cannot load\|not found\|could not be read' Log.txt; then
    cat Log.txt >&2; fail "$label: a load failed"
  fi
  lines=$(grep -c 'it stands in as drive' Log.txt || true)
  expected=1
  [ -n "$kind" ] || expected=0
  [ "$lines" -eq "$expected" ] || { cat Log.txt >&2; fail "$label: $lines lines about a folder standing in as a drive"; }
  [ -z "$kind" ] || grep -q "$kind" Log.txt || { cat Log.txt >&2; fail "$label: the folder is not said to be $kind"; }
}
[ "$(wc -l < "$dir/out.loose/screens")" -eq 4 ] || fail "the loose run wrote no four screen digests"
unspelt='has no Shift-JIS spelling'
deep='has a Shift-JIS path of over 191 bytes, too long for the archive search'
i=0
for start in $starts; do
  i=$((i + 1))
  case $start in
    packed) kind= ;;
    deep*) kind=$deep ;;
    *) kind=$unspelt ;;
  esac
  within "$start" check "${start%%/*} ($(printf '%s' "$dir/$start" | wc -c) bytes)" "out.$i" "$kind"
done
within "$deepest/loose" check "the loose folder deepest" out.deepest-loose "$deep"
grep -q "^files: $dir/café has no Shift-JIS spelling; it stands in as drive D:" "$dir/café/下の階/Log.txt" ||
  fail "the folder below café does not name café as the drive"
grep -q "^files: $dir/$deep240 $deep; it stands in as drive D:" "$dir/$deep240/Log.txt" ||
  fail "the 240-byte folder is not named as the drive"
echo ok
