#!/usr/bin/env bash
# Makes the README's two pictures with the game's own renderer: a level in play and the win screen.
#   tools/readme_pictures.sh [BUILD_DIR]        (default build/default; build it first)
# Settings (environment): REDOUBT_README_AT, the seconds of play of the first picture (10): a fresh
# install played by the autopilot from the splash, which starts Desert_1, so that the picture shows
# the player and an enemy exchanging fire; REDOUBT_README_SEED, the run's seed (1);
# REDOUBT_README_LEVEL, the level scene of the win screen (Desert_1); REDOUBT_README_MANAGER, the
# object holding that level's GameManager ("GameManager"). Writes docs/pictures/level.png and
# docs/pictures/win.png.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
redoubt="$build/app/redoubt"
level="${REDOUBT_README_LEVEL:-Desert_1}"
at="${REDOUBT_README_AT:-10}"
seed="${REDOUBT_README_SEED:-1}"
manager="${REDOUBT_README_MANAGER:-GameManager}"
[ -x "$redoubt" ] || { echo "readme_pictures: no $redoubt; build first (./redoubt test builds it)" >&2; exit 1; }

mkdir -p docs/pictures
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A level in play: the autopilot's fight after a while, framed from above, with the caption and the
# touch controls over it; the last recorded frame is the moment.
"$redoubt" play --data "$scratch/play" --seconds "$at" --seed "$seed" --record "$scratch/play-frames" --record-every 6
last="$(ls "$scratch/play-frames" | sort | tail -n 1)"
cp "$scratch/play-frames/$last" docs/pictures/level.png

# The win screen: the level is completed by name, then the screen counts its rewards up; the last
# recorded frame shows it settled.
cat > "$scratch/win.json" <<SCENARIO
{ "scene": "$level", "seconds": 12,
  "steps": [ {"at": 2, "call": {"object": "$manager", "component": "GameManager", "method": "LevelComplete"}} ] }
SCENARIO
"$redoubt" run "$scratch/win.json" --data "$scratch/win" --record "$scratch/frames" --record-every 60
last="$(ls "$scratch/frames" | sort | tail -n 1)"
cp "$scratch/frames/$last" docs/pictures/win.png
echo "readme_pictures: wrote docs/pictures/level.png and docs/pictures/win.png"
