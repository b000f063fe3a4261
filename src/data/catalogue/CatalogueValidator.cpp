/*
 * Checks a linked catalogue against the game's design rules and adds an issue for each breach,
 * changing nothing in the catalogue itself. Two entry points build a short-lived checker: one runs
 * the whole list of rules, the other just the shape of the evolution tree. Both first index which
 * map a creature lives on and which kind it evolves from, and later checks read these two indexes.
 * The checks that walk the tree downwards wait until its shape is known to be sound. Issues are
 * located by the address of the offending object, so objects are passed by pointer or reference.
 */
#include "data/catalogue/CatalogueValidator.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "data/catalogue/CatalogueReport.hpp"
#include "data/catalogue/CatalogueSources.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ItemBoosterObject.hpp"
#include "data/catalogue/ItemMissionObject.hpp"
#include "data/catalogue/ItemPackage.hpp"
#include "data/catalogue/MapObject.hpp"
#include "data/catalogue/PackageCreatureObject.hpp"
#include "data/catalogue/ShopDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "economy/UnitDefineLevelAmount.hpp"

namespace Mub {

namespace {

// Levels at which level-defined values are sampled for range checks: far beyond any upgrade
// the shops sell, cheap to compute.
constexpr int kCheckedLevels = 100;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Returns the number after "Mub", or -1 when the ID is not "Mub" followed by digits.
long creatureNumber(const std::string& id) {
    // The size test guards the read of id[3] below, so a bare "Mub" already ends here.
    if (id.size() <= 3 || id.compare(0, 3, "Mub") != 0) return -1;
    // A leading zero is refused, which leaves one spelling per number: "Mub7" gives 7, while
    // "Mub07" and "Mub0" give -1.
    if (id[3] == '0') return -1;
    long number = 0;
    for (std::size_t i = 3; i < id.size(); ++i) {
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // outside ASCII can have.
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return -1;
        // Tested before the multiplication, so the number cannot overflow even a 32-bit long: the
        // largest value let through, 100000000, grows to 1000000009 at most. "Mub12" goes 0, 1,
        // 12.
        if (number > 100000000) return -1;
        number = number * 10 + (id[i] - '0');
    }
    return number;
}

// A checker serves one run and is then dropped. Its two indexes are filled by emplace, so indexing
// a second time on the same object would report each entry as a duplicate of itself.
class RuleChecker {
  public:
    RuleChecker(const GameDatabase& db, const CatalogueSources& sources, CatalogueReport& report)
        : db_(db), sources_(sources), report_(report) {}

    // Checks what every catalogue needs before its tree can be walked at all: one parent per
    // kind, no loop, everything below "Mub1".
    bool runSafety() {
        // The shape check follows the parent links filled in here; with an empty index it would
        // see no parents and miss a loop.
        indexMaps();
        return checkTreeShape();
    }

    // The order matters in two places. Indexing comes first because the creature, tree, package
    // and page checks read its maps. The tree check comes before pages and eras, which are skipped
    // when it fails. The other checks run whatever was found before them, so one load reports as
    // much as possible.
    void run() {
        indexMaps();
        checkRequiredContent();
        checkCreatures();
        const bool treeSound = checkTreeShape();
        checkPackageCreatures();
        checkVariantItems();
        // Both checks go down through creatureChilds. The walk in checkEras keeps no set of
        // visited kinds, so on a loop it would never end.
        if (treeSound) {
            checkPages();
            checkEras();
        }
        checkZones();
        checkCreatureShops();
        checkLevelValues();
        checkMachines();
        checkBoosters();
        checkWheel();
        checkCases(db_.containerMagicCase, "containerMagicCase");
        checkCases(db_.containerRewardADS, "containerRewardADS");
        checkMissions();
        checkStartingItems();
        checkOffers();
    }

  private:
    // Builds the full JSON path from where the object was written plus the field inside it:
    // "/creatures/12" and "/creatureChilds/0" give "/creatures/12/creatureChilds/0". The lookup is
    // by address, so callers must pass the object held by the catalogue; a copy would fall back to
    // the index file.
    void error(const void* thing, const std::string& sub, std::string message) {
        CatalogueLocation where = sources_.of(thing);
        report_.add(where.file, where.path + sub, std::move(message));
    }
    // For problems with no object to point at, such as a required item that is absent.
    void errorAtIndex(std::string message) {
        report_.add(sources_.indexFile, "", std::move(message));
    }

    // The position in MapCollection is the order of progress: "the next map" in the page rules
    // means this index plus one. A map outside the collection, null included, gives -1.
    int mapIndex(const MapObject* map) const {
        for (std::size_t i = 0; i < db_.MapCollection.size(); ++i) {
            if (db_.MapCollection[i] == map) return static_cast<int>(i);
        }
        return -1;
    }

    // Package creatures sit in the same collection but take no part in evolution, so the tree,
    // numbering and shop rules go through this list. It is rebuilt on each call and keeps the
    // collection's order.
    std::vector<const CreatureItem*> kinds() const {
        std::vector<const CreatureItem*> list;
        for (const CreatureItem* creature : db_.CreatureCollection) {
            if (dynamic_cast<const PackageCreatureObject*>(creature) == nullptr) {
                list.push_back(creature);
            }
        }
        return list;
    }

