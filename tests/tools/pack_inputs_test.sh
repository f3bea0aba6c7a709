#!/bin/sh
# porom-pack on folders that hold what it cannot or must not pack: a file it
# cannot read fails with a message naming it and exit 1 and leaves no archive;
# what is not a file or a folder is skipped and named; the archive being
# written is never packed into itself, nor a temporary file a killed pack
# left; a path the game could not open and a member over the size limit are
# refused by name, the latter before it is read; and many small members cost
# what they hold, not a read buffer each.
set -eu
pack=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"

fail() { echo "$*" >&2; exit 1; }

# run EXPECTED_STATUS COMMAND...: output in out.txt and err.txt
run() {
  expected=$1; shift
  set +e
  "$@" > out.txt 2> err.txt
  status=$?
  set -e
  [ "$status" -eq "$expected" ] || { cat err.txt >&2; fail "$*: exit $status, expected $expected"; }
}

says() { grep -q -- "$1" err.txt || { cat err.txt >&2; fail "$2: standard error does not say $1"; }; }
no_archive() { [ ! -e "$1" ] && [ ! -e "$1.tmp" ] || fail "$2: an archive was left behind"; }

fresh() { rm -rf src ./*.dxa ./*.tmp; mkdir src; printf 'porom' > src/a.txt; }

# Files that cannot be read: the message names them, exit 1, nothing written.
fresh
ln -s /proc/self/mem src/mem
run 1 "$pack" src out.dxa
says "src/mem" "a link to /proc/self/mem"
no_archive out.dxa "a link to /proc/self/mem"

fresh
run 1 "$pack" --block src out.block
says "src" "--block given a folder"
no_archive out.block "--block given a folder"

# A member above the 4 GB a member may hold is refused from its size, before
# it is read. Where an address-space limit can be set (the sanitizers reserve
# too much for one), reading it would run out of memory instead, and so does
# a file below the limit that does not fit in memory.
fresh
truncate -s 5G src/huge.bin
limit=true
if (ulimit -v 1000000 && "$pack" --help) > /dev/null 2>&1; then limit="ulimit -v 1000000"; fi
run 1 sh -c "$limit; exec \"\$0\" src out.dxa" "$pack"
says "src/huge.bin is larger than" "a 5 GB member"
no_archive out.dxa "a 5 GB member"
if [ "$limit" != true ]; then
  fresh
  truncate -s 2G src/big.bin
  run 1 sh -c "$limit; exec \"\$0\" src out.dxa" "$pack"
  says "memory to read src/big.bin" "a member larger than memory"
  no_archive out.dxa "a member larger than memory"
fi

# Memory follows the data packed: 3,000 empty files fit in 100 MB of address
# space, where a read buffer kept for each would take 200 MB.
if [ "$limit" != true ]; then
  fresh
  mkdir src/many
  (cd src/many && seq 1 3000 | xargs touch)
  run 0 sh -c "ulimit -v 100000; exec \"\$0\" src out.dxa" "$pack"
  [ -s out.dxa ] || fail "no archive of 3,000 empty files"
fi

# Names too long for the game: a path of more than 250 bytes in the archive.
fresh
long=$(printf '%0200d' 0)
mkdir "src/$long"
printf 'x' > "src/$long/$(printf '%060d' 1).txt"
run 1 "$pack" src out.dxa
says "$(printf '%060d' 1).txt" "a path longer than the game can open"
no_archive out.dxa "a path longer than the game can open"
rm -r "src/$long"
mkdir "src/$long"
printf 'x' > "src/$long/$(printf '%049d' 1)"
run 0 "$pack" src out.dxa

# What is neither a file nor a folder is skipped, and each one is named.
fresh
mkfifo src/pipe
ln -s /dev/null src/device
ln -s nowhere src/dangling
run 0 "$pack" src out.dxa
for name in pipe device dangling; do says "skipped src/$name" "$name"; done
[ -s out.dxa ] || fail "no archive for a folder with things to skip"

# The output inside the folder being packed is left out: packing again gives
# the same archive, and a link to it is left out too.
fresh
run 0 "$pack" src src/out.dxa
cp src/out.dxa first.dxa
ln -s out.dxa src/link.dxa
run 0 "$pack" src src/out.dxa
says "src/out.dxa" "the output inside the folder"
says "src/link.dxa" "a link to the output inside the folder"
cmp -s first.dxa src/out.dxa || fail "the archive inside the folder was packed into itself"

# A temporary file of the tools, as a pack killed outright leaves it beside
# the archive it was writing, is left out and named, in any folder.
fresh
mkdir src/sub
printf 'b' > src/sub/b.txt
run 0 "$pack" src clean.dxa
printf 'half an archive' > src/.porom-Ab3dEf7h
cp src/.porom-Ab3dEf7h src/sub/.porom-00000000
printf 'mine' > src/.porom-mine
run 0 "$pack" src src/out.dxa
says "skipped src/.porom-Ab3dEf7h: a temporary file of the tools" "a temporary file left behind"
says "skipped src/sub/.porom-00000000: a temporary file of the tools" "a temporary file left in a folder below"
if grep -q 'porom-mine' err.txt; then fail "a file of the user's was taken for a temporary file"; fi
rm src/.porom-mine
run 0 "$pack" src src/out.dxa
says "skipped src/.porom-Ab3dEf7h: a temporary file of the tools" "a temporary file left behind, packed again"
says "skipped src/out.dxa: the archive being written" "the output inside the folder"
cmp -s clean.dxa src/out.dxa || fail "a temporary file left behind was packed"
echo ok
