#!/usr/bin/env bash
# How promptly and how cleanly the game ends: the real game in a real window
# on a virtual display, with the machine's own sound (SDL_AUDIODRIVER unset:
# on a machine without a sound card, the silent output), driven from outside
# by xdotool and exit_timer, each step once the game shows it is ready.
#
#   scripts/measure_exit.sh [BUILD_DIR [ENDS]]          (defaults: build 10)
#     ENDS ends of each case, timed from the key or the close request until
#     the window is gone and until the process is gone; prints the minimum,
#     median and maximum of both, and any end that did not return 0:
#       Esc in play
#       close request in play (as a window manager's close button sends it)
#       Enter on the title with Esc held
#       a key on GAME OVER (the hit points set to 0 with gdb, which needs the
#         build's debug symbols, as the default RelWithDebInfo has; left out
#         without gdb or symbols)
#     A play frame lasts 99 ms and the key waits up to one frame to be read:
#     an end within 0.3 s of the frame that reads the key shows here as at
#     most about 0.4 s.
#
#   scripts/measure_exit.sh --loop [BUILD_DIR [ENDS]]   (defaults: build 300)
#     ENDS ends in a row, the first three cases in turn: the first half with
#     another client holding the display open, the second with none, so that
#     the game is the display's last client at its end and the display resets
#     between one game and the next (the keys are sent by an xdotool that
#     leaves at once; the close request's sender watches the end). Reports
#     every end whose exit status is not 0 or whose standard error holds an
#     X error, and how many of each there were.
#
# Needs Xvfb and xdotool (scripts/setup.sh) and a built tree (exit_timer is
# built with the tests); gdb for the GAME OVER case.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)
loop=
if [ "${1:-}" = --loop ]; then
  loop=1
  shift
fi
build=$(realpath "${1:-build}")
ends=${2:-$([ -n "$loop" ] && echo 300 || echo 10)}
game=$build/porom
timer=$build/tests/app/exit_timer
for tool in Xvfb xdotool; do
  command -v "$tool" > /dev/null || { echo "measure_exit: $tool is missing (scripts/setup.sh)" >&2; exit 1; }
done
for f in "$game" "$timer"; do
  [ -x "$f" ] || { echo "measure_exit: no $f (build the tree first)" >&2; exit 1; }
done
# shellcheck source=tests/support/virtual_display.sh
. "$root/tests/support/virtual_display.sh"
# shellcheck source=tests/app/game_window.sh
. "$root/tests/app/game_window.sh"

