#!/usr/bin/env bash
# The hint baker draws only the pictures whose inputs changed: a second bake draws nothing, a
# level whose recorded key no longer matches (as after an edit of its folder) is drawn alone, a
# lost picture is drawn again, and files that are no level's picture go.
#   bake_hints_test.sh BAKE_HINTS SCRATCH
set -euo pipefail
bake="$1" out="$2"
rm -rf "$out"
fails=0 passes=0
check() {  # check WHAT DRAWN KEPT
  local line
  line="$("$bake" "$out" | tail -n1)"
  if [[ "$line" != *": $2 hint pictures drawn, $3 kept,"* ]]; then
    echo "FAIL $1: $line (wanted $2 drawn, $3 kept)"
    fails=$((fails + 1))
  else
    echo "ok   $1: $line"
    passes=$((passes + 1))
  fi
}
"$bake" "$out" | tail -n1
n=$(wc -l <"$out/.manifest")
[ "$n" -ge 2 ] || { echo "FAIL the first bake recorded $n levels"; exit 1; }
[ "$(find "$out" -name '*.png' | wc -l)" = "$n" ] || { echo "FAIL not one picture per level"; exit 1; }
check "nothing changed" 0 "$n"

# One level's inputs changed: its recorded key no longer matches.
level=$(awk 'NR == 2 { print $1 }' "$out/.manifest")
awk -v l="$level" '$1 == l { $2 = "0000000000000000" } { print }' "$out/.manifest" >"$out/m" && mv "$out/m" "$out/.manifest"
check "one level changed ($level)" 1 $((n - 1))

rm "$out/$(awk 'NR == 1 { print $3 }' "$out/.manifest")"
check "one picture lost" 1 $((n - 1))

touch "$out/LevelGone-0123456789abcdef.png" "$out/Level1-0.png.part123"
check "stray files" 0 "$n"
[ ! -e "$out/LevelGone-0123456789abcdef.png" ] && [ ! -e "$out/Level1-0.png.part123" ] ||
  { echo "FAIL stray files stayed"; fails=$((fails + 1)); }
[ "$(find "$out" -name '*.png' | wc -l)" = "$n" ] || { echo "FAIL not one picture per level at the end"; fails=$((fails + 1)); }
rm -rf "$out"
echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
