#!/bin/sh
# on_virtual_display.sh COMMAND [ARGS...]: runs the command on a virtual X
# display of its own, which ends with it, and exits with the command's status.
set -u
# shellcheck source=virtual_display.sh
. "$(dirname "$0")/virtual_display.sh"
trap stop_virtual_display EXIT
trap 'exit 1' INT TERM HUP
start_virtual_display -noreset || exit 1
"$@"
