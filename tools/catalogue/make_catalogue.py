#!/usr/bin/env python3
"""Writes the shipped catalogue (content/catalogue/*.json) and its English terms.

The catalogue files are the design data the game reads; this script is how the first version
was laid out, so the numbers stay consistent with each other (incomes, prices, unlock costs)
and the tree keeps its shape. Edit the tables below and run it again:

    python3 tools/catalogue/make_catalogue.py

It rewrites the catalogue files and merges its terms into content/strings/en.json (terms
other people added there are kept).
"""

import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CATALOGUE = os.path.join(ROOT, "content", "catalogue")
STRINGS = os.path.join(ROOT, "content", "strings", "en.json")

ZONES = ["Zone1", "Zone2", "Zone3", "Zone4", "Zone5", "Zone6"]
ZONE_NAMES = ["Meadow Bay", "Mossy Hollow", "Sunstone Dunes", "Frostpeak Ridge",
              "Coral Lagoon", "Starfall Isles"]
MAPS = ["Map1_1", "Map1_2", "Map1_3", "Map1_4", "Map1_5"]
MAP_NAMES = ["Cradle Field", "Burrow Woods", "Elder Grove", "Wild Reaches", "Summit of Legends"]
PAGE = 6  # kinds on every page

# Coins a kind pays per payment: the zone's base, times GROWTH per rank. Merging two kinds
# into the next must pay off, so GROWTH is above 2.
GROWTH = 2.4
ZONE_BASE = [4 * 150 ** z for z in range(len(ZONES))]
# A zone opens for this many payments of the previous zone's second era leader (rank 6):
# a player who has reached the second page can save up for the next zone in one sitting.
UNLOCK_PAYMENTS = 2000
UNLOCK_RANK = 6
EGG_SECONDS = [8, 10, 12, 14, 16, 18]

FIRST_PAGE = ["Puffling", "Blobbin", "Squeakpip", "Wobblekin", "Fluffnugget", "Sir Snugglepuff"]
SECOND_PAGE = ["Burrowbun", "Thistlehop", "Mossmuncher", "Pebblepaw", "Dewdrop Duke",
               "Captain Cuddleclaw"]
# Era families after "Mub12": each branches into two, each of those continues once more.
ERAS = [
    ("Ember", "Ember Age", [("Cinder", "Cinder Forge", "Magma", "Magma Peaks"),
                            ("Blaze", "Blaze Sky", "Solar", "Solar Crown")]),
    ("Tide", "Tide Age", [("Ripple", "Ripple Reef", "Pearl", "Pearl Depths"),
                          ("Storm", "Storm Coast", "Thunder", "Thunder Heights")]),
    ("Bloom", "Bloom Age", [("Petal", "Petal Garden", "Blossom", "Blossom Realm"),
                            ("Thorn", "Thorn Thicket", "Bramble", "Bramble Kingdom")]),
]
SUFFIX_BY_PAGE = {
    2: ["pup", "kit", "tail", "paw", "fang", "king"],
    3: ["ling", "sprout", "hop", "whisker", "mane", "lord"],
    4: ["drake", "titan", "wing", "heart", "crown", "legend"],
}


def round_sig(value, digits=3):
    """Rounds to `digits` significant digits, as a whole number (never below 1)."""
    if value < 1:
        return 1
    exponent = int(math.floor(math.log10(value)))
    scale = 10 ** max(0, exponent - digits + 1)
    return int(round(value / scale)) * scale


SUFFIXES = ["K", "M", "B", "T"] + ["a" + chr(ord("a") + i) for i in range(15)]


