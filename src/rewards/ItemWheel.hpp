#pragma once

// ItemWheel is one symbol window of a wheel reel: a strip element whose picture is a random
// symbol each time it wraps round the reel, except while it holds the symbol the spin landed
// on (fixSkin), which it shows from its next wrap on. A new roll of its reel lets go of the
// fixed symbol (resetToBegin).
//
// Holds the wheel's symbols by pointer into the catalogue (read-only, alive for the run).
// Pictures are fitted pixel-perfect inside the skin's size as it was when the element woke
// (creatures a little larger, as their pictures leave room round the body). While its reel
// rolls fast the symbol is drawn stretched along the reel and see-through, as a spinning drum
// blurs.

#include <vector>

#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"
#include "ui/IElementReset.hpp"
#include "ui/KepaParallaxElement.hpp"

namespace engine {
class Sprite;
}

namespace Mub {

struct WheelConfig;

class ItemWheel : public KepaEngine::Tools::KepaParallaxElement,
                  public KepaEngine::Tools::IElementReset {
  public:
    engine::Ref<engine::Sprite> skin;
    // Drawn behind a creature symbol so the two creature symbols never look alike, even when
    // they show the same creature (a zone with few creatures unlocked); hidden otherwise.
    engine::Ref<engine::Sprite> backdrop;
    bool isFixSkin = false;
    std::vector<const WheelConfig*> cacheInfos;
    // The skin's size when the element woke: every symbol is fitted inside it.
    engine::Vec2 cacheSize{0.0f, 0.0f};
    const WheelConfig* cacheFix = nullptr;

    // Keeps `configs` as the symbols to draw from and shows a random one.
    void setInfos(const std::vector<const WheelConfig*>& configs);
    // Shows cacheFix while isFixSkin is set, otherwise a random symbol; nothing without any.
    void randomSkin();
    // Makes `config` the symbol shown from the next wrap on.
    void fixSkin(const WheelConfig* config);
    // Lets go of the fixed symbol.
    void resetToBegin() override;
    // Returns the symbol on show now (none before the first).
    const WheelConfig* shown() const { return shown_; }

  protected:
    void awake() override;
    void lateUpdate() override;
    void onOutSide() override { randomSkin(); }

  private:
    void show(const WheelConfig* config);
    const WheelConfig* shown_ = nullptr;
    // How blurred the symbol is drawn, 0 (still) to 1 (full speed).
    float blur_ = 0.0f;
};

}  // namespace Mub