    // Fills mapOf_ and parentOf_ and reports a second home or a second parent on the way. The
    // first entry found wins, so later checks work with one map and one parent per creature even
    // when the data names more.
    void indexMaps() {
        for (const MapObject* map : db_.MapCollection) {
            for (std::size_t i = 0; i < map->childCreatures.size(); ++i) {
                const CreatureItem* creature = map->childCreatures[i];
                // On a duplicate emplace leaves the first map in place and returns it, which lets
                // the message name the map that already holds the creature.
                auto [found, added] = mapOf_.emplace(creature, map);
                if (!added) {
                    error(map, "/childCreatures/" + std::to_string(i),
                          quoted(creature->itemID) + " already lives on map " +
                              quoted(found->second->itemID));
                }
            }
        }
        for (const CreatureItem* creature : kinds()) {
            for (const CreatureItem* child : creature->creatureChilds) {
                auto [found, added] = parentOf_.emplace(child, creature);
                // Two different mistakes end up here: another kind already claimed this child, or
                // the same parent names it twice. Comparing the stored parent with the current one
                // tells them apart.
                if (!added && found->second != creature) {
                    error(creature, "/creatureChilds",
                          quoted(child->itemID) + " already evolves from " +
                              quoted(found->second->itemID));
                } else if (!added) {
                    error(creature, "/creatureChilds", quoted(child->itemID) + " listed twice");
                }
            }
        }
    }

    // Looks up the content that must exist under fixed IDs. The checks are independent, so one
    // missing entry does not hide the next, and each front() is reached only after the collection
    // was found not to be empty.
    void checkRequiredContent() {
        if (db_.ZoneCollection.empty()) errorAtIndex("the catalogue has no zone");
        if (db_.MapCollection.empty()) errorAtIndex("the catalogue has no map");
        if (db_.CreatureCollection.empty() || db_.CreatureCollection.front()->itemID != "Mub1") {
            errorAtIndex("the first creature kind must be \"Mub1\"");
        }
        if (!db_.ZoneCollection.empty() && db_.ZoneCollection.front()->itemID != "Zone1") {
            error(db_.ZoneCollection.front(), "", "the first zone must be \"Zone1\"");
        }
        if (!db_.MapCollection.empty()) {
            const MapObject* first = db_.MapCollection.front();
            if (first->itemID != "Map1_1") error(first, "", "the first map must be \"Map1_1\"");
            // One era on the first map is enough, whichever leader it has; a later rule ties that
            // leader to the root.
            bool hasTree = false;
            for (const CreatureCollectionTree& tree : db_.treeCreature)
                hasTree |= tree.map == first;
            if (!hasTree) error(first, "", "the first map has no era (treeCreature entry)");
        }
        // Presence and category are tested apart, since a missing item has no place in the files
        // and goes to the index, while one of the wrong category is reported where it was written.
        for (const char* id : {"Coin", "Crystal", "TicketSpin"}) {
            const BaseItemGame* item = db_.getItemInventory(id);
            if (item == nullptr) {
                errorAtIndex(std::string("the item \"") + id + "\" is missing");
            } else if (item->categoryItem != CategoryItem::COMMON) {
                error(item, "", std::string("the item \"") + id + "\" must be COMMON");
            }
        }
        for (const char* name : {"ShopGold", "ShopCrystal"}) {
            if (db_.getShop(name) == nullptr) {
                errorAtIndex(std::string("the shop \"") + name + "\" is missing");
            }
        }
        for (const char* id : {"Mub6", "Mub7", "Mub12"}) {
            if (db_.getCreature(id) == nullptr) {
                errorAtIndex(std::string("the creature kind \"") + id + "\" is missing");
            }
        }
        // The evolution pack opens the era choice after "Mub12" and records "Mub7" as the
        // second map's leader.
        if (const CreatureItem* twelve = db_.getCreature("Mub12");
            twelve != nullptr && twelve->creatureChilds.size() < 2) {
            // A missing "Mub12" was reported by the loop above and is passed over here, so it does
            // not raise a second issue.
            error(twelve, "/creatureChilds", "\"Mub12\" must branch into at least two eras");
        }
        // A catalogue with a single map has no second map to lead, so the rule starts at two.
        if (db_.MapCollection.size() >= 2) {
            const CreatureCollectionTree* tree = db_.getTreeByLeader("Mub7");
            if (tree == nullptr || tree->map != db_.MapCollection[1]) {
                errorAtIndex("\"Mub7\" must lead the era of the second map");
            }
        }
    }

