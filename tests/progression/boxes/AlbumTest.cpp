/*
 * Checks the album on a running game: its groups follow the catalogue's tree order, show() fills
 * in names, and colour tells discovered kinds from the others. Most tests look up a group the
 * album already holds by its leader, while the last two build a group of their own and call fill()
 * on it directly. The slots of such a group start out reading "spare", so a slot that fill() left
 * alone can be told from one it wrote.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressionGame.hpp"
#include "data/catalogue/CreatureCollectionTree.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/CreatureCollectionGroup.hpp"
#include "progression/ItemCreatureCollection.hpp"
#include "ui/UIElement.hpp"

namespace mubtest {
namespace {

class AlbumTest : public ProgressionGame {
  protected:
    // Passes over empty entries and gives null when no group has this leader. The pointer is
    // borrowed, as the album keeps owning the group.
    Mub::CreatureCollectionGroup* group(const std::string& leader) {
        for (const auto& g : album()->groups) {
            if (g && g->leaderID == leader) return g.get();
        }
        return nullptr;
    }
    // Makes a group of `slots` slots for `leader`, each slot's label reading "spare".
    Mub::CreatureCollectionGroup& ownGroup(const std::string& leader, int slots) {
        engine::SceneObject* holder = engine().activeScene().createObject("Group");
        auto* made = holder->addComponent<Mub::CreatureCollectionGroup>();
        // The leader is set and the slots are appended before the group is handed back, so the
        // tests call fill() on a complete group.
        made->leaderID = leader;
        for (int i = 0; i < slots; ++i) {
            engine::SceneObject* slot = holder->createChild("Slot" + std::to_string(i));
            auto* item = slot->addComponent<Mub::ItemCreatureCollection>();
            item->label = slot->createChild("Name")->addComponent<engine::Label>();
            item->label->setText("spare");
            item->sprite = slot->createChild("Picture")->addComponent<engine::Sprite>();
            made->items.emplace_back(item);
        }
        return *made;
    }
};

TEST_F(AlbumTest, OneGroupPerEraInTreeOrderEachAsLongAsItsPage) {
    // The loop indexes both lists with the same i, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(album()->groups.size(), catalogue().treeCreature.size());
    for (std::size_t i = 0; i < album()->groups.size(); ++i) {
        const Mub::CreatureCollectionTree& tree = catalogue().treeCreature[i];
        EXPECT_EQ(album()->groups[i]->leaderID, tree.creatureLeader->itemID);
        EXPECT_EQ(static_cast<int>(album()->groups[i]->items.size()), tree.amountCreature);
    }
}

TEST_F(AlbumTest, ShowNamesTheErasAndTheirKindsInEvolutionOrder) {
    album()->show();
    frame();
    EXPECT_TRUE(album()->box->gameObject().activeSelf());
    Mub::CreatureCollectionGroup* second = group("Mub7");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->nameEra->text(), catalogue().getTreeByLeader("Mub7")->className.Value());
    // Six kinds starting at the leader: j = 0 stands for Mub7 and j = 5 for Mub12.
    for (int j = 0; j < 6; ++j) {
        const Mub::CreatureItem* kind = catalogue().getCreature("Mub" + std::to_string(7 + j));
        EXPECT_EQ(second->items[static_cast<std::size_t>(j)]->_info, kind);
        EXPECT_EQ(second->items[static_cast<std::size_t>(j)]->label->text(),
                  kind->displayNameItem.Value());
    }
    // The strings are the shipped ones, not their terms.
    EXPECT_EQ(group("Mub1")->items[1]->label->text(), "Blobbin");
}

TEST_F(AlbumTest, DiscoveredKindsInColourTheOthersAsBlackSilhouettes) {
    // The first three slots cover three states: a record that is unlocked, a record that is
    // locked, and, once Mub3's is erased, no record.
    kind("Mub1").IsUnLock(true);
    kind("Mub2").IsUnLock(false);
    std::erase_if(database().creatureInfos, [](const auto& info) { return info->id == "Mub3"; });
    album()->show();
    Mub::CreatureCollectionGroup* first = group("Mub1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->items[0]->sprite->color(), engine::Color::white());
    EXPECT_EQ(first->items[1]->sprite->color(), engine::Color::black());
    EXPECT_EQ(first->items[2]->sprite->color(), engine::Color::black()) << "no record at all";
}

TEST_F(AlbumTest, GroupWithMoreSlotsThanItsEraLeavesTheRestAlone) {
    // The last era ends the tree: its leader has six kinds below and including it.
    Mub::CreatureCollectionGroup& last = ownGroup("Mub97", 8);
    last.fill();
    // Slots 0 to 5 take Mub97 to Mub102. Slots 6 and 7 have no kind left to show and must keep
    // their text.
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(last.items[static_cast<std::size_t>(j)]->label->text(),
                  catalogue().getCreature("Mub" + std::to_string(97 + j))->displayNameItem.Value());
    }
    EXPECT_EQ(last.items[6]->label->text(), "spare");
    EXPECT_EQ(last.items[7]->label->text(), "spare");
}

TEST_F(AlbumTest, GroupOfAnUnknownLeaderIsLeftAsItIs) {
    // With no era to fill from, fill() must neither fail nor clear the text the slots already
    // have.
    Mub::CreatureCollectionGroup& lost = ownGroup("Mub999", 2);
    lost.fill();
    EXPECT_EQ(lost.items[0]->label->text(), "spare");
}

}  // namespace
}  // namespace mubtest