def amount(value):
    """Writes a whole amount as designers do: plain below a million, else short form."""
    value = int(value)
    if value < 1_000_000:
        return str(value)
    group = (len(str(value)) - 1) // 3  # 1 for K, 2 for M...
    unit = 10 ** (3 * group)
    assert value % (unit // 100) == 0, "more than two decimals: %d" % value
    whole, cents = divmod(value // (unit // 100), 100)
    text = str(whole) + ("." + ("%02d" % cents).rstrip("0") if cents else "")
    return text + SUFFIXES[group - 1]


def term(key):
    return {"normalString": key, "isLocalized": True}


def states(*pairs):
    """A picture or model list: (state, asset address) pairs, as the item's look per state."""
    return [{"State": state, "Icon": address} for state, address in pairs]


# Every kind and egg is shown by one object template (its picture is swapped in by state).
CREATURE_MODEL = states(("Default", "Models/Creature"))


STRINGS_OUT = {}


def name(key, text):
    STRINGS_OUT[key] = text
    return term(key)


# --- creature tree, numbered in pre-order --------------------------------------------------

creatures = []  # dicts in pre-order
pages = {m: [] for m in MAPS}
trees = []


def new_kind(label, map_id, rank):
    number = len(creatures) + 1
    kind = {"itemID": "Mub%d" % number, "label": label, "map": map_id, "rank": rank,
            "children": []}
    creatures.append(kind)
    pages[map_id].append(kind["itemID"])
    return kind


def page(labels, map_id, first_rank, era_name):
    kinds = [new_kind(label, map_id, first_rank + i) for i, label in enumerate(labels)]
    for a, b in zip(kinds, kinds[1:]):
        a["children"].append(b["itemID"])
    leader = kinds[0]["itemID"]
    trees.append({"creatureLeader": leader, "map": map_id,
                  "className": name("era.%s.name" % leader, era_name),
                  "amountCreature": PAGE, "mixingEffect": "Effects/Merge/" + leader})
    return kinds


first = page(FIRST_PAGE, MAPS[0], 0, "Hatchling Days")
second = page(SECOND_PAGE, MAPS[1], 6, "Burrow Age")
first[-1]["children"].append(second[0]["itemID"])
for family, family_era, branches in ERAS:
    third = page([family + s for s in SUFFIX_BY_PAGE[2]], MAPS[2], 12, family_era)
    second[-1]["children"].append(third[0]["itemID"])
    for branch, branch_era, summit, summit_era in branches:
        fourth = page([branch + s for s in SUFFIX_BY_PAGE[3]], MAPS[3], 18, branch_era)
        third[-1]["children"].append(fourth[0]["itemID"])
        fifth = page([summit + s for s in SUFFIX_BY_PAGE[4]], MAPS[4], 24, summit_era)
        fourth[-1]["children"].append(fifth[0]["itemID"])


def gold(rank, zone_index):
    return round_sig(ZONE_BASE[zone_index] * GROWTH ** rank)


creature_entries = []
for kind in creatures:
    entry = {"itemID": kind["itemID"],
             "displayNameItem": name("creature.%s.name" % kind["itemID"], kind["label"])}
    if kind["children"]:
        entry["creatureChilds"] = kind["children"]
    entry["icons"] = states(("Default", "Creatures/%s" % kind["itemID"]))
    entry["model"] = CREATURE_MODEL
    entry["goldAFKReward"] = {z: amount(gold(kind["rank"], i)) for i, z in enumerate(ZONES)}
    creature_entries.append(entry)

def map_entry(i, m):
    # A map page looks like the era it is opened in: its background and tab badge per leader,
    # and the era choice shows a preview of each leader's page.
    leaders = [tree["creatureLeader"] for tree in trees if tree["map"] == m]
    return {"itemID": m, "displayNameItem": name("map.%s.name" % m, MAP_NAMES[i]),
            "childCreatures": pages[m], "limitSlot": 16,
            "icons": states(*[p for leader in leaders for p in (
                ("BG" + leader, "Maps/BG_" + leader), ("Icon" + leader, "Maps/Icon_" + leader))]),
            "model": states(*[("[Preview]" + leader, "Models/Preview/" + leader)
                              for leader in leaders])}


map_entries = [map_entry(i, m) for i, m in enumerate(MAPS)]

# --- zones ----------------------------------------------------------------------------------

zone_entries = []
for i, z in enumerate(ZONES):
    unlock = 0 if i == 0 else round_sig(UNLOCK_PAYMENTS * gold(UNLOCK_RANK, i - 1), 2)
    zone_entries.append({
        "itemID": z,
        "displayNameItem": name("zone.%s.name" % z, ZONE_NAMES[i]),
        "moneyToUnlock": amount(unlock),
        "factorTap": i + 1,
        "coinBank": "CoinBank" + z,
        "shopCreature": "ShopCreature" + z,
        "packages": [{"id": "Default", "package": "Egg" + z}],
        "icons": states(("Default", "Zones/" + z)),
    })

# --- items ----------------------------------------------------------------------------------


def item(item_id, label, description=None, **fields):
    entry = {"itemID": item_id, "displayNameItem": name("item.%s.name" % item_id, label)}
    if description:
        entry["descriptionItem"] = name("item.%s.desc" % item_id, description)
    entry.update(fields)
    return entry


def shared_name(item_id, key, **fields):
    entry = {"itemID": item_id, "displayNameItem": term(key)}
    entry.update(fields)
    return entry


name("item.Egg.name", "Mystery Egg")
name("item.CoinBank.name", "Coin Bank")
name("item.Egg.desc", "Tap it and see who hatches!")
name("item.CoinBank.desc", "Fills with coins while you are away.")

items = [
    item("Coin", "Coins", "Buys creatures and opens new zones.",
         icons=states(("Default", "Icons/Coin"))),
    item("Crystal", "Crystals", "Rare and shiny: buys boosters and upgrades.",
         icons=states(("Default", "Icons/Crystal"))),
    item("TicketSpin", "Spin Tickets", "One spin of the Wheel of Fortune.",
         icons=states(("Default", "Icons/TicketSpin"))),
]
for i, z in enumerate(ZONES):
    items.append(shared_name(
        "Egg" + z, "item.Egg.name", kind="PackageCreatureObject", variantItem=True,
        descriptionItem=term("item.Egg.desc"),
        attribute=["RestoreAble", "Limit"], limitInInventory=16,
        timeToRestore={"startUnit": EGG_SECONDS[i],
                       "algrothimTypeUpgrade": "ConstrainDefineFromeSpecifiedLevel",
                       "unitDefines": [{"levelRequire": 1, "unit": -1},
                                       {"levelRequire": 6, "unit": 0}]},
        parentMap=MAPS[0], creatureExtra=["Mub1", "Mub2", "Mub3", "Mub4"],
        icons=states(("Default", "Eggs/Egg" + z)), model=CREATURE_MODEL))
for z in ZONES:
    # One unit of the bank is one second away; the cap grows with the bank upgrade.
    items.append(shared_name(
        "CoinBank" + z, "item.CoinBank.name", variantItem=True,
        descriptionItem=term("item.CoinBank.desc"),
        attribute=["RestoreAble", "Limit"], timeToRestore=1,
        limitInInventory={"startUnit": 28800,
                          "algrothimTypeUpgrade": "ConstrainDefineFromeSpecifiedLevel",
                          "unitDefines": [{"levelRequire": 1, "unit": 7200},
                                          {"levelRequire": 5, "unit": 0}]}))

items += [
    item("GoldPackSmall", "Pouch of Coins", "Half an hour of your zone's income.",
         kind="ItemPackageGold", secAFK=1800),
    item("GoldPackMedium", "Sack of Coins", "Two hours of your zone's income.",
         kind="ItemPackageGold", secAFK=7200),
    item("GoldPackLarge", "Chest of Coins", "Eight hours of your zone's income.",
         kind="ItemPackageGold", secAFK=28800),
    item("GoldPackRandom", "Lucky Coins", "Ten minutes to an hour of your zone's income.",
         kind="ItemPackageGold", isRandom=True, secAFKRandom=[600, 3600]),
    item("CrystalPackSmall", "Handful of Crystals", kind="ItemPackageSimple",
         items=[{"item": "Crystal", "quantity": "60"}]),
    item("CrystalPackMedium", "Bag of Crystals", kind="ItemPackageSimple",
         items=[{"item": "Crystal", "quantity": "330"}]),
    item("CrystalPackLarge", "Box of Crystals", kind="ItemPackageSimple",
         items=[{"item": "Crystal", "quantity": "700"}]),
    item("CrystalPackHuge", "Vault of Crystals", kind="ItemPackageSimple",
         items=[{"item": "Crystal", "quantity": "1500"}]),
    item("CrystalHandful", "Crystal Shards", kind="PackageRamdom",
         items=[{"item": "Crystal", "quantityFrom": "3", "quantityTo": "10"}]),
    item("TicketBundle", "Ticket Bundle", kind="PackageRamdom",
         items=[{"item": "TicketSpin", "quantityFrom": "1", "quantityTo": "3"}]),
    item("RandomMub", "Surprise Mub", "A creature a few steps below your best one.",
         kind="PackRandomCreature", indexRamdom=[2, 5]),
    item("StarterKit", "Starter Kit", "Crystals and tickets for a flying start.",
         kind="ItemPackageSimple",
         items=[{"item": "Crystal", "quantity": "300"}, {"item": "TicketSpin", "quantity": "10"}]),
    item("MultiplyBonus1", "Six of a Kind", "Six copies of a creature of the new era."),
    item("MultiplyBonus2", "Six of a Legend", "Six copies of a creature of the new era."),
    item("BoostIncome1h", "Double Income", "Doubles your income for an hour.",
         kind="ItemBoosterObject", boosterID="SuperInCome", blackBoard={"time": 3600}),
    item("BoostIncome30m", "Income Rush", "Doubles your income for half an hour.",
         kind="ItemBoosterObject", boosterID="SuperInCome", blackBoard={"time": 1800}),
    item("BoostIncomeRandom", "Lucky Income", "Doubles your income for a while.",
         kind="ItemBoosterObject", boosterID="SuperInCome", blackBoard={"time": [600, 1800]}),
    item("BoostDiscount1h", "Creature Sale", "Creatures cost a fifth less for an hour.",
         kind="ItemBoosterObject", boosterID="DiscountCreature",
         blackBoard={"DiscountCreature": 0.2, "time": 3600}),
    item("BoostEggTime1h", "Quick Hatch", "Eggs arrive a quarter sooner for an hour.",
         kind="ItemBoosterObject", boosterID="ReduceTimeEgg",
         blackBoard={"ReduceTimeEgg": 0.25, "time": 3600}),
    item("NoAds", "No Ads", "Removes advertisements for good.",
         kind="ItemBoosterObject", boosterID="NoAds"),
    item("Vip", "VIP Membership", "No ads, double income, 20% more crystals and 10 free "
         "crystals a day.", kind="ItemBoosterObject",
         machine={"kind": "VipModule", "quantityCrystal": 10, "discountCrystal": 0.2,
                  "timeClaimCrystal": 86400}),
    item("UpgradeEgg", "Golden Nest", "Eggs hatch a bigger creature.", kind="ItemUpgradeObject",
         variantLevel=True, machine={"kind": "UpgradeItemLevelEgg", "egg": "Egg"},
         icons=states(("Default", "Icons/UpgradeEgg"))),
    item("UpgradeEggTime", "Warm Nest", "Eggs arrive a second sooner.", kind="ItemUpgradeObject",
         variantLevel=True,
         machine={"kind": "UpgradeTimeRestore", "itemUprade": "Egg", "varitantZone": True},
         icons=states(("Default", "Icons/UpgradeEggTime"))),
    item("UpgradeBank", "Bigger Bank", "The bank holds two more hours of coins.",
         kind="ItemUpgradeObject", variantLevel=True,
         machine={"kind": "UpgradeLimitSlot", "itemUprade": "CoinBank", "varitantZone": True},
         icons=states(("Default", "Icons/UpgradeBank"))),
    item("UpgradeMixing", "Crystal Merge", "Fewer merges for every free crystal.",
         kind="ItemUpgradeObject", machine={"kind": "MixingScale", "timeMixing": "TimeMixLimit"},
         icons=states(("Default", "Icons/UpgradeMixing"))),
]

# --- shops ----------------------------------------------------------------------------------


def line(item_id, quantity, payment=None):
    entry = {"item": item_id, "quantity": quantity}
    if payment:
        entry["typePayment"] = payment
    return entry


def constant_price(*ways):
    return [{"groupID": group, "exchangeItems": lines} for group, lines in ways]


def crystals(n):
    return constant_price((1, [line("Crystal", str(n))]))


def store_offer(item_id, price):
    return {"itemSell": item_id, "typeIncrease": "CountBoughtItem",
            "paymentWays": constant_price((2, [line(item_id, price, "IAP")]))}


def upgrade_offer(item_id, prices):
    # The price shown is the next level's, so level L of the table is what buying level L costs.
    return {"itemSell": item_id, "typeIncrease": "LevelItem", "limitUpgrade": len(prices),
            "paymentWays": {"algrothimTypeUpgrade": "ConstrainDefineFromeSpecifiedLevel",
                            "isSpecifiedUnit": True,
                            "unitDefines": [{"levelRequire": level + 1,
                                             "unit": crystals(price)}
                                            for level, price in enumerate(prices)]}}


shops = []
for z in ZONES:
    # The creature shop's price rule computes every amount; the rows name the currencies.
    shops.append({"nameShop": "ShopCreature" + z, "items": [
        {"itemSell": kind["itemID"], "typeIncrease": "CountBoughtItem",
         "paymentWays": constant_price((0, [line("Coin", "0")]), (1, [line("Crystal", "0")]))}
        for kind in creatures]})
shops += [
    {"nameShop": "ShopGold", "items": [
        {"itemSell": "GoldPackSmall", "typeIncrease": "CountBoughtItem", "paymentWays": crystals(20)},
        {"itemSell": "GoldPackMedium", "typeIncrease": "CountBoughtItem", "paymentWays": crystals(60)},
        {"itemSell": "GoldPackLarge", "typeIncrease": "CountBoughtItem", "paymentWays": crystals(200)},
    ]},
    {"nameShop": "ShopCrystal", "items": [
        store_offer("CrystalPackSmall", "0.99"), store_offer("CrystalPackMedium", "4.99"),
        store_offer("CrystalPackLarge", "9.99"), store_offer("CrystalPackHuge", "19.99"),
    ]},
    {"nameShop": "ShopBooster", "items": [
        {"itemSell": "BoostIncome1h", "typeIncrease": "CountBoughtItem", "paymentWays": crystals(30)},
        {"itemSell": "BoostDiscount1h", "typeIncrease": "CountBoughtItem",
         "paymentWays": crystals(25)},
        {"itemSell": "BoostEggTime1h", "typeIncrease": "CountBoughtItem",
         "paymentWays": crystals(25),
         "conditionShow": {"typeCondition": "MUB_UNLOCK", "goalMub": "Mub3", "forAllZone": True}},
        store_offer("NoAds", "2.99"),
    ]},
    {"nameShop": "ShopUpgrade", "items": [
        upgrade_offer("UpgradeEgg", [50, 150, 400]),
        upgrade_offer("UpgradeEggTime", [20, 40, 70, 110, 160]),
        upgrade_offer("UpgradeBank", [25, 50, 100, 200]),
        upgrade_offer("UpgradeMixing", [15, 30, 60, 120]),
    ]},
]
offers = {
    "packageMultiplyBonus1": store_offer("MultiplyBonus1", "1.99"),
    "packageMultiplyBonus2": store_offer("MultiplyBonus2", "4.99"),
    "startedKit": store_offer("StarterKit", "2.99"),
}

# --- rewards, missions, settings ------------------------------------------------------------

wheel = [
    {"itemType": "CREATUREDOWN5", "percentRoll": [0.4, 0.4, 0.2], "change": 1},
    {"itemType": "CREATUREDOWN2", "percentRoll": [0.5, 0.4, 0.1], "change": 0.5},
    {"itemType": "GOLD", "percentRoll": [0.4, 0.4, 0.2], "change": 3},
    {"itemType": "BIG_GOLD", "percentRoll": [0.5, 0.35, 0.15], "change": 1},
    {"itemType": "DIAMOND", "percentRoll": [0.4, 0.4, 0.2], "change": 1.5},
    {"itemType": "SPIN", "percentRoll": [0.4, 0.4, 0.2], "change": 1},
]
magic_case = [
    {"item": "GoldPackRandom", "rate": 0.35}, {"item": "CrystalHandful", "rate": 0.2},
    {"item": "BoostIncomeRandom", "rate": 0.15}, {"item": "BoostDiscount1h", "rate": 0.1},
    {"item": "RandomMub", "rate": 0.1}, {"item": "TicketBundle", "rate": 0.1},
]
reward_ads = [
    {"item": "GoldPackSmall", "rate": 0.3}, {"item": "CrystalHandful", "rate": 0.2},
    {"item": "BoostIncome30m", "rate": 0.15}, {"item": "BoostEggTime1h", "rate": 0.1},
    {"item": "RandomMub", "rate": 0.15}, {"item": "TicketBundle", "rate": 0.1},
]
missions = [
    {"itemID": "MissionMeadow", "displayNameItem": name("mission.MissionMeadow.name",
                                                        "Picnic in the Meadow"),
     "timeMission": 1800,
     "itemReward": [line("GoldPackMedium", "1"), line("CrystalHandful", "1")]},
    {"itemID": "MissionCave", "displayNameItem": name("mission.MissionCave.name",
                                                      "Glowworm Cave"),
     "timeMission": 7200,
     "itemReward": [line("GoldPackLarge", "1"), line("CrystalHandful", "1"),
                    line("TicketBundle", "1")]},
    {"itemID": "MissionVolcano", "displayNameItem": name("mission.MissionVolcano.name",
                                                         "Sleepy Volcano"),
     "timeMission": 28800,
     "itemReward": [line("GoldPackLarge", "1"), line("RandomMub", "1"),
                    line("CrystalPackSmall", "1")]},
]
starting = [
    {"itemID": "Coin", "quantity": "600"},
    {"itemID": "Crystal", "quantity": "30"},
    {"itemID": "TicketSpin", "quantity": "3"},
    # Owning the merge upgrade switches on a free crystal every so many merges.
    {"itemID": "UpgradeMixing", "quantity": "1"},
    # Every upgrade is owned from the start, so its module applies the bought level at every
    # start (a module hears of a record only while it holds something).
    {"itemID": "UpgradeEgg", "quantity": "1"},
    {"itemID": "UpgradeEggTime", "quantity": "1"},
    {"itemID": "UpgradeBank", "quantity": "1"},
]

# --- writing --------------------------------------------------------------------------------


def dump(value, indent=0):
    """JSON with one small object or list per line, so long lists stay readable in review."""
    pad = "  " * indent
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + len(pad) <= 100 or not isinstance(value, (dict, list)):
        return flat
    if isinstance(value, list):
        inner = [pad + "  " + dump(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(inner) + "\n" + pad + "]"
    inner = [pad + "  " + json.dumps(k) + ": " + dump(v, indent + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(inner) + "\n" + pad + "}"


def write(file_name, sections):
    with open(os.path.join(CATALOGUE, file_name), "w", encoding="utf-8") as out:
        out.write(dump(sections) + "\n")


files = {
    "zones.json": {"zones": zone_entries},
    "maps.json": {"maps": map_entries},
    "creatures.json": {"creatures": creature_entries},
    "trees.json": {"treeCreature": trees},
    "items.json": {"items": items},
    "shops.json": {"shops": shops, "offers": offers},
    "rewards.json": {"wheelMainConfig": wheel, "containerMagicCase": magic_case,
                     "containerRewardADS": reward_ads},
    "missions.json": {"missions": missions},
    "startingItems.json": {"itemADDIfNotExist": starting},
}
os.makedirs(CATALOGUE, exist_ok=True)
for file_name, sections in files.items():
    write(file_name, sections)
write("catalogue.json", {
    "comment": "The game's design data. Generated first by tools/catalogue/make_catalogue.py.",
    "include": list(files.keys()),
    "settings": {"timeAFKShowBoxTreasure": 7200, "timeMinToShowBoxBank": 7200},
    "variables": [{"id": "TimeMixLimit",
                   "value": {"startUnit": 30,
                             "algrothimTypeUpgrade": "ConstrainDefineFromeSpecifiedLevel",
                             "unitDefines": [{"levelRequire": 1, "unit": -5},
                                             {"levelRequire": 5, "unit": 0}]}}],
})

with open(STRINGS, encoding="utf-8") as src:
    strings = json.load(src)
strings.update(STRINGS_OUT)
with open(STRINGS, "w", encoding="utf-8") as out:
    json.dump(dict(sorted(strings.items())), out, ensure_ascii=False, indent=2)
    out.write("\n")
print("wrote %d creature kinds, %d eras, %d items, %d shops, %d terms" % (
    len(creatures), len(trees), len(items), len(shops), len(STRINGS_OUT)))
