#!/bin/sh
# The game program started where its pictures are not: in an empty folder it
# still opens on its title, says in one line why the screen is empty and ends
# on Esc held with Enter; under a folder packed into an archive named after
# that folder (X/run/game.DXA serving X/run/game) it finds every picture and
# plays exactly as from the loose folder.
#   start_directory_test.sh GAME REPLAY PACK ASSETS
set -u
game=$1; replay=$2; pack=$3; assets=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "start_directory_test: $*" >&2; exit 1; }

# --- the same screens from the parent-named archive as from the loose folder
mkdir -p "$dir/loose" "$dir/X/run/game" "$dir/packme"
cp -r "$assets/画像" "$dir/loose/"
cp -r "$assets/画像" "$dir/packme/"
"$pack" "$dir/packme" "$dir/X/run/game.DXA" > /dev/null || fail "packing failed"
printf 'title ENTER\n1 -\n12 UP\n2 LEFT\n4 DOWN\n' > "$dir/keys.txt"
for where in loose X/run/game; do
  "$replay" --seed 3 --dir "$dir/$where" --keys "$dir/keys.txt" \
    --screen-digest 1:"$dir/$(echo "$where" | tr / _).digest" \
    --screen-digest 6:"$dir/$(echo "$where" | tr / _).digest" \
    --screen-digest 20:"$dir/$(echo "$where" | tr / _).digest" 2> "$dir/replay-err.txt" ||
    fail "porom-replay --dir $where failed: $(cat "$dir/replay-err.txt")"
  ! grep -q "could not be loaded" "$dir/replay-err.txt" || fail "loads failed in $where: $(cat "$dir/replay-err.txt")"
done
cmp -s "$dir/loose.digest" "$dir/X_run_game.digest" || fail "the archive's screens differ from the loose folder's"
[ "$(wc -l < "$dir/loose.digest")" -eq 3 ] || fail "not three screen digests"

# --- the real program in a window, where a virtual display can be had
if ! command -v xvfb-run > /dev/null || ! command -v xdotool > /dev/null; then
  echo "start_directory_test: no xvfb-run or xdotool; the window half SKIPPED"
  exit 0
fi

# Runs the game in folder $1 on a virtual display, holds Esc and Enter once
# its window shows, and leaves its exit status in $dir/status.
run_game_in() {
  cd "$1" || exit 1
  timeout 60 xvfb-run -a -s "-screen 0 800x600x24 -nolisten tcp" sh -c '
    "$1" > out.txt 2> err.txt &
    pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    if [ -n "$window" ]; then
      xdotool windowfocus --sync "$window" keydown Escape keydown Return
    else
      echo "no window" >> err.txt
      kill "$pid"
    fi
    wait "$pid"
    echo $? > status' sh "$game"
  cd - > /dev/null || exit 1
}

mkdir "$dir/empty"
run_game_in "$dir/empty"
[ "$(cat "$dir/empty/status" 2>/dev/null)" = 0 ] || fail "in an empty folder: status $(cat "$dir/empty/status" 2>/dev/null); $(cat "$dir/empty/err.txt")"
[ "$(grep -c "could not be loaded" "$dir/empty/err.txt")" -eq 1 ] || fail "not one line on what failed to load: $(cat "$dir/empty/err.txt")"
line=$(grep "could not be loaded" "$dir/empty/err.txt")
for told in "$dir/empty" "画像/" "画像.DXA" "./play.sh" "Log.txt"; do
  case $line in *"$told"*) ;; *) fail "the line does not name $told: $line" ;; esac
done
[ -s "$dir/empty/Log.txt" ] || fail "the kit wrote no Log.txt"

run_game_in "$dir/X/run/game"
[ "$(cat "$dir/X/run/game/status" 2>/dev/null)" = 0 ] || fail "under the archive: status $(cat "$dir/X/run/game/status" 2>/dev/null); $(cat "$dir/X/run/game/err.txt")"
! grep -q "could not be loaded" "$dir/X/run/game/err.txt" || fail "loads failed under the archive: $(cat "$dir/X/run/game/err.txt")"
echo ok
