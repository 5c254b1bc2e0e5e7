#!/bin/sh
# A career level, recorded while the autopilot plays it, then replayed
# headless from the recording alone: the replay must end with the very same
# JSON line (and exit status) as the recorded launch. (An endless run
# replays to within a metre but not yet to the same line: see the notes.)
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
echo "replays ok"
