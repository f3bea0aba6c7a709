#!/bin/sh
# The game program started where its pictures are not: in an empty folder it
# still opens on its title, says in one line why the screen is empty and ends
# on Esc held with Enter; under a folder packed into an archive named after
# that folder (X/run/game.DXA serving X/run/game) it finds every picture and
# plays exactly as from the loose folder.
#   start_directory_test.sh GAME REPLAY PACK ASSETS [EXIT_TIMER]
# The window half needs Xvfb, xdotool and exit_timer; without them it is
# skipped.
set -u
here=$(dirname "$0")
game=$1; replay=$2; pack=$3; assets=$4; timer=${5:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM HUP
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
if ! command -v Xvfb > /dev/null || ! command -v xdotool > /dev/null || [ -z "$timer" ]; then
  echo "start_directory_test: no Xvfb, xdotool or exit_timer; the window half SKIPPED"
  exit 0
fi
# shellcheck source=../support/virtual_display.sh
. "$here/../support/virtual_display.sh"
# shellcheck source=game_window.sh
. "$here/game_window.sh"
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
trap 'stop_game; stop_virtual_display; rm -rf "$dir"' EXIT
trap 'exit 1' INT TERM HUP
start_virtual_display -noreset || exit 1

# Runs the game in folder $1, holds Esc and Enter on its title, and leaves its
# exit status in $1/status and its standard error in $1/err.txt.
run_game_in() {
  cd "$1" || exit 1
  game_errors=err.txt
  if start_game; then
    xdotool keydown Escape
    end_game xdotool keydown Return
    echo "$end_status" > status
  fi 2>> err.txt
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
