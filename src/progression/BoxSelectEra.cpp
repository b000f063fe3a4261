/*
 * Lets the player pick one leader from a list and hands the pick to a stored action. Showing the
 * dialog decides which entries can be picked, rebuilds the tabs in the same order and preselects
 * the first that is open; selecting turns an index into the chosen kind, and confirming closes the
 * dialog and runs the action. Entries, tabs and leaders share one index, so their order must stay
 * the same. The index of the first open entry also decides whether confirming is possible at all.
 */
#include "progression/BoxSelectEra.hpp"

#include <string>
#include <utility>

#include "core/GameManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ShopItemInfo.hpp"
#include "data/player/GameDatabaseInstanced.hpp"
#include "data/player/ZoneInfoSaved.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/Random.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Grid.hpp"
#include "ui/KepaGroupTab.hpp"
#include "ui/KepaTab.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

int BoxSelectEra::countZonesUsing(const CreatureItem& kind) {
    GameManager* game = GameManager::Instance();
    if (game == nullptr) return 0;
    int used = 0;
    for (const auto& zone : game->Database().zoneInfos) {
        if (zone == nullptr) continue;
        for (const auto& [map, leader] : zone->leaderSelected) {
            if (leader == kind.itemID) {
                ++used;
                // Leaves the inner loop only, so a zone counts once: a kind leading two pages of
                // one zone and one page of another gives 2.
                break;
            }
        }
    }
    return used;
}

void BoxSelectEra::show(const std::vector<const CreatureItem*>& leaders) {
    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
    executeInfos(leaders);
    selectab = -1;

    const std::vector<ItemSelectEra*> entries = getActiveItems();
    KepaEngine::Tools::KepaGroupTab* group = tabs.get();
    // Emptied and refilled below, one tab per entry, so that a tab's position is also the index
    // selectTab receives.
    if (group != nullptr) group->groupTab.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ItemSelectEra* entry = entries[i];
        // Entries beyond the end of `leaders` get no kind and therefore cannot be picked.
        const CreatureItem* kind = i < leaders.size() ? leaders[i] : nullptr;
        // A kind with two ways on can be picked while zero or one zone uses it; at two, 2 < 2
        // fails and it is greyed out.
        const bool selectable =
            kind != nullptr && countZonesUsing(*kind) < kind->countWayFromThisChild();
        for (engine::Collider* collider : entry->gameObject().getComponents<engine::Collider>())
            collider->setEnabled(selectable);
        entry->setEnable(selectable);
        // Set once, by the first entry that passes; later ones find it at 0 or above.
        if (selectable && selectab < 0) selectab = static_cast<int>(i);
        if (group != nullptr) {
            group->groupTab.emplace_back(
                entry->gameObject().getComponent<KepaEngine::Tools::KepaTab>());
        }
    }

    const bool many = entries.size() > 2;
    for (ItemSelectEra* entry : entries) {
        const float scale = many ? kManyScale : kFewScale;
        entry->gameObject().setLocalScale({scale, scale, 1.0f});
    }
    if (engine::Grid* layout = grid.get()) {
        layout->cellWidth = many ? kManyCellWidth : kFewCellWidth;
        // Needed after the cell width changes, so that the entries are placed by the new width.
        layout->reposition();
    }

    // Exactly one way out is offered: confirming when something can be picked, closing when
    // nothing can.
    if (engine::Button* button = confirm.get()) button->setInteractable(selectab >= 0);
    if (engine::SceneObject* close = closeButton.get()) close->setActive(selectab < 0);
    if (group != nullptr) {
        group->reloadTabs();
        if (selectab >= 0) {
            group->changeTab(selectab);
        } else {
            group->UnChooseAll();
        }
    } else if (selectab >= 0) {
        // Without a tab group nothing else would report the preselection, so it is made directly.
        selectTab(selectab);
    }
}

void BoxSelectEra::selectTab(int index) {
    indexSelect = index;
    // An index outside the list is still stored in indexSelect, but the chosen kind stays as it
    // was.
    if (index >= 0 && static_cast<std::size_t>(index) < datas.size()) {
        selectCreature = datas[static_cast<std::size_t>(index)];
    }
}

void BoxSelectEra::ok() {
    // With every leader used up there is nothing to confirm; the last choice made (perhaps in
    // another zone) must not open a page here.
    if (selectab < 0 || selectCreature == nullptr) return;
    // A draw of 0 skips the offer; the dialog closes and the action runs either way.
    if (engine().random().range(0, 2) != 0) {
        if (GameManager* game = GameManager::Instance()) {
            const GameDatabase& catalogue = GameDatabase::Instance();
            // A RankChild of 15 or more takes the second package, 14 or less the first.
            const ShopItemInfo& package = selectCreature->RankChild > 14
                                              ? catalogue.packageMultiplyBonus2
                                              : catalogue.packageMultiplyBonus1;
            // Copied now, because selectCreature may have changed by the time the delayed offer
            // opens.
            const CreatureItem* kind = selectCreature;
            engine::Ref<BoxSelectEra> self(this);
            game->delayAction(kOfferDelay, [self, kind, &package] {
                BoxSelectEra* box = self.get();
                if (box != nullptr && box->openMultiplyBonusOffer) {
                    box->openMultiplyBonusOffer(*kind, package);
                }
            });
        }
    }
    if (KepaEngine::Tools::UIElement* element = container.get()) element->close();
    // A copy: the action may well set the next one.
    if (std::function<void()> action = _onClose) action();
}

}  // namespace Mub