    // Checks each kind by itself and against its direct children only, which is why it can run
    // before the tree is known to be free of loops.
    void checkCreatures() {
        for (const CreatureItem* creature : kinds()) {
            if (creature->categoryItem != CategoryItem::CREATURE) {
                error(creature, "/categoryItem", "a creature kind must be CREATURE");
            }
            const long number = creatureNumber(creature->itemID);
            if (number < 0) {
                error(creature, "/itemID",
                      "a creature kind's ID must be \"Mub\" followed by its number, found " +
                          quoted(creature->itemID));
            }
            if (mapOf_.find(creature) == mapOf_.end()) {
                error(creature, "", quoted(creature->itemID) + " lives on no map");
            }
            for (std::size_t i = 0; i < creature->creatureChilds.size(); ++i) {
                const CreatureItem* child = creature->creatureChilds[i];
                const long childNumber = creatureNumber(child->itemID);
                // A malformed ID on either side yields -1 and skips the comparison, since no order
                // can be read from it. "Mub7" may evolve into "Mub8" or "Mub12", but "Mub5" or
                // "Mub7" itself is reported.
                if (number >= 0 && childNumber >= 0 && childNumber <= number) {
                    error(creature, "/creatureChilds/" + std::to_string(i),
                          "kinds are numbered in evolution order: " + quoted(child->itemID) +
                              " must come after " + quoted(creature->itemID));
                }
            }
            for (const ZoneObject* zone : db_.ZoneCollection) {
                auto found = creature->goldAFKReward.find(zone->itemID);
                // A zone the kind has no entry for takes a default amount through the same sign
                // test as a written one, so the reward table is checked against the full list of
                // zones and not just the zones it mentions.
                const BigAmount gold = found != creature->goldAFKReward.end()
                                           ? amountFromText(found->second)
                                           : BigAmount();
                if (gold.sign() <= 0) {
                    error(creature, "/goldAFKReward",
                          quoted(creature->itemID) + " earns nothing in " + quoted(zone->itemID));
                }
                for (const CreatureItem* child : creature->creatureChilds) {
                    // Equal income is accepted: after a parent earning "1.5K", a child with "1.5K"
                    // passes and one with "1.2K" is reported. The issue is placed on the child,
                    // under the zone's ID.
                    if (amountFromText(child->getGoldAFK(zone->itemID)) < gold) {
                        error(child, "/goldAFKReward/" + zone->itemID,
                              quoted(child->itemID) + " earns less than " +
                                  quoted(creature->itemID) + " it is merged from");
                    }
                }
            }
        }
    }

    // Checks that the kinds form one tree below "Mub1"; false when walking it is not safe.
    bool checkTreeShape() {
        // Each kind has one parent at most (indexMaps), so a loop shows as a parent chain that
        // never reaches a kind without a parent.
        const std::size_t count = parentOf_.size();
        // Climbs from each child towards the root. A chain without a loop has no more links than
        // the index has entries, so climbing further than that proves a loop. With "Mub1" to
        // "Mub2" to "Mub3" the count is 2, and from "Mub3" the climb passes "Mub1" and ends at
        // null after 2 steps.
        for (const auto& [child, parent] : parentOf_) {
            const CreatureItem* step = parent;
            std::size_t climbed = 0;
            while (step != nullptr && climbed <= count) {
                step = parentOrNone(step);
                ++climbed;
            }
            if (step != nullptr) {
                error(child, "", "the evolution tree loops through " + quoted(child->itemID));
                // One loop is enough: the children on it or below it would all fail the same way
                // and flood the report.
                return false;
            }
        }
        const CreatureItem* root = db_.getCreature("Mub1");
        if (root == nullptr) return false;
        // The loop test does not cover this case, because "Mub1" could have a parent that itself
        // evolves from nothing.
        if (parentOf_.count(root) != 0) {
            error(root, "", "\"Mub1\" is the root and evolves from nothing");
            return false;
        }
        // Walks down from the root with an explicit stack. The set of seen kinds makes the walk
        // end even when a child is listed under several parents, and afterwards tells which kinds
        // were never reached.
        std::set<const CreatureItem*> seen;
        std::vector<const CreatureItem*> stack{root};
        bool sound = true;
        while (!stack.empty()) {
            const CreatureItem* creature = stack.back();
            stack.pop_back();
            if (!seen.insert(creature).second) {
                // Reached twice: it evolves from two kinds, reported when the maps were indexed.
                sound = false;
                continue;
            }
            for (const CreatureItem* child : creature->creatureChilds)
                stack.push_back(child);
        }
        // A kind can have a correct chain of its own and still hang apart from "Mub1"; comparing
        // the full list with the kinds reached finds it.
        for (const CreatureItem* creature : kinds()) {
            if (seen.count(creature) == 0) {
                error(creature, "", quoted(creature->itemID) + " does not evolve from \"Mub1\"");
                sound = false;
            }
        }
        return sound;
    }

    // These creatures are containers placed on a map as a whole. They need a map and contents but
    // no children, and kinds inside them must live on the very map the package is placed on.
    void checkPackageCreatures() {
        for (const CreatureItem* creature : db_.CreatureCollection) {
            const auto* package = dynamic_cast<const PackageCreatureObject*>(creature);
            if (package == nullptr) continue;
            if (package->categoryItem != CategoryItem::PACKAGE_CREATURE) {
                error(package, "/categoryItem", "a package creature must be PACKAGE_CREATURE");
            }
            if (package->parentMap == nullptr) {
                error(package, "", quoted(package->itemID) + " has no parentMap to be placed on");
            }
            if (!package->creatureChilds.empty()) {
                error(package, "/creatureChilds", "a package creature does not evolve");
            }
            if (package->creatureExtra.empty()) {
                error(package, "/creatureExtra", quoted(package->itemID) + " holds no creature");
            }
            for (std::size_t i = 0; i < package->creatureExtra.size(); ++i) {
                const CreatureItem* inside = package->creatureExtra[i];
                auto home = mapOf_.find(inside);
                // The comparison needs both sides. A package without a parentMap was reported
                // above, and a content without a home map has nothing to compare, so neither gives
                // a second issue here.
                if (home != mapOf_.end() && package->parentMap != nullptr &&
                    home->second != package->parentMap) {
                    error(package, "/creatureExtra/" + std::to_string(i),
                          quoted(inside->itemID) + " lives on " + quoted(home->second->itemID) +
                              ", not on the package's map " + quoted(package->parentMap->itemID));
                }
            }
        }
    }

