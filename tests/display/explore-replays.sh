#!/usr/bin/env bash
# An explorer's run and the replay of its log end in the same state, restarts included.
#   explore-replays.sh PLAYER SEED MINUTES
set -euo pipefail
player=$1
seed=$2
minutes=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
common=(--speed 8 --frame 180x320 --software --mute)
"$player" --explore --seed "$seed" --minutes "$minutes" --writable "$work/explored" "${common[@]}" >"$work/explored.txt"
grep -q '^restart ' "$work/explored/explore.log" || {
    echo "seed $seed restarts nowhere in $minutes minutes: choose a seed that does" >&2
    exit 1
}
(cd "$work" && "$player" --replay "$work/explored/explore.log" --writable "$work/replayed" "${common[@]}" >"$work/replayed.txt")
explored=$(grep 'final state' "$work/explored.txt")
replayed=$(grep 'final state' "$work/replayed.txt")
echo "explored: $explored"
echo "replayed: $replayed"
[ "$explored" = "$replayed" ]
