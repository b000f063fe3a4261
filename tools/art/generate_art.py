#!/usr/bin/env python3
"""Writes the SVG sources of the game's drawn families: creatures, eggs, page backgrounds,
map tab icons, era previews and zone pictures.

The creature tree and its eras come from the catalogue (content/catalogue), so a kind's look
follows where it sits: its era picks the body family and palette, its place on the page the
ornament. The build runs this script and renders every SVG it writes (cmake/Art.cmake):

    python3 tools/art/generate_art.py --out <folder>      write the SVGs (unchanged files are
                                                          left alone, so the build stays
                                                          incremental)
    python3 tools/art/generate_art.py --list              print the file names it writes
    python3 tools/art/generate_art.py --manifest          refresh this script's entries in
                                                          content/assets.json
"""

import argparse
import json
import os
import sys

# The build runs this from the source tree; leave no byte-code caches behind in it.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artgen import catalogue, creatures, scenes, eggs  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MANIFEST = os.path.join(ROOT, "content", "assets.json")


def pictures(tree):
    """Every picture as (address, file stem, width, height, svg maker)."""
    out = []
    for kind in tree.kinds:
        out.append(
            (
                "Creatures/%s" % kind.item_id,
                "creatures/%s" % kind.item_id.lower(),
                lambda k=kind: creatures.creature_svg(k.leader, k.position, k.depth, k.number),
            )
        )
    for zone in tree.zones:
        out.append(
            ("Eggs/EggZone%d" % zone, "eggs/egg_zone%d" % zone, lambda z=zone: eggs.egg_svg(z))
        )
    for era in tree.eras:
        leader = era.leader
        out.append(
            (
                "Maps/BG_%s" % leader,
                "maps/bg_%s" % leader.lower(),
                lambda e=era: scenes.background_svg(e),
            )
        )
        out.append(
            (
                "Maps/Icon_%s" % leader,
                "maps/icon_%s" % leader.lower(),
                lambda e=era: scenes.icon_svg(e),
            )
        )
        out.append(
            (
                "Previews/%s" % leader,
                "previews/%s" % leader.lower(),
                lambda e=era: scenes.preview_svg(e),
            )
        )
    for zone in tree.zones:
        out.append(
            ("Zones/Zone%d" % zone, "zones/zone%d" % zone, lambda z=zone: scenes.zone_svg(z))
        )
    return out


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return True


def label_of(address):
    """The preload group of a picture.

    Everything small is preloaded with the other pictures ("Texture"). A page background is a
    full screen of pixels and a session shows only the pages it reaches, so backgrounds
    ("Page") and era previews ("Preview") are read when first shown: preloading all of them
    would cost seconds of every start and a few hundred megabytes of memory.
    """
    if address.startswith("Maps/BG_"):
        return "Page"
    if address.startswith("Previews/"):
        return "Preview"
    return "Texture"


# Per era the game builds a preview and a merge effect; their manifest entries are ours to keep.
ERA_TEMPLATES = (("Models/Preview/%s", "EraPreview/%s"), ("Effects/Merge/%s", "MergeEffect/%s"))


def refresh_manifest(items, tree):
    """Replaces this script's entries in the manifest, keeping every other entry in place."""
    with open(MANIFEST, encoding="utf-8") as src:
        text = src.read()
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if line.strip().startswith('"assets"')) + 1
    end = max(i for i, line in enumerate(lines) if line.strip() == "]")
    ours = {address for address, _, _ in items}
    ours.add("Models/Creature")
    ours.update(address % e.leader for address, _ in ERA_TEMPLATES for e in tree.eras)
    kept = []
    for line in lines[start:end]:
        entry = json.loads(line.strip().rstrip(","))
        if entry["address"] not in ours:
            kept.append(json.dumps(entry, ensure_ascii=False))
    made = []
    for address, stem, _ in items:
        made.append(
            json.dumps(
                {
                    "address": address,
                    "kind": "texture",
                    "root": "generated",
                    "file": "art/%s.png" % stem,
                    "labels": [label_of(address)],
                }
            )
        )
    # Templates are objects the game builds, not pictures: no file and no preload label.
    made.append(
        json.dumps({"address": "Models/Creature", "kind": "template", "template": "Creature"})
    )
    for address, template in ERA_TEMPLATES:
        for era in tree.eras:
            made.append(
                json.dumps(
                    {
                        "address": address % era.leader,
                        "kind": "template",
                        "template": template % era.leader,
                    }
                )
            )
    # The drawn families go right after the hand-drawn pictures, before sounds and databases.
    split = next((i for i, line in enumerate(kept) if '"kind": "texture"' not in line), len(kept))
    body = kept[:split] + made + kept[split:]
    out = (
        lines[:start]
        + ["    " + line + "," for line in body[:-1]]
        + ["    " + body[-1]]
        + lines[end:]
    )
    with open(MANIFEST, "w", encoding="utf-8") as dst:
        dst.write("\n".join(out) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="folder to write the SVG files into")
    parser.add_argument("--list", action="store_true", help="print the SVG file names")
    parser.add_argument("--manifest", action="store_true", help="refresh content/assets.json")
    parser.add_argument("--only", help="write only files whose name starts with this")
    args = parser.parse_args()
    tree = catalogue.load(os.path.join(ROOT, "content", "catalogue"))
    items = [(address, stem, make) for address, stem, make in pictures(tree)]
    if args.list:
        for _, stem, _ in items:
            print(stem + ".svg")
    if args.manifest:
        refresh_manifest(items, tree)
    if args.out:
        changed = 0
        for _, stem, make in items:
            if args.only and not stem.startswith(args.only):
                continue
            changed += write_if_changed(os.path.join(args.out, stem + ".svg"), make())
        print("art: %d of %d drawings changed" % (changed, len(items)))


if __name__ == "__main__":
    main()
