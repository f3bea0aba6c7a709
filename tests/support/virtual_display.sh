# shellcheck shell=sh
# A virtual X display of the calling shell's own, for the window tests and
# the scripts that drive the game in a window. Sourced (POSIX sh):
#   start_virtual_display [XVFB_OPTIONS...]  starts Xvfb, exports DISPLAY
#   stop_virtual_display                     ends it; call it from the EXIT trap
#   shell_bound                              the prefix for a program started
#                                            in the background that must end
#                                            with this shell
# Xvfb picks a free display number itself and writes it once it accepts
# clients: builds run side by side never share a display, and nobody waits a
# guessed time. Started through shell_bound, it ends with the shell however
# the shell ends: a test runner's timeout may kill the shell alone, which no
# trap sees.

virtual_display_pid=
virtual_display_dir=

# The kernel sends the program a kill when the shell that started it ends.
# Started with "&" straight from the shell (not from a subshell), the program's
# parent is the shell itself. Without setpriv the callers' traps are all.
shell_bound() {
  command -v setpriv > /dev/null && echo "setpriv --pdeathsig KILL --"
}

start_virtual_display() {
  virtual_display_dir=$(mktemp -d) || return 1
  mkfifo "$virtual_display_dir/number" || return 1
  # shellcheck disable=SC2046 # the prefix is meant to split into words
  $(shell_bound) Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 "$@" \
    3> "$virtual_display_dir/number" 2> "$virtual_display_dir/log" &
  virtual_display_pid=$!
  # A busy machine can take seconds to start it; the bound is against a hang.
  number=$(timeout 60 head -n 1 "$virtual_display_dir/number")
  if [ -z "$number" ]; then
    echo "no virtual display: Xvfb did not start: $(tail -n 3 "$virtual_display_dir/log")" >&2
    # A server still starting up lets a polite end go unheard.
    kill -KILL "$virtual_display_pid" 2> /dev/null
    stop_virtual_display
    return 1
  fi
  # Nothing is left to litter the disk should the shell be killed later.
  rm -rf "$virtual_display_dir"
  virtual_display_dir=''
  export DISPLAY=":$number"
}

stop_virtual_display() {
  if [ -n "$virtual_display_pid" ]; then
    kill "$virtual_display_pid" 2> /dev/null
    wait "$virtual_display_pid" 2> /dev/null
  fi
  [ -z "$virtual_display_dir" ] || rm -rf "$virtual_display_dir"
  virtual_display_pid='' virtual_display_dir=''
}
