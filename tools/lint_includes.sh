#!/usr/bin/env bash
# Which game folder may include which (run by ctest, label lint):
#
#   tools/lint_includes.sh levels [ROOT]       a level includes only engine/, the core's level
#                                              interface and its own folder
#   tools/lint_includes.sh directions [ROOT]   engine <- core <- ui, presentation, services
#
# Directions: engine/ includes nothing of the game; core/ includes engine/ and, where it must,
# services/; presentation/ and services/ include engine/ and core/; ui/, the top of the game,
# also includes presentation/ and services/; nothing but a level includes levels/. A level's
# unit tests (levels/<Level>/tests/) are tests: they may include the shared fixtures and the game.
#
# Prints every include that breaks a rule as FILE:LINE and exits 1; exits 0 when none does.
set -euo pipefail

mode="${1:-}"
root="${2:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

# The core's level interface: what a level may include from core/.
level_interface="core/level.h core/level_registry.h core/scenario_row.h core/vibration_type.h"

faults=0
fault() {
  echo "$1: $2"
  faults=$((faults + 1))
}

# Every include of FILE as "LINE<TAB>QUOTE<TAB>PATH" (QUOTE is " or <).
includes_of() {
  grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$1" |
    sed -E 's/^([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]*(["<])([^">]*)[">].*/\1\t\2\t\3/' || true
}

# Sources of a folder, a level's tests left out.
sources_in() {
  find "$1" -type f \( -name '*.h' -o -name '*.cpp' \) -not -path '*/tests/*' | sort
}

check_levels() {
  local dir file level line quote path
  for dir in levels/*/; do
    level="${dir%/}"
    while IFS= read -r file; do
      while IFS=$'\t' read -r line quote path; do
        [ -n "$line" ] || continue
        if [ "$quote" = "<" ]; then
          # The standard library only: the engine wraps every other library a level needs.
          [[ "$path" =~ ^[a-z_0-9]+$ ]] ||
            fault "$file:$line" "includes <$path>: a level reaches libraries through engine/"
          continue
        fi
        case "$path" in
          engine/*) continue ;;
          "$level"/*) continue ;;
        esac
        [[ " $level_interface " == *" $path "* ]] && continue
        [[ "$path" != */* && -f "$(dirname "$file")/$path" ]] && continue
        fault "$file:$line" "includes \"$path\": a level includes only engine/, its own folder and $level_interface"
      done < <(includes_of "$file")
    done < <(sources_in "$level")
  done
}

# check_folder FOLDER ALLOWED...: quoted includes of FOLDER's sources must start with one of the
# ALLOWED folders (or name a file beside the includer).
check_folder() {
  local folder="$1" file line quote path allowed ok
  shift
  [ -d "$folder" ] || return 0
  while IFS= read -r file; do
    while IFS=$'\t' read -r line quote path; do
      [ -n "$line" ] && [ "$quote" = '"' ] || continue
      ok=no
      for allowed in "$@"; do
        [[ "$path" == "$allowed"/* ]] && ok=yes
      done
      [[ "$path" != */* && -f "$(dirname "$file")/$path" ]] && ok=yes
      [ "$ok" = yes ] || fault "$file:$line" "includes \"$path\": $folder/ includes only $*"
    done < <(includes_of "$file")
  done < <(sources_in "$folder")
}

case "$mode" in
  levels) check_levels ;;
  directions)
    check_folder engine engine
    check_folder core engine core services
    check_folder presentation engine core presentation
    check_folder services engine core services
    check_folder ui engine core ui presentation services
    ;;
  *)
    echo "usage: tools/lint_includes.sh levels|directions [ROOT]" >&2
    exit 2
    ;;
esac

if [ "$faults" -gt 0 ]; then
  echo "$faults include(s) against the folder rules (tools/lint_includes.sh, docs/ARCHITECTURE.md)"
  exit 1
fi
