/*
 * Checks that a picture slot applies only the picture it still wants. The fixture replaces the
 * catalogue's asset loading with a queue, so load() merely adds a request, and deliver() later
 * completes any request by index. That lets a test change the order of arrival, or cancel a load
 * or remove its sprite or slot before the picture comes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ProgressionGame.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "data/catalogue/CatalogueServices.hpp"
#include "engine/assets/BasicAssets.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/PictureSlot.hpp"

namespace mubtest {
namespace {

// Pictures that arrive only when the test hands them out, in the order it chooses.
class PictureSlotTest : public ProgressionGame {
  protected:
    PictureSlotTest() {
        Mub::catalogueServices().loadAsset = [this](const engine::AssetReference& reference,
                                                    Mub::CatalogueServices::AssetCallback done) {
            // Keeps the callback instead of calling it, so no picture arrives within load()
            // itself.
            waiting.push_back({reference.address(), std::move(done)});
        };
    }
    // Makes a catalogue-like entry whose default picture is `address`.
    std::unique_ptr<Mub::BaseItemGame> entry(const std::string& address) {
        auto made = std::make_unique<Mub::BaseItemGame>();
        made->icons.clear();
        KepaEngine::Tools::IconBehavior icon;
        icon.Icon = engine::AssetReference(address);
        made->icons.push_back(icon);
        return made;
    }
    // Delivers load `i` with a picture named after its address.
    void deliver(std::size_t i) {
        // An empty text asset is enough here, because the tests look only at the name, which comes
        // from the identity set below.
        auto picture = std::make_shared<engine::TextAsset>("");
        picture->setIdentity(waiting[i].first, "texture", {});
        // Delivered requests stay in the list, so an index keeps meaning the same request whatever
        // the order of delivery.
        waiting[i].second(picture);
    }
    engine::Sprite& sprite() {
        return *engine().activeScene().createObject("Picture")->addComponent<engine::Sprite>();
    }

    std::vector<std::pair<std::string, Mub::CatalogueServices::AssetCallback>> waiting;
};

TEST_F(PictureSlotTest, AnOvertakenPictureArrivingLateIsDropped) {
    auto first = entry("Creatures/Mub1");
    auto second = entry("Creatures/Mub2");
    engine::Sprite& shown = sprite();
    Mub::PictureSlot slot;
    // Counts calls of the callback that load() takes, which must run only for a picture that is
    // really shown.
    int fitted = 0;
    slot.load(*first, "Default", shown, [&](engine::Sprite&) { ++fitted; });
    slot.load(*second, "Default", shown, [&](engine::Sprite&) { ++fitted; });
    ASSERT_EQ(waiting.size(), 2u);
    // The newer request is answered first, so the older picture arrives last and would replace
    // Mub2 if it were applied.
    deliver(1);
    deliver(0);
    EXPECT_EQ(shown.spriteName(), "Creatures/Mub2");
    EXPECT_EQ(fitted, 1);
}

TEST_F(PictureSlotTest, NothingHappensForAGoneSpriteOrACancelledLoad) {
    auto item = entry("Creatures/Mub1");
    engine::Sprite& kept = sprite();
    engine::Sprite& gone = sprite();
    Mub::PictureSlot keptSlot;
    Mub::PictureSlot goneSlot;
    keptSlot.load(*item, "Default", kept);
    goneSlot.load(*item, "Default", gone);
    keptSlot.cancel();
    gone.gameObject().destroy();
    // Lets the destruction take effect before the pictures are delivered.
    frame();
    // Request 0 belongs to the cancelled slot and request 1 to the destroyed sprite. The second
    // has no sprite left to inspect, so the test only requires that delivering it does no harm.
    deliver(0);
    deliver(1);
    EXPECT_EQ(kept.spriteName(), "");
}

TEST_F(PictureSlotTest, APictureArrivingAfterItsSlotIsGoneIsDropped) {
    auto item = entry("Creatures/Mub1");
    engine::Sprite& shown = sprite();
    {
        // The slot ends with this block while its callback is still waiting, so the later delivery
        // must not reach into the slot.
        Mub::PictureSlot slot;
        slot.load(*item, "Default", shown);
    }
    deliver(0);
    EXPECT_EQ(shown.spriteName(), "");
}

}  // namespace
}  // namespace mubtest
