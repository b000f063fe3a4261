#pragma once

// MapLayer is one map page of the chosen zone: its background, its walking area and the
// objects of the creatures and eggs the saved world places on that map. The main scene owns
// two of them and shows one page at a time through them. The layer on screen listens for
// creatures added to its map, builds their objects from its pools, lets some wander, pays the
// coins creatures earn (with a rising coin label) and keeps the drawing order of the page.
// Its press handler is where taps, hatching and merging happen.
//
// Owns its pools and every object in them; objects are never destroyed, only switched off.

#include <functional>
#include <string>
#include <vector>

#include "core/GameEvents.hpp"
#include "core/KpEventListener.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "ui/BaseItem.hpp"

namespace engine {
class SceneObject;
}

namespace Mub {

class Creature;
class CreatureInstanceSaved;
class CreatureItem;
class MapInstanceSaved;

class MapLayer : public KepaEngine::Tools::BaseItem<MapInstanceSaved*>,
                 public KepaEngine::Tools::KpEventListener<AddCreatureEvent> {
  public:
    // Catalogue index of the kind that hatched last from an egg (-1 when none).
    static inline int EGG_INDEX_LEVEL = -1;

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
    void Effecting(int value);

    // Puts one saved creature or egg on the page; false only when the player has no
    // progress record for its kind.
    bool addCreatureObject(CreatureInstanceSaved* pInfo, bool anim,
                           std::function<void(Creature*)> onCreate);
    // Takes a creature or egg off the page and out of the saved map.
    void DestroyCreature(CreatureInstanceSaved* creature);
    // Pays one coin reward for `creature` times `factor` (with the lucky multiplier).
    void addMoney(Creature& creature, int factor);
    // Plays the merge effect of the map's era at `pos` (page space).
    void spawnMixingEffect(engine::Vec3 pos);
    // Draws `object` in front of everything else on the page.
    void BringForward(engine::SceneObject& object);
    // Index of kind `id` in the catalogue's creature collection, 0 when absent.
    int IndexOf(const std::string& id) const;

    // The creature and egg objects on the page, in the order they were shown.
    const std::vector<engine::Ref<Creature>>& CreatureAlive() const { return creatureAlive; }

    void OnKpEvent(AddCreatureEvent e) override;

  protected:
    std::vector<engine::Ref<Creature>> creatureAlive;
    std::vector<engine::Ref<Creature>> creatureAnimAble;
    int effecting = 0;
};

// Builds a map page layer named `name` under `parent` (the page's own panel at
// `panelDepth`), switched off until the main scene shows it.
MapLayer* buildMapLayer(engine::SceneObject& parent, const std::string& name, int panelDepth);

}  // namespace Mub
