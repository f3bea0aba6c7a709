#!/bin/sh
# The game ends in a real window on a virtual display, with whatever sound the
# machine has (on one without a sound card, the silent output): after Esc in
# play, after a close request in play, and after Enter on the title while Esc
# is held. Each end must come, the window and the process both gone, with
# exit status 0. How quickly is measured by scripts/measure_exit.sh, not
# here: a busy machine must not fail this test; its bounds are only against a
# hang.
#   prompt_exit_test.sh GAME ASSET_DIR EXIT_TIMER
# Skipped where Xvfb or xdotool is missing.
set -u
here=$(dirname "$0")
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
game=$(absolute "$1") assets=$(absolute "$2") timer=$(absolute "$3")
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "SKIPPED: $tool is missing"; exit 0; }
done
# shellcheck source=../support/virtual_display.sh
. "$here/../support/virtual_display.sh"
# shellcheck source=game_window.sh
. "$here/game_window.sh"

unset SDL_AUDIODRIVER
dir=$(mktemp -d)
finish() {
  stop_game
  stop_virtual_display
  rm -rf "$dir"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP
start_virtual_display -noreset || exit 1
# The game writes its Log.txt where it starts: beside links to the assets.
for entry in "$assets"/*; do ln -s "$entry" "$dir/"; done
cd "$dir" || exit 1
failures=0

fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# check_end NAME ACTION...: the action ends the game well.
check_end() {
  name=$1
  shift
  end_game "$@"
  if [ -z "$end_times" ]; then
    fail "$name: the game did not end (killed)"
  else
    echo "$name: window gone after ${end_times% *} ms, process after ${end_times#* } ms"
  fi
  [ "$end_status" -eq 0 ] || fail "$name: exit status $end_status"
}

if start_game && enter_play; then
  check_end "Esc in play" xdotool keydown Escape
else
  fail "Esc in play: the game did not reach play"
fi

if start_game && enter_play; then
  check_end "close request in play" close
else
  fail "close request in play: the game did not reach play"
fi

if start_game; then
  xdotool keydown Escape
  check_end "Enter on the title with Esc held" xdotool keydown Return
else
  fail "Enter on the title with Esc held: the game did not show its title"
fi

[ "$failures" -eq 0 ]
