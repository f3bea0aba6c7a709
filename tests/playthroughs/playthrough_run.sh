# Sourced by check_playthrough.sh and scripts/record-playthroughs.sh: one run
# of a recorded play-through, the final dump to OUT/dump.json and the digests
# of the flips that the key script names (a comment line
# "# screen digests at flips: N N ...") to OUT/screens.
#   run_playthrough POROM_REPLAY DIR/NAME.keys OUT
run_playthrough() {
  _keys=$2
  _out=$3
  set -- "$1" --keys "$_keys" --dump "$_out/dump.json"
  for _n in $(sed -n 's/^# screen digests at flips://p' "$_keys"); do
    set -- "$@" --screen-digest "$_n:$_out/screens"
  done
  : > "$_out/screens"
  if ! "$@"; then
    echo "$(basename "$_keys"): porom-replay failed" >&2
    return 1
  fi
}
