#!/usr/bin/env bash
# tools/new_level, shown working: it makes a level into a scratch tree, refuses what it must, and
# what it made is a whole level (everyfix_level_probe: compiles with the game's flags, registers
# itself, plays both its solutions in the real game), without a second build of the game.
#
#   tests/tools/new_level_test.sh SOURCE_DIR BUILD_DIR PROBE SCRATCH_DIR
set -euo pipefail
src="$1"
build="$2"
probe="$3"
scratch="$4"
tree="$scratch/tree"
rm -rf "$scratch"
mkdir -p "$tree/levels"

name=Level99_Probe
out=$("$src/tools/new_level" "$name" --root "$tree")
for f in "$name.h" "$name.cpp" level.json solve-simple.play solve-scenario.play tests/level99_probe_test.cpp; do
  [ -f "$tree/levels/$name/$f" ] || { echo "new_level made no levels/$name/$f"; exit 1; }
done
grep -qx "    \"$name\"," <<<"$out" || { echo "new_level printed no line for the level list:"; echo "$out"; exit 1; }
grep -q "EF_REGISTER_LEVEL($name);" "$tree/levels/$name/$name.cpp" || { echo "the class is not registered"; exit 1; }
[ -z "$(ls -A "$tree/levels" | grep -v "^$name\$")" ] || { echo "new_level left something beside the level"; exit 1; }

# Refused, and nothing written: an existing folder, a name that is no level class, a component
# the game has already.
before=$(find "$tree" | sort)
for bad in "$name" "9Lives" "Level-1" "Level1; touch x" "LevelManager" ""; do
  if "$src/tools/new_level" "$bad" --root "$tree" 2>/dev/null; then echo "new_level made '$bad'"; exit 1; fi
done
[ "$(find "$tree" | sort)" = "$before" ] || { echo "a refused call wrote something"; exit 1; }

"$probe" "$build" "$tree/levels/$name" "$scratch/probe"
