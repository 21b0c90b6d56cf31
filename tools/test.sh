#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit tests, acceptance scripts,
# level solutions with and without frame jitter, monkey runs).
#
#   tools/test.sh [--sanitize | --sanitize-all] [--configure-only] [ctest arguments...]
#
# (default)       build/test, RelWithDebInfo (-O2 -g1), benchmarks built too (not run)
# --sanitize      build/sanitize: Debug (-O0 -g1) with AddressSanitizer, UndefinedBehaviourSanitizer
#                 and LeakSanitizer, no benchmarks. Any report fails its test.
# --sanitize-all  the same with the benchmarks built too: the one build of a single CI pass, for
#                 when two builds no longer fit the time budget
#
# --configure-only  configures the build folder and stops (tools/measure_build.sh times the rest)
#
# Jobs: $EVERYFIX_JOBS, else every core. $EVERYFIX_CMAKE_ARGS: more settings for the configure
# step (words split at spaces), e.g. "-DEVERYFIX_PCH=OFF" to compare.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=normal
case "${1:-}" in
  --sanitize) mode=sanitize; shift ;;
  --sanitize-all) mode=sanitize-all; shift ;;
esac
configure_only=0
[ "${1:-}" = --configure-only ] && { configure_only=1; shift; }
# shellcheck disable=SC2206  # split on purpose
extra=(${EVERYFIX_CMAKE_ARGS:-})

bash tools/setup.sh
jobs="${EVERYFIX_JOBS:-$(nproc)}"

# A sanitizer report ends the process with a failure, leaks included; UBSan prints where.
# Kept here and not only as compiler defaults so a developer's ctest in these folders matches CI.
# Options already set in the environment come last, so they win.
asan="halt_on_error=1:detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1"
asan+=":check_initialization_order=1:strict_init_order=1"
export ASAN_OPTIONS="$asan${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

case "$mode" in
  normal)
    dir=build/test
    # -g1: line tables, all a crash's backtrace or a profile needs; a third less compiling than -g
    # (a debugger's view of local variables needs a Debug build of its own).
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
      -DEVERYFIX_SANITIZE=OFF "${extra[@]}" >/dev/null ;;
  sanitize|sanitize-all)
    dir=build/sanitize
    bench=OFF
    [ "$mode" = sanitize-all ] && bench=ON
    # -O0 builds quicker than -O1 and far quicker than an optimised sanitizer build; -g1: line
    # tables are all a report's stack needs, and the build is an eighth faster than with -g.
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DEVERYFIX_SANITIZE=ON \
      -DEVERYFIX_BENCH="$bench" "${extra[@]}" >/dev/null ;;
esac
[ "$configure_only" = 1 ] && exit 0
cmake --build "$dir" -j"$jobs"
ctest --test-dir "$dir" -j"$jobs" --output-on-failure "$@"
