/*
 * Opens the reward dialog with its cells and title, and later sends copies of the cells' pictures
 * to where the items live on screen. show() fills the dialog, and present() first finds one for
 * callers without a reference. flyRewards() reads the cells still listed and builds one
 * independent flying object for each, which animates and destroys itself.
 */
#include "rewards/BoxReward.hpp"

#include "audio/SoundManager.hpp"
#include "data/catalogue/BaseItemGame.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/Ease.hpp"
#include "engine/tween/Sequence.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/Grid.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Panel.hpp"
#include "engine/ui/Sprite.hpp"
#include "progression/HomeForItem.hpp"
#include "ui/UIElement.hpp"

namespace Mub {

namespace {

// Seconds of the flight: the picture swells where it was, then shrinks on its way home.
constexpr double kSwellSeconds = 0.3;
constexpr double kFlySeconds = 0.5;

}  // namespace

float BoxReward::cellWidthFor(std::size_t count) {
    return count < 3 ? kWideCell : kNarrowCell;
}

void BoxReward::show(const std::vector<ItemRewardInfo>& infos, const std::string& title) {
    if (auto* sound = KepaEngine::Audio::SoundManager::Instance()) sound->vib();
    if (auto* grid = AttachMent().getComponent<engine::Grid>()) {
        grid->cellWidth = cellWidthFor(infos.size());
    }
    if (KepaEngine::Tools::UIElement* element = container.get()) element->show();
    executeInfos(infos);
    if (engine::Label* label = titlelbl.get()) label->setText(title);
}

bool BoxReward::present(const std::vector<ItemRewardInfo>& infos, const std::string& title) {
    BoxReward* box = InstanceRaw();
    if (box == nullptr) {
        // With no instance registered, the scene is searched through the current engine. A dialog
        // already being destroyed counts as none, so the caller gets false.
        engine::Engine* current = engine::Engine::current();
        if (current == nullptr) return false;
        box = current->findObjectOfType<BoxReward>(true);
    }
    if (box == nullptr || box->isBeingDestroyed()) return false;
    box->show(infos, title);
    return true;
}

void BoxReward::flyRewards() {
    for (const ItemRewardUI* cell : getActiveItems()) {
        flyCell(*cell);
    }
}

void BoxReward::flyCell(const ItemRewardUI& cell) {
    const BaseItemGame* item = cell._info.itemReward.item;
    const engine::Sprite* shown = cell.icon.get();
    // A cell without an item or a visible picture has nothing to fly and is skipped, as is an item
    // without a home.
    if (item == nullptr || shown == nullptr || shown->spriteName().empty()) return;
    engine::SceneObject* home = HomeForItem::findHome(engine(), item->itemID);
    if (home == nullptr) return;

    // The copy hangs under the home and not under the cell, so the cell may go while it flies. It
    // takes the home's layer and then the picture's world position, so it starts exactly over the
    // cell.
    engine::SceneObject* flying = home->createChild("FlyingReward");
    flying->setLayer(home->layer());
    flying->setWorldPosition(shown->gameObject().worldPosition());
    flying->setAsLastSibling();
    flying->addComponent<engine::Panel>()->setDepth(kFlyPanelDepth);
    auto* sprite = flying->addComponent<engine::Sprite>();
    sprite->setSpriteName(shown->spriteName());
    sprite->setSize(shown->size());

    namespace tween = engine::tween;
    // The home may be destroyed in mid-flight and take its child along, so the end callback checks
    // the handle before destroying.
    engine::Ref<engine::SceneObject> object(flying);
    // Swelling takes 0.3 seconds, then moving and shrinking run together for 0.5, so the object
    // lives 0.8 seconds.
    tween::sequence()
        .append(tween::scaleTo(*flying, 1.3f, kSwellSeconds).setEase(engine::Ease::OutQuad))
        .append(tween::moveWorldTo(*flying, home->worldPosition(), kFlySeconds)
                    .setEase(engine::Ease::InQuad))
        .join(tween::scaleTo(*flying, 0.3f, kFlySeconds).onComplete([object] {
            if (engine::SceneObject* o = object.get()) o->destroy();
        }));
}

}  // namespace Mub
