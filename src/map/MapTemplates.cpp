/*
 * Builds the scene objects of the map page in code and registers a builder for each under a
 * template name. registerMapTemplates runs first and hands the engine's template store one
 * function per name; a builder runs later, on the root of each object made from its template. The
 * creature builder hangs its child sprites and label on the root and then links them into the
 * Creature component. The two effect builders share one path: addBurst turns a BurstShape into an
 * emitter, and finishBurst adds the draw order and the switch-off to the root. Merge effects
 * differ between eras in colour and name alone.
 */
#include "map/MapTemplates.hpp"

#include <cmath>

#include "data/catalogue/CreatureCollectionTree.hpp"
#include "data/catalogue/CreatureItem.hpp"
#include "data/catalogue/GameDatabase.hpp"
#include "engine/scene/Engine.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Templates.hpp"
#include "engine/ui/BoxCollider.hpp"
#include "engine/ui/DragObject.hpp"
#include "engine/ui/Label.hpp"
#include "engine/ui/Sprite.hpp"
#include "map/CoinJump.hpp"
#include "map/Creature.hpp"
#include "ui/ParticleEmitter.hpp"
#include "ui/ParticleSystemAutoDestroy.hpp"
#include "ui/RenderQueueModifier.hpp"

namespace Mub {

namespace {

// Side of the square creature picture. The touch box is derived from it: 240 * 0.8 gives a box of
// 192 by 192.
constexpr float kPicture = 240.0f;

// Assembles one creature under `root`. The children come first because the Creature component at
// the end is given pointers to them; a child added here without being linked there would have to
// be found by its name.
void buildCreature(engine::SceneObject& root) {
    engine::SceneObject* skinObject = root.createChild("Skin");
    auto* skin = skinObject->addComponent<engine::Sprite>();
    skin->setSize({kPicture, kPicture});

    // The number label starts switched off, as does the hand below, so a new creature shows its
    // picture alone until other code turns them on.
    engine::SceneObject* levelObject = root.createChild("numberFinal");
    levelObject->setLocalPosition({80.0f, 90.0f, 0.0f});
    auto* level = levelObject->addComponent<engine::Label>();
    level->setSize({90.0f, 70.0f});
    level->setFontSize(52.0f);
    level->setBold(true);
    level->setOutline(4.0f, {0.3f, 0.12f, 0.4f, 1.0f});
    level->setDepth(2);
    levelObject->setActive(false);

    // A child of the creature, so it moves along with it. Its depth of 3 places it over the number
    // label at 2.
    engine::SceneObject* handObject = root.createChild("HandGuide");
    handObject->setLocalPosition({60.0f, -90.0f, 0.0f});
    auto* hand = handObject->addComponent<engine::Sprite>();
    hand->setSpriteName("UI/Hand");
    hand->setSize({140.0f, 140.0f});
    hand->setDepth(3);
    handObject->setActive(false);

    // The picture's box until its outline is known; a little smaller than the picture so
    // twins standing close can still be told apart by the finger.
    root.addComponent<engine::BoxCollider>()->setSize({kPicture * 0.8f, kPicture * 0.8f});
    // Dragging sits on the root, beside the collider, so the picture, number and hand all move as
    // one.
    auto* drag = root.addComponent<engine::DragObject>();
    drag->restrictWithinPanel = true;

    // Creature works through these three links. The hand is passed as an object and not as a
    // sprite, since it is shown and hidden as a whole.
    auto* creature = root.addComponent<Creature>();
    creature->skin = skin;
    creature->numberFinal = level;
    creature->handGuide = handObject;
}

// Returns a bright colour of its own for era number `index`, spread round the colour wheel.
engine::Color eraColour(std::size_t index) {
    // Each index steps 0.618034 of a turn, the golden ratio's fraction, so neighbouring eras land
    // far apart and no total count is needed. fmod keeps the turn below 1, hence hue in [0, 6).
    // Index 1 gives 0.618 * 6 = 3.71, index 2 gives 0.236 * 6 = 1.42.
    const float hue = std::fmod(static_cast<float>(index) * 0.618034f, 1.0f) * 6.0f;
    // The channel that is rising or falling within the current sixth of the wheel: 0 at even hues,
    // 1 at odd ones. For hue 3.71 it is 1 - |1.71 - 1| = 0.29.
    const float x = 1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f);
    float r = 0, g = 0, b = 0;
    // The whole part of hue picks the sixth of the wheel. Index 1 takes case 3 with g = 0.29 and b
    // = 1, which the last line softens to about (0.45, 0.61, 1.0), a light blue. The default
    // branch serves sector 5.
    switch (static_cast<int>(hue)) {
        case 0:
            r = 1;
            g = x;
            break;
        case 1:
            r = x;
            g = 1;
            break;
        case 2:
            g = 1;
            b = x;
            break;
        case 3:
            g = x;
            b = 1;
            break;
        case 4:
            r = x;
            b = 1;
            break;
        default:
            r = 1;
            b = x;
            break;
    }
    // Pastel: halfway to white, as the page art is soft.
    return {0.45f + 0.55f * r, 0.45f + 0.55f * g, 0.45f + 0.55f * b, 1.0f};
}

// How one burst of the merge effect flies: all of it leaves at once and fades to clear.
struct BurstShape {
    const char* picture;
    float duration;
    int burst;
    float lifetime;
    // Each particle's speed lies between these two. Both are zero for the rings, which stay where
    // they appear and change in size only.
    float speedMin;
    float speedMax;
    // Pull on the particles during flight; zero leaves glints and rings free of it.
    float gravity;
    // Size at birth and at the end of the lifetime. An end above the start makes a widening ring,
    // an end below it a shrinking spark.
    float startSize;
    float endSize;
};

// Adds an emitter to `object` and copies the whole shape into it, so the shape may be a temporary.
// The returned reference is to the component owned by `object`; the caller needs it only for the
// burst that finishBurst is to watch.
KepaEngine::Tools::ParticleEmitter& addBurst(engine::SceneObject& object, const BurstShape& shape,
                                             engine::Color colour) {
    auto* emitter = object.addComponent<KepaEngine::Tools::ParticleEmitter>();
    emitter->spriteName = shape.picture;
    emitter->duration = shape.duration;
    emitter->burst = shape.burst;
    // No steady stream besides the burst, otherwise new particles would follow the first ones for
    // the length of `duration`.
    emitter->emissionRate = 0.0f;
    emitter->lifetime = shape.lifetime;
    emitter->speedMin = shape.speedMin;
    emitter->speedMax = shape.speedMax;
    emitter->gravity = shape.gravity;
    emitter->startSize = shape.startSize;
    emitter->endSize = shape.endSize;
    emitter->startColor = colour;
    // Same colour with alpha 0, so particles fade without shifting in hue.
    emitter->endColor = colour.withAlpha(0.0f);
    emitter->setSize({600.0f, 600.0f});
    return *emitter;
}

// Makes a burst pooled by the page: it draws in front of the page's creatures and switches
// itself off, back into the pool, once `main` has no particle left.
void finishBurst(engine::SceneObject& root, KepaEngine::Tools::ParticleEmitter& main) {
    auto* order = root.addComponent<KepaEngine::Tools::RenderQueueModifier>();
    order->m_type = KepaEngine::Tools::RenderType::FRONT;
    // The burst switches itself off when its particles are gone, back into the page's pool.
    auto* end = root.addComponent<KepaEngine::Tools::ParticleSystemAutoDestroy>();
    // Only this emitter is watched, so it should be the one that lasts longest: children still
    // flying when it ends would vanish with the root.
    end->ps = &main;
    // False keeps the object alive when it ends, which lets the pool hand it out again.
    end->isDestroy = false;
    // Longer than the slowest burst here, which is 0.1 of duration plus 0.8 of lifetime, so the
    // limit does not cut an effect short.
    end->forceDestroyAfter = 1.2f;
}

const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The sparkles sit on the root and the other three bursts on children, one emitter per object.
// With a lifetime of 0.8 against 0.5, 0.25 and 0.55, the sparkles outlast the rest and so are the
// burst passed to finishBurst.
void buildMergeEffect(engine::SceneObject& root, engine::Color colour) {
    // A reward, not a puff: a flash at the merge point, sparkles of the era's colour thrown
    // wide and falling back, white glints, and two rings that widen from where the twins met.
    KepaEngine::Tools::ParticleEmitter& sparkle = addBurst(root,
                                                           {.picture = "Effects/Sparkle",
                                                            .duration = 0.1f,
                                                            .burst = 28,
                                                            .lifetime = 0.8f,
                                                            .speedMin = 260.0f,
                                                            .speedMax = 620.0f,
                                                            .gravity = 420.0f,
                                                            .startSize = 70.0f,
                                                            .endSize = 14.0f},
                                                           colour);
    addBurst(*root.createChild("Glints"),
             {.picture = "Effects/Sparkle",
              .duration = 0.05f,
              .burst = 10,
              .lifetime = 0.5f,
              .speedMin = 120.0f,
              .speedMax = 320.0f,
              .gravity = 0.0f,
              .startSize = 96.0f,
              .endSize = 0.0f},
             kWhite);
    // A single particle without speed: one ring picture growing from 60 to 300 within a quarter of
    // a second, gone before the coloured ring below has finished.
    addBurst(*root.createChild("Flash"),
             {.picture = "Effects/Ring",
              .duration = 0.05f,
              .burst = 1,
              .lifetime = 0.25f,
              .speedMin = 0.0f,
              .speedMax = 0.0f,
              .gravity = 0.0f,
              .startSize = 60.0f,
              .endSize = 300.0f},
             kWhite);
    addBurst(*root.createChild("Ring"),
             {.picture = "Effects/Ring",
              .duration = 0.05f,
              .burst = 1,
              .lifetime = 0.55f,
              .speedMin = 0.0f,
              .speedMax = 0.0f,
              .gravity = 0.0f,
              .startSize = 120.0f,
              .endSize = 580.0f},
             colour);
    finishBurst(root, sparkle);
}

// Built like the merge effect but with fixed colours, so one template serves all eggs. The shell
// bits on the root live 0.7, longer than the glints at 0.6 and the ring at 0.4, and decide when
// the effect ends.
void buildHatchEffect(engine::SceneObject& root) {
    // Bits of shell thrown up and tumbling down, golden glints and a warm ring: the egg
    // opens with a little fanfare.
    KepaEngine::Tools::ParticleEmitter& shell = addBurst(root,
                                                         {.picture = "Effects/Sparkle",
                                                          .duration = 0.05f,
                                                          .burst = 16,
                                                          .lifetime = 0.7f,
                                                          .speedMin = 240.0f,
                                                          .speedMax = 480.0f,
                                                          .gravity = 900.0f,
                                                          .startSize = 44.0f,
                                                          .endSize = 16.0f},
                                                         {1.0f, 0.97f, 0.85f, 1.0f});
    addBurst(*root.createChild("Glints"),
             {.picture = "Effects/Sparkle",
              .duration = 0.1f,
              .burst = 14,
              .lifetime = 0.6f,
              .speedMin = 140.0f,
              .speedMax = 380.0f,
              .gravity = 0.0f,
              .startSize = 72.0f,
              .endSize = 8.0f},
             {1.0f, 0.85f, 0.3f, 1.0f});
    addBurst(*root.createChild("Ring"),
             {.picture = "Effects/Ring",
              .duration = 0.05f,
              .burst = 1,
              .lifetime = 0.4f,
              .speedMin = 0.0f,
              .speedMax = 0.0f,
              .gravity = 0.0f,
              .startSize = 90.0f,
              .endSize = 400.0f},
             {1.0f, 0.9f, 0.45f, 1.0f});
    finishBurst(root, shell);
}

}  // namespace

