#!/bin/sh
# Where porom-replay's outputs go. The paths that stand for a descriptor of
# the tool are written through it; FIFOs and devices in place; a link to a
# file writes the file and stays a link; a link to nothing is refused. A run
# ended by a signal exits with 128 + its number, puts nothing in place and
# leaves no temporary file. Two outputs on one file, or an output on an
# input, are refused before the run; screen digests share the file they
# name, however it is spelled. A file the user may not write is refused;
# owner, group and mode are kept; a file of several names shows the new bytes
# under each. Every name the folder allows works.
set -eu
replay=$1
. "$(dirname "$0")/../tools/output_test_helpers.sh"
no_temporary() { ! ls -A | grep -q '^\.' || fail "$1: a temporary file was left: $(names)"; }

# The paths that stand for a descriptor are written through it: what the
# shell wrote before and after stays.
fresh
for path in /dev/stdout /dev/fd/1 /proc/self/fd/1 /dev/fd/3 /proc/self/fd/3; do
  { echo header; "$replay" --frames 2 --dump "$path"; echo footer; } > comb.txt 3>&1
  [ "$(head -n 1 comb.txt)" = header ] && [ "$(tail -n 1 comb.txt)" = footer ] &&
    grep -q '"frame":2,' comb.txt || fail "--dump $path did not write into the shell's file"
done
ln -s /dev/stdout out.link
{ echo header; "$replay" --frames 1 --dump out.link; } > comb.txt
[ "$(head -n 1 comb.txt)" = header ] && grep -q '"frame":1,' comb.txt || fail "a link to /dev/stdout"
# With standard output closed there is nothing to write through: refused,
# and /dev/stdout stays the machine's link.
run 2 sh -c 'exec >&-; exec "$0" --frames 1 --dump /dev/stdout' "$replay"
says '/dev/stdout' "standard output closed"
[ -L /dev/stdout ] || fail "/dev/stdout is no longer a link"
run 2 "$replay" --frames 1 --dump /dev/fd/9
run 2 "$replay" --frames 1 --dump /dev/stdin < /dev/null
says 'reading only' "--dump /dev/stdin open for reading"

# A link to nothing is refused; it stays as it was and nothing is made where it points.
fresh
ln -s nothere/x.json dang.json
ln -s missing.json dang2.json
for link in dang.json dang2.json; do
  run 2 "$replay" --frames 1 --dump "$link"
  says 'which is not there' "--dump to a link to nothing"
  [ -L "$link" ] || fail "$link was replaced"
done
[ "$(names)" = "dang.json dang2.json " ] || fail "a link to nothing made $(names)"

# A link to a file writes the file and stays a link; a FIFO is written in place.
fresh
echo old > target.json
ln -s target.json link.json
run 0 "$replay" --frames 1 --dump link.json
[ -L link.json ] && grep -q '"frame":1,' target.json || fail "a link to a file: $(names)"
mkfifo pipe
cat pipe > got.txt &
run 0 "$replay" --frames 1 --dump pipe
wait
[ -p pipe ] && grep -q '"frame":1,' got.txt || fail "a FIFO was not written in place"
no_temporary "links and FIFOs"

# A signal ends the run with 128 + its number, the old files as they were and
# no temporary file left. The run is started with every signal at its
# default (a shell starts background jobs with SIGINT ignored), and signalled
# once its outputs are open, that is once a temporary file lies beside them.
signalled() {
  sig=$1; number=$2
  fresh
  for f in d.json f.jsonl t.jsonl; do echo old > $f; done
  env --default-signal "$replay" --frames 100000 --dump d.json --dump-frames f.jsonl --trace t.jsonl 2> /dev/null &
  pid=$!
  tries=0
  until ls -A | grep -q '^\.'; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || { kill $pid; fail "no output opened within a minute"; }
    sleep 0.1
  done
  kill -s "$sig" $pid
  set +e
  wait $pid
  status=$?
  set -e
  [ $status -eq $((128 + number)) ] || fail "SIG$sig: exit $status, expected $((128 + number))"
  for f in d.json f.jsonl t.jsonl; do holds $f old "SIG$sig"; done
  no_temporary "SIG$sig"
}
if env --default-signal true 2> /dev/null; then
  signalled INT 2
  signalled TERM 15
  signalled HUP 1
  signalled QUIT 3
  signalled USR1 10
  # A reader that goes away: SIGPIPE.
  fresh
  echo old > d.json
  mkfifo pipe
  head -c 10 pipe > /dev/null &
  run 141 env --default-signal "$replay" --frames 100000 --dump d.json --dump-frames pipe
  wait
  holds d.json old "SIGPIPE"
  no_temporary "SIGPIPE"
