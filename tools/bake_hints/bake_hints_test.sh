#!/usr/bin/env bash
# The hint baker draws only the pictures whose inputs changed, in both of its bakes (hint
# pictures into OUT, card pictures into OUT/thumbs): a second bake draws nothing, a level whose
# recorded key no longer matches (as after an edit of its folder) is drawn alone, a lost picture
# is drawn again, and files that are no level's picture go. The hint bake leaves the card
# pictures' folder alone, and card pictures are all of one size.
#   bake_hints_test.sh BAKE_HINTS SCRATCH
set -euo pipefail
bake="$1" root="$2"
rm -rf "$root"
fails=0 passes=0
# run_bake MODE: the bake of that mode ("" for hint pictures, --thumbs for card pictures).
run_bake() { if [ -n "$1" ]; then "$bake" "$1" "$root"; else "$bake" "$root"; fi; }
check() {  # check MODE WHAT DRAWN KEPT
  local line
  line="$(run_bake "$1" | tail -n1)"
  if [[ "$line" != *": $3 $what drawn, $4 kept,"* ]]; then
    echo "FAIL $2: $line (wanted $3 drawn, $4 kept)"
    fails=$((fails + 1))
  else
    echo "ok   $2: $line"
    passes=$((passes + 1))
  fi
}
for mode in "" --thumbs; do
  if [ -n "$mode" ]; then out="$root/thumbs" what="card pictures"; else out="$root" what="hint pictures"; fi
  run_bake "$mode" | tail -n1
  n=$(wc -l <"$out/.manifest")
  [ "$n" -ge 2 ] || { echo "FAIL the first bake of $what recorded $n levels"; exit 1; }
  [ "$(find "$out" -maxdepth 1 -name '*.png' | wc -l)" = "$n" ] || { echo "FAIL not one $what per level"; exit 1; }
  check "$mode" "$what: nothing changed" 0 "$n"

  # One level's inputs changed: its recorded key no longer matches.
  level=$(awk 'NR == 2 { print $1 }' "$out/.manifest")
  awk -v l="$level" '$1 == l { $2 = "0000000000000000" } { print }' "$out/.manifest" >"$out/m" && mv "$out/m" "$out/.manifest"
  check "$mode" "$what: one level changed ($level)" 1 $((n - 1))

  rm "$out/$(awk 'NR == 1 { print $3 }' "$out/.manifest")"
  check "$mode" "$what: one picture lost" 1 $((n - 1))

  touch "$out/LevelGone-0123456789abcdef.png" "$out/Level1-0.png.part123"
  check "$mode" "$what: stray files" 0 "$n"
  [ ! -e "$out/LevelGone-0123456789abcdef.png" ] && [ ! -e "$out/Level1-0.png.part123" ] ||
    { echo "FAIL $what: stray files stayed"; fails=$((fails + 1)); }
  [ "$(find "$out" -maxdepth 1 -name '*.png' | wc -l)" = "$n" ] ||
    { echo "FAIL $what: not one picture per level at the end"; fails=$((fails + 1)); }
done
# The card pictures' folder outlives a hint bake, and every card picture has the one card size.
thumbs=$(find "$root/thumbs" -maxdepth 1 -name '*.png' | wc -l)
what="hint pictures"
check "" "hint pictures: a bake beside the card pictures" 0 "$(wc -l <"$root/.manifest")"
[ "$(find "$root/thumbs" -maxdepth 1 -name '*.png' | wc -l)" = "$thumbs" ] ||
  { echo "FAIL the hint bake removed card pictures"; fails=$((fails + 1)); }
sizes=$(for f in "$root"/thumbs/*.png; do od -An -tu1 -j16 -N8 "$f" | tr -s ' '; done | sort -u | wc -l)
[ "$sizes" = 1 ] || { echo "FAIL card pictures of $sizes sizes"; fails=$((fails + 1)); }
rm -rf "$root"
echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
