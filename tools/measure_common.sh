# Shared by the measuring scripts (sourced, not run): finding the game and starting Xvfb.

# Prints the build folder to use: $1 when given, else the first of build/rel, build/test, build
# that holds the game.
pick_build() {
  if [ -n "$1" ]; then echo "$1"; return; fi
  for b in build/rel build/test build; do
    if [ -x "$b/everyfix" ]; then echo "$b"; return; fi
  done
  echo build
}

# Starts Xvfb on a free display and exports DISPLAY; $1 is the scratch folder, $2 the caller's
# name for messages. Sets xvfb_pid: the caller kills it when done.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "$2: Xvfb is missing (run tools/setup.sh)" >&2; exit 1; }
  # Xvfb picks a free display itself and writes its number to the descriptor we give it.
  exec 3> "$1/display"
  Xvfb -displayfd 3 -screen 0 1280x2048x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$1/display" ] && break; sleep 0.1; done
  [ -s "$1/display" ] || { echo "$2: Xvfb did not start" >&2; cat "$1/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$1/display")"
}
