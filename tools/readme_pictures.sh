#!/usr/bin/env bash
# Makes the README's pictures from real play: a fresh install played by the autopilot, recorded,
# and frames of it picked with the help of its trace.
#   tools/readme_pictures.sh [BUILD_DIR]        (default build/default; build it first)
# Writes docs/pictures/level.png (Desert_1 in play), docs/pictures/box.png (Desert_1's special box
# offer, the moment before the autopilot opens it), docs/pictures/win.png (its win screen, the
# frame before the autopilot claims), docs/pictures/shop.png (the menu's shop, the moment before
# the autopilot buys) and docs/pictures/map.png (the level map, the moment before the autopilot
# plays the next level from it).
# Settings (environment): REDOUBT_README_AT, the second of play of the level picture (22);
# REDOUBT_README_SEED, the run's seed (1); REDOUBT_README_SECONDS, how long the run may take to
# reach the level map (300).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
redoubt="$build/app/redoubt"
at="${REDOUBT_README_AT:-22}"
seed="${REDOUBT_README_SEED:-1}"
seconds="${REDOUBT_README_SECONDS:-300}"
every=6
[ -x "$redoubt" ] || { echo "readme_pictures: no $redoubt; build first (./redoubt test builds it)" >&2; exit 1; }

mkdir -p docs/pictures
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# $1: a name for the run; then the options of `play`. Every run starts from a fresh install with
# the same seed, so each plays the same game (drawing changes nothing of it).
run() {
  local name="$1"
  shift
  "$redoubt" play --data "$scratch/$name-data" --seed "$seed" --record "$scratch/$name" \
    --trace "$scratch/$name.jsonl" "$@" > "$scratch/$name.txt" ||
    { cat "$scratch/$name.txt" >&2; exit 1; }
}
# The frame of the first trace record of a touch going down on the UI object $2, in run $1.
first_press() {
  grep -m 1 "\"event\":\"down\",\"object\":\"$2\"" "$scratch/$1.jsonl" | sed 's/^{"frame":\([0-9]*\),.*/\1/' || true
}
# Copies the last frame recorded in run $1 before frame $3, as docs/pictures/$2.png.
pick() {
  local every="$4" frame
  [ -n "$3" ] || { echo "readme_pictures: the run never showed the $2 picture (see below)" >&2; cat "$scratch/$1.txt" >&2; exit 1; }
  frame="$(printf '%s/%s/frame_%06d.png' "$scratch" "$1" $(( ($3 - 1) / every * every )))"
  cp "$frame" "docs/pictures/$2.png"
}

# Three levels take the autopilot through the tutorial's first two levels, then the menu and its
# map to the third; the run ends there.
run campaign --seconds "$seconds" --levels 3 --record-every "$every"
pick campaign level $(( at * 60 + 1 )) "$every"
pick campaign box "$(first_press campaign Canvas/OpenBagPopUpPanel/OpenButton)" "$every"
pick campaign shop "$(first_press campaign Canvas/ShopPanel/Window/CashPouch)" "$every"
pick campaign map "$(first_press campaign Canvas/LevelSelection/PlayButton)" "$every"
# The win screen is up only until the autopilot claims: the same play again, every frame recorded
# up to the claim, for the last look at it.
claim="$(first_press campaign Canvas/LevelCompletePanel/ClaimButton)"
[ -n "$claim" ] || { echo "readme_pictures: the autopilot never claimed a win" >&2; exit 1; }
run win --seconds "$(( claim / 60 + 1 ))" --record-every 1
pick win win "$(first_press win Canvas/LevelCompletePanel/ClaimButton)" 1
echo "readme_pictures: wrote docs/pictures/level.png, box.png, win.png, shop.png and map.png"
