#!/bin/sh
# game --scene EngineDemo --frames 120 --screenshot FILE with SDL's offscreen
# driver must write a PNG.
set -e
game="$1"
out="$2"
rm -f "$out"
SDL_VIDEODRIVER=offscreen "$game" --scene EngineDemo --frames 120 --screenshot "$out" --settings "$out.settings.db"
[ -s "$out" ] || { echo "no screenshot written to $out"; exit 1; }
magic=$(head -c 4 "$out" | od -An -c | tr -d ' ')
[ "$magic" = "211PNG" ] || { echo "$out is not a PNG ($magic)"; exit 1; }
echo "screenshot ok: $out"