else
  echo "skipped: env cannot reset signals to their default"
fi

# Two outputs on one file, however spelled, are refused before the run, and
# so is an output on a file the run reads.
fresh
run 2 "$replay" --frames 1 --dump same.out --trace same.out
says 'name one file' "--dump and --trace on one new file"
[ "$(names)" = "" ] || fail "a refused run made $(names)"
echo old > x.json
ln -s x.json y.json
ln x.json z.json
printf 'title ENTER\n2 -\n' > k.keys
echo '{"hp": 7}' > s.json
for pair in "--dump x.json --trace ./x.json" "--dump x.json --dump-frames y.json" \
            "--dump-frames z.json --trace $PWD/x.json" "--screenshot 1:x.json --dump x.json" \
            "--screen-digest 1:x.json --dump ../w/x.json" "--screenshot 1:a.png --screenshot 2:./a.png"; do
  # shellcheck disable=SC2086 # the pair splits into options
  run 2 "$replay" --frames 2 $pair
  says 'name one file' "$pair"
done
for pair in "--keys k.keys --dump k.keys" "--keys k.keys --trace ./k.keys" "--state s.json --dump-frames s.json"; do
  # shellcheck disable=SC2086
  run 2 "$replay" $pair
  says 'reads' "$pair"
done
run 2 "$replay" --keys - --dump ./k.keys < k.keys
says 'reads' "--keys - reading the file of --dump"
holds x.json old "refused runs"
holds k.keys "$(printf 'title ENTER\n2 -')" "refused runs"
[ "$(names)" = "k.keys s.json x.json y.json z.json " ] || fail "refused runs left $(names)"
# Screen digests that name one file all go into it; streams into one open
# file all arrive.
: > dg
ln -s dg dg.link
run 0 "$replay" --frames 3 --screen-digest 1:dg --screen-digest 2:./dg --screen-digest 3:"$PWD/dg" \
  --screen-digest 2:dg.link
[ "$(cut -d' ' -f1 dg | tr '\n' ' ')" = "1 2 2 3 " ] || fail "digests of one file: $(cat dg)"
"$replay" --frames 2 --dump /dev/stdout --dump-frames /dev/stdout > both.txt
[ "$(grep -c '"frame":' both.txt)" -eq 3 ] || fail "--dump and --dump-frames into one standard output"

# A file of several names shows the new bytes under each after a run, and
# the old ones after a failed run.
fresh
echo old > h1
ln h1 h2
run 2 "$replay" --frames 1 --dump h1 --trace /dev/full
holds h2 old "a failed run on a file of two names"
run 0 "$replay" --frames 1 --dump h1
cmp -s h1 h2 && grep -q '"frame":1,' h2 || fail "the second name of a file kept the old bytes"
[ "$(stat -c %h h1)" -eq 2 ] || fail "the file lost a name"
no_temporary "a file of two names"

# Owner, group and mode are kept; where the owner cannot be kept, so are not
# the set-id bits. A file the user may not write is refused.
if [ "$(id -u)" -eq 0 ] && command -v setpriv > /dev/null; then
  fresh
  echo old > other.json
  chown 65534:65534 other.json
  chmod 2640 other.json
  run 0 "$replay" --frames 1 --dump other.json
  [ "$(stat -c '%u %g %a' other.json)" = "65534 65534 2640" ] || fail "owner, group or mode lost: $(stat -c '%u %g %a' other.json)"
  chown 65534:65534 .
  as_nobody() { setpriv --reuid 65534 --regid 65534 --clear-groups "$@"; }
  echo old > own.json
  chown 65534 own.json
  chmod 0400 own.json
  run 2 as_nobody "$replay" --frames 1 --dump own.json
  says 'Permission denied' "a file of one's own without write permission"
  holds own.json old "a file of one's own without write permission"
  echo old > root.json
  chown 0:65534 root.json
  chmod 6664 root.json
  run 0 as_nobody "$replay" --frames 1 --dump root.json
  [ "$(stat -c '%u %g %a' root.json)" = "65534 65534 664" ] || fail "set-id bits kept for another owner: $(stat -c '%u %g %a' root.json)"
  no_temporary "owners"
else
  echo "skipped: owners and permissions need root and setpriv"
fi

# Every name the folder allows works; a longer one is refused.
fresh
longest=$(printf '%0255d' 0)
run 0 "$replay" --frames 1 --dump "$longest"
grep -q '"frame":1,' "$longest" || fail "a name of 255 bytes"
run 0 "$replay" --frames 1 --dump "$longest"
run 2 "$replay" --frames 1 --dump "${longest}0"
says 'too long' "a name of 256 bytes"
[ "$(names)" = "$longest " ] || fail "long names left $(names)"
echo ok
