#pragma once

// The house advertisement on screen: a full-screen card that shows one of the game's own
// features, a bar and a countdown of the seconds to watch, and a close button. Closing it
// before the countdown is over skips a rewarded advertisement (no reward); after it, the
// watch counts. An interstitial shows the same card without a reward to earn.
//
// It is the house-advertisement player's view (engine::HouseAdPlayer): the player opens it,
// counts it down and closes it; the card only draws and hands the close button back to the
// player. buildBoxHouseAd makes it and sets it as the view of its engine's player (when the
// engine plays house advertisements). Main thread only.

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/services/HouseAdPlayer.hpp"

namespace engine {
class Label;
class SceneObject;
class Sprite;
}  // namespace engine

namespace KepaEngine::Tools {
class UIElement;
}

namespace Mub {

class BoxHouseAd : public engine::Component {
  public:
    // How many different cards the house shows, in turn.
    static constexpr int kCards = 3;

    // Shows the card for `showing` (its serial picks the card).
    void open(const engine::HouseAdPlayer::Showing& showing);
    // Shows `secondsLeft` of the countdown (0: the watch is done).
    void countdown(double secondsLeft);
    // Takes the card off the screen.
    void close();
    // The close button: hands it to the player, which decides watched or skipped.
    void closePressed();

    engine::Ref<KepaEngine::Tools::UIElement> container;
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> headline;
    engine::Ref<engine::Label> text;
    engine::Ref<engine::Label> timeLeft;
    engine::Ref<engine::Label> hint;
    engine::Ref<engine::Sprite> picture;
    engine::Ref<engine::Sprite> bar;

  protected:
    // Closed by anything but the player (the window's Escape closes the top dialog): the
    // player decides as if its close button was pressed, so the advertisement never hangs.
    void onDisable() override;

  private:
    bool open_ = false;
    engine::AdKind kind_ = engine::AdKind::Rewarded;
    double seconds_ = 0.0;
};

// Builds the card (hidden) under `parent`, above every dialog, and makes it the view of the
// engine's house-advertisement player. Returns it.
BoxHouseAd* buildBoxHouseAd(engine::SceneObject& parent);

}  // namespace Mub
