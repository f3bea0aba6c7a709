#!/bin/sh
# Where porom-pack writes its archive: under a temporary name of its own in
# the archive's folder, never through a link planted there and never over a
# file of the user's; put in place only whole. The archive's path is taken as
# porom-replay takes its outputs: descriptors written through, and what
# output_cases tries (links, FIFOs, files of two names, owners, long names).
# A signal leaves no temporary file and ends the pack by that signal. Names
# in messages are escaped, and a failed write says why.
#   pack_outputs_test.sh POROM_PACK [GROUP]   (every group when none is named)
set -eu
pack=$1
groups="${2:-}"
ALL_GROUPS="placing through links names owners signals"
. "$(dirname "$0")/output_test_helpers.sh"
cd "$dir"
mkdir src
printf 'porom' > src/a.txt
"$pack" src reference.dxa

is_archive() { cmp -s "$1" "$dir/reference.dxa" || fail "$2: $1 is not the archive"; }

group_placing() {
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
  mkdir src
  printf 'porom' > src/a.txt
  head -c 3000000 /dev/urandom > src/random.bin
  "$pack" src once.dxa
  pids=
  for i in 1 2 3 4; do
    "$pack" src o.dxa 2> "$dir/err$i.txt" &
    pids="$pids $!"
  done
  status=0
  for pid in $pids; do wait "$pid" || status=1; done
  [ $status -eq 0 ] || { cat "$dir"/err?.txt >&2; fail "packs into one archive at once failed"; }
  cmp -s o.dxa once.dxa || fail "packs into one archive at once gave a damaged archive"
  [ "$(names)" = "o.dxa once.dxa src " ] || fail "packs at once left $(names)"
}

group_through() {
  # Descriptors are written through.
  fresh
  for path in /dev/stdout /dev/fd/3; do
    { echo header; "$pack" ../src "$path"; } > comb.txt 3>&1
    [ "$(head -n 1 comb.txt)" = header ] || fail "$path: the shell's file was replaced"
    tail -c +8 comb.txt | cmp -s - "$dir/reference.dxa" || fail "$path: the archive is not in the shell's file"
  done
  rm comb.txt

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
}

group_links() { output_cases links 1 is_archive "$pack" "$dir/src"; }
group_names() { output_cases names 1 is_archive "$pack" "$dir/src"; }
group_owners() { output_cases owners 1 is_archive "$pack" "$dir/src"; }

group_signals() {
  # A signal leaves the old archive as it was and no temporary file: SIGINT
  # while packing (the archive's file is opened before the long work), and
  # SIGXFSZ while writing, past the size the shell allows. The pack ends by
  # the signal itself, which xargs tells (125) from an exit with 128 + its
  # number (123), as a shell loop or make would.
  fresh
  mkdir big
  head -c 30000000 /dev/urandom > big/random.bin
  mkdir out
  echo old > out/o.dxa
  if default_signals; then
    interrupted INT out "$pack" big out/o.dxa
    [ $status -eq 130 ] || fail "SIGINT: exit $status, expected 130"
    holds out/o.dxa old "SIGINT"
    [ "$(ls -A out)" = o.dxa ] || fail "SIGINT left $(ls -A out)"
  fi
  run 153 sh -c 'ulimit -f 2000; exec "$0" --store big out/o.dxa' "$pack"
  run 125 sh -c 'ulimit -f 2000; exec xargs -a /dev/null "$0" --store big out/o.dxa' "$pack"
  says 'terminated by signal 25' "SIGXFSZ seen by the caller"
  holds out/o.dxa old "SIGXFSZ"
  [ "$(ls -A out)" = o.dxa ] || fail "SIGXFSZ left $(ls -A out)"
}

run_groups "$groups" "$ALL_GROUPS"
echo ok
