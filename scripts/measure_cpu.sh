#!/usr/bin/env bash
# How much of one core the game uses while it waits, and how long its play
# frames really last: the real game in a real window on a virtual display,
# keys sent with xdotool, CPU time read from /proc/<pid>/stat (all threads:
# the game's and the sound's).
#
#   scripts/measure_cpu.sh [BUILD_DIR] [SECONDS]    (defaults: build 20)
#
# Phases, each SECONDS long after a short settling time:
#   title      the title screen waiting for Enter
#   play       play, standing still
#   walk       play, holding Up (the hero walks and the view changes)
#   serious    play in serious mode, 50 ms frames (switched on with gdb)
#   game over  the game-over screen waiting for a key (hp set to 0 with gdb)
# gdb stands in for keys that would take minutes of play, so those two phases
# need the build's debug symbols (the default RelWithDebInfo); on a build
# without them (Release) the script says so and measures the first three.
# Each phase also prints the game's resident memory at its end. Where perf
# can probe the program (root), the lengths of the play frames are printed too.
# Needs Xvfb, xauth, xdotool and gdb (Debian packages of those names); perf
# (linux-perf) is optional.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
seconds=${2:-20}

if [ -z "${POROM_CPU_INNER:-}" ]; then
  for tool in xvfb-run xdotool gdb; do
    command -v "$tool" >/dev/null || { echo "measure_cpu: $tool is missing (apt-get install xvfb xauth xdotool gdb)" >&2; exit 1; }
  done
  [ -x "$build/porom" ] || { echo "measure_cpu: no game at $build/porom (build it first)" >&2; exit 1; }
  POROM_CPU_INNER=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$seconds"
fi

ticks_per_second=$(getconf CLK_TCK)
game_pid=
probe=
frames_log=$(mktemp)

cpu_ticks() {  # user + system time of the game so far, in clock ticks
  # The name field may hold blanks; the fields after its ')' are fixed.
  local stat rest
  stat=$(cat "/proc/$game_pid/stat")
  rest=${stat##*) }
  set -- $rest
  echo $(( ${12} + ${13} ))
}

world() {  # world EXPRESSION: evaluates an expression on the game's state in gdb
  gdb -p "$game_pid" -batch -ex "print '(anonymous namespace)::theWorld'.$1" 2>/dev/null |
    sed -n 's/^\$1 = \(-\{0,1\}[0-9]*\).*/\1/p'
}

expect_mode() {  # expect_mode MODE WHAT: stops when the game is not where it should be
  local mode
  mode=$(world game.gameMode)
  [ "$mode" = "$1" ] || { echo "measure_cpu: the game is not $2 (mode '$mode')" >&2; exit 1; }
}

# Starts recording the entries into playFrame, when perf can.
start_frame_probe() {
  [ -n "$probe" ] || return 0
  perf record -q -e "$probe" -p "$game_pid" -o "$frames_log.data" -- sleep $((seconds + 2)) >/dev/null 2>&1 &
  perf_pid=$!
}

# Prints the spread of the frame lengths recorded since start_frame_probe.
frame_lengths() {
  [ -n "$probe" ] || return 0
  wait "$perf_pid" || true
  perf script -i "$frames_log.data" -F time 2>/dev/null | tr -d ' :' | awk -v name="$1" '
    NR > 1 { ms = ($1 - last) * 1000; n++; sum += ms
             if (n == 1 || ms < lo) lo = ms
             if (ms > hi) hi = ms
             bucket[int(ms)]++ }
    { last = $1 }
    END { if (!n) { print name ": no frames recorded"; exit }
          printf "%-10s frames: %d, %.2f to %.2f ms, mean %.2f; by whole ms:", name, n, lo, hi, sum / n
          for (b = int(lo); b <= int(hi); b++) if (bucket[b]) printf " %d:%d", b, bucket[b]
          printf "\n" }'
}

resident_mb() {  # resident memory of the game now, in MB
  awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$game_pid/status"
}

measure() {  # measure NAME: settles, then prints the share of one core and the memory
  sleep 2
  local before after
  before=$(cpu_ticks)
  sleep "$seconds"
  after=$(cpu_ticks)
  awk -v n="$1" -v d=$((after - before)) -v s="$seconds" -v t="$ticks_per_second" -v m="$(resident_mb)" \
    'BEGIN { printf "%-10s %5.2f %% of one core (%d ticks in %d s), resident %s MB\n", n, 100 * d / (s * t), d, s, m }'
}

# gdb reads and sets the game's state only through the build's debug symbols.
has_symbols() {
  command -v readelf >/dev/null && readelf -S "$build/porom" 2>/dev/null | grep -q '\.debug_info'
}

stop_game() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$probe" ] && perf probe -q -d "$probe" 2>/dev/null || true
  rm -f "$frames_log" "$frames_log.data"
}
trap stop_game EXIT

if command -v perf >/dev/null && perf probe -q -x "$build/porom" --add playFrame 2>/dev/null; then
  probe=probe_porom:playFrame
fi

cd "$build/assets"
"$build/porom" &
game_pid=$!
window=$(xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1)
# Keys go through the server as a keyboard would send them, to the focus.
xdotool windowfocus --sync "$window"

echo "game $build/porom, pid $game_pid, $seconds s per phase"
symbols=1
if ! has_symbols; then
  symbols=
  echo "measure_cpu: $build/porom has no debug symbols, which gdb needs to check the mode and to switch on" \
    "serious mode and the game over; measuring title, play and walk only (a RelWithDebInfo build has them all)" >&2
fi
measure title
xdotool keydown Return
sleep 0.3
xdotool keyup Return
[ -z "$symbols" ] || expect_mode 2 "playing after Enter"
start_frame_probe
measure play
frame_lengths play
xdotool keydown Up
measure walk
xdotool keyup Up
[ -n "$symbols" ] || exit 0
world "serious.seriousState = -1" >/dev/null  # serious mode on (it lasts as long as the MP, 25 s)
start_frame_probe
measure serious
frame_lengths serious
# The end-of-frame test turns 0 hit points into the game-over screen.
world "game.hp = 0" >/dev/null
sleep 1
expect_mode 0 "on the game-over screen"
measure "game over"