    void checkVariantItems() {
        for (const BaseItemGame* item : db_.ItemInventoryCollection) {
            // Containing the ID of one zone is enough, at any position: "EggZone1" passes when
            // "Zone1" exists, while plain "Egg" is reported. With no zones at all, each variant
            // item is reported.
            if (!item->variantItem) continue;
            bool named = false;
            for (const ZoneObject* zone : db_.ZoneCollection) {
                named |= item->itemID.find(zone->itemID) != std::string::npos;
            }
            if (!named) {
                error(item, "/variantItem",
                      "an item that exists once per zone must carry its zone's ID in its ID");
            }
        }
    }

    // Each era's first amountCreature kinds in pre-order form the page: a straight chain on
    // the era's map whose top evolves into the leaders of the next map.
    void checkPages() {
        // Collects the kinds shown by the eras of each map, so the last loop can find residents
        // that no era shows.
        std::map<const MapObject*, std::set<const CreatureItem*>> onPages;
        std::set<std::pair<const CreatureItem*, const MapObject*>> seenEras;
        // Taken by reference because the address of the element is the key under which its place
        // in the files is stored.
        for (const CreatureCollectionTree& tree : db_.treeCreature) {
            if (tree.creatureLeader == nullptr || tree.map == nullptr) {
                error(&tree, "", "an era needs a creatureLeader and a map");
                continue;
            }
            // An era is identified by leader and map together. A repeat is reported once and
            // skipped, which avoids repeating the chain issues of the first.
            if (!seenEras.insert({tree.creatureLeader, tree.map}).second) {
                error(&tree, "",
                      "a second era for " + quoted(tree.creatureLeader->itemID) + " on " +
                          quoted(tree.map->itemID));
                continue;
            }
            // Must come before the casts to size_t below, where a negative amount would turn into
            // a huge limit.
            if (tree.amountCreature < 1) {
                error(&tree, "/amountCreature", "an era's page holds at least one kind");
                continue;
            }
            std::vector<const CreatureItem*> chain;
            tree.creatureLeader->getChild(chain, static_cast<std::size_t>(tree.amountCreature));
            // A short chain is reported, yet the checks go on with the kinds that were found, so
            // their own mistakes still show in the same run.
            if (chain.size() < static_cast<std::size_t>(tree.amountCreature)) {
                error(&tree, "/amountCreature",
                      "the era of " + quoted(tree.creatureLeader->itemID) + " has only " +
                          std::to_string(chain.size()) + " kinds below its leader");
            }
            const int index = mapIndex(tree.map);
            for (std::size_t i = 0; i < chain.size(); ++i) {
                const CreatureItem* creature = chain[i];
                onPages[tree.map].insert(creature);
                auto home = mapOf_.find(creature);
                if (home == mapOf_.end() || home->second != tree.map) {
                    error(&tree, "",
                          quoted(creature->itemID) + " is on the page of " +
                              quoted(tree.creatureLeader->itemID) + " but does not live on " +
                              quoted(tree.map->itemID));
                }
                // The last kind of the chain is the top of the page. For a chain "Mub1" to "Mub6",
                // the kinds up to "Mub5" must have exactly one child each, while "Mub6" may have
                // none, one or several.
                const bool top = i + 1 == chain.size();
                if (!top && creature->creatureChilds.size() != 1) {
                    error(creature, "/creatureChilds",
                          quoted(creature->itemID) +
                              " is inside a page and must evolve into "
                              "exactly one kind");
                }
                if (!top) continue;
                for (const CreatureItem* next : creature->creatureChilds) {
                    const CreatureCollectionTree* era = db_.getTreeByLeader(next->itemID);
                    // On the last map no index equals index + 1, so a top there that still evolves
                    // is reported; the tops of the last map must be final kinds.
                    if (era == nullptr || mapIndex(era->map) != index + 1) {
                        error(creature, "/creatureChilds",
                              quoted(next->itemID) + " follows the top of " +
                                  quoted(tree.map->itemID) +
                                  " and must lead an era on the next map");
                    }
                }
            }
            // A leader beyond the first map opens its page from the top of the page before.
            const CreatureItem* parent = parentOrNone(tree.creatureLeader);
            // In a sound tree "Mub1" is the one kind without a parent, so this ties eras of the
            // first map to the root, and the test after it keeps the root from leading an era
            // further on.
            if (index == 0 && parent != nullptr) {
                error(&tree, "/creatureLeader", "the first map's era starts at the root");
            }
            if (index > 0 && parent == nullptr) {
                error(&tree, "/creatureLeader",
                      quoted(tree.creatureLeader->itemID) + " evolves from nothing");
            }
        }
        for (const MapObject* map : db_.MapCollection) {
            for (const CreatureItem* creature : map->childCreatures) {
                // A map without any usable era gets an empty set here, and so has all its
                // residents reported.
                if (onPages[map].count(creature) == 0) {
                    error(map, "/childCreatures",
                          quoted(creature->itemID) + " lives on " + quoted(map->itemID) +
                              " but is on no era's page");
                }
            }
        }
    }

    // Gives null for the root, and for anything else that no kind names as a child; the climb in
    // checkTreeShape ends on that null.
    const CreatureItem* parentOrNone(const CreatureItem* creature) const {
        auto found = parentOf_.find(creature);
        return found != parentOf_.end() ? found->second : nullptr;
    }

