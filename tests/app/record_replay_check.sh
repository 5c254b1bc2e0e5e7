#!/bin/sh
# A career level and an endless session, each recorded while its autopilot
# plays, then replayed headless from the recording alone: the replay must
# end with the very same JSON line (and exit status) as the recorded launch.
# The endless session (seed 1, 90 s) ends a run, takes two save-mes, pauses,
# buys boosters and the second world, whose button is one of several of the
# same name: pauses keep time by the clock itself and list items are told
# apart by place, so both must come back exactly.
set -e
game="$1"
dir="$2"
rm -rf "$dir"
mkdir -p "$dir"
check() {
  name="$1"
  shift
  set +e
  "$game" "$@" --record "$dir/$name.rec" > "$dir/$name.out"
  recorded=$?
  "$game" --replay "$dir/$name.rec" > "$dir/$name.replay"
  replayed=$?
  set -e
  events=$(($(wc -l < "$dir/$name.rec") - 2))
  [ "$events" -gt 0 ] || { echo "$name: the recording holds no events"; exit 1; }
  want=$(tail -n 1 "$dir/$name.out")
  got=$(tail -n 1 "$dir/$name.replay")
  echo "$name: $events events; recorded exit $recorded, replayed exit $replayed"
  echo "  recorded: $want"
  echo "  replayed: $got"
  [ "$want" = "$got" ] || { echo "$name: the replay ended differently"; exit 1; }
  [ "$recorded" = "$replayed" ] || { echo "$name: exit status differs"; exit 1; }
}
check career --headless --autoplay career --mode 1 --level 1 --seed 3
check endless --headless --autoplay endless --seconds 90 --seed 1 --settings "$dir/endless.db"
echo "replays ok"
