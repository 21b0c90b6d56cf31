#!/usr/bin/env bash
# Peak resident memory of the game over a run of every level: each level's two solution scripts
# and a monkey run in both arrangements, one process each, plus the menus' own scripts.
#
#   tools/measure_memory.sh [--build DIR] [--window] [--max MB]
#
# --build   build folder holding `everyfix` and monkey/ (default build/rel, then build/test)
# --window  play the solution scripts in a real 540×960 window under Xvfb with SDL's software
#           renderer, so every frame is drawn and every picture on screen is held by the renderer
#           the way a phone's GPU holds it (Mesa's OpenGL would add its own buffers on top). Monkey
#           runs stay headless there: in a window they would take their 30 s in real time.
# --max     exit 1 when any run peaks above MB
#
# Headless runs draw nothing unless a script takes a screenshot; the window shows what drawing
# adds. Prints one line a run ("PEAK_MB  SCRIPT"), then the largest and the median.
set -euo pipefail
cd "$(dirname "$0")/.."

build="" window=0 max=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --window) window=1; shift ;;
    --max) max="$2"; shift 2 ;;
    -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "measure_memory: unknown option $1" >&2; exit 2 ;;
  esac
done
. tools/measure_common.sh
build="$(pick_build "$build")"
game="$build/everyfix"
[ -x "$game" ] || { echo "measure_memory: no game at $game (build it first)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "measure_memory: /usr/bin/time is missing (run tools/setup.sh)" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
if [ "$window" = 1 ]; then
  start_xvfb "$work" measure_memory
  export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
fi

# One shared cache folder, as a player's: the first run fills it and is measured again after.
cache="$work/cache"
run() {
  local script="$1" mode="$2" data
  data="$(mktemp -d -p "$work")"
  local args=(--script "$script" --data-dir "$data" --cache-dir "$cache")
  [ "$mode" = headless ] && args=(--headless "${args[@]}")
  /usr/bin/time -f "%M" -o "$work/peak" "$game" "${args[@]}" >/dev/null 2>&1 || true
  rm -rf "$data"
  awk -v s="$script" '{ printf "%6.1f  %s\n", $1 / 1024, s }' "$work/peak"
}

first=1
results="$work/results"
: > "$results"
for level in levels/*/; do
  for s in "$level"solve-simple.play "$level"solve-scenario.play; do
    [ -e "$s" ] || continue
    if [ "$first" = 1 ]; then run "$s" headless >/dev/null; first=0; fi  # fills the caches
    mode=headless
    [ "$window" = 1 ] && mode=window
    run "$s" "$mode" | tee -a "$results"
  done
done
for s in "$build"/monkey/*.play tests/scripts/startup_idle.play tests/scripts/menu_knob.play; do
  [ -e "$s" ] && run "$s" headless | tee -a "$results"
done

sort -n "$results" | awk -v max="$max" '
  { v[NR] = $1; name[NR] = $2 }
  END {
    if (NR == 0) { print "measure_memory: nothing ran"; exit 1 }
    printf "largest %.1f MB (%s), median %.1f MB, %d runs\n", v[NR], name[NR], v[int((NR + 1) / 2)], NR
    if (max != "" && v[NR] > max) { printf "over %s MB\n", max; exit 1 }
  }'
