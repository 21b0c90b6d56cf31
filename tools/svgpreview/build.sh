#!/usr/bin/env bash
# Builds the art preview tool into build/svgpreview (from the repository root or anywhere).
#   tools/svgpreview/build.sh && build/svgpreview /tmp/art 1 assets/ui/*.svg assets/shared/*.svg
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$root/build/svgpreview_include"
ln -sfn "$root/engine" "$root/build/svgpreview_include/engine"
font="$(ls /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf 2>/dev/null | head -1)"
# shellcheck disable=SC2046
g++ -std=c++20 -O2 -I"$root/build/svgpreview_include" -isystem /usr/include/tweeny \
  -DEVERYFIX_FONT="\"$font\"" -DEVERYFIX_ASSET_DIR="\"$root\"" \
  "$root/tools/svgpreview/svgpreview.cpp" "$root"/engine/*.cpp "$root"/engine/art/*.cpp \
  $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf librsvg-2.0 cairo) \
  -o "$root/build/svgpreview"
echo "built $root/build/svgpreview"
