#pragma once

// The magic case: one reel of the case's prizes, opened once per advertisement watched. The
// player starts it; it spins, the prize is drawn by its rate a second later, the symbol that
// stops in the middle of the window (the reel's third) is fixed on it, the reel slows and
// lands there, the prize is given and flies home, and the case closes two seconds later.
//
// Every showing is one opening, and an opening always pays: the case has no close button, and
// a case closed before it landed (the window's Escape, a scene going) gives the prize drawn,
// drawing it first if need be. Touches are blocked from the start of a spin; the blocker's
// parent is the layer prizes fly in, beside the case so that a flight outlives it.
//
// The component sits on the case's root, so it wakes with each showing.

#include <string>
#include <vector>

#include "data/catalogue/ItemMagicCaseConfig.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Routine.hpp"
#include "rewards/ItemMagicCase.hpp"

namespace engine {
class Button;
class Label;
class Random;
class SceneObject;
}  // namespace engine

namespace KepaEngine::Tools {
class KepaParallax;
class UIElement;
}  // namespace KepaEngine::Tools

namespace Mub {

class BoxMagicCase : public engine::Component {
  public:
    // The reel's symbol that stops in the middle of the window.
    static constexpr int kPrizeElement = 2;
    // Seconds of spinning before the prize is drawn.
    static constexpr double kDrawAfter = 1.0;
    // Seconds the landed prize stays on show before the case closes.
    static constexpr double kCloseAfter = 2.0;

    engine::Ref<KepaEngine::Tools::KepaParallax> roll;
    // The case's prizes (the catalogue's list), taken at each showing.
    std::vector<ItemMagicCaseConfig> infos;
    // Blocks touches while the case spins; its parent is the layer prizes fly in.
    engine::Ref<engine::SceneObject> blockTouch;
    engine::Ref<KepaEngine::Tools::UIElement> container;
    engine::Ref<engine::Button> btnStart;
    // Names the prize once the case has landed.
    engine::Ref<engine::Label> resultLabel;

    // Spins the reel; the prize is drawn kDrawAfter seconds later. Once per showing.
    void startRoll();
    // The reel has stopped: gives the prize its third symbol shows, closes kCloseAfter later.
    void onStop();

    // Returns the index in `prizes` of a prize drawn by rate, exactly as the reward box draws;
    // -1 for an empty list.
    static int drawPrizeIndex(const std::vector<ItemMagicCaseConfig>& prizes,
                              engine::Random& random);

    // Returns the reel's symbols in reel order.
    std::vector<ItemMagicCase*> symbols() const;
    // Index in infos of the prize drawn for this opening; -1 before the draw.
    int resultIndex() const { return resultIndex_; }
    // Tells whether this opening has been spun, and whether its prize was given.
    bool started() const { return started_; }
    bool given() const { return given_; }
    // The prize of the last opening given (its item none before the first).
    const ItemMagicCaseInfo& lastPrize() const { return lastPrize_; }

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Routine fillReel();
    engine::Routine drawPrize();
    engine::Routine closeLater();
    // Draws the prize of this opening (once) and fixes the middle symbol on it.
    void draw();
    void give(const ItemMagicCaseInfo& prize);
    // Closing before the prize was given gives it (the advertisement was watched for it).
    void closingEarly();

    int resultIndex_ = -1;
    bool started_ = false;
    bool given_ = true;
    ItemMagicCaseInfo lastPrize_;
};

}  // namespace Mub