    // The era choice greys a leader once as many zones hold it as it has final kinds. Every
    // zone that reaches a branching kind must still find one era open, so a branching kind
    // needs at least as many final kinds as zones can reach it.
    void checkEras() {
        const int zones = static_cast<int>(db_.ZoneCollection.size());
        const CreatureItem* root = db_.getCreature("Mub1");
        if (root == nullptr) return;
        struct Step {
            const CreatureItem* creature;
            int reach;
        };
        // Each step carries how many zones can arrive at that kind. All zones start at the root,
        // so the walk begins with the full number.
        std::vector<Step> stack{{root, zones}};
        while (!stack.empty()) {
            // Copied, not referenced: the pop removes the element, and the pushes further down may
            // move the stack's storage.
            const Step step = stack.back();
            stack.pop_back();
            const CreatureItem* creature = step.creature;
            const bool branches = creature->creatureChilds.size() >= 2;
            // With 3 zones and two eras of 1 and 2 final kinds, 3 is not below 3 and the branch
            // passes. With 4 zones it is reported, since the fourth would find both eras closed.
            if (branches && creature->countWayFromThisChild() < step.reach) {
                error(creature, "/creatureChilds",
                      quoted(creature->itemID) + " branches into " +
                          std::to_string(creature->creatureChilds.size()) + " eras with " +
                          std::to_string(creature->countWayFromThisChild()) + " final kinds, but " +
                          std::to_string(step.reach) +
                          " zones can reach it: a zone would find every era greyed");
            }
            for (const CreatureItem* child : creature->creatureChilds) {
                // Below a branch, no more zones can enter an era than it has final kinds, so the
                // reach is capped there: 3 zones over eras with 1 and 2 final kinds give 1 and 2.
                // A kind with a single child passes its reach on unchanged.
                const int reach =
                    branches ? std::min(step.reach, child->countWayFromThisChild()) : step.reach;
                stack.push_back({child, reach});
            }
        }
    }

    void checkZones() {
        for (const ZoneObject* zone : db_.ZoneCollection) {
            const std::string& id = zone->itemID;
            // The empty test must stay first, because back() on an empty string is undefined.
            if (id.empty() || !std::isdigit(static_cast<unsigned char>(id.back()))) {
                error(zone, "/itemID", "a zone's ID must end in a digit (crystal prices read it)");
            }
            if (zone->factorTap < 0) error(zone, "/factorTap", "factorTap must not be negative");
            const PackageInZone* egg = zone->getPackage("Default");
            // A missing "Default" entry and an entry without a package count as the same problem,
            // and both are ruled out before the ID is read. For "Zone1" the package must be
            // exactly "EggZone1".
            if (egg == nullptr || egg->package == nullptr) {
                error(zone, "/packages", quoted(id) + " has no \"Default\" egg package");
            } else if (egg->package->itemID != "Egg" + id) {
                error(zone, "/packages",
                      "the \"Default\" egg package of " + quoted(id) + " must be " +
                          quoted("Egg" + id));
            }
            if (zone->coinBank == nullptr) {
                error(zone, "/coinBank", quoted(id) + " has no coin bank");
            } else if (zone->coinBank->itemID.find("CoinBank") == std::string::npos ||
                       zone->coinBank->itemID.find(id) == std::string::npos) {
                error(zone, "/coinBank",
                      "a coin bank's ID must contain \"CoinBank\" and the zone's ID");
            }
            if (zone->shopCreature == nullptr) {
                error(zone, "/shopCreature", quoted(id) + " has no creature shop");
            }
        }
    }

    void checkCreatureShops() {
        const BaseItemGame* coin = db_.getItemInventory("Coin");
        const BaseItemGame* crystal = db_.getItemInventory("Crystal");
        // A zone without a shop was reported by checkZones and is skipped. For the others the
        // check goes both ways: each kind needs a row, and each row must sell a creature.
        for (const ZoneObject* zone : db_.ZoneCollection) {
            const ShopDatabase* shop = zone->shopCreature;
            if (shop == nullptr) continue;
            for (const CreatureItem* creature : kinds()) {
                if (shop->getInfoItem(creature->itemID) == nullptr) {
                    error(shop, "/items",
                          "the creature shop of " + quoted(zone->itemID) + " has no row for " +
                              quoted(creature->itemID));
                }
            }
            for (std::size_t i = 0; i < shop->items.size(); ++i) {
                const ShopItemInfo& offer = shop->items[i];
                if (dynamic_cast<const CreatureItem*>(offer.itemSell) == nullptr) {
                    error(&offer, "/itemSell", "a creature shop sells creature kinds only");
                    continue;
                }
                // The price is taken at level 0 alone; the shape at higher levels is not looked at
                // here.
                const std::vector<PaymentWay> price = offer.paymentWays.getUnit(0);
                // The size tests guard the element reads after them, so their order must be kept.
                // Further payment ways beyond the first two are accepted, but the first must be
                // the coin line and the second the crystal line.
                const bool shaped = price.size() >= 2 && price[0].exchangeItems.size() == 1 &&
                                    price[1].exchangeItems.size() == 1 &&
                                    price[0].exchangeItems[0].item == coin &&
                                    price[1].exchangeItems[0].item == crystal;
                if (!shaped) {
                    error(&offer, "/paymentWays",
                          "a creature shop row pays in two ways: one line of \"Coin\", then one "
                          "line of \"Crystal\"");
                }
            }
        }
    }

