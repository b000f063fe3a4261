/*
 * Fills one slot of the page strip and keeps its two icons level with the widgets above them.
 * setInfo picks one of two looks by whether the status names a leader, and hands picture loading
 * to a PictureSlot per icon, with a callback that fits the sprite. lateUpdate then copies depths
 * from parents that parentWidget looks up once and keeps.
 */
#include "map/BoxMapInZone.hpp"

#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/MapObject.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Sprite.hpp"
#include "ui/UiToolkitExtension.hpp"

namespace Mub {

using KepaEngine::Tools::UiToolkitExtension;

void ItemStatusMapInZone::setInfo(const MapStatusInZoneInfo& status) {
    BaseItem::setInfo(status);
    showStatus(status.current, status.isUnlock);
    engine::Sprite* mapIcon = icon.get();
    engine::Sprite* leaderIcon = iconLeader.get();
    const GameDatabase& catalogue = GameDatabase::Instance();
    // The padlock follows the leader, not isUnlock: a closed page that has a leader shows a black
    // icon and no padlock.
    if (engine::SceneObject* lock = lockIcon.get()) lock->setActive(status.leader.empty());
    if (status.leader.empty()) {
        // Both loads are cancelled before hiding, so that a picture requested for an earlier
        // status does not turn up on a slot without a leader.
        iconPicture_.cancel();
        leaderPicture_.cancel();
        if (mapIcon != nullptr) mapIcon->gameObject().setActive(false);
        if (leaderIcon != nullptr) leaderIcon->gameObject().setActive(false);
        return;
    }
    if (mapIcon != nullptr) {
        mapIcon->gameObject().setActive(true);
        // The colour is set for both cases because a slot can be filled again: one that was black
        // must return to white.
        mapIcon->setColor(status.isUnlock ? engine::Color::white() : engine::Color::black());
        if (const MapObject* map = catalogue.getMap(status.id)) {
            iconPicture_.load(*map, "Icon" + status.leader, *mapIcon, [](engine::Sprite& shown) {
                UiToolkitExtension::MakePixelPerfectClaimIn(&shown, {kIconBox, kIconBox});
            });
        }
    }
    if (leaderIcon != nullptr) {
        leaderIcon->gameObject().setActive(true);
        if (const CreatureItem* leader = catalogue.getCreature(status.leader)) {
            // The box size is copied into the callback, which therefore needs nothing from this
            // slot when it runs.
            const engine::Vec2 box = claim;
            leaderPicture_.load(*leader, "Default", *leaderIcon, [box](engine::Sprite& shown) {
                UiToolkitExtension::MakePixelPerfectClaimIn(&shown, box);
            });
        }
    }
}

engine::Widget* ItemStatusMapInZone::parentWidget(engine::Sprite* sprite,
                                                  engine::Ref<engine::Widget>& cache,
                                                  bool& lookedUp) {
    if (sprite == nullptr) return nullptr;
    if (!lookedUp) {
        // Set before the search, so a missing parent is remembered too and not searched for each
        // frame. A sprite moved under another widget later keeps the first result.
        lookedUp = true;
        engine::SceneObject* parent = sprite->gameObject().parent();
        cache = parent != nullptr ? parent->getComponentInParent<engine::Widget>() : nullptr;
    }
    return cache.get();
}

void ItemStatusMapInZone::lateUpdate() {
    engine::Sprite* mapIcon = icon.get();
    // A parent is only returned for a non-null sprite, so the icon needs no check of its own
    // inside.
    if (engine::Widget* parent = parentWidget(mapIcon, ParentIcon, parentIconLooked_)) {
        mapIcon->setDepth(parent->depth());
    }
    engine::Sprite* leaderIcon = iconLeader.get();
    if (engine::Widget* parent =
            parentWidget(leaderIcon, ParentIconLeader, parentIconLeaderLooked_)) {
        leaderIcon->setDepth(parent->depth());
    }
}

}  // namespace Mub
