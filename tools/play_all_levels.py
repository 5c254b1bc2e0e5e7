#!/usr/bin/env python3
"""Plays every career level headless with the autopilot and prints a table.

    tools/play_all_levels.py [--game build/play/app/game] [--jobs N] [--modes 1,2,3,5] [--levels 1-20]

Each mode/level pair runs in its own game process on a settings file of its
own (`game --headless --autoplay career --mode M --level L`). The table has
one row per pair: mode, level, the task kinds the autopilot played, the game
seconds it took, the level's time, the coins it earned and the result. Exit
status 0 only when every pair was won within its level's time.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def level_time(data, mode, level):
    script_mode = 1 if mode == 5 else mode  # night career plays the career scripts
    path = os.path.join(data, "levels", f"m{script_mode}_l{level:02d}.json")
    try:
        with open(path) as f:
            return float(json.load(f).get("time", 0))
    except (OSError, ValueError):
        return None


def play(game, data, folder, mode, level):
    settings = os.path.join(folder, f"m{mode}_l{level}.db")
    cmd = [game, "--headless", "--autoplay", "career", "--mode", str(mode), "--level", str(level),
           "--settings", settings, "--data", data]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null")
    out = subprocess.run(cmd, capture_output=True, text=True, env=env, timeout=600)
    for line in reversed(out.stdout.splitlines()):
        line = line.strip()
        if line.startswith("{"):
            try:
                return json.loads(line)
            except ValueError:
                break
    return {"mode": mode, "level": level, "result": "error", "status": (out.stderr.strip().splitlines() or ["no output"])[-1]}


def parse_levels(text):
    if "-" in text:
        a, b = text.split("-", 1)
        return list(range(int(a), int(b) + 1))
    return [int(x) for x in text.split(",")]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "play", "app", "game"))
    ap.add_argument("--data", default=os.path.join(ROOT, "data"))
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 2))
    ap.add_argument("--modes", default="1,2,3,5")
    ap.add_argument("--levels", default="1-20")
    ap.add_argument("--json", action="store_true", help="print the autopilot's JSON lines instead of the table")
    args = ap.parse_args()
    if not os.access(args.game, os.X_OK):
        sys.exit(f"play_all_levels: no game at {args.game} (build it with ./play or cmake --build build/play)")
    pairs = [(int(m), l) for m in args.modes.split(",") for l in parse_levels(args.levels)]
    with tempfile.TemporaryDirectory(prefix="levels_") as folder:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(lambda p: play(args.game, args.data, folder, *p), pairs))
    bad = 0
    if not args.json:
        print(f"{'mode':>4} {'level':>5}  {'kinds':<44} {'seconds':>7} {'time':>5} {'coins':>5}  result")
    for (mode, level), r in zip(pairs, results):
        limit = level_time(args.data, mode, level)
        seconds = r.get("seconds")
        result = r.get("result", "error")
        if result == "won" and limit is not None and seconds is not None and seconds > limit:
            result = "won late"
        if result != "won":
            bad += 1
        if args.json:
            print(json.dumps(r))
            continue
        kinds = ",".join(r.get("kinds", [])) if isinstance(r.get("kinds"), list) else str(r.get("kinds", "-"))
        secs = f"{seconds:7.1f}" if isinstance(seconds, (int, float)) else "      -"
        lim = f"{limit:5.0f}" if limit is not None else "    -"
        extra = "" if result == "won" else f"  ({r.get('status', '')})"
        print(f"{mode:>4} {level:>5}  {kinds:<44} {secs} {lim} {r.get('coins', 0):>5}  {result}{extra}")
    won = len(pairs) - bad
    print(f"{won} of {len(pairs)} won within their time")
    return 0 if bad == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
