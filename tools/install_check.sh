#!/usr/bin/env bash
# The installed game, checked as a packager and a new player would meet it:
#   tools/install_check.sh [BUILD]      (BUILD: a configured and built folder, default build/test)
#
# 1. installs BUILD into a temporary prefix and checks the layout: the game in bin/, its data (and
#    nothing but data: no code, no tests) in share/everyfix/, the menu entry, icons, description
#    and manual page in their standard places;
# 2. copies the prefix somewhere else, removes the original, and plays an acceptance script with
#    the copy from another working folder, with its own XDG folders: the saves, the log and the
#    cache must land there, and the data must come from the copy;
# 3. builds the Debian package (cpack -G DEB) and checks it with dpkg-deb --info, its desktop file
#    and description with desktop-file-validate and appstreamcli where they are installed, that apt
#    would install it (apt-get install -s), and that the unpacked game runs.
# Installs from the normal build: no second build. Everything is made under one temporary folder,
# removed at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build/test}" && pwd)"
app_id=com.example.everyfix
work="$(mktemp -d /tmp/everyfix-install.XXXXXX)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "install_check: $*" >&2
  exit 1
}
step() { echo "install_check: $*"; }

step "installing into a temporary prefix"
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install failed"; }
p="$work/prefix"
for f in bin/everyfix share/everyfix/assets/settings.json share/everyfix/assets/levels.json \
         share/everyfix/packaging/everyfix.svg share/applications/$app_id.desktop \
         share/metainfo/$app_id.metainfo.xml share/icons/hicolor/scalable/apps/$app_id.svg \
         share/man/man6/everyfix.6; do
  [ -f "$p/$f" ] || fail "$f is not installed"
done
for d in baked_art baked_hints levels; do
  [ -n "$(ls -A "$p/share/everyfix/$d" 2>/dev/null)" ] || fail "share/everyfix/$d is missing or empty"
done
# Every level folder brings its template and its own solutions; no code and no tests come along.
for src in "$root"/levels/*/; do
  name="$(basename "$src")"
  [ -f "$p/share/everyfix/levels/$name/solve-simple.play" ] || [ ! -f "$src/solve-simple.play" ] ||
    fail "levels/$name/solve-simple.play is not installed"
done
strays="$(cd "$p/share/everyfix" && find . \( -name '*.cpp' -o -name '*.h' -o -name '*.stamp' -o -name tests \) | head -5)"
[ -z "$strays" ] || fail "the data folder holds code or tests: $strays"
# The raster icons at their sizes (a PNG's width and height are bytes 16..23 of the file).
for size in 16 48 256 512; do
  png="$p/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  got="$(od -An -tu1 -j16 -N8 "$png" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }')"
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done
grep -q '^\.B \\-\\-headless' "$p/share/man/man6/everyfix.6" || fail "the manual page lacks the --headless option"

step "moving the installed game and playing it from another folder"
cp -a "$work/prefix" "$work/moved"
rm -rf "$work/prefix"
mkdir -p "$work/elsewhere" "$work/home"
game="$work/moved/bin/everyfix"
version="$("$game" --version)"
[[ "$version" =~ ^Everyfix\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says '$version'"
script="$root/tests/scripts/installed_game.play"
(cd "$work/elsewhere" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/home/data" \
   XDG_CACHE_HOME="$work/home/cache" "$game" --headless --script "$script") >"$work/play.out" 2>"$work/play.err" ||
  { cat "$work/play.out" "$work/play.err" >&2; fail "the acceptance script failed with the installed game"; }
grep -q "0 failed" "$work/play.out" || { cat "$work/play.out" >&2; fail "the acceptance script reported failures"; }
log="$work/home/data/everyfix/everyfix.log"
[ -f "$log" ] || fail "no log file in the data folder"
grep -qF "data in $work/moved/share/everyfix" "$log" || { head -3 "$log" >&2; fail "the game did not read the data of the copy"; }
grep -q "OPEN DIA" "$log" || fail "the game's own lines are not in the log file"
[ -d "$work/home/cache/everyfix" ] || fail "no cache in \$XDG_CACHE_HOME/everyfix"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into its working folder: $(ls "$work/elsewhere")"
# Quiet terminal: only warnings and errors, and no game chatter.
! grep -q "OPEN DIA" "$work/play.err" || fail "the game's own lines reached the terminal without --verbose"

step "building the Debian package"
if ! command -v dpkg-deb >/dev/null; then
  step "no dpkg-deb here: package not built"
  exit 0
fi
(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb="$(ls "$work"/pkg/everyfix_*.deb 2>/dev/null | head -1)"
[ -n "$deb" ] || fail "cpack made no everyfix_*.deb"
dpkg-deb --info "$deb" >"$work/info"
for dep in libsdl2 librsvg2-2 libsdl2-image fonts-; do
  grep -q "^ Depends:.*$dep" "$work/info" || { cat "$work/info" >&2; fail "the package does not depend on $dep"; }
done
dpkg-deb --contents "$deb" >"$work/contents"
for f in ./usr/bin/everyfix ./usr/share/everyfix/assets/settings.json ./usr/share/applications/$app_id.desktop \
         ./usr/share/man/man6/everyfix.6; do
  grep -qF " $f" "$work/contents" || fail "the package lacks $f"
done
dpkg-deb -x "$deb" "$work/deb"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/deb/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
else
  step "no desktop-file-validate here: desktop file not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$work/deb/usr/share/metainfo/$app_id.metainfo.xml" >"$work/appstream" 2>&1 ||
    { cat "$work/appstream" >&2; fail "appstreamcli validate"; }
else
  step "no appstreamcli here: description not validated"
fi
# apt would install it: every dependency resolves (a simulation: nothing is installed).
if command -v apt-get >/dev/null; then
  apt-get install -s "$deb" >"$work/apt" 2>&1 || { tail -20 "$work/apt" >&2; fail "apt-get install -s refuses the package"; }
  grep -q "^Inst everyfix " "$work/apt" || { tail -20 "$work/apt" >&2; fail "apt-get would not install the package"; }
fi
# The packaged game starts from its unpacked tree (its data found beside it, under usr/share).
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_DATA_HOME="$work/home/deb-data" XDG_CACHE_HOME="$work/home/cache" \
  "$work/deb/usr/bin/everyfix" --headless --seconds 1 || fail "the packaged game did not run"
step "ok: $(basename "$deb"), $(du -h "$deb" | cut -f1)"