unset SDL_AUDIODRIVER
work=$(mktemp -d)
holder=
finish() {
  stop_game
  [ -z "$holder" ] || kill "$holder" 2> /dev/null
  stop_virtual_display
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP
# The game writes its Log.txt where it starts: beside links to the assets.
for entry in "$build/assets"/*; do ln -s "$entry" "$work/"; done
cd "$work" || exit 1
game_errors=$work/errors.txt

# ---- the cases: each leaves end_times and end_status (see game_window.sh)

# gdb stands in for the minutes of play a game over would take: it sets the
# hit points to 0, lets the game run to its wait for a key on the GAME OVER
# screen, and leaves it waiting there.
has_symbols() {
  command -v gdb > /dev/null && command -v readelf > /dev/null && readelf -S "$game" 2> /dev/null | grep -q '\.debug_info'
}

reach_game_over() {
  timeout 60 gdb -p "$game_pid" -batch -ex "set var '(anonymous namespace)::theWorld'.game.hp = 0" \
    -ex "break WaitKey" -ex continue -ex delete -ex "break SDL_WaitEventTimeout" -ex continue -ex delete \
    -ex detach > "$work/gdb.txt" 2>&1 && grep -q "Breakpoint 2," "$work/gdb.txt"
}

# end_by CASE: one end of the case, timed by exit_timer.
end_by() {
  end_times='' end_status=''
  case $1 in
    esc) start_game && enter_play && end_game xdotool keydown Escape ;;
    close) start_game && enter_play && end_game close ;;
    title) start_game && xdotool keydown Escape && end_game xdotool keydown Return ;;
    gameover) start_game && enter_play && reach_game_over && end_game xdotool keydown Return ;;
  esac
}

# The game's process gone (or ended and not yet waited for) within the bound.
process_ended_within() {
  local tries=$(($1 * 100))
  while game_runs; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.01
  done
}

# end_alone CASE: one end of the case with the game the display's only client
# at its end.
end_alone() {
  end_times='' end_status=''
  case $1 in
    esc) start_game && enter_play && xdotool keydown Escape ;;
    close) start_game && enter_play && "$timer" "$window" "$game_pid" close > /dev/null ;;
    title) start_game && xdotool keydown Escape keydown Return ;;
  esac || { stop_game; return; }
  process_ended_within 10 || kill -KILL "$game_pid" 2> /dev/null
  wait "$game_pid"
  end_status=$?
  game_pid=
  xdotool keyup Escape keyup Return
}

name_of() {
  case $1 in
    esc) echo "Esc in play" ;;
    close) echo "close request in play" ;;
    title) echo "Enter on the title with Esc held" ;;
    gameover) echo "a key on GAME OVER" ;;
  esac
}

# What the end showed on standard error, on one line.
x_error() { grep -m 1 "X Error" "$game_errors" | tr -s ' \t' ' '; }

# ---- timing: ENDS ends of each case

spread() {  # spread NUMBERS...: "min M  median M  max M"
  [ $# -gt 0 ] || { echo "none"; return; }
  printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 }
    END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "min %4d  median %6.1f  max %4d", v[1], m, v[NR] }'
}

time_case() {
  local which=$1 i window_ms=() process_ms=() bad=0
  for ((i = 1; i <= ends; i++)); do
    : > "$game_errors"
    end_by "$which"
    if [ -n "$end_times" ]; then
      window_ms+=("${end_times% *}")
      process_ms+=("${end_times#* }")
    fi
    if [ -z "$end_times" ] || [ "${end_status:-x}" != 0 ]; then
      bad=$((bad + 1))
      echo "  $(name_of "$which"), end $i: ${end_times:-no end came}, status ${end_status:-none} $(x_error)"
    fi
  done
  printf '%-44s window gone   %s ms\n' "$(name_of "$which") (${#window_ms[@]} ends)" "$(spread "${window_ms[@]}")"
  printf '%-44s process gone  %s ms\n' "" "$(spread "${process_ms[@]}")"
  [ "$bad" -eq 0 ] || printf '%-44s %d ends went wrong (listed above)\n' "" "$bad"
}

# ---- the loop: ENDS ends in a row, statuses and X errors

loop_ends() {
  local i which way nonzero=0 xerrors=0 cases=(esc close title)
  holder=
  $(shell_bound) xdotool sleep 100000 &
  holder=$!
  for ((i = 1; i <= ends; i++)); do
    which=${cases[$((i % 3))]}
    way=end_by
    if [ "$i" -gt $((ends / 2)) ]; then
      if [ -n "$holder" ]; then
        kill "$holder"
        wait "$holder" 2> /dev/null
        holder=
      fi
      way=end_alone
    fi
    : > "$game_errors"
    "$way" "$which"
    if [ "${end_status:-x}" != 0 ] || grep -q "X Error" "$game_errors"; then
      [ "${end_status:-x}" = 0 ] || nonzero=$((nonzero + 1))
      ! grep -q "X Error" "$game_errors" || xerrors=$((xerrors + 1))
      echo "end $i ($(name_of "$which"), $([ "$way" = end_by ] && echo "display held open" || echo "game alone")):" \
        "status ${end_status:-none} $(x_error)"
      sed 's/^/    /' "$game_errors"
    fi
  done
  echo "$ends ends ($((ends / 2)) with the display held open, $((ends - ends / 2)) with the game alone):" \
    "$nonzero with a status other than 0, $xerrors with an X error"
}

echo "game $game; SDL_AUDIODRIVER unset"
if [ -n "$loop" ]; then
  # No -noreset: the display resets whenever its last client leaves.
  start_virtual_display || exit 1
  loop_ends
else
  start_virtual_display -noreset || exit 1
  echo "from the key or the close request, $ends ends each:"
  time_case esc
  time_case close
  time_case title
  if has_symbols; then
    time_case gameover
  else
    echo "(a key on GAME OVER left out: it needs gdb and the build's debug symbols)"
  fi
fi
