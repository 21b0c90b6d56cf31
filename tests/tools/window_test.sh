#!/usr/bin/env bash
# The game's window as the desktop sees it, under Xvfb: its class (what the menu entry's
# StartupWMClass matches) and its icon, drawn from the game's own art.
#   window_test.sh GAME SCRATCH
# Skipped (status 77) where Xvfb or the X property tools are missing.
set -euo pipefail
game="$1"
scratch="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
for tool in Xvfb xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "no $tool here: skipped"; exit 77; }
done
rm -rf "$scratch"
mkdir -p "$scratch"
# shellcheck source=../../tools/measure_common.sh
source "$root/tools/measure_common.sh"
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
start_xvfb "$scratch" window_test
SDL_AUDIODRIVER=dummy "$game" --data-dir "$scratch/data" --cache-dir "$scratch/cache" --scene MainMenu \
  >"$scratch/game.log" 2>&1 &
game_pid=$!
id=""
for _ in $(seq 100); do
  id="$(xwininfo -root -tree 2>/dev/null | awk '/"Everyfix"/ { print $1; exit }')"
  [ -n "$id" ] && break
  kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early:"; cat "$scratch/game.log"; exit 1; }
  sleep 0.1
done
[ -n "$id" ] || { echo "no Everyfix window appeared"; cat "$scratch/game.log"; exit 1; }
props="$(xprop -id "$id" WM_CLASS _NET_WM_ICON)"
grep -q 'WM_CLASS(STRING) = "everyfix", "everyfix"' <<<"$props" || { echo "window class: $(head -1 <<<"$props")"; exit 1; }
grep -q 'Icon (64 x 64)' <<<"$props" || { echo "no 64 x 64 icon on the window"; exit 1; }
# The menu entry names the same class.
grep -qx 'StartupWMClass=everyfix' "$root/packaging/com.example.everyfix.desktop" || { echo "the desktop file's class differs"; exit 1; }
echo "window: class everyfix, 64 x 64 icon"
