#pragma once

// CoinJump is the coin label that rises from a creature when it earns coins: the amount in
// bold outlined text beside a coin, floating 450 units up in 1.5 s and fading out over its
// last half second, after which it switches itself off for the page's pool to hand out again.

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Math.hpp"
#include "engine/scene/Ref.hpp"

namespace engine {
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace Mub {

class CoinJump : public engine::Component {
  public:
    // The name the coin label's template is registered under.
    static constexpr const char* kTemplate = "CoinJump";
    // Units the label rises, and seconds it takes.
    static constexpr float kRise = 450.0f;
    static constexpr double kRiseSeconds = 1.5;

    engine::Ref<engine::Label> label;
    engine::Ref<engine::Sprite> icon;

    // Shows `quantity` at `from` (the parent's units) and starts the rise; restarts a rise
    // still under way.
    void rise(const std::string& quantity, engine::Vec3 from);
    // Sets the alpha of the text and the coin together.
    void setAlpha(float value);
};

// Builds a coin label on `root` (the template's builder).
void buildCoinJump(engine::SceneObject& root);

}  // namespace Mub
