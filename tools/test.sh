#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (unit tests, acceptance scripts,
# level solutions with and without frame jitter).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs="$(nproc)"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test -j"$jobs" --output-on-failure "$@"
