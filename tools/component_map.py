#!/usr/bin/env python3
"""The component map: every registered component type and the shipped content that carries it.

    tools/component_map.py [--build DIR]          print the raw table (markdown)
    tools/component_map.py [--build DIR] --check  compare it with docs/STATUS.md's component map
    tools/component_map.py [--build DIR] --update rewrite that map from the content, keeping the
                                                  people's reasons (new unshipped rows say "needs a reason")

The registered types come from the built `redoubt_components` tool (DIR/tools/redoubt_components,
DIR defaults to build/default); where they are carried comes from the scenes and templates under
content/ ("type" of each component of each object). The check fails, naming each difference, when
STATUS.md's map lacks a registered type, lists one that is not registered, or says a type is carried
by other scenes or templates than the content names (the second column, exactly as the raw table
writes it). The third column is the people's: the test scenes, or why no shipped content carries
the type ("tests only: ...", "made by code: ...").
"""

import argparse
import json
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
NONE = "—"


def registered(build):
    tool = pathlib.Path(build) / "tools" / "redoubt_components"
    if not tool.exists():
        sys.exit(f"{tool}: not built (cmake --build {build} --target redoubt_components)")
    out = subprocess.run([str(tool)], check=True, capture_output=True, text=True).stdout
    return [line.split("\t")[0] for line in out.splitlines() if line.strip()]


def carriers():
    """Component type -> sorted names of the scenes and templates that carry it."""
    found = {}

    def walk(obj, where):
        if isinstance(obj, dict):
            for component in obj.get("components", []) if isinstance(obj.get("components"), list) else []:
                if isinstance(component, dict) and isinstance(component.get("type"), str):
                    found.setdefault(component["type"], set()).add(where)
            for value in obj.values():
                walk(value, where)
        elif isinstance(obj, list):
            for value in obj:
                walk(value, where)

    for folder, kind in (("scenes", "scene"), ("templates", "template")):
        for path in sorted((ROOT / "content" / folder).glob("*.json")):
            try:
                doc = json.loads(path.read_text())
            except json.JSONDecodeError as e:
                sys.exit(f"{path}:{e.lineno}:{e.colno}: {e.msg}")
            walk(doc, f"{kind} {path.stem}")
    return {name: sorted(places) for name, places in found.items()}


def shipped(places):
    """Places other than test scenes (Test_*, Bench_*): what the game itself reaches."""
    return [p for p in places if not re.match(r"scene (Test_|Bench_)", p)]


def describe(places):
    """"scenes Desert_1–5, Splash; templates Bullet" — numbered scenes of one name run together."""
    parts = []
    for kind in ("scene", "template"):
        items = [p.split(" ", 1)[1] for p in places if p.startswith(kind + " ")]
        runs, out = {}, []
        for item in items:
            m = re.fullmatch(r"(.*_)(\d+)", item)
            if kind == "scene" and m:
                runs.setdefault(m.group(1), []).append(int(m.group(2)))
            else:
                out.append(item)
        for prefix, numbers in runs.items():
            numbers.sort()
            if len(numbers) > 2 and numbers == list(range(numbers[0], numbers[-1] + 1)):
                out.append(f"{prefix}{numbers[0]}–{numbers[-1]}")
            else:
                out += [f"{prefix}{n}" for n in numbers]
        if out:
            parts.append(f"{kind}s " + ", ".join(sorted(out)))
    return "; ".join(parts) or NONE


def table(names, where):
    rows = ["| component | shipped scenes and templates | test scenes, or why none ships it |", "|---|---|---|"]
    for name in names:
        places = where.get(name, [])
        ship = shipped(places)
        tests = [p for p in places if p not in ship]
        rows.append(f"| `{name}` | {describe(ship)} | {describe(tests)} |")
    return "\n".join(rows)


NEEDS_REASON = "needs a reason"


def status_rows():
    """The map's rows of docs/STATUS.md: name -> (second column, third column)."""
    status = (ROOT / "docs" / "STATUS.md").read_text()
    section = status.split("## Component map", 1)
    if len(section) < 2:
        return None
    rows = {}
    for line in section[1].split("\n## ", 1)[0].splitlines():
        m = re.match(r"\|\s*`([^`]+)`\s*\|([^|]*)\|([^|]*)\|", line)
        if m:
            rows[m.group(1)] = (m.group(2).strip(), m.group(3).strip())
    return rows


def update(names, where):
    """Rewrites the table of docs/STATUS.md's map; the text before the table stays."""
    path = ROOT / "docs" / "STATUS.md"
    status = path.read_text()
    head, _, rest = status.partition("## Component map")
    if not _:
        sys.exit("docs/STATUS.md has no '## Component map' section")
    section, sep, tail = rest.partition("\n## ")
    kept = status_rows()
    intro = section.split("\n| component |", 1)[0].rstrip("\n")
    lines = table(names, where).splitlines()
    for i, line in enumerate(lines[2:], start=2):
        name = re.match(r"\| `([^`]+)`", line).group(1)
        if shipped(where.get(name, [])):
            continue
        reason = kept.get(name, (None, NEEDS_REASON))[1]
        if reason == NONE:
            reason = NEEDS_REASON
        lines[i] = f"| `{name}` | {NONE} | {reason} |"
    path.write_text(head + "## Component map" + intro + "\n\n" + "\n".join(lines) + "\n" + (sep + tail if sep else ""))


def check(names, where):
    found = status_rows()
    if found is None:
        return ["docs/STATUS.md has no '## Component map' section"]
    rows = {name: cols[0] for name, cols in found.items()}
    problems = []
    for name, (_, reason) in found.items():
        if rows[name] == NONE and reason in (NONE, NEEDS_REASON, ""):
            problems.append(f"{name}: no shipped content carries it, and the map gives no reason")
    for name in names:
        ship = shipped(where.get(name, []))
        if name not in rows:
            problems.append(f"{name}: registered, missing from the map")
            continue
        said, content = rows[name], describe(ship)
        if said != content:
            problems.append(f"{name}: the map says '{said}', content has '{content}'")
    for name in rows:
        if name not in names:
            problems.append(f"{name}: in the map, but no such component is registered")
    unknown = sorted(set(where) - set(names))
    problems += [f"{name}: named by {', '.join(where[name])}, but not registered" for name in unknown]
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build" / "default"))
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--update", action="store_true")
    args = parser.parse_args()
    names, where = registered(args.build), carriers()
    if args.update:
        update(names, where)
        return 0
    if not args.check:
        print(table(names, where))
        return 0
    problems = check(names, where)
    for p in problems:
        print(p, file=sys.stderr)
    print(f"component map: {len(names)} components, {len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
