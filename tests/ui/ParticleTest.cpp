/*
 * Runs particle bursts in fixed time steps and checks how many particles live, where they go and
 * when the effect ends. The effect() helper leaves the object off, and the burst comes the moment
 * it is switched on, so seeds, listeners and settings must be in place before that. Later tests
 * put an ender or a draw-order modifier on the emitter's own object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/UiFixture.hpp"
#include "ui/ParticleEmitter.hpp"
#include "ui/ParticleSystemAutoDestroy.hpp"
#include "ui/RenderQueueModifier.hpp"

namespace mubtest {
namespace {

using KepaEngine::Tools::ParticleEmitter;
using KepaEngine::Tools::ParticleSystemAutoDestroy;

class ParticleTest : public UiFixture {
  protected:
    // Expected counts and frame numbers below are worked out from this step; changing it means
    // working them out again.
    static constexpr double kStep = 0.05;

    // Makes an effect object, switched off until set up, with an emitter of a 5-particle
    // burst living `life` seconds and no steady emission.
    ParticleEmitter& effect(engine::SceneObject& parent, float life) {
        engine::SceneObject& o = child(parent, "Effect");
        o.setActive(false);
        auto* emitter = o.addComponent<ParticleEmitter>();
        emitter->burst = 5;
        // With no steady emission the burst is the whole effect, which keeps the particle count at
        // five until they die.
        emitter->emissionRate = 0;
        emitter->duration = 0.2f;
        emitter->lifetime = life;
        return *emitter;
    }
    void step(int n = 1) { frames(n, kStep); }
};

TEST_F(ParticleTest, BurstsThenEmitsAtItsRateUntilThePlayEnds) {
    ParticleEmitter& e = effect(root(), 10.0f);
    e.emissionRate = 20;
    e.duration = 1.0f;
    e.gravity = 100;
    e.gameObject().setActive(true);
    EXPECT_EQ(e.particles().size(), 5u) << "the burst comes at once";
    // Twenty steps are the full second of play: 5 from the burst plus 20 emitted. None has died,
    // since they live for 10 seconds.
    step(20);
    EXPECT_EQ(e.particles().size(), 25u) << "twenty a second for one second";
    EXPECT_FALSE(e.isPlaying());
    step(10);
    EXPECT_EQ(e.particles().size(), 25u);
    EXPECT_TRUE(e.isAlive());
    // With 25 alive and a limit of 26, the new burst of five has room for one.
    e.maxParticles = 26;
    e.play();
    EXPECT_EQ(e.particles().size(), 26u) << "never more than the most allowed";
}

TEST_F(ParticleTest, ParticlesFallAndDieAfterTheirLifetime) {
    ParticleEmitter& e = effect(root(), 0.5f);
    // Without a starting speed, gravity alone moves the particles. In 0.25 s free fall at 200
    // covers about 0.5 * 200 * 0.0625 = 6.25, hence the bound of -5.
    e.speedMin = e.speedMax = 0;
    e.gravity = 200;
    e.gameObject().setActive(true);
    step(5);
    ASSERT_EQ(e.particles().size(), 5u);
    EXPECT_LT(e.particles().front().position.y, -5.0f);
    step(5);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.isAlive());
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameEffect) {
    const auto run = [this](std::uint64_t seed) {
        // Seeding comes before the object is switched on, because the burst draws its random
        // values at that moment.
        engine.random().seed(seed);
        ParticleEmitter& e = effect(root(), 5.0f);
        e.gameObject().setActive(true);
        step(3);
        std::vector<float> xs;
        for (const auto& p : e.particles())
            xs.push_back(p.position.x);
        return xs;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleTest, AnEffectEndsOnceWhenItsParticlesAreGoneOrItsTimeIsUp) {
    struct Case {
        const char* name;
        float life;
        float forceAfter;
        bool destroy;
        int framesToEnd;  // of 0.05 s
    };
    // The frame counts are the times divided by 0.05 and rounded up: 0.48 gives 9.6, so 10, and
    // 0.18 gives 3.6, so 4. A forceAfter of -1 sets no time limit. In the last row both reasons
    // fall on the same frame and must still report one end.
    const std::vector<Case> cases = {
        {"particles gone", 0.48f, -1.0f, false, 10},
        {"forced earlier", 5.0f, 0.18f, false, 4},
        {"both at once", 0.18f, 0.18f, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& holder = root(c.name);
        ParticleEmitter& e = effect(holder, c.life);
        auto* ender = e.gameObject().addComponent<ParticleSystemAutoDestroy>();
        ender->forceDestroyAfter = c.forceAfter;
        ender->isDestroy = c.destroy;
        int started = 0;
        int ended = 0;
        ender->onStart.add([&] { ++started; });
        ender->onDestroy.add([&] { ++ended; });
        // The Ref can be tested after the object is destroyed, whereas the plain reference `e`
        // must not be touched by then.
        engine::Ref<engine::SceneObject> object(&e.gameObject());
        object->setActive(true);
        // Stopping one frame short proves that the end comes on the expected frame and not
        // earlier.
        step(c.framesToEnd - 1);
        EXPECT_EQ(ended, 0);
        EXPECT_TRUE(object->activeSelf());
        step();
        EXPECT_EQ(started, 1);
        EXPECT_EQ(ended, 1);
        step(3);
        EXPECT_EQ(ended, 1);
        if (c.destroy) {
            EXPECT_FALSE(object) << "destroyed";
        } else {
            EXPECT_FALSE(object->activeSelf()) << "kept, switched off";
        }
        holder.destroy();
        step();
    }
}

TEST_F(ParticleTest, AnEffectMovesBetweenParents) {
    auto& a = root("A");
    a.setLocalPosition({100, 0, 0});
    auto& b = root("B");
    ParticleEmitter& e = effect(a, 1.0f);
    auto* ender = e.gameObject().addComponent<ParticleSystemAutoDestroy>();
    e.gameObject().setLocalPosition({5, 5, 0});
    // The move also clears the local position: the effect leaves its (5, 5) behind and sits on B's
    // own origin.
    ender->setParent(&b);
    EXPECT_EQ(e.gameObject().parent(), &b);
    EXPECT_EQ(e.gameObject().localPosition(), engine::Vec3::zero());
    ender->detachFromParent();
    EXPECT_EQ(e.gameObject().parent(), nullptr);
}

TEST_F(ParticleTest, SparklesDrawInFrontOfOrBehindTheirCreature) {
    for (const auto type :
         {KepaEngine::Tools::RenderType::FRONT, KepaEngine::Tools::RenderType::BACK}) {
        auto& page = root("Page");
        panel(page);
        auto& creature = widget(page, "Creature", {0, 0}, {100, 100}, 5);
        widget(page, "Other", {0, 0}, {100, 100}, 6);
        ParticleEmitter& sparks = effect(page, 10.0f);
        // Depth 50 is above both widgets, so drawing behind the creature in the BACK case can only
        // come from the modifier.
        sparks.setDepth(50);
        auto* modifier = sparks.gameObject().addComponent<KepaEngine::Tools::RenderQueueModifier>();
        modifier->m_type = type;
        modifier->m_target = &creature;
        sparks.gameObject().setActive(true);
        frames(3);
        if (type == KepaEngine::Tools::RenderType::FRONT) {
            EXPECT_GT(sparks.drawOrder(), creature.drawOrder());
        } else {
            EXPECT_LT(sparks.drawOrder(), creature.drawOrder());
        }
        page.destroy();
        frames();
    }
}

}  // namespace
}  // namespace mubtest
