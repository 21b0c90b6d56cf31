#!/usr/bin/env bash
# The manual page made from --help names every option --help lists, with its argument, and is
# valid roff (man reads it without a warning where man is installed).
#   man_page_test.sh MAN_FROM_HELP GAME SCRATCH
set -euo pipefail
tool="$1"
game="$2"
scratch="$3"
rm -rf "$scratch"
mkdir -p "$scratch"
page="$scratch/everyfix.6"
bash "$tool" "$game" "$page"
n=0
while read -r opt arg _; do
  esc="${opt//-/\\-}"
  # ".B \-\-option" opens the entry, then the argument in italics.
  # (Through the environment: awk -v would read the backslashes as escapes.)
  O="$esc" A="$arg" awk '$1 == ".B" && $2 == ENVIRON["O"] && (ENVIRON["A"] == "" || index($3, ENVIRON["A"]) > 0) { f = 1 }
                         END { exit !f }' "$page" ||
    { echo "the page lacks $opt $arg"; exit 1; }
  n=$((n + 1))
done < <("$game" --help | grep '^  --' | sed 's/^  //; s/   .*//')
[ "$n" -ge 10 ] || { echo "only $n options read from --help"; exit 1; }
version="$("$game" --version | awk '{ print $NF }')"
head -n 1 "$page" | grep -qF "everyfix $version" || { echo "the page does not carry version $version"; exit 1; }
# A "-" must be "\-" in roff: an unescaped one in an option name shows as a hyphen.
! grep -E '^\.B --' "$page" || { echo "unescaped option names"; exit 1; }
if command -v man >/dev/null; then
  warnings="$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)"
  [ -z "$warnings" ] || { echo "man warns: $warnings"; exit 1; }
fi
echo "man page: $n options"
