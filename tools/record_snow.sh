#!/usr/bin/env bash
# Records the Snow location as a player meets it after the Desert and keeps the frames that show
# the graph-AI soldiers' choices in its last level, Snow_5: a soldier in his cover, one leaving a
# cover that no longer shields him from the player for another, a search, a grenade.
#   tools/record_snow.sh [BUILD_DIR]        (default build/default; build it first)
# The data stands at Snow_1 as the session leaves it after the last Desert level (every Desert
# level completed, the map's indices on the next level); `redoubt play --data D --levels 5` then
# plays Snow_1 to Snow_5 through the menu and the map. A first run finds the choices in the trace,
# a second one (the same seed and data: the same game) records it with the characters' state words
# (--debug-overlay) up to the last of them.
# Writes docs/pictures/snow_cover.png, snow_change.png, snow_search.png, snow_grenade.png, and
# docs/pictures/snow_choices.jsonl: for each picture a line naming it and its frame, then the trace
# lines of the choice it shows.
# Settings (environment): REDOUBT_SNOW_SEED, the runs' seed (1, one on which all four show).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
redoubt="$build/app/redoubt"
seed="${REDOUBT_SNOW_SEED:-1}"
# A frame every quarter of a second: four levels of play come before the pictures.
every=15
[ -x "$redoubt" ] || { echo "record_snow: no $redoubt; build first (./redoubt test builds it)" >&2; exit 1; }

mkdir -p docs/pictures
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# $1: a data folder standing at Snow_1.
stand_at_snow_1() {
  local ints=""
  for r in 0 1; do
    for v in 0 1 2 3 4; do ints+="\"Location0_region_${r}_level_${v}\": 1, "; done
  done
  mkdir -p "$1"
  printf '{"ints": {%s"CurrentLocationIndex": 0, "CurrentRegionIndex": 1, "CurrentLevelIndex": 5, "Tutorial": 1}, "floats": {}, "strings": {}}\n' \
    "$ints" > "$1/prefs.json"
}

# $1: a name for the run; then the options of `play`.
run() {
  local name="$1"
  shift
  stand_at_snow_1 "$scratch/$name-data"
  "$redoubt" play --data "$scratch/$name-data" --seed "$seed" --levels 5 --trace "$scratch/$name.jsonl" "$@" \
    > "$scratch/$name.txt" || { cat "$scratch/$name.txt" >&2; exit 1; }
}

run find --seconds 5000
# The choices in Snow_5 and the frame each picture is taken at (tools/snow_choices.py).
python3 tools/snow_choices.py "$scratch/find.jsonl" --level Snow_5 > "$scratch/choices.jsonl" ||
  { echo "record_snow: try another REDOUBT_SNOW_SEED" >&2; exit 1; }
python3 -c 'import json, sys
for l in open(sys.argv[1]): c = json.loads(l); print(c["choice"], c["frame"])' "$scratch/choices.jsonl" > "$scratch/frames.txt"

# The same game again, recorded up to the last picture.
last="$(awk '{ if ($2 > m) m = $2 } END { print m }' "$scratch/frames.txt")"
run record --seconds "$(( last / 60 + 2 ))" --record "$scratch/frames" --record-every "$every" --debug-overlay
recorded="$(grep -c '"kind":"ai"' "$scratch/record.jsonl" || true)"
cmp -s <(grep '"kind":"ai"' "$scratch/find.jsonl" | head -n "$recorded") <(grep '"kind":"ai"' "$scratch/record.jsonl") ||
  { echo "record_snow: the recorded run played differently from the first" >&2; exit 1; }
while read -r name frame; do
  cp "$(printf '%s/frames/frame_%06d.png' "$scratch" $(( frame / every * every )))" "docs/pictures/snow_$name.png"
done < "$scratch/frames.txt"
# The trace lines each picture shows, one a line, after a line naming the picture and its frame.
python3 -c 'import json, sys
for l in open(sys.argv[1]):
    c = json.loads(l)
    print(json.dumps({"picture": "snow_%s.png" % c["choice"], "frame": c["frame"]}))
    for r in c["trace"]: print(json.dumps(r, separators=(",", ":")))' "$scratch/choices.jsonl" > docs/pictures/snow_choices.jsonl
echo "record_snow: docs/pictures/snow_{cover,change,search,grenade}.png and snow_choices.jsonl (seed $seed)"
