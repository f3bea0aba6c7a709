#!/bin/sh
# Where porom-replay's outputs go. The paths that stand for a descriptor the
# tool was started with are written through it; any other descriptor is
# refused. What every tool does with an output (links, FIFOs, files of two
# names, owners, long names) is in output_cases. A run ended by a signal is
# ended by that signal, puts nothing in place and leaves no temporary file.
# Two outputs on one file, however it is spelled, or an output on an input,
# are refused before the run; screen digests share the file they name. In a
# sticky folder open to all, another user's file is refused before the run
# and another user's link is not followed.
#   replay_outputs_test.sh POROM_REPLAY [GROUP]   (every group when none is named)
set -eu
replay=$1
groups="${2:-}"
ALL_GROUPS="standard handed closed links names owners signals pipe apart sticky"
. "$(dirname "$0")/../tools/output_test_helpers.sh"
no_temporary() { ! ls -A | grep -q '^\.' || fail "$1: a temporary file was left: $(names)"; }
frame_one() { grep -q '"frame":1,' "$1" || fail "$2: $1 holds no dump of frame 1"; }

# The paths that stand for a descriptor are written through it: what the
# shell wrote before and after stays.
written_through() {
  fresh
  for path in "$@"; do
    { echo header; "$replay" --frames 2 --dump "$path"; echo footer; } > comb.txt 3>&1
    [ "$(head -n 1 comb.txt)" = header ] && [ "$(tail -n 1 comb.txt)" = footer ] &&
      grep -q '"frame":2,' comb.txt || fail "--dump $path did not write into the shell's file"
  done
}

group_standard() { written_through /dev/stdout /dev/fd/1 /proc/self/fd/1; }

group_handed() {
  written_through /dev/fd/3 /proc/self/fd/3
  ln -s /dev/stdout out.link
  { echo header; "$replay" --frames 1 --dump out.link; } > comb.txt
  [ "$(head -n 1 comb.txt)" = header ] && grep -q '"frame":1,' comb.txt || fail "a link to /dev/stdout"
}

group_closed() {
  fresh
  # With standard output closed there is nothing to write through: refused,
  # and /dev/stdout stays the machine's link.
  run 2 sh -c 'exec >&-; exec "$0" --frames 1 --dump /dev/stdout' "$replay"
  says '/dev/stdout' "standard output closed"
  [ -L /dev/stdout ] || fail "/dev/stdout is no longer a link"
  run 2 "$replay" --frames 1 --dump /dev/fd/9
  run 2 "$replay" --frames 1 --dump /dev/stdin < /dev/null
  says 'reading only' "--dump /dev/stdin open for reading"
  # A descriptor the tool opened itself (here the dump's own temporary file,
  # or what took the place of a closed standard output) is refused as a
  # shell refuses a closed one, and nothing is written.
  run 2 "$replay" --frames 1 --dump a.json --trace /dev/fd/4 4>&-
  says '"/dev/fd/4": Bad file descriptor' "--trace on the dump's own temporary file"
  run 2 sh -c 'exec "$0" --frames 1 --dump a.json --trace /dev/stdout 0<&- 1>&-' "$replay"
  says '"/dev/stdout": Bad file descriptor' "--trace /dev/stdout with standard input and output closed"
  [ "$(names)" = "" ] || fail "descriptors of the tool's own made $(names)"
}

group_links() { output_cases links 2 frame_one "$replay" --frames 1 --dump; }
group_owners() { output_cases owners 2 frame_one "$replay" --frames 1 --dump; }

group_names() {
  output_cases names 2 frame_one "$replay" --frames 1 --dump
  # A file of two names keeps the old bytes under each after a failed run.
  fresh
  echo old > h1
  ln h1 h2
  run 2 "$replay" --frames 1 --dump h1 --trace /dev/full
  holds h2 old "a failed run on a file of two names"
  no_temporary "a failed run on a file of two names"
}