    template <class TLevel>
    void checkTableOrder(const void* owner, const std::string& field, const TLevel& level) {
        // Starts at the second row, so an empty table or a single row passes. Equal levels are
        // allowed; rows requiring 0, 5, 3 are reported at index 2, and the first break ends the
        // check.
        for (std::size_t i = 1; i < level.unitDefines.size(); ++i) {
            if (level.unitDefines[i].levelRequire < level.unitDefines[i - 1].levelRequire) {
                error(owner, field + "/unitDefines/" + std::to_string(i),
                      "the level table must be sorted by levelRequire");
                return;
            }
        }
    }

    void checkLevelValues() {
        // Goes through all owned entries, so the order of the three tables is checked even for an
        // item that neither restores nor has a cap. The value ranges are tested just for items
        // that use them.
        for (const auto& owned : db_.entries()) {
            const BaseItemGame* item = owned.get();
            checkTableOrder(item, "/limitInInventory", item->limitInInventory);
            checkTableOrder(item, "/timeToRestore", item->timeToRestore);
            checkTableOrder(item, "/quantityRestore", item->quantityRestore);
            if (item->isRestoreAble()) {
                for (int level = 0; level <= kCheckedLevels; ++level) {
                    // Written as a negation so that a value that is not a number fails too; a
                    // plain "less than one" would let it through. The first bad level from 0 to
                    // 100 is reported and the sampling stops.
                    if (!(item->timeToRestore.getUnit(level) >= 1.0f)) {
                        error(item, "/timeToRestore",
                              "a restore step must last at least one second; at level " +
                                  std::to_string(level) + " it is " +
                                  std::to_string(item->timeToRestore.getUnit(level)));
                        break;
                    }
                }
            }
            if (item->isLimit()) {
                for (int level = 0; level <= kCheckedLevels; ++level) {
                    // A cap of 0 is accepted. As with the restore time, one issue names the first
                    // level where the rule breaks.
                    if (item->limitInInventory.getUnit(level) < 0) {
                        error(item, "/limitInInventory",
                              "a cap must not be negative; at level " + std::to_string(level) +
                                  " it is " +
                                  std::to_string(item->limitInInventory.getUnit(level)));
                        break;
                    }
                }
            }
        }
        for (const ShopDatabase* shop : db_.ShopCollection) {
            for (const ShopItemInfo& offer : shop->items) {
                checkTableOrder(&offer, "/paymentWays", offer.paymentWays);
                // At -1 there is no limit, and 0 and above are levels, so -2 is the first value
                // refused.
                if (offer.limitUpgrade < -1) {
                    error(&offer, "/limitUpgrade", "limitUpgrade is -1 (no limit) or a level");
                }
            }
        }
        for (const UnitDefineLevelIntVariable* variable : db_.variables) {
            checkTableOrder(variable, "/value", variable->value);
        }
    }

    // Checks one field of a module or booster: present with the right type when required.
    enum class Want { Integer, Number, Text, Flag, Seconds };

    // Looks at the JSON type as written, without conversion: 5 fits Integer and Number, while 5.0
    // fits Number only and "5" fits neither.
    bool fieldFits(const nlohmann::json& value, Want want) const {
        switch (want) {
            case Want::Integer:
                return value.is_number_integer();
            case Want::Number:
                return value.is_number();
            case Want::Text:
                return value.is_string();
            case Want::Flag:
                return value.is_boolean();
            case Want::Seconds:
                // Seconds come in two forms. A plain number must be above 0. A pair of integers is
                // a range with its upper end left out, so [60, 120] fits, while [60, 60] holds no
                // value and [0, 60] could give 0.
                if (value.is_number()) return value.get<double>() > 0;
                return value.is_array() && value.size() == 2 && value[0].is_number_integer() &&
                       value[1].is_number_integer() && value[0].get<long>() > 0 &&
                       value[0].get<long>() < value[1].get<long>();
        }
        return false;
    }

    // A field that is not required may be absent, but when present its type is checked like any
    // other.
    struct FieldRule {
        const char* name;
        Want want;
        bool required;
    };

    // Works in two passes: the rules are looked up in the fields, then the fields in the rules. A
    // misspelt required field therefore gives two issues, one for the missing name and one for the
    // unknown one, which together show the slip.
    void checkFields(const void* owner, const std::string& where, const nlohmann::json& fields,
                     std::initializer_list<FieldRule> rules) {
        for (const FieldRule& rule : rules) {
            auto found = fields.find(rule.name);
            if (found == fields.end()) {
                if (rule.required)
                    error(owner, where, std::string("missing \"") + rule.name + "\"");
                continue;
            }
            if (!fieldFits(*found, rule.want)) {
                const char* what = rule.want == Want::Integer  ? "an integer"
                                   : rule.want == Want::Number ? "a number"
                                   : rule.want == Want::Text   ? "a string"
                                   : rule.want == Want::Flag   ? "true or false"
                                                               : "seconds (a positive number or "
                                                                 "[from, to) integers)";
                error(owner, where + "/" + rule.name, std::string("expected ") + what);
            }
        }
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            bool known = false;
            for (const FieldRule& rule : rules)
                known |= it.key() == rule.name;
            if (!known) error(owner, where + "/" + it.key(), "unknown field " + quoted(it.key()));
        }
    }

