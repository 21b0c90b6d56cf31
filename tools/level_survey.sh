#!/usr/bin/env bash
# Plays every level's simple solution headless and reports what the level order is chosen from:
# the player's moves (taps, presses, drags, swipes) and the seconds of play until the level is
# cleared; with --sheet it also takes each level's first frame and its cleared frame and lays
# them out in one contact sheet (level name, start left, end right), for a look at all levels in
# one style at phone size.
#
#   tools/level_survey.sh [--sheet FILE] [--game BUILD/everyfix] [LEVEL ...]
#
# Default game: build/test/everyfix (tools/test.sh builds it). Default levels: every folder of
# levels/ with a simple solution, but the test level. The sheet needs ImageMagick's montage; it
# is a scratch picture, never committed. Output: one line a level, "NAME MOVES SECONDS", sorted
# by seconds, then the sheet's path.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="$here/build/test/everyfix" sheet=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sheet) sheet="$2"; shift 2 ;;
    --game) game="$2"; shift 2 ;;
    -h|--help) sed -n '2,14p' "$0"; exit 0 ;;
    --*) echo "unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
[ -x "$game" ] || { echo "no game at $game: build it first (tools/test.sh)" >&2; exit 1; }
if [ $# -gt 0 ]; then levels=("$@"); else
  levels=()
  for d in "$here"/levels/*/; do
    n="$(basename "$d")"
    [ "$n" = TestLevel ] || [ ! -f "$d/solve-simple.play" ] || levels+=("$n")
  done
fi
work="$(mktemp -d /tmp/everyfix-survey.XXXXXX)"
trap 'rm -rf "$work"' EXIT
rows=()
for n in "${levels[@]}"; do
  moves=$(grep -cE '^\s*(tap|press|drag|swipe)\b' "$here/levels/$n/solve-simple.play" || true)
  {
    echo "play $n simple"
    [ -n "$sheet" ] && echo "wait 0.5" && echo "screenshot $work/$n-a.png"
    echo "solve"
    [ -n "$sheet" ] && echo "wait 1.2" && echo "screenshot $work/$n-b.png"
  } > "$work/$n.play"
  out="$("$game" --headless --data-dir "$work/data-$n" --cache-dir "$work/cache" --script "$work/$n.play" 2>&1 || true)"
  secs="$(sed -n 's/^solve: .* cleared after \([0-9.]*\) s of play$/\1/p' <<<"$out" | head -n 1)"
  rows+=("$n $moves ${secs:-unsolved}")
done
printf '%s\n' "${rows[@]}" | sort -k3 -g
if [ -n "$sheet" ]; then
  command -v montage >/dev/null && command -v convert >/dev/null ||
    { echo "ImageMagick (montage, convert) is needed for --sheet" >&2; exit 1; }
  tiles=()
  for n in "${levels[@]}"; do
    for s in a b; do
      [ -f "$work/$n-$s.png" ] || continue
      # Each frame shrunk on its own first: 126 full frames at once exceed ImageMagick's limits.
      convert "$work/$n-$s.png" -resize 180x320 "$work/$n-$s-small.png"
      tiles+=(-label "$n" "$work/$n-$s-small.png")
    done
  done
  # Two frames a level, eight levels a row: 16 tiles across at about a phone's card size.
  montage "${tiles[@]}" -tile 16x -geometry 180x320+6+10 -pointsize 16 -background '#222' -fill white "$sheet"
  echo "sheet: $sheet"
fi
