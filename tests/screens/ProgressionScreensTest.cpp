// The progression dialogs: the era choice with a leader used up in other zones, the
// new-creature box, the new-era box and the creature album, each over a plain meadow so that
// only the dialogs decide the picture. Drawn offscreen from the shipped manifest and the
// build's generated art and compared with their goldens (MUB_UPDATE_GOLDENS=1 rewrites them).

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/catalogue/CreatureItem.hpp"
#include "data/player/CreatureInfoSaved.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/services/HouseAdPlayer.hpp"
#include "engine/services/TestStore.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/BoxBonusEvolutionMub.hpp"
#include "progression/BoxCreatureCollection.hpp"
#include "progression/BoxEvolutionPack.hpp"
#include "progression/BoxNewEra.hpp"
#include "progression/BoxSelectEra.hpp"
#include "progression/BoxUnlockNewCreature.hpp"
#include "progression/CreatureCollectionGroup.hpp"
#include "progression/EvolutionDialogs.hpp"
#include "progression/ItemCreatureCollection.hpp"
#include "progression/ProgressionDialogs.hpp"
#include "support/RunningGame.hpp"
#include "support/Screenshot.hpp"
#include "support/ScreenshotStage.hpp"
#include "ui/UIElement.hpp"

namespace {

class ProgressionScreensTest : public mubtest::RunningGame {
  protected:
    ProgressionScreensTest() { Mub::registerProgressionTemplates(engine()); }

