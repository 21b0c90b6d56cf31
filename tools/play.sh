#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DEVERYFIX_TESTS=OFF -DEVERYFIX_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target everyfix
exec build/release/everyfix "$@"
