#!/bin/sh
# Installs the built game into a temporary prefix and starts the installed copy: it must
# find its data beside itself, with no environment variable, and play headless.
set -eu
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
unset MUNCH_SQUAD_DATA || true
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
game="$prefix/bin/munch-squad"
[ -x "$game" ] || fail "no game at $game"
for f in locations.json pets.json stories.json closet.json settings.json privacy.html; do
  [ -f "$prefix/share/munch-squad/$f" ] || fail "no $f in share/munch-squad"
done
entry="$prefix/share/applications/munch-squad.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx 'Exec=munch-squad' "$entry" || fail "the desktop entry does not start munch-squad"
grep -qx 'Icon=munch-squad' "$entry" || fail "the desktop entry names no icon"
[ -f "$prefix/share/icons/hicolor/scalable/apps/munch-squad.svg" ] || fail "no icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$entry"; fi

help="$("$game" --help)"
echo "$help" | grep -qx "design data: $prefix/share/munch-squad" || fail "--help names another data folder: $help"
echo "$help" | grep -q '^save folder: ' || fail "--help names no save folder"

save="$prefix/save"
out="$(cd / && "$game" --headless --seconds 1 --taps 5 --seed 1 --start 2026-12-23T10:00:00 --data "$save")" \
  || fail "the installed game failed"
echo "$out" | grep -q '"meal":' || fail "the installed game printed no state: $out"
[ -f "$save/player.SaveGameFile" ] || fail "the installed game saved nothing"
[ -f "$save/munch-squad.log" ] || fail "the installed game kept no log"
echo "installed to $prefix and played"
