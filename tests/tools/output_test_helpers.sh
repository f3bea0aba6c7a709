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
