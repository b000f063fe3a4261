// The era choice greys a leader once it is held in as many zones as it has final kinds. The
// catalogue check must refuse exactly the trees on which some zone could meet a choice with
// every era greyed. Each case is checked twice: by the catalogue's rule, and by playing every
// possible sequence of choices of every zone against the greying.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/catalogue/CatalogueLoader.hpp"
#include "data/catalogue/CatalogueSources.hpp"
#include "data/catalogue/CatalogueValidator.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"

namespace Mub {
namespace {

// The shape of an evolution tree: a kind and the kinds it evolves into.
struct Shape {
    std::vector<Shape> children;
};

Shape leaf() {
    return {};
}
Shape chain(int length, Shape top) {
    for (int i = 0; i < length; ++i)
        top = Shape{{top}};
    return top;
}
// A kind branching into `ways` final kinds.
Shape fan(int ways) {
    return Shape{std::vector<Shape>(static_cast<std::size_t>(ways), leaf())};
}

// Builds `shape` below "Mub1", numbering kinds in pre-order, in a catalogue of `zones` zones.
std::unique_ptr<GameDatabase> build(const Shape& shape, int zones) {
    auto db = std::make_unique<GameDatabase>();
    int next = 1;
    std::function<CreatureItem*(const Shape&)> make = [&](const Shape& node) {
        auto* creature = db->adopt(std::make_unique<CreatureItem>());
        creature->itemID = "Mub" + std::to_string(next++);
        db->CreatureCollection.push_back(creature);
        for (const Shape& child : node.children)
            creature->creatureChilds.push_back(make(child));
        return creature;
    };
    make(shape);
    for (int z = 1; z <= zones; ++z) {
        auto* zone = db->adopt(std::make_unique<ZoneObject>());
        zone->itemID = "Zone" + std::to_string(z);
        db->ZoneCollection.push_back(zone);
    }
    return db;
}

// Returns the era lines of the catalogue check.
std::string eraReport(const GameDatabase& db) {
    CatalogueSources sources;
    CatalogueReport report;
    checkCatalogueRules(db, sources, report);
    std::string lines;
    for (const CatalogueIssue& issue : report.issues()) {
        if (issue.message.find("greyed") != std::string::npos) lines += issue.message + "\n";
    }
    return lines;
}

// Plays every order of choices: zone after zone, each zone walks from "Mub1" to a final kind,
// choosing at every branching kind any era that is not greyed. Returns false as soon as some
// zone meets a choice with every era greyed.
class GreyingPlay {
  public:
    GreyingPlay(const CreatureItem* root, int zones) : root_(root), zones_(zones) {}

    bool everyZoneCanAlwaysChoose() { return playZone(0); }

  private:
    bool playZone(int zone) {
        if (zone == zones_) return true;
        return walk(root_, zone);
    }

    bool walk(const CreatureItem* creature, int zone) {
        const auto& children = creature->creatureChilds;
        if (children.empty()) return playZone(zone + 1);
        if (children.size() == 1) return walk(children.front(), zone);
        bool any = false;
        for (const CreatureItem* leader : children) {
            if (held_[leader] >= leader->countWayFromThisChild()) continue;  // greyed
            any = true;
            ++held_[leader];
            const bool fine = walk(leader, zone);
            --held_[leader];
            if (!fine) return false;
        }
        return any;
    }

    const CreatureItem* root_;
    int zones_;
    std::map<const CreatureItem*, int> held_;
};

struct EraCase {
    const char* name;
    Shape tree;
    int zones;
    bool sound;
};

class EraRuleTest : public ::testing::TestWithParam<EraCase> {};

TEST_P(EraRuleTest, RefusesExactlyTheTreesThatCanLeaveAZoneWithoutAChoice) {
    const EraCase& c = GetParam();
    std::unique_ptr<GameDatabase> db = build(c.tree, c.zones);
    GreyingPlay play(db->getCreature("Mub1"), c.zones);
    EXPECT_EQ(play.everyZoneCanAlwaysChoose(), c.sound);
    EXPECT_EQ(eraReport(*db).empty(), c.sound) << eraReport(*db);
}

// The shipped shape: a page of six, a second page, three eras that branch into two each.
Shape shippedShape() {
    Shape era = chain(5, Shape{{chain(11, leaf()), chain(11, leaf())}});
    return chain(11, Shape{{era, era, era}});
}

INSTANTIATE_TEST_SUITE_P(
    Trees, EraRuleTest,
    ::testing::Values(EraCase{"ShippedShapeSixZones", shippedShape(), 6, true},
                      EraCase{"ShippedShapeSevenZones", shippedShape(), 7, false},
                      EraCase{"ThreeErasOfTwo", chain(2, Shape{{fan(2), fan(2), fan(2)}}), 6, true},
                      EraCase{"UnevenErasFiveAndOne", Shape{{chain(3, fan(5)), leaf()}}, 6, true},
                      EraCase{"TooFewFinalsAtTheFirstChoice", Shape{{fan(2), fan(3)}}, 6, false},
                      EraCase{"LateBranchWithFewFinalsIsFine",
                              Shape{{Shape{{fan(2), leaf()}}, fan(3)}}, 6, true},
                      EraCase{"NoChoiceAtAll", chain(10, leaf()), 6, true}),
    [](const ::testing::TestParamInfo<EraCase>& param) { return param.param.name; });

TEST(EraRuleTest, TheShippedCatalogueLetsEveryZoneChooseWhateverTheOthersChose) {
    CatalogueLoadResult loaded =
        loadCatalogue(std::filesystem::path(MUB_SOURCE_DIR) / "content" / "catalogue");
    ASSERT_NE(loaded.database, nullptr) << loaded.report.text();
    const GameDatabase& db = *loaded.database;
    GreyingPlay play(db.getCreature("Mub1"), static_cast<int>(db.ZoneCollection.size()));
    EXPECT_TRUE(play.everyZoneCanAlwaysChoose());
}

TEST(EraRuleTest, NamesTheBranchingKindThatWouldLeaveAZoneStuck) {
    std::unique_ptr<GameDatabase> db = build(Shape{{fan(2), fan(3)}}, 6);
    EXPECT_EQ(eraReport(*db),
              "\"Mub1\" branches into 2 eras with 5 final kinds, but 6 zones can reach it: a zone "
              "would find every era greyed\n");
}

}  // namespace
}  // namespace Mub
