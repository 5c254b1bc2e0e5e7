#!/usr/bin/env python3
"""Checks that the generated data files are current: copies the generators
and data/ into a scratch folder, runs every generator there, and fails when
a file they write differs from the committed one, or when a generated file
does not say which script wrote it.

    python3 tools/check_generated.py            # check (ctest runs this)
    python3 tools/check_generated.py --write    # regenerate data/ in place

The generators are every gen_*.py of the repository outside build trees.
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SKIP = {"build", ".git", "__pycache__"}


def generators(root):
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(d for d in dirnames if d not in SKIP and not d.startswith("build"))
        for name in sorted(filenames):
            if name.startswith("gen_") and name.endswith(".py"):
                found.append(os.path.relpath(os.path.join(dirpath, name), root))
    return found


def snapshot(folder):
    """relative path -> (size, mtime_ns) of every file under folder."""
    out = {}
    for dirpath, _, filenames in os.walk(folder):
        for name in filenames:
            path = os.path.join(dirpath, name)
            st = os.stat(path)
            out[os.path.relpath(path, folder)] = (st.st_size, st.st_mtime_ns)
    return out


def run_all(root, scripts):
    for script in scripts:
        result = subprocess.run([sys.executable, script], cwd=root, capture_output=True, text=True)
        if result.returncode != 0:
            sys.stderr.write("%s failed:\n%s%s" % (script, result.stdout, result.stderr))
            return False
    return True


def main():
    scripts = generators(ROOT)
    if "--write" in sys.argv[1:]:
        return 0 if run_all(ROOT, scripts) else 1

    with tempfile.TemporaryDirectory(prefix="check_generated_") as scratch:
        # The generators with the folders they import from, and data/ to write over.
        for script in scripts:
            folder = os.path.dirname(script)
            dst = os.path.join(scratch, folder)
            os.makedirs(dst, exist_ok=True)
            for name in os.listdir(os.path.join(ROOT, folder)):
                if name.endswith(".py"):
                    shutil.copy2(os.path.join(ROOT, folder, name), os.path.join(dst, name))
        shutil.copytree(os.path.join(ROOT, "data"), os.path.join(scratch, "data"))
        before = snapshot(os.path.join(scratch, "data"))
        # Make every copied file look old, so a rewrite shows in its time stamp.
        for rel in before:
            os.utime(os.path.join(scratch, "data", rel), ns=(0, 0))
        if not run_all(scratch, scripts):
            return 1
        after = snapshot(os.path.join(scratch, "data"))

        written = sorted(rel for rel, (_, mtime) in after.items() if mtime != 0)
        problems = []
        for rel in written:
            mine = os.path.join(ROOT, "data", rel)
            fresh = os.path.join(scratch, "data", rel)
            if not os.path.exists(mine):
                problems.append("data/%s: written by a generator but not committed" % rel)
            elif not filecmp.cmp(mine, fresh, shallow=False):
                problems.append("data/%s: differs from what its generator writes (edited by hand, or the "
                                "generator changed and was not rerun)" % rel)
            with open(fresh, encoding="utf-8") as f:
                if '"generated"' not in f.read(4096):
                    problems.append("data/%s: does not say which script wrote it" % rel)
        for p in problems:
            print(p)
        print("%d generators, %d generated files, %d problems" % (len(scripts), len(written), len(problems)))
        if problems:
            print("run 'python3 tools/check_generated.py --write' to regenerate data/ (and review the diff)")
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
