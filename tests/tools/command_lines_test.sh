#!/bin/sh
# Every tool answers --help with its usage on standard output and exit 0, and
# refuses an option it does not know with a message naming it and exit 2,
# without creating or changing a file.
set -eu
assets=$1; pack=$2; replay=$3; soak=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
mkdir src
printf 'porom' > src/a.txt
printf 'title ENTER\n2 -\n' > keys.txt

fail() { echo "$*" >&2; exit 1; }

# run EXPECTED_STATUS COMMAND...: runs in $dir, output in out.txt and err.txt
run() {
  expected=$1; shift
  set +e
  "$@" > "$dir/out.txt" 2> "$dir/err.txt"
  status=$?
  set -e
  [ "$status" -eq "$expected" ] || { cat "$dir/err.txt" >&2; fail "$*: exit $status, expected $expected"; }
}

# The folder's names and contents, to see that a refused command changed nothing.
snapshot() { find . -path ./out.txt -prune -o -path ./err.txt -prune -o -print | sort; cat src/a.txt keys.txt; }

for tool in "$assets" "$pack" "$replay" "$soak"; do
  name=$(basename "$tool")
  for help in --help -h; do
    run 0 "$tool" $help
    grep -q "^usage: $name" out.txt || fail "$name $help: no usage on standard output"
    [ ! -s err.txt ] || fail "$name $help: wrote to standard error"
  done
done
grep -q -- --list-fields out.txt || fail "porom_soak --help leaves out --list-fields"

before=$(snapshot)
# Each line: a command that must be refused with exit 2, and the word its message must name.
while IFS='|' read -r word args; do
  # shellcheck disable=SC2086
  case $args in
    assets*) set -- "$assets" ${args#assets} ;;
    pack*) set -- "$pack" ${args#pack} ;;
    replay*) set -- "$replay" ${args#replay} ;;
    soak*) set -- "$soak" ${args#soak} ;;
  esac
  run 2 "$@"
  grep -q -- "$word" err.txt || { cat err.txt >&2; fail "$*: the message does not name $word"; }
  [ ! -s out.txt ] || fail "$*: wrote to standard output"
  [ "$(snapshot)" = "$before" ] || fail "$*: touched a file"
done <<'CASES'
unknown option --bogus|assets --bogus
unknown option --bogus|assets --bogus out
unknown option --bogus|assets out --bogus
usage|assets
usage|assets one two
unknown option --bogus|pack --bogus src out.dxa
unknown option --bogus|pack src out.dxa --bogus
--patch needs a value|pack src out.dxa --patch
usage|pack --block src/a.txt
unknown option --bogus|replay --bogus
unknown option --bogus|replay --keys keys.txt --dump d.json --bogus
--dump needs a value|replay --keys keys.txt --dump
unknown option --bogus|soak --bogus
unknown option --bogus|soak --frames 5 --bogus
unexpected argument extra|soak extra
--frames: expected a positive number|soak --frames 0
CASES

# A screenshot asked for and never reached fails the run, naming how far it got.
run 2 "$replay" --keys keys.txt --screenshot 60:late.png --frames 2
grep -q 'flip 60' err.txt && grep -q 'after 3 flips' err.txt || { cat err.txt >&2; fail "the missed screenshot is not reported"; }
[ ! -e late.png ] || fail "a screenshot was written for a flip never reached"
# The ones reached are taken.
run 0 "$replay" --keys keys.txt --screenshot 3:last.png --frames 2
[ -s last.png ] || fail "the screenshot of the last flip is missing"

# After -- a name may start with a dash.
run 0 "$assets" -- -out
[ -d -out/画像 ] || fail "porom-assets -- -out wrote no folder -out/画像"
run 0 "$pack" --block src/a.txt a.block
[ -s a.block ] || fail "porom-pack --block wrote nothing"
echo ok