# A signal ends the run by that signal, the old files as they were and no
# temporary file left.
signalled() {
  sig=$1; number=$2
  fresh
  for f in d.json f.jsonl t.jsonl; do echo old > $f; done
  interrupted "$sig" . "$replay" --frames 100000 --dump d.json --dump-frames f.jsonl --trace t.jsonl
  [ $status -eq $((128 + number)) ] || fail "SIG$sig: exit $status, expected $((128 + number))"
  for f in d.json f.jsonl t.jsonl; do holds $f old "SIG$sig"; done
  no_temporary "SIG$sig"
}

group_signals() {
  default_signals || return 0
  signalled INT 2
  signalled TERM 15
  signalled HUP 1
  signalled QUIT 3
  signalled USR1 10
}

group_pipe() {
  default_signals || return 0
  # A reader that goes away: SIGPIPE. xargs tells a command killed by a
  # signal (125) from one that exits with 128 + its number (123), as a shell
  # loop or make would, and stops.
  fresh
  echo old > d.json
  mkfifo pipe
  head -c 10 pipe > /dev/null &
  run 141 env --default-signal "$replay" --frames 100000 --dump d.json --dump-frames pipe
  wait
  head -c 10 pipe > /dev/null &
  run 125 env --default-signal xargs -a /dev/null "$replay" --frames 100000 --dump d.json --dump-frames pipe
  wait
  says 'terminated by signal 13' "SIGPIPE seen by the caller"
  holds d.json old "SIGPIPE"
  no_temporary "SIGPIPE"
}

group_apart() {
  # Two outputs on one file, however spelled, are refused before the run,
  # and so is an output on a file the run reads.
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
  # A new file through two mounts of its folder is one file too.
  fresh
  mkdir sub sub2
  if [ "$(id -u)" -eq 0 ] && unshare -m sh -c 'mount --bind sub sub2' 2> /dev/null; then
    run 2 unshare -m sh -c 'mount --bind sub sub2 && exec "$0" --frames 1 --dump sub/x.json --trace sub2/x.json' "$replay"
    says 'name one file' "one new file through two mounts of its folder"
    [ "$(ls -A sub)" = "" ] || fail "a refused run made $(ls -A sub)"
  else
    echo "skipped: a second mount of a folder needs root and a mount namespace"
  fi
}

group_sticky() {
  if ! may_be_nobody; then
    echo "skipped: other users' files and links need root and setpriv"
    return
  fi
  # Another user's file in a sticky folder cannot be renamed over: refused
  # before the run, and the outputs that could be put in place stay as they
  # were too.
  fresh
  chmod 1777 .
  echo old > mine
  chown 65534:65534 mine
  echo old > shared
  chmod 666 shared
  run 2 as_nobody "$replay" --frames 1 --dump mine --screen-digest 1:shared
  says '"shared": Operation not permitted' "another user's file in a sticky folder"
  holds mine old "another user's file in a sticky folder"
  holds shared old "another user's file in a sticky folder"
  no_temporary "another user's file in a sticky folder"
  # A link another user planted in a sticky folder open to all, towards a
  # file only root may write, is not followed, as the last name or as a
  # folder on the way; root's own link there is.
  fresh
  mkdir secret S
  chmod 700 secret
  echo old > secret/file
  chmod 1777 S
  as_nobody ln -s ../secret/file S/out
  as_nobody ln -s ../secret S/dir
  for path in S/out S/dir/file; do
    run 2 "$replay" --frames 1 --dump "$path"
    says "/${path%/file}\", a link in a sticky folder" "$path, another user's link in a sticky folder"
  done
  holds secret/file old "another user's link in a sticky folder"
  ln -s ../secret/file S/mine
  run 0 "$replay" --frames 1 --dump S/mine
  frame_one secret/file "root's own link in a sticky folder"
}

run_groups "$groups" "$ALL_GROUPS"
echo ok
