#pragma once

// MapLayer is one map page of the chosen zone: its background, its walking area and the
// objects of the creatures and eggs the saved world places on that map. The main scene owns
// two of them and shows one page at a time through them. The layer on screen listens for
// creatures added to its map, builds their objects from its pools, lets some wander, pays the
// coins creatures earn (with a rising coin label) and keeps the drawing order of the page.
// Its press handler is where taps, hatching and merging happen (MapLayerMerge.cpp).
//
// Owns its pools and every object in them; objects are never destroyed, only switched off.
// Page space is the layer's local space: 1080 x 1920, origin at the centre, y up.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "engine/assets/AssetReference.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "map/PoolContainer.hpp"
#include "map/PoolObjectContainer.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class SceneObject;
class Sprite;
class Widget;
}  // namespace engine

namespace KepaEngine::Tools {
class AlphaController;
}

namespace Mub {

class Creature;
class CreatureInstanceSaved;
class CreatureItem;
class MapInstanceSaved;

class MapLayer : public KepaEngine::Tools::BaseItem<MapInstanceSaved*>,
                 public KepaEngine::Tools::KpEventListener<AddCreatureEvent> {
  public:
    // Two twins merge when their centres are closer than this (page units).
    static constexpr float kMergeDistance = 400.0f;
    // Seconds the twins take to slide together.
    static constexpr double kMergeSlide = 0.25;
    // Creatures a page holds before the merge refuses to send more to it.
    static constexpr std::size_t kFullSlot = 16;
    // Coin labels and effect objects made at start.
    static constexpr int kCoinLabels = 20;
    static constexpr int kPreloadEffects = 10;
    // Hatch bursts made at start: eggs are tapped one at a time, each burst lasts under 1 s.
    static constexpr int kPreloadHatches = 3;
    // How far round the treasure new creatures keep (reference units), and how many fresh
    // draws a random point gets to miss it.
    static constexpr float kTreasureClearance = 80.0f;
    static constexpr int kTreasureRedraws = 8;

    // Shows `pInfo` on this layer (background, creatures and eggs, first-visit egg rule).
    void setInfo(MapInstanceSaved* const& pInfo) override;
    // The shown map record (nullptr before the first setInfo).
    MapInstanceSaved* info() const { return _info; }

    // Switches the layer on, listening, with the wandering started.
    void active();
    // active(), opaque and at x = 0.
    void show();
    // Transparent, switched off, every creature object returned to its pool.
    void hide();

    // Merge animations in flight; while above 0 taps pay nothing and start no merge.
    int Effecting() const;
    // Sets the counter and lets the main scene refresh its map tabs.
    void Effecting(int value);

    // Puts one saved creature or egg on the page; false only when the player has no
    // progress record for its kind. `onCreate` (may be empty) gets the object once it stands.
    bool addCreatureObject(CreatureInstanceSaved* pInfo, bool anim,
                           std::function<void(Creature*)> onCreate);
    // Takes a creature or egg off the page and out of the saved map, and tells the bus.
    void DestroyCreature(CreatureInstanceSaved* creature);
    // Pays one coin reward for `creature` times `factor` (with the lucky multiplier).
    void addMoney(Creature& creature, int factor);
    // Shows the rising coin label with `quantity` over `creature`.
    void spawnCoinJump(Creature& creature, const std::string& quantity);
    // Returns a free coin label, making a new one when all are rising.
    engine::SceneObject* getObjectCoinJump();
    // Makes a pool of `preloadCount` objects of the template `original` and returns it.
    PoolObjectContainer& preloadPrefab(const std::string& original, int preloadCount);
    // Adds one switched-off object to `pool` and returns it (nullptr for an unknown template).
    engine::SceneObject* addMorePrefabInPool(PoolObjectContainer& pool);
    // Returns a free object of the template (a pool of 5 is made on first use); the caller
    // switches it on. nullptr for an unknown template.
    engine::SceneObject* getObjectFromPool(const std::string& original);
    // Plays the merge effect of the map's era at `pos` (page space).
    void spawnMixingEffect(engine::Vec3 pos);
    // Plays the burst of an egg opening at `pos` (page space).
    void spawnHatchEffect(engine::Vec3 pos);
    // Draws `object` in front of everything else on the page.
    void BringForward(engine::SceneObject& object);
    // Index of kind `id` in the catalogue's creature collection, 0 when absent.
    int IndexOf(const std::string& id) const;
    // Returns where the evolution bonus of a creature of `kind` starts in the zone's unlocked
    // `chain`: the kind's own index when it stands 5th or 6th from the chain's end (the bonus
    // then runs to two kinds further on), otherwise none.
    static std::optional<std::size_t> evolutionBonusStart(
        const std::vector<const CreatureItem*>& chain, const CreatureItem* kind);
    // Returns a random point of the walking area (page space), off the treasure while it shows.
    engine::Vec3 randomPosition() const;
    // Returns `at` (page space) moved to the nearest point of the walking area.
    engine::Vec3 keptInReach(engine::Vec3 at) const;
    // Runs `action` after `seconds`, unless the layer is hidden first.
    engine::RoutineHandle delayAction(double seconds, std::function<void()> action);

    // The press handler installed on every creature: hatching, tap reward and merge pass.
    void onPressCreature(CreatureInstanceSaved* infoCreature, const CreatureItem* item,
                         Creature* creature, bool press);
    // The merge pass over the page after `mainObject` was released.
    void OnPressUp(Creature* mainObject);

    // The creature and egg objects on the page, in the order they were shown.
    const std::vector<engine::Ref<Creature>>& CreatureAlive() const { return creatureAlive; }
    // The shown creatures (not eggs): the ones that wander and merge.
    const std::vector<engine::Ref<Creature>>& CreatureAnimAble() const { return creatureAnimAble; }
    // The coin labels made so far.
    const std::vector<engine::Ref<engine::SceneObject>>& PoolCoinJump() const {
        return poolCoinJump;
    }
    // Makes the objects of the page's start (pools, coin labels, effect preload); runs once.
    void init();

    void OnKpEvent(AddCreatureEvent e) override;

    // --- the page's widgets (set by buildMapLayer) ---
    engine::Ref<engine::Sprite> bg;
    engine::Ref<KepaEngine::Tools::AlphaController> alpha;
    engine::Ref<engine::Widget> mainZone;
    engine::Ref<engine::SceneObject> attachMent;
    engine::Ref<engine::Sprite> compareRenderQueue;
    // The template of the rising coin label.
    std::string coinJump;
    // The catalogue kinds of the shown map.
    std::vector<const CreatureItem*> creatureInMap;
    // The effect template pooled at start (the first era's merge effect).
    engine::AssetReference effectPreload;
    engine::Ref<engine::SceneObject> parentCoinJump;

  protected:
    void awake() override;

  private:
    struct MergePair;

    engine::Routine delayChooseCreatureAnim(bool first);
    engine::Routine delayedMove(engine::Ref<Creature> creature, double seconds);
    engine::Routine delayRoutine(double seconds, std::function<void()> action);
    engine::Routine bringForwardWhenPanel(engine::Ref<engine::SceneObject> object);
    void bringForwardSoon(engine::SceneObject& object);
    Creature* placeObject(Creature& creature, CreatureInstanceSaved* pInfo, bool anim,
                          const std::function<void(Creature*)>& onCreate);
    engine::Vec3 spawnPosition() const;
    // Hands out a pooled object of the burst template, switched on at `pos` and playing.
    void playBurst(const std::string& templateName, engine::Vec3 pos);
    // The walking area in page space.
    engine::Rect walkingArea() const;
    // Tells whether a creature standing at `at` (page space) would cover the treasure.
    bool coversTreasure(engine::Vec3 at) const;
    PoolContainer& poolFor(const std::string& id);
    bool standsHere(const CreatureInstanceSaved* record) const;
    // Tells whether an object on the page shows `record` already.
    bool isShown(const CreatureInstanceSaved* record) const;
    std::string zoneId() const;
    void subscribe();
    void unsubscribe();
    // Switches off every creature object of the page and unbinds it from its record, so the
    // pools can hand it out again; no creature stays listed as alive, animated or reserved.
    void putAwayCreatures();

    // Hatching and merging (MapLayerMerge.cpp).
    void hatch(CreatureInstanceSaved* egg, Creature& creature);
    void completeMerge(const std::shared_ptr<MergePair>& pair);
    void createHere(const MergePair& pair);
    void addToNextMap(const MergePair& pair, const CreatureItem* kind);
    void destroyPair(const MergePair& pair);
    void eraChosen(const std::shared_ptr<MergePair>& pair);
    void eraConfirmed(const std::shared_ptr<MergePair>& pair, const CreatureItem* child);
    void releasePair(const MergePair& pair);
    bool isReserved(const Creature* creature) const;
    CreatureInstanceSaved* findRecord(MapInstanceSaved* map, const std::string& instanceID) const;

    std::vector<engine::Ref<engine::SceneObject>> poolCoinJump;
    std::vector<PoolContainer> creatureCache;
    std::vector<engine::Ref<engine::SceneObject>> objectInMap;
    std::vector<engine::Ref<Creature>> creatureAlive;
    std::vector<engine::Ref<Creature>> creatureAnimAble;
    std::vector<PoolObjectContainer> poolContainer;
    // Creatures merged in place while the player picks or confirms the next era: no later
    // pass may pair them again.
    std::vector<engine::Ref<Creature>> reserved;
    int effecting = 0;
    bool initDone_ = false;
    bool listening_ = false;
};

// Builds a map page layer named `name` under `parent` (the page's own panel at
// `panelDepth`), switched off until the main scene shows it.
MapLayer* buildMapLayer(engine::SceneObject& parent, const std::string& name, int panelDepth);

}  // namespace Mub
