#!/usr/bin/env bash
# CPU seconds per second of wall time of the real game in a 540×960 window under Xvfb: once on a
# still scene (nothing moves, so a frame should cost next to nothing) and once on a scene in
# motion. What a phone's battery pays while the player looks at the screen and thinks.
#
#   tools/measure_cpu.sh [--build DIR] [--seconds N] [--settle S] [--audio dummy|none|default]
#                        [--renderer NAME] [--still SCENE] [--motion SCENE] [--max-still X]
#
# --build   build folder holding `everyfix` (default build/rel, then build/test, then build)
# --seconds measuring time per case (default 10)
# --settle  seconds left out after start-up, so loading and the first draw are not counted (3)
# --audio   SDL audio driver: `dummy` (default) runs a mixing thread at the device's pace as a real
#           device would; `none` starts no audio; `default` lets SDL choose
# --renderer SDL render driver (opengl, opengles2, software; default: SDL's choice)
# --max-still fail (exit 1) when the still scene costs more than X CPU s/s, whole process
#
# Reads utime+stime from /proc/<pid>/stat (every thread) and /proc/<pid>/task/<pid>/stat (the
# game's own main thread) before and after. Under Xvfb, OpenGL is Mesa's llvmpipe: it rasterises
# on every core in threads of its own, work a phone's GPU does, so the whole process overstates a
# drawn frame; the main thread is what the game itself spends. Needs Xvfb (tools/setup.sh).
# Prints one line per case and exits non-zero when a case failed.
set -euo pipefail
cd "$(dirname "$0")/.."

build="" seconds=10 settle=3 audio=dummy renderer="" still=EngineDemoStill motion=EngineDemo max_still=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --settle) settle="$2"; shift 2 ;;
    --audio) audio="$2"; shift 2 ;;
    --renderer) renderer="$2"; shift 2 ;;
    --still) still="$2"; shift 2 ;;
    --motion) motion="$2"; shift 2 ;;
    --max-still) max_still="$2"; shift 2 ;;
    -h|--help) sed -n '2,23p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "measure_cpu: unknown option $1" >&2; exit 2 ;;
  esac
done
. tools/measure_common.sh
build="$(pick_build "$build")"
game="$build/everyfix"
[ -x "$game" ] || { echo "measure_cpu: no game at $game (build it first)" >&2; exit 1; }

work="$(mktemp -d)"
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work" measure_cpu

ticks="$(getconf CLK_TCK)"
# utime + stime (fields 14 and 15), counted after the ")" that closes the command name.
cpu_ticks() { sed 's/.*) //' "$1" | awk '{print $12 + $13}'; }

# Prints "WHOLE MAIN PEAK": CPU s/s of the process and of its main thread, peak resident kB.
# Returns non-zero when the game died or never ran.
measure() {
  local scene="$1"
  local env=(env)
  case "$audio" in
    dummy) env+=(SDL_AUDIODRIVER=dummy) ;;
    none) env+=(SDL_AUDIODRIVER=none_at_all) ;;  # no such driver: SDL starts no audio
    default) ;;
  esac
  [ -n "$renderer" ] && env+=(SDL_RENDER_DRIVER="$renderer")
  "${env[@]}" "$game" --scene "$scene" --data-dir "$work/data" >"$work/$scene.log" 2>&1 &
  game_pid=$!
  sleep "$settle"
  kill -0 "$game_pid" 2>/dev/null || { echo "measure_cpu: the game ended early on $scene:" >&2; cat "$work/$scene.log" >&2; return 1; }
  local p="/proc/$game_pid/stat" t="/proc/$game_pid/task/$game_pid/stat" c0 c1 m0 m1 w0 w1 peak_kb
  c0="$(cpu_ticks "$p")"; m0="$(cpu_ticks "$t")"; w0="$(date +%s.%N)"
  sleep "$seconds"
  c1="$(cpu_ticks "$p")"; m1="$(cpu_ticks "$t")"; w1="$(date +%s.%N)"
  peak_kb="$(awk '/^VmHWM:/ {print $2}' "/proc/$game_pid/status")"
  kill "$game_pid"; wait "$game_pid" 2>/dev/null || true
  game_pid=""
  awk -v c0="$c0" -v c1="$c1" -v m0="$m0" -v m1="$m1" -v w0="$w0" -v w1="$w1" -v t="$ticks" -v k="$peak_kb" \
    'BEGIN { printf "%.3f %.3f %.0f", (c1 - c0) / t / (w1 - w0), (m1 - m0) / t / (w1 - w0), k / 1024 }'
}

still_whole=""
report() {
  local label="$1" scene="$2" r whole main peak
  r="$(measure "$scene")" || exit 1
  read -r whole main peak <<<"$r"
  printf '%-6s (%s): %s CPU s/s whole process, %s main thread; peak resident %s MB\n' \
    "$label" "$scene" "$whole" "$main" "$peak"
  [ "$label" = still ] && still_whole="$whole"
  return 0
}
report still "$still"
report motion "$motion"
printf '(540x960 window under Xvfb, renderer %s, audio %s, %s s each after %s s of start-up)\n' \
  "${renderer:-default}" "$audio" "$seconds" "$settle"
if [ -n "$max_still" ] && awk -v v="$still_whole" -v m="$max_still" 'BEGIN { exit !(v > m) }'; then
  echo "measure_cpu: a still frame costs $still_whole CPU s/s, more than $max_still" >&2
  exit 1
fi