    // A game whose first page is full grown and whose second page opened with Mub7.
    void playOnePageThrough() {
        Mub::ZoneInfoSaved& zone = *database().getZoneInfo("Zone1");
        for (int i = 1; i <= 8; ++i) {
            const std::string id = "Mub" + std::to_string(i);
            database().getCreatureInfo(id)->IsUnLock(true);
            zone.markAdded(id);
        }
        zone.addLeader("Map1_2", "Mub7");
        zone.CurentUnlock("Mub8");
        Mub::GameManager::addDirtyState("Main");
        Mub::GameManager::removeDirtyState("Main");
        Mub::buildProgressionDialogs(mubtest::meadowUi(engine()));
        frames(2);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    std::vector<const Mub::CreatureItem*> kinds(const std::vector<std::string>& ids) {
        std::vector<const Mub::CreatureItem*> out;
        for (const std::string& id : ids)
            out.push_back(catalogue().getCreature(id));
        return out;
    }

    mubtest::ScreenshotStage screen_{engine()};
};

TEST_F(ProgressionScreensTest, EraChoiceWithOneLeaderUsedUpInOtherZones) {
    playOnePageThrough();
    // Two other zones already grew their third page from Mub43, as far as it goes.
    database().getZoneInfo("Zone2")->addLeader("Map1_3", "Mub43");
    database().getZoneInfo("Zone3")->addLeader("Map1_3", "Mub43");
    Mub::BoxSelectEra::Instance()->show(kinds({"Mub13", "Mub43", "Mub73"}));
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/era_choice.png"));
}

TEST_F(ProgressionScreensTest, NewCreatureWithItsPage) {
    playOnePageThrough();
    // The first page half grown: its third kind just reached.
    for (const char* id : {"Mub4", "Mub5", "Mub6"})
        database().getCreatureInfo(id)->IsUnLock(false);
    database().getZoneInfo("Zone1")->CurentUnlock("Mub3");
    Mub::BoxUnlockNewCreature::Instance()->show("Mub3");
    // The crystal has flown and the box is still up.
    frames(120);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/new_creature.png"));
}

TEST_F(ProgressionScreensTest, NewEraWithTheZonesPages) {
    playOnePageThrough();
    Mub::BoxNewEra::Instance()->show("Mub13");
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/new_era.png"));
}

TEST_F(ProgressionScreensTest, AlbumOfTheFirstEras) {
    playOnePageThrough();
    Mub::BoxCreatureCollection::Instance()->show();
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/album.png"));
}

TEST_F(ProgressionScreensTest, EvolutionBonusOffer) {
    playOnePageThrough();
    Mub::buildEvolutionDialogs(*engine().activeScene().find("UI"), nullptr);
    frames(1);
    auto* offer = engine().findObjectOfType<Mub::BoxBonusEvolutionMub>(true);
    ASSERT_NE(offer, nullptr);
    const Mub::CreatureItem* from = catalogue().getCreature("Mub6");
    const Mub::CreatureItem* to = catalogue().getCreature("Mub8");
    // A video is ready: the button is lit.
    engine::HouseAdPlayer::of(engine()).setLoaded(true);
    offer->showBoxEvo(from, to, place("Mub6"));
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/evolution_bonus.png"));
}

TEST_F(ProgressionScreensTest, EvolutionPack) {
    playOnePageThrough();
    Mub::buildEvolutionDialogs(*engine().activeScene().find("UI"), nullptr);
    frames(1);
    auto* pack = engine().findObjectOfType<Mub::BoxEvolutionPack>(true);
    ASSERT_NE(pack, nullptr);
    engine::TestStore::of(engine()).setProducts(
        {{"evolutionpack", engine::ProductKind::NonConsumable, "Evolution Pack", "$4.99"}});
    pack->container->show();
    frames(40);
    EXPECT_TRUE(mubtest::matchesGolden(screen_.renderer, "screens/golden/evolution_pack.png"));
}

TEST_F(ProgressionScreensTest, EveryAlbumSlotHoldsItsPictureAndANameThatReadsOnAPhone) {
    // Smallest text that reads on a phone: about 2 mm on a screen some 68 mm wide.
    constexpr float kLegibleFont = 30.0f;
    playOnePageThrough();  // the first eight in colour, every later kind a silhouette
    Mub::BoxCreatureCollection* album = Mub::BoxCreatureCollection::Instance();
    album->show();
    frames(40);
    auto* scroll =
        album->box->gameObject().find("Frame/Window")->getComponent<engine::ScrollView>();
    ASSERT_NE(scroll, nullptr);

    struct Seen {
        bool drawn = false;
        float font = 1000.0f;  // the smallest the name was drawn at
        bool pictureInside = true;
        bool nameInside = true;
    };
    std::map<const Mub::ItemCreatureCollection*, Seen> seen;
    const auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
        constexpr float kSlack = 0.5f;
        return inner.left() >= outer.left() - kSlack && inner.right() <= outer.right() + kSlack &&
               inner.bottom() >= outer.bottom() - kSlack && inner.top() <= outer.top() + kSlack;
    };
    // Only what lies in the window is drawn: the album is read a tenth at a time.
    for (int step = 0; step <= 10; ++step) {
        scroll->setDragAmount(0.0f, static_cast<float>(step) / 10.0f);
        frames(1);
        for (const auto& group : album->groups) {
            for (const auto& slotRef : group->items) {
                const Mub::ItemCreatureCollection* slot = slotRef.get();
                if (slot == nullptr || slot->_info == nullptr) continue;
                const std::string kind = slot->_info->itemID;
                const engine::Rect box =
                    slot->gameObject().getComponent<engine::Sprite>()->worldRect();
                Seen& s = seen[slot];
                s.pictureInside = s.pictureInside && inside(slot->sprite->worldRect(), box);
                const engine::Label& name = *slot->label;
                s.nameInside = s.nameInside && inside(name.worldRect(), box);
                const engine::Vec2 printed = name.printedSize();
                if (printed.x <= 0.0f) continue;  // not in the window this time
                const engine::Texture* text = screen_.renderer.text(name.style(), name.text());
                ASSERT_NE(text, nullptr) << kind;
                s.drawn = true;
                s.font =
                    std::min(s.font, name.fontSize() * printed.x / static_cast<float>(text->width));
            }
        }
    }
    ASSERT_FALSE(seen.empty());
    for (const auto& group : album->groups) {
        for (const auto& slot : group->items) {
            if (slot == nullptr || slot->_info == nullptr) continue;
            const std::string kind = slot->_info->itemID;
            const Seen& s = seen[slot.get()];
            EXPECT_FALSE(slot->sprite->spriteName().empty()) << kind << " has no picture";
            EXPECT_TRUE(s.pictureInside) << kind << "'s picture spills out of its slot";
            EXPECT_TRUE(s.nameInside) << kind << "'s name spills out of its slot";
            EXPECT_TRUE(s.drawn) << kind << " was never drawn";
            EXPECT_GE(s.font, kLegibleFont)
                << kind << " (" << slot->label->text() << ") is drawn too small";
        }
    }
}

}  // namespace
