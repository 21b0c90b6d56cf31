#!/usr/bin/env bash
# Times a clean build the way tools/test.sh makes it, phase by phase, pinned to a set of cores:
#
#   tools/measure_build.sh [--pass normal|sanitize] [--cores 0,1] [--jobs N] [--source DIR]
#                          [--dummies N] [--dummy-from LevelX] [--tests] [--define VAR=VALUE]
#                          [--library-only] [--keep] SCRATCH
#
# Phases: configure, the engine library, the game library (levels included), everything else
# (game, bakers, tests, benchmarks), and with --tests the ctest run of tools/test.sh's arguments
# for that pass. Prints one table row per phase: wall seconds and CPU seconds (user + system).
#
# --source     the tree to build (default: this checkout). It is copied into SCRATCH (tracked files
#              and the working changes, never a build folder), so the tree itself is never touched.
# --dummies N  adds N copies of a real level (default Level10, --dummy-from picks another) to the
#              copy, renamed to LevelDummy1 … and put in the main sequence, so their solutions
#              and monkey runs run too: the marginal cost of one more level is
#              (time with N − time with 0) / N.
# --define     one more cache setting for the configure step (say EVERYFIX_PCH=OFF), to compare.
# --library-only  stops after the game library.
# --keep       keeps SCRATCH afterwards (default: removed).
#
# The machine may be shared: run the two sides of a comparison under the same load, and more
# than once.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

pass=normal cores=0,1 jobs="" source="$here" dummies=0 dummy_from=Level10 tests=0 keep=0 lib_only=0
defines=()
while [ $# -gt 1 ]; do
  case "$1" in
    --pass) pass="$2"; shift 2 ;;
    --cores) cores="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --source) source="$(cd "$2" && pwd)"; shift 2 ;;
    --dummies) dummies="$2"; shift 2 ;;
    --dummy-from) dummy_from="$2"; shift 2 ;;
    --tests) tests=1; shift ;;
    --define) defines+=("-D$2"); shift 2 ;;
    --library-only) lib_only=1; shift ;;
    --keep) keep=1; shift ;;
    *) echo "measure_build: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -eq 1 ] || { echo "usage: measure_build.sh [options] SCRATCH" >&2; exit 2; }
scratch="$1"
# One job per pinned core unless told otherwise: what CI's 2 cores give tools/test.sh.
[ -n "$jobs" ] || jobs=$(( $(tr ',' '\n' <<<"$cores" | wc -l) ))

rm -rf "$scratch"
mkdir -p "$scratch/src"
# The tree as it stands (tracked and new files, not what .gitignore keeps out).
(cd "$source" && git ls-files -z --cached --others --exclude-standard) |
  (cd "$source" && xargs -0 cp --parents -t "$scratch/src" 2>/dev/null || true)
src="$scratch/src"

if [ "$dummies" -gt 0 ]; then
  [ -d "$src/levels/$dummy_from" ] || { echo "measure_build: no level $dummy_from" >&2; exit 2; }
  places=""
  for i in $(seq "$dummies"); do
    name="LevelDummy$i"
    cp -r "$src/levels/$dummy_from" "$src/levels/$name"
    for f in "$src/levels/$name"/*; do
      sed -i "s/\b$dummy_from/$name/g" "$f"
      base="$(basename "$f")"
      [ "${base#"$dummy_from"}" != "$base" ] && mv "$f" "$src/levels/$name/$name${base#"$dummy_from"}"
    done
    places+="    l[kMainCount - $i] = \"$name\";\\n"
  done
  # The last main-sequence places (the flow's scripts use the first free ones), so `play
  # LevelDummyN` finds one. Their scenario solutions expect their events under Level10's number
  # and so fail at the end, after playing through as the real one does.
  sed -i "s/^\(    return l;\)/$places\1/" "$src/core/level_catalogue.cpp"
  # A level's unit tests would need renaming too; the dummies bring none.
fi

case "$pass" in
  normal) dir="$src/build/test" test_pass=() ctest_args=() ;;
  sanitize) dir="$src/build/sanitize" test_pass=(--sanitize) ctest_args=(-LE jitter) ;;
  *) echo "measure_build: --pass normal or sanitize" >&2; exit 2 ;;
esac
# Configured by the measured tree's own tools/test.sh, so the build is the one it makes.
export EVERYFIX_CMAKE_ARGS="${defines[*]}"
if grep -q -- '--configure-only' "$src/tools/test.sh"; then
  configure=(bash "$src/tools/test.sh" "${test_pass[@]}" --configure-only)
else
  # An older tree: its tools/test.sh had these settings.
  configure=(cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEVERYFIX_SANITIZE=OFF)
  [ "$pass" = sanitize ] && configure=(cmake -S "$src" -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1
    -DEVERYFIX_SANITIZE=ON -DEVERYFIX_BENCH=OFF)
  configure+=("${defines[@]}")
fi

pinned=(taskset -c "$cores")
printf '%-10s %-28s %9s %9s\n' pass phase wall_s cpu_s
phase() {
  local name="$1"
  shift
  local t0 c0 t1 c1
  t0=$(date +%s.%N)
  c0=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  if ! "${pinned[@]}" "$@" >"$scratch/$name.log" 2>&1; then
    echo "measure_build: $name failed, see $scratch/$name.log" >&2
    tail -20 "$scratch/$name.log" >&2
    [ "$name" = tests ] || exit 1  # a failed test still took its time
  fi
  t1=$(date +%s.%N)
  c1=$(awk '{print $14 + $15 + $16 + $17}' /proc/$$/stat)
  printf '%-10s %-28s %9.1f %9.1f\n' "$pass" "$name" "$(echo "$t1 - $t0" | bc)" \
    "$(echo "($c1 - $c0) / $(getconf CLK_TCK)" | bc -l)"
}
export EVERYFIX_JOBS="$jobs"
phase configure "${configure[@]}"
phase engine_library cmake --build "$dir" -j"$jobs" --target everyfix_engine
phase game_library cmake --build "$dir" -j"$jobs" --target everyfix_game
[ "$lib_only" = 1 ] && { [ "$keep" = 1 ] || rm -rf "$scratch"; exit 0; }
phase rest_of_build cmake --build "$dir" -j"$jobs"
if [ "$tests" = 1 ]; then
  # tools/test.sh itself (its build step finds nothing to do): the run-time options it sets.
  phase tests bash "$src/tools/test.sh" "${test_pass[@]}" "${ctest_args[@]}"
  grep -E 'tests passed|tests failed' "$scratch/tests.log" || true
fi
[ "$keep" = 1 ] || rm -rf "$scratch"
