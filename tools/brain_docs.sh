#!/bin/sh
# Writes what docs/ shows of the brains, from the program itself: the class catalogue
# (docs/brain_catalogue.md, `redoubt brain catalogue`) and the picture of the soldier's brain
# (docs/brains/soldier.png, `redoubt brain draw`). Neither is edited by hand: a test fails when
# the catalogue differs from what this writes.
set -e
cd "$(dirname "$0")/.."
redoubt=${REDOUBT:-build/default/app/redoubt}
"$redoubt" brain catalogue --format md > docs/brain_catalogue.md.part
mv docs/brain_catalogue.md.part docs/brain_catalogue.md
mkdir -p docs/brains
"$redoubt" brain draw content/brains/soldier.json --out docs/brains/soldier.png
