#!/usr/bin/env python3
"""The dependency graph of the top-level folders, read off the #include
lines, and the layering rules it must keep.

    python3 tools/folder_graph.py            # print the edges (folder -> folders it includes, with counts)
    python3 tools/folder_graph.py --check    # fail on an include that breaks a rule (ctest runs this)

Rules:
  - engine/ and math/ include no game folder (engine/ may include math/ and
    math/ the engine's base helpers);
  - the mission side (career/, menu/, ui_motion/) and the endless side
    (framework/, road/, traffic/, player/, progress/, endless_ui/, run/)
    never include each other; both may use common/;
  - common/ includes only engine/ and math/;
  - no game folder includes app/ (the executable), tests/ or bench/.
Tools inside a folder (<folder>/tools/) are programs built on the whole game
and may include app/.
"""

import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_0-9]+)/', re.M)

PLATFORM = {"engine", "math"}
MISSION = {"career", "menu", "ui_motion"}
ENDLESS = {"framework", "road", "traffic", "player", "progress", "endless_ui", "run"}
SHARED = {"common"}
NOT_CODE = {"data", "docs", "build", ".git", ".ci"}
PROGRAMS = {"app", "tests", "bench", "tools"}


def folders():
    return sorted(d for d in os.listdir(ROOT)
                  if os.path.isdir(os.path.join(ROOT, d)) and d not in NOT_CODE and not d.startswith("build")
                  and not d.startswith("."))


def includes(folder):
    """(including file, included top-level folder) for every quoted include."""
    out = []
    for dirpath, dirnames, filenames in os.walk(os.path.join(ROOT, folder)):
        dirnames[:] = [d for d in dirnames if not d.startswith("build")]
        for name in filenames:
            if not name.endswith((".h", ".cpp", ".hpp", ".cc")):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for target in INCLUDE.findall(f.read()):
                    out.append((os.path.relpath(path, ROOT), target))
    return out


def broken_rule(src_file, src, dst):
    """Why an include of dst/ from src_file (in folder src) breaks a rule, or None."""
    if "/tools/" in src_file.replace(os.sep, "/") or src in PROGRAMS:
        return None
    if src in PLATFORM:
        return None if dst in PLATFORM else "the platform layer includes game code"
    if dst in PROGRAMS:
        return "game code includes " + dst + "/"
    if src in SHARED and dst not in PLATFORM:
        return "common/ includes game code"
    if (src in MISSION and dst in ENDLESS) or (src in ENDLESS and dst in MISSION):
        return "the mission and endless sides include each other"
    return None


def main():
    edges = {}
    problems = []
    for folder in folders():
        for src_file, dst in includes(folder):
            if dst == folder or not os.path.isdir(os.path.join(ROOT, dst)):
                continue
            edges.setdefault(folder, {}).setdefault(dst, 0)
            edges[folder][dst] += 1
            why = broken_rule(src_file, folder, dst)
            if why:
                problems.append("%s includes %s/: %s" % (src_file, dst, why))
    if "--check" in sys.argv[1:]:
        for p in problems:
            print(p)
        print("%d folders, %d include rules broken" % (len(edges), len(problems)))
        return 1 if problems else 0
    for src in sorted(edges):
        print("%s -> %s" % (src, ", ".join("%s (%d)" % (d, n) for d, n in sorted(edges[src].items()))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
