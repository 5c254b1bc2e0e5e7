#!/usr/bin/env bash
# Runs the loaders' fuzz programs (libFuzzer) for a while each.
#
#   tools/fuzz.sh [--seconds S | --runs N] [target...]
#
# Targets: scene template level resource build city bindings store (all by
# default), run side by side. They are built with Debian's clang-14 in
# build/fuzz; the game's own builds stay on GCC. Each starts from the
# shipped data files and the saved inputs of tests/corpus/<target>, grows
# its working corpus in build/fuzz/corpus/<target>, and writes any input
# that crashes, leaks or hangs to build/fuzz/findings/<target>/. Copy such
# an input into tests/corpus/<target>/ next to its fix: ./test replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
. tools/setup.sh

seconds=60
runs=""
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -eq 0 ] && targets=(scene template level resource build city bindings store)

game_install_missing
game_install_packages $GAME_FUZZ_PACKAGES

dir=build/fuzz
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DGAME_FUZZ=ON -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF -DGAME_PCH=OFF
fi
cmake --build "$dir" -j 6 --target $(printf 'fuzz_%s ' "${targets[@]}")

seed_dir() {
  case "$1" in
    scene) echo data/scenes ;; template) echo data/templates ;; level) echo data/levels ;;
    resource) echo data/resources ;; build) echo data/build.json ;; city) echo data/city ;;
    bindings) echo data/input ;; *) echo "" ;;
  esac
}

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
# The targets' scratch copy of the data and the store target's files: in
# memory when the machine has a memory file system (the store syncs every
# write; on a disk that, not the store, would set the pace).
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
limit=(-max_total_time="$seconds")
[ -n "$runs" ] && limit=(-runs="$runs")
for t in "${targets[@]}"; do
  mkdir -p "$dir/corpus/$t" "$dir/findings/$t" "$dir/seeds/$t" "$dir/logs"
  rm -rf "$dir/seeds/$t"/*
  s=$(seed_dir "$t")
  if [ -n "$s" ]; then
    if [ -d "$s" ]; then cp "$s"/* "$dir/seeds/$t/"; else cp "$s" "$dir/seeds/$t/"; fi
  fi
  cp tests/corpus/"$t"/* "$dir/seeds/$t/" 2>/dev/null || true
  "$dir/tools/fuzz/fuzz_$t" "${limit[@]}" -timeout=30 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$t/" "$dir/corpus/$t" "$dir/seeds/$t" > "$dir/logs/$t.log" 2>&1 &
done
wait || true

status=0
printf '%-10s %12s %10s %9s\n' target inputs seconds findings
for t in "${targets[@]}"; do
  log="$dir/logs/$t.log"
  inputs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  secs=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' | tail -1)
  findings=$(find "$dir/findings/$t" -type f | wc -l)
  printf '%-10s %12s %10s %9s\n' "$t" "${inputs:-?}" "${secs:-?}" "$findings"
  [ "$findings" -eq 0 ] || status=1
done
[ $status -eq 0 ] || echo "fuzz.sh: findings are in $dir/findings/ (the logs in $dir/logs/)"
exit $status
