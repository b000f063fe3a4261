/*
 * Runs one creature or egg of a map page from binding to switching off. setInfo binds a saved
 * record, asks the catalogue for its picture and, on a live object, restarts the coins;
 * showPicture then fits the skin and the touch collider. OnPress passes presses to the page's
 * handler, while the births, effect and move animate through tween handles that onDisable resets.
 * scale and oldPos hold the rest pose the skin returns to.
 */
#include "map/Creature.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "audio/SoundManager.hpp"
#include "core/GameManager.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "data/catalogue/ZoneObject.hpp"
#include "data/player/CreatureInstanceSaved.hpp"
#include "engine/assets/Asset.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/tween/TweenShortcuts.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/Collider.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/OutlineCollider.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/MapLayer.hpp"
#include "ui/SpriteToMesh.hpp"

namespace Mub {

namespace {

engine::Vec3 gameScale() {
    GameManager* game = GameManager::InstanceRaw();
    return game != nullptr ? game->ScaleFactor() : engine::Vec3::one();
}

// Without a game manager the step is 0, which the check in bornDrop rejects, so no hand is shown.
int guideStep() {
    GameManager* game = GameManager::InstanceRaw();
    return game != nullptr ? game->GuideIndex() : 0;
}

}  // namespace

void Creature::awake() {
    // The births and onDisable put the skin back at this position, so it has to be read before an
    // animation has moved it.
    if (skin) oldPos = skin->gameObject().localPosition();
}

void Creature::onEnable() {
    bornAnim = false;
    time = 0.0f;
    setColliderEnabled(true);
    tweenMove.killAndReset();
    merging_ = false;
    // setInfo starts the coins only on a live object; a record bound while the object was off gets
    // its routine here.
    if (_info != nullptr) restartCoins();
    if (!map) map = gameObject().getComponentInParent<MapLayer>();
}

void Creature::onDisable() {
    bornAnim = false;
    merging_ = false;
    effecting = false;
    tweenMove.killAndReset();
    // A pooled object cut off mid-birth or mid-tap comes back with its picture at rest.
    seqBorn.killAndReset();
    seqEffect.killAndReset();
    // The guide's hand belongs to the egg that was dropped, not to the next one in the pool.
    if (handGuide) handGuide->setActive(false);
    if (skin) {
        skin->gameObject().setLocalPosition(oldPos);
        skin->gameObject().setLocalScale(scale);
    }
    timer.reset();
    startTimer.reset();
    // Also ends the delayed birth steps, so none of them reaches the object's next use; onEnable
    // starts the coins again.
    stopAllRoutines();
}

void Creature::lateUpdate() {
    time += static_cast<float>(engine().time().deltaTime);
    // A birth that was cut short must not leave the creature untouchable for good.
    if (time > 1.0f) {
        // Past the first second a disabled collider is switched back on at the next frame unless
        // bornAnim is set, so bornAnim has to stay true for as long as a birth wants the creature
        // untouchable.
        if (engine::Collider* c = collider(); c != nullptr && !c->enabled() && !bornAnim)
            c->setEnabled(true);
    }
}

void Creature::setInfo(CreatureInstanceSaved* const& info) {
    // Read before the picture is requested, because showPicture and the births take the rest scale
    // from this field.
    scale = gameScale();
    BaseItem::setInfo(info);
    // Counted for nullptr too, so unbinding also makes a picture still on its way miss the check
    // in the callback below: captured 4, current 5, dropped.
    ++bindCount_;
    cacheItem = info != nullptr ? GameDatabase::Instance().getCreature(info->id) : nullptr;
    if (numberFinal) {
        const bool stacked = info != nullptr && info->level > 1;
        numberFinal->gameObject().setActive(stacked);
        if (stacked) numberFinal->setText(std::to_string(info->level));
    }
    if (info == nullptr) {
        stopRoutine(startTimer);
        stopRoutine(timer);
        return;
    }
    if (cacheItem != nullptr) {
        engine::Ref<Creature> self(this);
        const unsigned bound = bindCount_;
        cacheItem->getSpriteForState(
            [self, bound](std::shared_ptr<engine::Asset> picture) {
                Creature* creature = self.get();
                if (creature == nullptr || creature->bindCount_ != bound) return;
                if (picture) creature->showPicture(picture->address());
            },
            "Default");
    }
    if (isLive()) restartCoins();
}

void Creature::showPicture(const std::string& address) {
    if (!skin) return;
    skin->setSpriteName(address);
    // Sets the size that the egg share multiplies, so it has to come first: an egg picture of 200
    // by 300 ends at 120 by 180, and showing it again does not shrink it further.
    skin->makePixelPerfect();
    // An egg's picture is filled by its shell, a creature's has room round it for ears and
    // crowns: drawn at the same scale an egg would tower over what hatches from it.
    if (cacheItem != nullptr && cacheItem->categoryItem == CategoryItem::PACKAGE_CREATURE)
        skin->setSize(skin->size() * kEggShare);
    skin->gameObject().setLocalScale(scale);
    // Touched where it is drawn: the outline of the opaque pixels, when the picture gives one;
    // otherwise the box of the template stays in charge.
    auto* outline = gameObject().getComponent<engine::OutlineCollider>();
    // A collider added just for this attempt is removed again when the fit fails; one left from an
    // earlier picture is not destroyed.
    const bool made = outline == nullptr;
    if (made) outline = gameObject().addComponent<engine::OutlineCollider>();
    if (KepaEngine::Tools::SpriteToMesh::fitCollider(*outline, *skin)) {
        std::vector<engine::Vec2> points = outline->points();
        // The points are relative to the skin but the collider sits on the creature, so each one
        // is scaled and shifted: with scale 0.5 and oldPos (0, 40), the point (100, 60) becomes
        // (50, 70). oldPos is used instead of the current position because a falling egg's skin
        // may still be far above its place.
        const engine::Vec3 s = skin->gameObject().localScale();
        for (engine::Vec2& p : points)
            p = {oldPos.x + p.x * s.x, oldPos.y + p.y * s.y};
        outline->setPoints(std::move(points));
        if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
        _collider = outline;
        // A picture that arrives during a birth must not make the creature touchable early; the
        // birth's delayed step enables this collider through _collider.
        outline->setEnabled(!bornAnim);
    } else {
        if (made) outline->destroy();
        if (auto* box = gameObject().getComponent<engine::BoxCollider>()) {
            if (box->size() != engine::Vec2{}) box->setSize(skin->size());
        }
    }
}

// Takes the first enabled collider, or the first one found when none is enabled. The result is
// kept until the reference turns empty or showPicture puts the outline in its place.
engine::Collider* Creature::collider() {
    if (!_collider) {
        for (engine::Collider* c : gameObject().getComponents<engine::Collider>()) {
            if (c->enabled() || !_collider) _collider = c;
            if (c->enabled()) break;
        }
    }
    return _collider.get();
}

void Creature::setColliderEnabled(bool enabled) {
    if (engine::Collider* c = collider()) c->setEnabled(enabled);
}

void Creature::bringForward() {
    if (MapLayer* page = map.get()) page->BringForward(gameObject());
}

// Press and release both end a walk; blockMove then keeps move from starting a new one until the
// release.
void Creature::OnPress(bool pressed) {
    blockMove = pressed;
    tweenMove.killAndReset();
    // A copy: the page's handler may rebind this very creature (hatching, merging).
    const PressHandler handler = _onPress;
    if (handler) handler(_info, cacheItem, this, pressed);
}

// A new tap kills the running sequence and starts from 80 percent of the rest scale, not of the
// current one, so quick taps do not shrink the picture step by step.
void Creature::effect() {
    if (!skin) return;
    effecting = true;
    bringForward();
    engine::SceneObject& picture = skin->gameObject();
    picture.setLocalScale(scale * 0.8f);
    seqEffect.killAndReset();
    engine::Sequence& seq = engine::tween::sequence();
    seq.append(engine::tween::scaleTo(picture, scale, 1.0).setEase(engine::Ease::OutElastic));
    seq.appendCallback([this] {
        effecting = false;
        seqEffect.reset();
    });
    seq.bindTo(*this);
    seqEffect = seq;
}

void Creature::move(engine::Vec3 destination) {
    if (blockMove || merging_) return;
    bringForward();
    tweenMove.killAndReset();
    tweenMove = engine::tween::moveTo(gameObject(), destination, 5.0)
                    .setEase(engine::Ease::OutExpo)
                    .bindTo(*this);
}

void Creature::born() {
    bornAnim = true;
    // The birth is chosen by the text of the record's ID, whereas the egg size and the coin
    // routine go by the catalogue category.
    const bool egg = _info != nullptr && _info->id.find("Egg") != std::string::npos;
    if (egg && skin) skin->gameObject().setLocalPosition({0.0f, 1920.0f, 0.0f});
    setColliderEnabled(false);
    // Eggs fall onto the page; hatched and merged creatures grow in where they stand.
    if (egg)
        bornDrop(nullptr);
    else
        bornScale();
}

void Creature::bornScale() {
    if (!skin) return;
    engine::SceneObject& picture = skin->gameObject();
    picture.setLocalPosition(oldPos);
    picture.setLocalScale(engine::Vec3::zero());
    seqBorn.killAndReset();
    seqBorn =
        engine::tween::scaleTo(picture, scale, 1.0).setEase(engine::Ease::OutElastic).bindTo(*this);
    // On an inactive object this starts nothing, and bornAnim then stays set until onEnable clears
    // it.
    delayAction(0.5, [this] {
        bornAnim = false;
        setColliderEnabled(true);
    });
}

void Creature::bornDrop(std::function<void()> onComplete) {
    if (!skin) return;
    effecting = true;
    engine::SceneObject& picture = skin->gameObject();
    picture.setLocalPosition({0.0f, 1920.0f, 0.0f});
    // Falls at 70 percent of its width; on landing the width returns while the height drops to 70
    // percent, and the last step springs back to the rest scale.
    picture.setLocalScale({0.7f * scale.x, scale.y, scale.z});
    seqBorn.killAndReset();
    engine::Sequence& seq = engine::tween::sequence();
    seq.append(engine::tween::moveTo(picture, oldPos, 0.8).setEase(engine::Ease::InQuad));
    seq.append(engine::tween::scaleTo(picture, {scale.x, 0.7f * scale.y, scale.z}, 0.25)
                   .setEase(engine::Ease::OutQuad));
    seq.append(engine::tween::scaleTo(picture, scale, 1.0).setEase(engine::Ease::OutElastic));
    seq.bindTo(*this);
    seqBorn = seq;
    delayAction(0.8, [this] {
        bornAnim = false;
        setColliderEnabled(true);
        const int step = guideStep();
        if ((step == 1 || step == 2) && handGuide) handGuide->setActive(true);
    });
    // The three steps take 0.8 + 0.25 + 1.0 = 2.05 s, so this runs as the sequence ends. A change
    // to one duration has to be made here as well.
    delayAction(2.05, [this, onComplete = std::move(onComplete)] {
        effecting = false;
        if (onComplete) onComplete();
    });
}

// On an inactive object the action is dropped and an empty handle comes back.
engine::RoutineHandle Creature::delayAction(double seconds, std::function<void()> action) {
    if (!gameObject().activeInHierarchy()) return {};
    return startRoutine(delayRoutine(seconds, std::move(action)));
}

// The action is taken by value because the coroutine has to own it: the caller's copy is gone by
// the time the wait ends.
engine::Routine Creature::delayRoutine(double seconds, std::function<void()> action) {
    co_await engine::waitSeconds(seconds);
    if (action) action();
}

// Both stages are stopped first, the random wait and the payment loop, so a rebind never leaves
// two routines paying for one creature.
void Creature::restartCoins() {
    stopRoutine(startTimer);
    stopRoutine(timer);
    if (!gameObject().activeInHierarchy()) return;
    startTimer = startRoutine(coinStartRoutine());
}

engine::Routine Creature::coinStartRoutine() {
    // Spread the first payments of a page's creatures over a few seconds.
    co_await engine::waitSeconds(engine().random().range(0, 5));
    // Checked after the wait. An egg or an unknown kind ends here without a payment loop, so timer
    // is not started for it.
    if (cacheItem != nullptr && cacheItem->categoryItem == CategoryItem::CREATURE)
        timer = startRoutine(coinRoutine());
}

engine::Routine Creature::coinRoutine() {
    for (;;) {
        co_await engine::waitSeconds(kCoinPeriod);
        if (MapLayer* page = map.get()) {
            // Stays 0 when the chosen zone is not found in the catalogue; addMoney is then still
            // called, with an amount of 0.
            int factorTap = 0;
            GameManager* game = GameManager::InstanceRaw();
            const std::string zone = game != nullptr ? game->ZoneChoosed() : std::string();
            for (const ZoneObject* z : GameDatabase::Instance().ZoneCollection) {
                if (z != nullptr && z->itemID == zone) {
                    factorTap = z->factorTap;
                    break;
                }
            }
            const int income =
                game != nullptr ? static_cast<int>(game->getFactorIncome().value) : 1;
            page->addMoney(*this, factorTap * income);
        }
        if (auto* sound = KepaEngine::Audio::SoundManager::InstanceRaw())
            sound->PlaySound("CoinClick");
    }
}

}  // namespace Mub
