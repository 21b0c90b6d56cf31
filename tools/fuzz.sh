#!/usr/bin/env bash
# Runs every fuzz target for a while and fails on any crash, hang or sanitizer report.
#
#   tools/fuzz.sh [SECONDS]        (default $EVERYFIX_FUZZ_SECONDS, else 30 s a target)
#
# With clang (tools/setup.sh installs it) the targets are libFuzzer binaries in build/fuzz: the
# engine built with coverage instrumentation, AddressSanitizer and UndefinedBehaviourSanitizer
# (float-cast-overflow included). Without clang the sanitizer build (build/sanitize) is used and
# the built-in mutation loop drives the same targets. Each run starts from a copy of the seed
# corpus (tests/fuzz/corpus/<target>) plus the kept regressions; what it finds new stays in the
# copy, and a crashing input is printed with its path.
#
# EVERYFIX_FUZZ_ENGINE=builtin skips the clang build (about 4 of the pass's 6 minutes on 2 cores)
# and uses the mutation loop of the sanitizer build that the test pass has built already.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

seconds="${1:-${EVERYFIX_FUZZ_SECONDS:-30}}"
jobs="${EVERYFIX_JOBS:-$(nproc)}"
bash tools/setup.sh

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

libfuzzer=OFF
if [ "${EVERYFIX_FUZZ_ENGINE:-auto}" != builtin ] && command -v clang++ >/dev/null 2>&1 &&
   echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
     clang++ -x c++ -fsanitize=fuzzer,address - -o /tmp/everyfix-fuzz-probe.$$ >/dev/null 2>&1; then
  libfuzzer=ON
fi
rm -f /tmp/everyfix-fuzz-probe.$$

if [ "$libfuzzer" = ON ]; then
  dir=build/fuzz
  echo "fuzzing with libFuzzer (clang), ${seconds} s a target"
  cmake -S . -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DEVERYFIX_SANITIZE=ON -DEVERYFIX_LIBFUZZER=ON -DEVERYFIX_BENCH=OFF >/dev/null
else
  dir=build/sanitize
  echo "fuzzing with the built-in mutation loop of the sanitizer build (no clang libFuzzer, or EVERYFIX_FUZZ_ENGINE=builtin), ${seconds} s a target"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DEVERYFIX_SANITIZE=ON >/dev/null
fi
cmake --build "$dir" -j"$jobs" --target everyfix_fuzz_targets

failed=0
for t in scene_file settings remote_values script; do
  work="$(mktemp -d /tmp/everyfix-fuzz-$t.XXXXXX)"
  cp -r "tests/fuzz/corpus/$t/." "$work/"
  echo "--- fuzz_$t"
  # libFuzzer writes what it finds into the first folder, a copy; -timeout: one input's seconds.
  if (cd "$work" && timeout $((seconds + 120)) "$root/$dir/tests/fuzz/fuzz_$t" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/" -print_final_stats=1 \
        "$work" "$root/tests/fuzz/regressions/$t" > "$work/log" 2>&1); then
    tail -n 3 "$work/log"
    rm -rf "$work"
  else
    failed=1
    tail -n 60 "$work/log"
    echo "fuzz_$t FAILED; its inputs and log are in $work"
  fi
done
exit "$failed"