    // Each kind of module has its own field list, checked first by checkFields; range and
    // reference tests follow. A new kind needs a branch here, or its items are reported as unknown
    // machines.
    void checkMachines() {
        for (const auto& owned : db_.entries()) {
            const BaseItemGame* item = owned.get();
            const MachineDesign& module = item->machineDesign;
            if (module.empty()) continue;
            const nlohmann::json& f = module.fields;
            if (module.kind == "VipModule") {
                checkFields(item, "/machine", f,
                            {{"quantityCrystal", Want::Integer, true},
                             {"discountCrystal", Want::Number, true},
                             {"timeClaimCrystal", Want::Integer, true}});
                // checkFields records a problem but does not stop, so presence and type are tested
                // again. Reading an absent key from a const JSON object is undefined, and get on
                // the wrong type throws, which loading must not do.
                if (f.contains("timeClaimCrystal") && f["timeClaimCrystal"].is_number_integer() &&
                    f["timeClaimCrystal"].get<long>() <= 0) {
                    error(item, "/machine/timeClaimCrystal", "the crystal period must be positive");
                }
            } else if (module.kind == "UpgradeItemLevelEgg") {
                checkFields(item, "/machine", f, {{"egg", Want::Text, true}});
                if (f.contains("egg") && f["egg"].is_string()) {
                    // The egg is named without its zone and is resolved for each zone, whatever
                    // else the module says.
                    checkPerZone(item, "/machine/egg", f["egg"].get<std::string>(), true);
                }
            } else if (module.kind == "UpgradeLimitSlot" || module.kind == "UpgradeTimeRestore") {
                checkFields(
                    item, "/machine", f,
                    {{"itemUprade", Want::Text, true}, {"varitantZone", Want::Flag, false}});
                if (f.contains("itemUprade") && f["itemUprade"].is_string()) {
                    // When the flag is absent the ID is taken as it stands and must name one item;
                    // when it is true the ID is a stem completed by each zone's ID.
                    const bool perZone = f.value("varitantZone", false) == true;
                    checkPerZone(item, "/machine/itemUprade", f["itemUprade"].get<std::string>(),
                                 perZone);
                }
            } else if (module.kind == "MixingScale") {
                checkFields(item, "/machine", f, {{"timeMixing", Want::Text, true}});
                // This text names a shared value, not an item, so it is looked up among the
                // integer variables.
                if (f.contains("timeMixing") && f["timeMixing"].is_string() &&
                    db_.getIntVariable(f["timeMixing"].get<std::string>()) == nullptr) {
                    error(item, "/machine/timeMixing",
                          "unknown shared value " + quoted(f["timeMixing"].get<std::string>()));
                }
            } else {
                error(item, "/machine/kind", "unknown machine " + quoted(module.kind));
            }
        }
    }

    // Checks that `id` (or `id` + every zone's ID) names a catalogue item.
    void checkPerZone(const void* owner, const std::string& where, const std::string& id,
                      bool perZone) {
        if (!perZone) {
            if (db_.getItemInventory(id) == nullptr)
                error(owner, where, "unknown item " + quoted(id));
            return;
        }
        // With zones "Zone1" and "Zone2", the ID "Egg" needs both "EggZone1" and "EggZone2"; each
        // one missing is reported with its completed name.
        for (const ZoneObject* zone : db_.ZoneCollection) {
            if (db_.getItemInventory(id + zone->itemID) == nullptr) {
                error(owner, where, "unknown item " + quoted(id + zone->itemID));
            }
        }
    }

    // The kind decides which fields the blackBoard may hold, as with the machines. A kind without
    // a branch here is reported as unknown.
    void checkBoosters() {
        for (const auto& owned : db_.entries()) {
            const auto* booster = dynamic_cast<const ItemBoosterObject*>(owned.get());
            if (booster == nullptr) continue;
            const nlohmann::json& board = booster->blackBoard;
            const std::string& kind = booster->boosterID;
            // A booster without a kind is accepted as long as it carries no settings, since
            // nothing says how to read them.
            if (kind.empty()) {
                if (!board.empty()) error(booster, "/blackBoard", "a booster without boosterID");
            } else if (kind == "SuperInCome") {
                checkFields(booster, "/blackBoard", board,
                            {{"time", Want::Seconds, true}, {"fixed", Want::Flag, false}});
            } else if (kind == "DiscountCreature" || kind == "ReduceTimeEgg") {
                // For these two kinds the fraction is stored in a field named like the kind
                // itself, which is why the lookup below can use kind as its key.
                checkFields(booster, "/blackBoard", board,
                            {{kind == "DiscountCreature" ? "DiscountCreature" : "ReduceTimeEgg",
                              Want::Number, true},
                             {"time", Want::Seconds, true}});
                auto fraction = board.find(kind);
                // Both ends are excluded: 0.25 passes, 0 and 1 do not. An absent or non-numeric
                // field was reported by checkFields and is passed over.
                if (fraction != board.end() && fraction->is_number() &&
                    !(fraction->get<double>() > 0 && fraction->get<double>() < 1)) {
                    error(booster, "/blackBoard/" + kind, "expected a fraction between 0 and 1");
                }
            } else if (kind == "NoAds") {
                // The empty rule list makes any field at all an unknown one.
                checkFields(booster, "/blackBoard", board, {});
            } else {
                error(booster, "/boosterID", "unknown booster kind " + quoted(kind));
            }
        }
    }

    void checkWheel() {
        const auto& symbols = db_.wheelMainConfig;
        // A catalogue may leave the wheel out; the rules apply once it has a symbol.
        if (symbols.empty()) return;
        if (symbols.size() < 3) {
            errorAtIndex("the wheel needs at least three symbols (two others show beside a match)");
        }
        bool jackpot = false;
        for (const WheelConfig& symbol : symbols) {
            // The third entry, index 2, is the chance of showing on three reels. One symbol with a
            // positive chance there is enough for the whole wheel.
            jackpot |= symbol.percentRoll[2] > 0;
            if (symbol.change < 0) error(&symbol, "/change", "a weight must not be negative");
            for (float chance : symbol.percentRoll) {
                if (chance < 0) error(&symbol, "/percentRoll", "a chance must not be negative");
            }
        }
        if (!jackpot) {
            errorAtIndex("some wheel symbol must be able to show on three reels");
        }
    }

