#!/usr/bin/env bash
# The art baker draws only what changed: a second bake of the same tree draws nothing, an edited
# picture is drawn again alone and its old raster goes, a removed picture's entries go.
#   bake_art_test.sh BAKE_ART SCRATCH
set -euo pipefail
bake="$1" scratch="$2"
rm -rf "$scratch"
mkdir -p "$scratch/root/assets/ui" "$scratch/root/levels/LevelA"
svg() { printf '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20"><rect width="40" height="20" fill="%s"/></svg>\n' "$1"; }
svg '#4E9E3A' >"$scratch/root/assets/ui/button.svg"
svg '#3B2A33' >"$scratch/root/levels/LevelA/room.svg"
out="$scratch/out"
fails=0 passes=0
run() {  # run WHAT DRAWN KEPT: bakes and checks the counts it reports
  local line
  line="$("$bake" "$scratch/root" "$out" | tail -n1)"
  if [[ "$line" != *": $2 pictures drawn, $3 kept,"* ]]; then
    echo "FAIL $1: $line (wanted $2 drawn, $3 kept)"
    fails=$((fails + 1))
  else
    echo "ok   $1: $line"
    passes=$((passes + 1))
  fi
}
entries() { find "$out" -type f | wc -l; }

run "first bake" 2 0
first=$(entries)
run "nothing changed" 0 2
[ "$(entries)" = "$first" ] || { echo "FAIL a bake that drew nothing changed the folder"; fails=$((fails + 1)); }
svg '#86D162' >"$scratch/root/levels/LevelA/room.svg"
run "one picture edited" 1 1
[ "$(entries)" = "$first" ] || { echo "FAIL the edited picture's old entries stayed: $(entries) files, wanted $first"; fails=$((fails + 1)); }
rm "$scratch/root/assets/ui/button.svg"
run "one picture removed" 0 1
[ "$(entries)" -lt "$first" ] || { echo "FAIL the removed picture's entries stayed"; fails=$((fails + 1)); }
touch "$scratch/root/levels/LevelA/room.svg"
run "only the time changed" 0 1
rm -rf "$scratch"
echo "$passes passed, $fails failed"
[ "$fails" = 0 ]
