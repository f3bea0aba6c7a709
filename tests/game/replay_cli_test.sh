#!/bin/sh
# porom-replay as a program: the same seed and script give the same dump, the
# script may come from standard input, and bad input exits with 2.
set -eu
replay=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

printf 'title ENTER\n1 -\n12 UP\n3 RIGHT\n2 DOWN\n1 ESC\n4 UP\n' > "$dir/s.txt"
"$replay" --seed 3 --keys "$dir/s.txt" --dump "$dir/a.json"
"$replay" --seed 3 --keys "$dir/s.txt" --dump "$dir/b.json"
cmp "$dir/a.json" "$dir/b.json"
"$replay" --seed 3 --keys - --dump "$dir/c.json" < "$dir/s.txt"
cmp "$dir/a.json" "$dir/c.json"
grep -q '"frame":19,' "$dir/a.json"

expect_usage_error() {
  set +e
  "$@" 2>/dev/null
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || { echo "expected exit 2 from: $*, got $rc" >&2; exit 1; }
}
expect_usage_error "$replay" --frames x
expect_usage_error "$replay" --no-such-option 1
printf '1 JUMP\n' > "$dir/bad.txt"
expect_usage_error "$replay" --keys "$dir/bad.txt"
expect_usage_error "$replay" --keys "$dir/missing.txt"
echo '{"hp": "x"}' > "$dir/bad.json"
expect_usage_error "$replay" --state "$dir/bad.json"
expect_usage_error "$replay" --dump "$dir/none/d.json"
echo ok
