#!/bin/sh
# Where porom-pack writes its archive: under a temporary name of its own in
# the archive's folder, never through a link planted there and never over a
# file of the user's; put in place only whole. The archive's path is taken as
# porom-replay takes its outputs: descriptors written through, FIFOs and
# devices in place, links followed and kept, a link to nothing refused, owner
# and mode kept, every name of the file updated. A signal leaves no
# temporary file. Names in messages are escaped, and a failed write says why.
set -eu
pack=$1
. "$(dirname "$0")/output_test_helpers.sh"
cd "$dir"
mkdir src
printf 'porom' > src/a.txt
"$pack" src reference.dxa

is_archive() { cmp -s "$1" "$dir/reference.dxa" || fail "$2: $1 is not the archive"; }

# A link planted at the name the archive was once written under is left
# alone, and so is a file of the user's there.
fresh
mkdir elsewhere
echo precious > elsewhere/precious.txt
ln -s elsewhere/precious.txt o.dxa.tmp
run 0 "$pack" ../src o.dxa
holds elsewhere/precious.txt precious "a link planted at o.dxa.tmp"
[ -L o.dxa.tmp ] && [ ! -L o.dxa ] || fail "a link planted at o.dxa.tmp: $(names)"
is_archive o.dxa "a link planted at o.dxa.tmp"
rm o.dxa.tmp
echo mine > o.dxa.tmp
run 0 "$pack" ../src o.dxa
holds o.dxa.tmp mine "a file of the user's at o.dxa.tmp"
[ "$(names)" = "elsewhere o.dxa o.dxa.tmp " ] || fail "files left beside the archive: $(names)"

# Several packs into one archive at once each write a file of their own.
fresh
head -c 3000000 /dev/urandom > ../src/random.bin
"$pack" ../src once.dxa
pids=
for i in 1 2 3 4; do
  "$pack" ../src o.dxa 2> "$dir/err$i.txt" &
  pids="$pids $!"
done
status=0
for pid in $pids; do wait "$pid" || status=1; done
[ $status -eq 0 ] || { cat "$dir"/err?.txt >&2; fail "packs into one archive at once failed"; }
cmp -s o.dxa once.dxa || fail "packs into one archive at once gave a damaged archive"
[ "$(names)" = "o.dxa once.dxa " ] || fail "packs at once left $(names)"
rm ../src/random.bin

# Descriptors are written through; a FIFO and a device in place; a link to a
# file writes the file and stays a link; a link to nothing is refused.
fresh
for path in /dev/stdout /dev/fd/3; do
  { echo header; "$pack" ../src "$path"; } > comb.txt 3>&1
  [ "$(head -n 1 comb.txt)" = header ] || fail "$path: the shell's file was replaced"
  tail -c +8 comb.txt | cmp -s - "$dir/reference.dxa" || fail "$path: the archive is not in the shell's file"
done
rm comb.txt
mkfifo pipe
cat pipe > got.dxa &
run 0 "$pack" ../src pipe
wait
[ -p pipe ] || fail "the FIFO was replaced"
is_archive got.dxa "a FIFO"
echo old > target.dxa
ln -s target.dxa link.dxa
run 0 "$pack" ../src link.dxa
[ -L link.dxa ] || fail "the link was replaced"
is_archive target.dxa "a link to a file"
ln -s nothere/o.dxa dangling.dxa
run 1 "$pack" ../src dangling.dxa
says 'which is not there' "a link to nothing"
[ -L dangling.dxa ] && [ ! -e nothere ] || fail "a link to nothing: $(names)"
[ "$(names)" = "dangling.dxa got.dxa link.dxa pipe target.dxa " ] || fail "files left: $(names)"

# A failed write says why, naming the file.
run 1 "$pack" ../src /dev/full
says '"/dev/full": No space left on device' "/dev/full"
run 1 "$pack" ../src nodir/o.dxa
says '"nodir/o.dxa": No such file or directory' "a folder that is not there"
run 1 "$pack" ../src .
says 'it is a folder' "a folder for the archive"

# A name that holds a line break cannot forge a line of the tool's own.
fresh
mkdir named
printf 'x' > named/a.txt
mkfifo "named/$(printf 'x\nporom-pack: wrote o.dxa OK')"
run 0 "$pack" named o.dxa
says 'skipped named/x\\nporom-pack: wrote o.dxa OK: a FIFO' "a name with a line break"
if grep -q '^porom-pack: wrote' "$dir/err.txt"; then fail "a name forged a line"; fi

# A signal leaves the old archive as it was and no temporary file: SIGINT
# while packing (the archive's file is opened before the long work), and
# SIGXFSZ while writing, past the size the shell allows.
fresh
mkdir big
head -c 30000000 /dev/urandom > big/random.bin
mkdir out
echo old > out/o.dxa
if env --default-signal true 2> /dev/null; then
  env --default-signal "$pack" big out/o.dxa 2> /dev/null &
  pid=$!
  tries=0
  until [ "$(ls -A out | wc -l)" -gt 1 ]; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || { kill $pid; fail "no archive file opened within a minute"; }
    sleep 0.05
  done
  kill -s INT $pid
  set +e
  wait $pid
  status=$?
  set -e
  [ $status -eq 130 ] || fail "SIGINT: exit $status, expected 130"
  holds out/o.dxa old "SIGINT"
  [ "$(ls -A out)" = o.dxa ] || fail "SIGINT left $(ls -A out)"
fi
run 153 sh -c 'ulimit -f 2000; exec "$0" --store big out/o.dxa' "$pack"
holds out/o.dxa old "SIGXFSZ"
[ "$(ls -A out)" = o.dxa ] || fail "SIGXFSZ left $(ls -A out)"

# Owner, group and mode are kept; a file of two names shows the archive under
# both; a file the user may not write is refused.
fresh
echo old > h1
ln h1 h2
run 0 "$pack" ../src h1
cmp -s h1 h2 || fail "the second name of the archive kept the old bytes"
is_archive h2 "a file of two names"
if [ "$(id -u)" -eq 0 ] && command -v setpriv > /dev/null; then
  echo old > other.dxa
  chown 65534:65534 other.dxa
  chmod 640 other.dxa
  run 0 "$pack" ../src other.dxa
  [ "$(stat -c '%u %g %a' other.dxa)" = "65534 65534 640" ] || fail "owner or mode lost: $(stat -c '%u %g %a' other.dxa)"
  chown 65534 .
  echo old > own.dxa
  chown 65534 own.dxa
  chmod 0400 own.dxa
  run 1 setpriv --reuid 65534 --regid 65534 --clear-groups "$pack" ../src own.dxa
  says 'Permission denied' "an archive of one's own without write permission"
  holds own.dxa old "an archive of one's own without write permission"
else
  echo "skipped: owners and permissions need root and setpriv"
fi

# Every name the folder allows works.
fresh
longest=$(printf '%0255d' 0)
run 0 "$pack" ../src "$longest"
is_archive "$longest" "a name of 255 bytes"
[ "$(names)" = "$longest " ] || fail "a long name left $(names)"
echo ok
