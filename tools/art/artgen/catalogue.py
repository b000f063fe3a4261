"""Reads what the art needs from the catalogue: the eras, their maps and the kinds of each page."""

import json
import os


class Kind:
    def __init__(self, item_id, leader, position, depth):
        self.item_id = item_id
        self.number = int(item_id[3:])
        self.leader = leader
        self.position = position  # place on the era's page, 0 for the leader
        self.depth = depth  # which page of the tree (0 for the first map)


class Era:
    def __init__(self, leader, map_id, depth, kinds):
        self.leader = leader
        self.map_id = map_id
        self.depth = depth
        self.kinds = kinds


class Tree:
    def __init__(self, eras, maps, zones):
        self.eras = eras
        self.zones = zones  # zone numbers in play order (1 for "Zone1")
        self.maps = maps  # map ID -> leaders of the eras that can open it
        self.kinds = sorted((k for e in eras for k in e.kinds), key=lambda k: k.number)


def read(folder, name):
    with open(os.path.join(folder, name), encoding="utf-8") as src:
        return json.load(src)


def load(folder):
    trees = read(folder, "trees.json")["treeCreature"]
    maps = read(folder, "maps.json")["maps"]
    kinds = {c["itemID"]: c for c in read(folder, "creatures.json")["creatures"]}
    page_of = {}
    order = [m["itemID"] for m in maps]
    for m in maps:
        for kid in m.get("childCreatures", []):
            page_of[kid] = m["itemID"]
    eras = []
    for entry in trees:
        leader, map_id = entry["creatureLeader"], entry["map"]
        chain = [leader]
        while len(chain) < entry.get("amountCreature", 6):
            nxt = [
                c for c in kinds[chain[-1]].get("creatureChilds", []) if page_of.get(c) == map_id
            ]
            if not nxt:
                break
            chain.append(nxt[0])
        depth = order.index(map_id)
        eras.append(
            Era(leader, map_id, depth, [Kind(k, leader, i, depth) for i, k in enumerate(chain)])
        )
    by_map = {m: [e.leader for e in eras if e.map_id == m] for m in order}
    zones = [int(z["itemID"][4:]) for z in read(folder, "zones.json")["zones"]]
    return Tree(eras, by_map, zones)
