#!/bin/sh
# The game ends promptly, its window gone and its process ended, in a real
# window on a virtual display, with whatever sound the machine has (on one
# without a sound card, the silent output): after Esc in play, after a close
# request in play, and after Enter on the title while Esc is held.
#   prompt_exit_test.sh GAME ASSET_DIR EXIT_TIMER
# Each end is timed from the key or the request; the bound is generous (a
# play frame lasts a tenth of a second and the ending takes a few
# hundredths), but well short of the second a slow sound output once took.
# Skipped where xvfb-run or xdotool is missing.
set -u
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
game=$(absolute "$1") assets=$(absolute "$2") timer=$(absolute "$3")
bound_ms=600

if [ -z "${PROMPT_EXIT_DISPLAY:-}" ]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing"; exit 0; }
  done
  PROMPT_EXIT_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" sh "$0" "$@"
fi

unset SDL_AUDIODRIVER
dir=$(mktemp -d)
game_pid=
finish() {
  [ -z "$game_pid" ] || kill "$game_pid" 2>/dev/null
  rm -rf "$dir"
}
trap finish EXIT
# The game writes its Log.txt where it starts: beside links to the assets.
for entry in "$assets"/*; do ln -s "$entry" "$dir/"; done
cd "$dir" || exit 1
failures=0

fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# start: the game on its title, its window focused for the keys.
start() {
  "$game" 2>/dev/null &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
  if [ -z "$window" ]; then
    echo "the game showed no window" >&2
    exit 1
  fi
  xdotool windowfocus --sync "$window"
  sleep 1
}

enter_play() {
  xdotool keydown Return
  sleep 0.3
  xdotool keyup Return
  sleep 1
}

# timed_end NAME ACTION...: the action, then the window and the process are
# to be gone within the bound, and the game to have ended well.
timed_end() {
  name=$1
  shift
  times=$(EXIT_TIMER_LIMIT_MS=5000 "$timer" "$window" "$game_pid" "$@") || fail "$name: the game did not end"
  wait "$game_pid"
  status=$?
  game_pid=
  xdotool keyup Escape keyup Return
  [ "$status" -eq 0 ] || fail "$name: exit status $status"
  [ -n "$times" ] || return
  set -- $times
  echo "$name: window gone after $1 ms, process after $2 ms"
  [ "$1" -le "$bound_ms" ] || fail "$name: the window stayed $1 ms"
  [ "$2" -le "$bound_ms" ] || fail "$name: the process stayed $2 ms"
}

start
enter_play
timed_end "Esc in play" xdotool keydown Escape

start
enter_play
timed_end "close request in play" close

start
xdotool keydown Escape
sleep 0.2
timed_end "Enter on the title with Esc held" xdotool keydown Return

[ "$failures" -eq 0 ]
