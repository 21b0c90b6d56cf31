#!/usr/bin/env bash
# The include lint catches what it is there for: a scratch tree with one include against each rule
# must fail, naming every one of them, and the same tree without them must pass.
#
#   tests/tools/lint_includes_test.sh LINT SCRATCH_DIR
set -euo pipefail
lint="$(realpath "$1")"
tree="$2"
rm -rf "$tree"
mkdir -p "$tree"/{engine,core,ui,presentation,services}
mkdir -p "$tree"/levels/LevelA/tests "$tree"/levels/LevelB
cd "$tree"

good() {
  printf '#include "core/level.h"\n#include "core/scenario_row.h"\n#include "engine/scene.h"\n' > levels/LevelA/LevelA.cpp
  printf '#include "levels/LevelA/LevelA.h"\n#include "LevelAPart.h"\n#include <vector>\n' >> levels/LevelA/LevelA.cpp
  : > levels/LevelA/LevelA.h
  : > levels/LevelA/LevelAPart.h
  printf '#include "ui/ui_manager.h"\n#include "tests/game/level_fixture.h"\n' > levels/LevelA/tests/a_test.cpp
  printf '#include "engine/math.h"\n#include "services/analytics/x.h"\n' > core/flow.cpp
  printf '#include "core/level.h"\n#include "presentation/sound.h"\n#include "services/ads/ads.h"\n' > ui/menu.cpp
  printf '#include "core/pref_keys.h"\n#include "engine/audio.h"\n' > presentation/sound.cpp
  printf '#include "core/pref_keys.h"\n' > services/ads.cpp
  printf '#include "engine/math.h"\n#include "math_detail.h"\n' > engine/math.cpp
  : > engine/math_detail.h
}

bad() {
  printf '#include "presentation/vibration.h"\n' >> levels/LevelA/LevelA.cpp     # a level into presentation
  printf '#include "core/game_manager.h"\n' >> levels/LevelA/LevelA.cpp         # beyond the level interface
  printf '#include "levels/LevelA/LevelA.h"\n' > levels/LevelB/LevelB.cpp        # another level's folder
  printf '#include <box2d/box2d.h>\n' >> levels/LevelB/LevelB.cpp               # a library past the engine
  printf '#include "ui/ui_manager.h"\n' >> core/flow.cpp                        # the core up into ui
  printf '#include "presentation/sound.h"\n' >> core/flow.cpp                   # the core up into presentation
  printf '#include "ui/ui_action.h"\n' >> presentation/sound.cpp                # presentation up into ui
  printf '#include "presentation/sound.h"\n' >> services/ads.cpp                # services across
  printf '#include "levels/LevelA/LevelA.h"\n' >> ui/menu.cpp                   # the game into a level
  printf '#include "core/level.h"\n' >> engine/math.cpp                         # the engine into the game
}

expect_names() {  # OUTPUT FILE:LINE...
  local out="$1" want
  shift
  for want in "$@"; do
    grep -q "^$want: " <<<"$out" || { echo "the lint did not name $want:"; echo "$out"; exit 1; }
  done
}

good
"$lint" levels "$tree" || { echo "a clean tree fails the level lint"; exit 1; }
"$lint" directions "$tree" || { echo "a clean tree fails the direction lint"; exit 1; }

bad
if out=$("$lint" levels "$tree"); then echo "the level lint passed a tree with stray includes"; exit 1; fi
expect_names "$out" levels/LevelA/LevelA.cpp:7 levels/LevelA/LevelA.cpp:8 levels/LevelB/LevelB.cpp:1 levels/LevelB/LevelB.cpp:2
[ "$(grep -c ': includes ' <<<"$out")" -eq 4 ] || { echo "the level lint named more than the four:"; echo "$out"; exit 1; }

if out=$("$lint" directions "$tree"); then echo "the direction lint passed a tree with stray includes"; exit 1; fi
expect_names "$out" core/flow.cpp:3 core/flow.cpp:4 presentation/sound.cpp:3 services/ads.cpp:2 ui/menu.cpp:4 engine/math.cpp:3
[ "$(grep -c ': includes ' <<<"$out")" -eq 6 ] || { echo "the direction lint named more than the six:"; echo "$out"; exit 1; }
echo "the include lint names all ten stray includes and passes the clean tree"
