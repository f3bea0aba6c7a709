# shellcheck shell=sh disable=SC2154,SC2034 # game and timer come from the caller, end_* go back to it
# The game in a real window, driven from outside with xdotool and exit_timer,
# for the test of its ends and the script that times them. Sourced (POSIX sh)
# after tests/support/virtual_display.sh, with DISPLAY set; the caller sets
#   game         the game program, started in the current folder (which
#                holds its assets, or links to them)
#   timer        the exit_timer program
#   game_errors  where the game's standard error goes (default: nowhere)
# Each step waits for a sign the game gives, never for a guessed time; each
# wait is bounded only against a hang, and a game that gives no sign within
# the bound is killed.

game_pid=
window=

# The kit's line in Log.txt once the first picture is on the display.
first_picture_line="screen: first picture shown"

stop_game() {
  [ -n "$game_pid" ] || return 0
  kill -KILL "$game_pid" 2> /dev/null
  wait "$game_pid" 2> /dev/null
  game_pid=
}

# The game still runs (one that ended and was not yet waited for is a zombie).
game_runs() {
  state=$(ps -o stat= -p "$game_pid" 2> /dev/null) || return 1
  case $state in Z*) return 1 ;; esac
}

# await SECONDS COMMAND...: true once the command succeeds, tried every 20 ms
# while the game runs, for at most SECONDS by the clock (on a busy machine
# each try itself takes a while).
await() {
  deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] && game_runs || return 1
    sleep 0.02
  done
}

visible_window() {
  window=$(xdotool search --onlyvisible --pid "$game_pid" 2> /dev/null | head -n 1)
  [ -n "$window" ]
}

# start_game: the game on its title, drawn, its window focused for keys.
start_game() {
  rm -f Log.txt  # a line left from the run before is no sign of this one
  # shellcheck disable=SC2046 # the prefix is meant to split into words
  $(shell_bound) "$game" 2>> "${game_errors:-/dev/null}" &
  game_pid=$!
  if ! await 60 visible_window; then
    echo "the game showed no window" >&2
    stop_game
    return 1
  fi
  if ! await 60 grep -qxF "$first_picture_line" Log.txt 2> /dev/null; then
    echo "the game drew no title (Log.txt has no \"$first_picture_line\")" >&2
    stop_game
    return 1
  fi
  if ! timeout 30 xdotool windowfocus --sync "$window"; then
    echo "the game's window did not take the focus" >&2
    stop_game
    return 1
  fi
}

# enter_play: Enter on the title, held until the window shows play.
enter_play() {
  if ! EXIT_TIMER_LIMIT_MS=30000 "$timer" --redrawn "$window" "$game_pid" xdotool keydown Return > /dev/null; then
    xdotool keyup Return
    echo "play did not start after Enter" >&2
    stop_game
    return 1
  fi
  xdotool keyup Return
}

# end_game ACTION...: the action (see exit_timer), then the end: end_times is
# "WINDOW_MS PROCESS_MS" from the action, or empty when the end did not come
# within the bound (the game is then killed); end_status is the game's exit
# status. The keys are let go for whatever runs next on the display.
end_game() {
  end_times=$(EXIT_TIMER_LIMIT_MS=30000 "$timer" "$window" "$game_pid" "$@")
  [ -n "$end_times" ] || kill -KILL "$game_pid" 2> /dev/null
  wait "$game_pid"
  end_status=$?
  game_pid=
  xdotool keyup Escape keyup Return
}
