#!/usr/bin/env python3
"""The graph-AI soldiers' choices in one level of a run's trace (`redoubt play --trace FILE`).

    tools/snow_choices.py TRACE [--level Snow_5]

Reads the level's play (from its scene's first load to the load of another scene, restarts
included) and finds the first of each choice (of the searches, the longest), from the `ai`
records (character, layer, from, to, trigger) and the `explosion` records:
  cover   - a soldier reached the cover he went for (TakeCover done);
  change  - a soldier whose cover no longer shielded him from his target ("Cover lost") went to
            another one (a TakeCover done half a second or more later);
  search  - a soldier who lost his target searched for him (Search entered) for half a second or
            more (the longest search is the one shown);
  grenade - a grenade a soldier threw (ThrowGrenade entered) went off.
Prints one JSON line per choice: its name, the frame a picture of it is best taken at, and the
trace lines that show it. Exits 1 naming the choices the level did not show.
"""
import argparse
import json
import sys

CHOICES = ("cover", "change", "search", "grenade")


def level_lines(lines, level):
    start = next((i for i, l in enumerate(lines)
                  if '"kind":"scene"' in l and '"name":"%s"' % level in l and '"event":"load"' in l), None)
    if start is None:
        return None
    # Up to the load of another scene: a restart of the level plays on in the same section.
    end = next((i for i in range(start + 1, len(lines))
                if '"kind":"scene"' in lines[i] and '"event":"load"' in lines[i]
                and '"name":"%s"' % level not in lines[i]), len(lines))
    return lines[start:end]


def find(lines):
    """{choice: (picture frame, [trace lines])} for the first of each choice in `lines` (of the
    searches, the longest)."""
    found = {}
    lost = {}         # character -> the "Cover lost" line, while he looks for another cover
    searching = {}    # character -> the line he entered Search with
    thrown = []       # ThrowGrenade lines not yet gone off
    longest = 0       # frames of the longest search so far
    for line in lines:
        if '"kind":"explosion"' in line:
            r = json.loads(line)
            throw = next((t for t in thrown if json.loads(t)["character"] == r.get("thrower")), None)
            if throw and "grenade" not in found:
                # Half a second before it goes off: in the air, its blast ring drawn strong.
                found["grenade"] = (r["frame"] - 30, [throw, line])
            continue
        if '"kind":"ai"' not in line:
            continue
        r = json.loads(line)
        who, frame, source, target = r.get("character"), r["frame"], r.get("from", ""), r.get("to", "")
        if source.startswith("Search#") and who in searching:
            began = searching.pop(who)
            start = json.loads(began)["frame"]
            # The longest search shows best.
            if frame - start >= 30 and frame - start > longest:
                longest = frame - start
                found["search"] = (start + 12, [began, line])
        if source.startswith("TakeCover#") and r.get("trigger") == "Done":
            if "cover" not in found:
                # Settled in it, before anything else can move him.
                found["cover"] = (frame + 12, [line])
            # A cover reached in the same moment is the one he had (the search found it again).
            if who in lost and frame - json.loads(lost[who])["frame"] >= 30 and "change" not in found:
                # Half-way from the cover he gave up to the next one.
                found["change"] = ((json.loads(lost[who])["frame"] + frame) // 2, [lost[who], line])
            lost.pop(who, None)
        if r.get("trigger") == "Cover lost":
            lost[who] = line
        if target.startswith("Search#"):
            searching[who] = line
        if target.startswith("ThrowGrenade#"):
            thrown.append(line)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("trace")
    parser.add_argument("--level", default="Snow_5")
    args = parser.parse_args()
    with open(args.trace) as f:
        lines = f.read().splitlines()
    level = level_lines(lines, args.level)
    if level is None:
        print("snow_choices: %s: no %s in the trace" % (args.trace, args.level), file=sys.stderr)
        return 1
    found = find(level)
    for name in CHOICES:
        if name in found:
            frame, shown = found[name]
            print(json.dumps({"choice": name, "frame": frame, "trace": [json.loads(l) for l in shown]}))
    missing = [c for c in CHOICES if c not in found]
    if missing:
        print("snow_choices: %s: %s showed no %s" % (args.trace, args.level, ", ".join(missing)), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
