#!/usr/bin/env bash
# An explorer's run and the replay of its log end in the same state, restarts included.
#   explore-replays.sh PLAYER SEED MINUTES [--server local]
# With its own server the player must also have restarted under a server fault at least once.
set -euo pipefail
player=$1
seed=$2
minutes=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=(--speed 8 --frame 180x320 --software --mute)
"$player" --explore --seed "$seed" --minutes "$minutes" --writable "$work/explored" "${common[@]}" "$@" >"$work/explored.txt"
grep -q '^restart ' "$work/explored/explore.log" || {
    echo "seed $seed restarts nowhere in $minutes minutes: choose a seed that does" >&2
    exit 1
}
# A restarted player asks the server at once: a fault in force then meets its requests.
if [ $# -gt 0 ] && ! awk '/^server /{fault = $2 != "none"} /^restart / && fault {met = 1} END {exit !met}' \
    "$work/explored/explore.log"; then
    echo "seed $seed restarts under no server fault in $minutes minutes: choose a seed that does" >&2
    exit 1
fi
(cd "$work" && "$player" --replay "$work/explored/explore.log" --writable "$work/replayed" "${common[@]}" \
    >"$work/replayed.txt")
# The end state and the coverage: the same screens and buttons as often.
explored=$(grep '^explore: ' "$work/explored.txt")
replayed=$(grep '^explore: ' "$work/replayed.txt")
echo "explored: $explored"
echo "replayed: $replayed"
[ "$explored" = "$replayed" ]
