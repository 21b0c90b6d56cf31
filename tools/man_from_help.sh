#!/usr/bin/env bash
# Writes the game's manual page (section 6) from its --help text, so the two never disagree:
#   tools/man_from_help.sh GAME OUT
# GAME is the built executable (run with --help only: it reads no data), OUT the page to write.
# The help's first line is "<Name> <version>", then "Usage: <program> [options]", then one
# "  --option ARG   what it does" line per option.
set -euo pipefail
game="$1"
out="$2"
help="$("$game" --help)"
version="$(printf '%s\n' "$help" | head -n 1 | awk '{ print $NF }')"
[ -n "$version" ] || { echo "man_from_help: no version in the first line of --help" >&2; exit 1; }
printf '%s\n' "$help" | grep -q '^  --' || { echo "man_from_help: no options in --help" >&2; exit 1; }

tmp="$out.part$$"
trap 'rm -f "$tmp"' EXIT
# roff: a backslash is "\e", a minus sign "\-", and a line may not start with "." or "'".
printf '%s\n' "$help" | awk -v version="$version" '
  function roff(s) { gsub(/\\/, "\\e", s); gsub(/-/, "\\-", s); sub(/^[.'"'"']/, "\\\\\\&&", s); return s }
  BEGIN {
    print ".TH EVERYFIX 6 \"\" \"everyfix " version "\" \"Games\""
    print ".SH NAME"
    print "everyfix \\- a touch puzzle game of everyday fixes"
    print ".SH SYNOPSIS"
    print ".B everyfix"
    print "[options]"
    print ".SH DESCRIPTION"
    print "About sixty hand\\-made scenes of everyday trouble, solved by pressing, dragging, swiping and"
    print "holding the things in them. The game runs in a portrait window, or headless for tests."
    print ".SH OPTIONS"
  }
  /^  -/ {
    line = substr($0, 3)
    # The option and its argument, then two or more spaces, then what it does.
    n = match(line, /  +/)
    if (n == 0) { opt = line; what = "" } else { opt = substr(line, 1, n - 1); what = substr(line, n + RLENGTH) }
    split(opt, w, " ")
    printf ".TP\n.B %s", roff(w[1])
    for (i = 2; i in w; i++) printf " \\fI%s\\fR", roff(w[i])
    printf "\n%s\n", roff(what)
  }
  END {
    print ".SH FILES"
    print ".TP"
    print ".I $XDG_DATA_HOME/everyfix"
    print "saves, the lock that keeps a second game off them, and the log file everyfix.log (the"
    print "older ones as everyfix.log.1 to everyfix.log.3)"
    print ".TP"
    print ".I $XDG_CACHE_HOME/everyfix"
    print "pictures and sounds drawn on first use; safe to delete"
    print ".SH EXIT STATUS"
    print "0 when the game ends normally, 1 when it cannot start (no display, no data, the save in use"
    print "by another game), 2 on a bad command line, 128 plus the signal number when a signal stopped it."
  }' > "$tmp"
mv "$tmp" "$out"
trap - EXIT
