#pragma once

// Creature is the component of one creature or egg object on a map page: it shows the kind's
// picture, makes its outline pressable, forwards presses to its page, plays the birth, tap and
// walk animations, and - for creatures, not eggs - pays coins on its own every 5 seconds.
//
// The object is owned by its page's pool and only ever switched off, never destroyed by the
// game; switching it off stops its coin routine and its walk. Animations move and scale the
// picture (`skin`), never the object, except the walk and the merge slide, which move the
// object. Every tween and delayed step dies with the object, so a creature taken away while
// it animates leaves nothing behind that calls into it.

#include <functional>
#include <string>

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "engine/tween/TweenHandle.hpp"
#include "engine/ui/PointerHandler.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class Collider;
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace Mub {

class CreatureInstanceSaved;
class CreatureItem;
class MapLayer;

class Creature : public KepaEngine::Tools::BaseItem<CreatureInstanceSaved*>,
                 public engine::PointerHandler {
  public:
    // The share of its picture's own size an egg is drawn at: its shell then stands no
    // taller than the first creature of a page.
    static constexpr float kEggShare = 0.6f;
    using PressHandler =
        std::function<void(CreatureInstanceSaved*, const CreatureItem*, Creature*, bool)>;

    // Seconds between two coin payments of a creature.
    static constexpr double kCoinPeriod = 5.0;

    // Binds the record and shows its kind: level label, picture, touch outline; (re)starts
    // the coin routine when the object is live. nullptr unbinds.
    void setInfo(CreatureInstanceSaved* const& info) override;
    CreatureInstanceSaved* info() const { return _info; }
    // The catalogue kind of the record (nullptr when unknown).
    const CreatureItem* item() const { return cacheItem; }

    // Finger down (true) or lifted (false) on the creature: holds it still and tells the page.
    void OnPress(bool pressed);
    // The same as a release; nothing in the game calls it.
    void executePress() { OnPress(false); }
    // Tap animation: the picture shrinks and springs back over 1 s.
    void effect();
    // Starts a birth: eggs drop in from the top of the page, creatures grow in. The collider
    // stays off until the birth lets the creature be touched.
    void born();
    // Grows the picture from nothing in 1 s; touchable after 0.5 s.
    void bornScale();
    // Drops the picture from y = 1920 onto its place in 0.8 s and squashes it; touchable after
    // 0.8 s; `onComplete` (may be empty) runs after 2.05 s.
    void bornDrop(std::function<void()> onComplete);
    // Walks to `destination` (page units) in 5 s; ignored while held or merging.
    void move(engine::Vec3 destination);
    // Runs `action` after `seconds` of game time, unless the object is switched off first.
    engine::RoutineHandle delayAction(double seconds, std::function<void()> action);

    // Returns the collider that makes the creature touchable (looked up once), or nullptr.
    engine::Collider* collider();
    // Tells whether a walk is under way.
    bool isWalking() const { return tweenMove.isPlaying(); }
    // Tells whether the coin routine runs.
    bool earnsCoins() const { return timer.isRunning(); }
    // Marks the creature as sliding into a merge (walks are ignored meanwhile).
    void setMerging(bool merging) { merging_ = merging; }
    bool isMerging() const { return merging_; }

    void onPress(bool pressed) override { OnPress(pressed); }

    // The picture widget (animations move and scale it, not the object).
    engine::Ref<engine::Sprite> skin;
    // Level counter, shown only for levels above 1.
    engine::Ref<engine::Label> numberFinal;
    // The picture's rest scale (the game's scale factor).
    engine::Vec3 scale = engine::Vec3::one();
    // True while a tap or drop animation plays.
    bool effecting = false;
    // True while the creature is held: wandering leaves it alone.
    bool blockMove = false;
    // True while a birth plays (the collider stays off).
    bool bornAnim = false;
    // Seconds since the object was switched on.
    float time = 0.0f;
    // Set by the page to its press handler.
    PressHandler _onPress;
    // Pointing hand shown after a drop during the first guide steps (may be none).
    engine::Ref<engine::SceneObject> handGuide;
    // The page that owns the object (found among the parents when first switched on).
    engine::Ref<MapLayer> map;

  protected:
    void awake() override;
    void onEnable() override;
    void lateUpdate() override;
    void onDisable() override;

  private:
    engine::Routine coinStartRoutine();
    engine::Routine coinRoutine();
    engine::Routine delayRoutine(double seconds, std::function<void()> action);
    void restartCoins();
    void setColliderEnabled(bool enabled);
    void showPicture(const std::string& address);
    void bringForward();

    const CreatureItem* cacheItem = nullptr;
    engine::RoutineHandle timer;
    engine::RoutineHandle startTimer;
    engine::TweenHandle tweenMove;
    engine::TweenHandle seqEffect;
    engine::TweenHandle seqBorn;
    engine::Ref<engine::Collider> _collider;
    engine::Vec3 oldPos;
    bool merging_ = false;
    // Bumped on every setInfo, so a picture that arrives for an earlier record is dropped.
    unsigned bindCount_ = 0;
};

}  // namespace Mub
