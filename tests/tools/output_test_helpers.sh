# Shared by the tools' output tests (sourced): a scratch folder in $dir,
# removed at the end, and the checks on what a run wrote and said.

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Readable to the other user some cases run as.
chmod 755 "$dir"

fail() { echo "$*" >&2; exit 1; }

# A fresh working folder, entered.
fresh() { cd "$dir"; rm -rf w; mkdir w; cd w; }

# run EXPECTED_STATUS COMMAND...: standard error in $dir/err.txt
run() {
  expected=$1; shift
  set +e
  "$@" 2> "$dir/err.txt"
  status=$?
  set -e
  [ "$status" -eq "$expected" ] || { cat "$dir/err.txt" >&2; fail "$*: exit $status, expected $expected"; }
}
says() { grep -q -- "$1" "$dir/err.txt" || { cat "$dir/err.txt" >&2; fail "$2: standard error does not say $1"; }; }
holds() { [ "$(cat "$1")" = "$2" ] || fail "$3: $1 holds $(head -c 80 "$1"), not $2"; }
# The names in the working folder, hidden ones too, on one line.
names() { ls -A | tr '\n' ' '; }
# The other user the cases of owners and rights run as (root only).
as_nobody() { setpriv --reuid 65534 --regid 65534 --clear-groups "$@"; }
may_be_nobody() { [ "$(id -u)" -eq 0 ] && command -v setpriv > /dev/null; }

# True where env can start a command with every signal at its default (a
# shell starts background jobs with SIGINT ignored); else says the cases are
# skipped.
default_signals() {
  env --default-signal true 2> /dev/null && return
  echo "skipped: env cannot reset signals to their default"
  return 1
}

# interrupted SIG FOLDER COMMAND...: the command started with every signal
# at its default and sent SIG once its output is open, that is once a
# temporary file of the tools lies in FOLDER; status is how it ended.
interrupted() {
  sig=$1; folder=$2; shift 2
  env --default-signal "$@" 2> /dev/null &
  pid=$!
  tries=0
  until ls -A "$folder" | grep -q '^\.porom-'; do
    tries=$((tries + 1))
    [ $tries -lt 600 ] || { kill $pid; fail "$*: no output opened within a minute"; }
    sleep 0.1
  done
  kill -s "$sig" $pid
  set +e
  wait $pid
  status=$?
  set -e
}

# The groups named in $1 (every group in $2 when none is), one after another.
run_groups() {
  for group in ${1:-$2}; do
    case " $2 " in *" $group "*) ;; *) fail "no group $group (groups: $2)" ;; esac
    "group_$group"
  done
}

# output_cases PART REFUSED CHECK COMMAND...: what every tool does with an
# output, COMMAND writing its one output to the path put after it. PART is
# links, names or owners (a test of each runs beside the others), or all.
# REFUSED is the tool's exit status for an output it refuses; CHECK FILE WHAT
# fails unless FILE holds what the command writes.
output_cases() {
  part=$1; refused=$2; check=$3; shift 3
  case $part in
    all) for part in links names owners; do output_cases $part "$refused" "$check" "$@"; done ;;
    links) output_links "$@" ;;
    names) output_names "$@" ;;
    owners) output_owners "$@" ;;
    *) fail "no part $part of the output cases" ;;
  esac
}

output_links() {
  # A link to a file writes the file and stays a link; a link to nothing is
  # refused, stays as it was and nothing is made where it points; a FIFO is
  # written in place.
  fresh
  echo old > target.out
  ln -s target.out link.out
  run 0 "$@" link.out
  [ -L link.out ] || fail "a link to a file was replaced"
  "$check" target.out "a link to a file"
  ln -s nothere/x.out dang.out
  ln -s missing.out dang2.out
  for link in dang.out dang2.out; do
    run "$refused" "$@" "$link"
    says 'which is not there' "a link to nothing"
    [ -L "$link" ] || fail "$link was replaced"
  done
  mkfifo pipe
  cat pipe > got.out &
  run 0 "$@" pipe
  wait
  [ -p pipe ] || fail "the FIFO was replaced"
  "$check" got.out "a FIFO"
  [ "$(names)" = "dang.out dang2.out got.out link.out pipe target.out " ] || fail "links and FIFOs left $(names)"
}

output_names() {
  # A file of two names shows the new bytes under both and keeps both.
  fresh
  echo old > h1
  ln h1 h2
  run 0 "$@" h1
  "$check" h2 "the second name of a file"
  cmp -s h1 h2 || fail "the names of one file differ"
  [ "$(stat -c %h h1)" -eq 2 ] || fail "the file lost a name"
  [ "$(names)" = "h1 h2 " ] || fail "a file of two names left $(names)"

  # Every name the folder allows works, new and over a file; a longer one is
  # refused.
  fresh
  longest=$(printf '%0255d' 0)
  run 0 "$@" "$longest"
  "$check" "$longest" "a name of 255 bytes"
  run 0 "$@" "$longest"
  run "$refused" "$@" "${longest}0"
  says 'too long' "a name of 256 bytes"
  [ "$(names)" = "$longest " ] || fail "long names left $(names)"
}

output_owners() {
  # Owner, group and mode are kept; where the owner cannot be kept, so are
  # not the set-id bits. A file the user may not write is refused.
  if may_be_nobody; then
    fresh
    echo old > other.out
    chown 65534:65534 other.out
    chmod 2640 other.out
    run 0 "$@" other.out
    [ "$(stat -c '%u %g %a' other.out)" = "65534 65534 2640" ] || fail "owner, group or mode lost: $(stat -c '%u %g %a' other.out)"
    chown 65534:65534 .
    echo old > own.out
    chown 65534 own.out
    chmod 0400 own.out
    run "$refused" as_nobody "$@" own.out
    says 'Permission denied' "a file of one's own without write permission"
    holds own.out old "a file of one's own without write permission"
    echo old > root.out
    chown 0:65534 root.out
    chmod 6664 root.out
    run 0 as_nobody "$@" root.out
    [ "$(stat -c '%u %g %a' root.out)" = "65534 65534 664" ] || fail "set-id bits kept for another owner: $(stat -c '%u %g %a' root.out)"
    [ "$(names)" = "other.out own.out root.out " ] || fail "owners left $(names)"
  else
    echo "skipped: owners and permissions need root and setpriv"
  fi
}