    void checkCases(const std::vector<ItemMagicCaseConfig>& list, const char* name) {
        // An absent case is accepted, and the return also guards the front() used for the sum's
        // issue.
        if (list.empty()) return;
        double sum = 0;
        for (const ItemMagicCaseConfig& prize : list) {
            sum += prize.rate;
            if (prize.rate < 0) error(&prize, "/rate", "a chance must not be negative");
            // The casts ask for the real type behind the base pointer, and give null for a null
            // item, so a prize without an item is reported here as well.
            if (dynamic_cast<const IExtractItem*>(prize.item) == nullptr &&
                dynamic_cast<const ItemBoosterObject*>(prize.item) == nullptr) {
                error(&prize, "/item", "a prize is a package or a booster");
            }
        }
        // The tolerance absorbs rounding in the written chances: 0.5, 0.3 and 0.2 pass, while 0.5,
        // 0.3 and 0.1 add up to about 0.9 and are reported. The sum belongs to no single prize, so
        // the issue is placed on the first.
        if (std::fabs(sum - 1.0) > 0.01) {
            error(&list.front(), "",
                  std::string("the chances of ") + name + " add up to " + std::to_string(sum) +
                      ", not 1");
        }
    }

    void checkMissions() {
        for (const ItemMissionObject* mission : db_.missionContainer) {
            if (!(mission->timeMission > 0)) {
                error(mission, "/timeMission", "a mission lasts a positive number of seconds");
            }
            for (std::size_t i = 0; i < mission->itemReward.size(); ++i) {
                // The reward is tied to what the package contains, so a plain item is refused, and
                // so is an empty reference, for which the cast gives null. Each reward is reported
                // under its own index.
                if (dynamic_cast<const IExtractItem*>(mission->itemReward[i].item) == nullptr) {
                    error(mission, "/itemReward/" + std::to_string(i),
                          "a mission reward is a package (its first content is the reward)");
                }
            }
        }
    }

    void checkStartingItems() {
        std::set<const BaseItemGame*> seen;
        for (const StartingItem& start : db_.itemADDIfNotExist) {
            // An entry without an item has no category to read, and two of them would look like
            // the same item listed twice.
            if (start.item == nullptr) continue;
            if (start.item->categoryItem != CategoryItem::COMMON) {
                errorAtIndex("the starting item " + quoted(start.itemID) + " must be COMMON");
            }
            // Duplicates are found by the item's address, so it makes no difference how far apart
            // the two entries stand.
            if (!seen.insert(start.item).second) {
                errorAtIndex("the starting item " + quoted(start.itemID) + " is listed twice");
            }
        }
    }

    void checkOffers() {
        // Pointers to the database's own members are kept, not copies, so that an issue finds the
        // place where the offer was written. The names serve the messages.
        const std::pair<const ShopItemInfo*, const char*> offers[] = {
            {&db_.packageMultiplyBonus1, "packageMultiplyBonus1"},
            {&db_.packageMultiplyBonus2, "packageMultiplyBonus2"},
            {&db_.startedKit, "startedKit"}};
        for (const auto& [offer, name] : offers) {
            // An offer that sells nothing gets this one issue; its payment is looked at once there
            // is something to sell.
            if (offer->itemSell == nullptr) {
                errorAtIndex(std::string("the offer ") + name + " sells nothing");
            } else if (!offer->isPaymentByIAP()) {
                error(offer, "/paymentWays",
                      std::string("the offer ") + name + " is an in-app purchase");
            }
        }
        // The empty case was reported in the loop above. Without the null test, the cast would
        // yield null and report the same gap twice.
        if (db_.startedKit.itemSell != nullptr &&
            dynamic_cast<const IExtractItem*>(db_.startedKit.itemSell) == nullptr) {
            error(&db_.startedKit, "/itemSell", "the starter kit sells a package");
        }
    }

    // These are references, so the database, the sources and the report must outlive the checker;
    // the functions below keep it for a single statement.
    const GameDatabase& db_;
    const CatalogueSources& sources_;
    CatalogueReport& report_;
    // Home map of each creature, the first one found when several list it. Creatures on no map
    // have no entry.
    std::unordered_map<const CreatureItem*, const MapObject*> mapOf_;
    // The kind each child evolves from, the first one found. The root has no entry in a sound
    // tree, and the number of entries bounds the climb in checkTreeShape.
    std::unordered_map<const CreatureItem*, const CreatureItem*> parentOf_;
};

}  // namespace

// A temporary checker is enough, because the findings live on in the report passed in.
void checkCatalogueRules(const GameDatabase& database, const CatalogueSources& sources,
                         CatalogueReport& report) {
    RuleChecker(database, sources, report).run();
}

void checkCatalogueTree(const GameDatabase& database, const CatalogueSources& sources,
                        CatalogueReport& report) {
    // The returned flag is dropped, and the caller learns of problems through the report. Indexing
    // runs here too, so a creature listed on two maps is reported even without the design rules.
    RuleChecker(database, sources, report).runSafety();
}

}  // namespace Mub