// Registration and lookup must both build the name here, or a page would ask for a template that
// does not exist. A leader "cat" gives "MergeEffect/cat".
std::string mergeEffectTemplate(const std::string& leader) {
    return "MergeEffect/" + leader;
}

// The catalogue has to be loaded before this call, since the merge effects are taken from its
// trees as they stand now.
void registerMapTemplates(engine::Engine& engine) {
    engine::Templates& templates = engine.templates();
    templates.add(kCreatureTemplate, buildCreature);
    templates.add(CoinJump::kTemplate, buildCoinJump);
    templates.add(kHatchEffectTemplate, buildHatchEffect);
    const auto& trees = GameDatabase::Instance().treeCreature;
    std::size_t index = 0;
    for (const CreatureCollectionTree& tree : trees) {
        // A tree without a leader has no id to name its effect by. It is skipped before `index`
        // moves on, so it uses up no colour.
        if (tree.creatureLeader == nullptr) continue;
        const std::string name = mergeEffectTemplate(tree.creatureLeader->itemID);
        // Colours follow the order of the trees in the catalogue: inserting an era shifts the
        // colours of those after it.
        const engine::Color colour = eraColour(index++);
        // The colour is captured by value because the builder runs long after this loop has ended.
        templates.add(name,
                      [colour](engine::SceneObject& root) { buildMergeEffect(root, colour); });
    }
}

}  // namespace Mub
